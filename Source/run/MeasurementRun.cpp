/*
 * Drives a measurement run through its method's stages and sweeps. start() claims the instrument,
 * clears the curves of the run's kind and finds the first step; each step's packets go out through
 * the transmitter, and their continuation arms the timers and tells the parser what follows. The
 * parser, with this object as its consumer, feeds stage frames and sweep points in; points wait in
 * queue_ until a one-second timer or the sweep's end drains them into the curves. sweepEnd writes
 * the backup, may start a hold, then nextStage moves curEtap_, curRep_ and reversePass_ on,
 * closing each finished repetition, until stop() releases everything.
 */
#include "MeasurementRun.h"

#include "archive/ArchiveStore.h"
#include "instrument/Conversions.h"
#include "instrument/PacketBuilders.h"
#include "instrument/RunWalk.h"
#include "method/MethodConstants.h"
#include "method/MethodHelpers.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>

namespace kestro {

namespace {
// Channel numbers are 1-based, so channel n takes letter n-1.
QString ChannelTitle(int n) {
    return QCoreApplication::translate("Kestro", "Канал ") + QString::fromUtf8(ChannelLetters[n - 1].data());
}
constexpr double kChronoChannelStep = 0.0106383; // s between the channels of one frame
// A chronoamperometric frame holds one value per channel, so its period is the channel count times
// the channel step.
constexpr double kChronoFrameSeconds = kChannelCount * kChronoChannelStep;
} // namespace

MeasurementRun::MeasurementRun(Experiment& experiment, Transmitter& tx, Receiver& rx, ProgramFolder folder,
                               QObject* parent)
    : QObject(parent), experiment_(experiment), tx_(tx), rx_(rx), folder_(std::move(folder)) {
    // The monotonic clock against which a real instrument's chronoamperometric record is timed.
    wallClock_.start();
    timerEtap_.setInterval(1000);
    connect(&timerEtap_, &QTimer::timeout, this, &MeasurementRun::stageDisplay);
    timerEtapEnd_.setSingleShot(true);
    connect(&timerEtapEnd_, &QTimer::timeout, this, &MeasurementRun::nextStage);
    timerSweep_.setInterval(1000);
    connect(&timerSweep_, &QTimer::timeout, this, [this] {
        drainQueue();
        emit progressValue(progress_);
    });
    timerSweepEnd_.setSingleShot(true);
    connect(&timerSweepEnd_, &QTimer::timeout, this, &MeasurementRun::sweepEnd);
    sweepTimer_.setInterval(1000);
    // Counts the seconds shown for a sweep or hold; restarted from 0 at each of them.
    connect(&sweepTimer_, &QTimer::timeout, this, [this] { emit timeValue(++sweepSeconds_); });
    stepInfoTimer_.setSingleShot(true);
    connect(&stepInfoTimer_, &QTimer::timeout, this, &MeasurementRun::showStepInfo);
    connect(&rx_, &Receiver::sweepSilenceEnded, this, [this] {
        if (sweepActive()) sweepEnd(); // the silence ends the sweep at once
    });
    // The link closed while a step was being sent: its continuation was dropped with the queue.
    connect(&tx_, &Transmitter::aborted, this, [this] {
        if (busy_) rx_.armTimeout();
    });
    // A written backup becomes the experiment's archive name. Failures are counted per run;
    // start() resets the count.
    connect(&backup_, &BackupWriter::done, this, [this](const QString& path, const QString& error) {
        if (error.isEmpty()) {
            experiment_.SetArchiveName(path.toStdString());
            emit backupWritten();
        } else if (backupFailures_++ == 0) {
            // Told once a run: a full disk fails the backup of every later sweep the same way.
            emit backupFailed(error);
        }
    });
    // Only the seconds counter stops here; the run's state waits for retryAfterNoAnswer or
    // cancelAfterNoAnswer.
    connect(&rx_, &Receiver::noAnswer, this, [this] {
        sweepTimer_.stop();
        log("!!! ОШИБКА !!!");
        emit noAnswer();
    });
}

void MeasurementRun::playStep(const PacketScript& script, std::function<void()> then) {
    // Without a link the continuation never comes: the time-out runs anyway, so a link lost
    // between two steps ends in the no-answer box instead of a run that waits for ever.
    if (!tx_.play(script, std::move(then)) && busy_) rx_.armTimeout();
}

QString MeasurementRun::repetitionCaption() const {
    return tr("Номер серии (из %1):").arg(experiment_.method().CurMethod.Rep);
}

int MeasurementRun::ms(int interval) const {
    // Converts a workstation interval to the instrument's clock, scaled by timeScale_ and rounded,
    // never below 1 ms. If the clock returned 500 unchanged and timeScale_ were 0.5, the result
    // would be 250.
    return std::max(1, static_cast<int>(std::lround(tx_.onInstrumentClock(interval) * timeScale_)));
}

int MeasurementRun::everySecond() const {
    // The one-second display timers follow the instrument's clock but not timeScale_.
    return std::max(1, tx_.onInstrumentClock(1000));
}

ProtocolContext MeasurementRun::context() const {
    return ProtocolContext{experiment_.method().CurMethod, experiment_.method().Extra, expGas_};
}

const TSweepRec& MeasurementRun::sweepSlot() const {
    // Sweeps follow the stages in step numbering, so this holds only while curEtap_ is at or past
    // kFirstSweepStep.
    return experiment_.method().CurMethod.Sweeps[curEtap_ - kFirstSweepStep];
}

void MeasurementRun::log(std::string_view line) {
    emit logLine(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
}

void MeasurementRun::setSkip(bool on) {
    skipEnabled_ = on;
    emit skipEnabledChanged(on);
}

void MeasurementRun::setBusy(bool on) {
    busy_ = on;
    // Without a shared flag only busy_ tracks the run. Claim and release name Owner::Run, so
    // another owner's claim is never freed here.
    if (!shared_) return;
    if (on)
        shared_->claim(InstrumentBusy::Owner::Run);
    else
        shared_->release(InstrumentBusy::Owner::Run);
}

bool MeasurementRun::start(Kind kind) {
    // Refused while this run or another owner holds the instrument. Otherwise true, even when the
    // method has no runnable step.
    if (busy_ || (shared_ && shared_->busy())) return false;
    MethodState& method = experiment_.method();
    setBusy(true);
    // Each run reports its first backup failure again.
    backupFailures_ = 0;
    // From here the parser's frames come to this object's stageFrame, sweepPoint and
    // sweepEndMarker.
    rx_.parser().setConsumer(this);
    rx_.parser().acceptInput();
    emit progressPanelShown(true);
    emit headButtonsEnabled(false);
    tx_.play(RunStartPackets());
    emit restoreActionEnabled(false);
    // Cleared, so the archive name is set again only when this run's backup is written.
    experiment_.SetArchiveName("");

    curType_ = kind;
    resetKind(kind);
    curRep_ = 0;
    curEtap_ = 0;
    reversePass_ = false;
    holdPhase_ = false;
    // FindNextStep moves curRep_, curEtap_ and reversePass_ from 0,0 to the first runnable step.
    bool found = FindNextStep(method.CurMethod, curRep_, curEtap_, reversePass_);
    if (found) {
        emit prepareActionEnabled(false);
        // The run always starts on a forward pass, whatever FindNextStep left.
        reversePass_ = false;
        // LastEtap is the highest stage slot with a name, or -1 when none has one.
        int last = -1;
        for (int i = 0; i < kEtapSlots; ++i)
            if (!method.CurMethod.Etaps[i].Name.empty()) last = i;
        method.LastEtap = last;
        stepInfoTimer_.start(ms(100));
        startCurrentStep();
    }
    for (int n = 1; n <= kChannelCount; ++n)
        experiment_.channel(n).FindCurve();
    emit kindStarted(kind);
    emit curvesChanged();
    if (!found) {
        // A method without a runnable step ends at once instead of leaving the instrument marked busy.
        stop();
        emit progressPanelShown(false);
        emit runFinished();
    }
    return true;
}

void MeasurementRun::resetKind(Kind kind) {
    const TMethodRec& m = experiment_.method().CurMethod;
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelSet& ch = experiment_.channel(n);
        // Slot 0 of the kind is cleared and hidden; the repetition slots from 1 are cleared, shown
        // and ungreyed, with back sweep and difference display following Cyclic. Background
        // display is turned off for every kind and slot.
        ch.curve(kind, 0).Clear();
        ch.curve(kind, 0).SetVisible(false);
        ch.ShowAllFons = false;
        for (Kind k : kKinds)
            for (int s = 0; s < kRepSlots; ++s)
                ch.curve(k, s).SetShowFone(false);
        for (int s = 1; s < kRepSlots; ++s) {
            TCurve& c = ch.curve(kind, s);
            c.Clear();
            c.SetGrayed(false);
            c.SetVisible(true);
            c.SetBackSweep(m.Cyclic != 0);
            c.SetShowDiff(c.BackSweep());
        }
        ch.filter.ResetFilter();
        ch.UpdateScale();
        ch.shownKind = kind;
    }
}

void MeasurementRun::startCurrentStep() {
    // "Пропустить" belongs to a running stage or hold: off while a step's packets go out, so a
    // click can never skip a sweep that is being started.
    setSkip(false);
    // Steps below kFirstSweepStep are stages, the rest are sweeps.
    if (curEtap_ < kFirstSweepStep) {
        log("-- ЭТАП --");
        startStage(curEtap_);
        reversePass_ = false;
    } else {
        // No point of an earlier sweep may reach this sweep's curves.
        queue_.clear();
        log("-- РАЗВЁРТКА --");
        for (int n = 1; n <= kChannelCount; ++n) {
            emit channelCaption(n, ChannelTitle(n));
            experiment_.channel(n).filter.ResetFilter();
        }
        startSweep();
    }
}

void MeasurementRun::startStage(int k) {
    const TEtapRec& e = experiment_.method().CurMethod.Etaps[k];
    emit timeCaption(tr("Осталось, сек:"));
    stageFrameSeen_ = false;
    shakerStage_ = k;
    emit vibrationPanel(e.Vibr != 0, e.VibrLevel);
    // The continuation runs once the stage's packets are out: only then can the stage be skipped,
    // the countdown shown and the answer awaited.
    playStep(StagePackets(context(), k), [this] {
        setSkip(true);
        timerEtap_.start(everySecond());
        emit progressPanelShown(true);
        rx_.armTimeout();
        rx_.parser().beginStage();
    });
}

void MeasurementRun::startSweep() {
    const TMethodRec& m = experiment_.method().CurMethod;
    const ExtraSettings& x = experiment_.method().Extra;
    const int slot = curEtap_ - kFirstSweepStep;
    log("-->Пакеты развёртки");
    emit timeCaption(tr("Прошло, сек:"));
    PacketScript script;
    try {
        script = SweepPackets(context(), slot, reversePass_, &sweep_);
    } catch (const SweepRefused& e) {
        emit sweepRefused(QString::fromUtf8(e.what()));
        stop();
        emit progressPanelShown(false);
        emit runFinished();
        return;
    }
    emit vibrationPanel(x.SweepVibrOn, x.SweepVibrLevel);
    const TSweepRec& s = m.Sweeps[slot];
    const bool chrono = s.Technique == static_cast<int>(Technique::LV);
    // A chronoamperometric record is bounded by its duration, so it is given -1 points; the other
    // techniques count down NPoints.
    const int pointsLeft = chrono ? -1 : sweep_.NPoints;
    playStep(script, [this, pointsLeft, chrono, &s] {
        sweepSeconds_ = 0;
        emit timeValue(0);
        sweepTimer_.start(everySecond());
        plan_ = PlanSweep(s, pointsLeft);
        holdPhase_ = false;
        if (chrono) {
            // Progress counts seconds up to the duration W, at least 1.
            maxPoints_ = std::max(1, static_cast<int>(s.W));
            progress_ = 0;
        } else {
            maxPoints_ = pointsLeft;
            // A cyclic reverse pass starts full and counts down, matching sweepPoint's progress.
            progress_ = (experiment_.method().CurMethod.Cyclic && reversePass_) ? pointsLeft : 0;
        }
        emit progressRange(maxPoints_);
        emit progressValue(progress_);
        QString name = tr("Развертка");
        if (experiment_.method().CurMethod.Cyclic)
            name += reversePass_ ? tr(" [обратный ход]") : tr(" [прямой  ход]");
        emit stepInfo(name, repetitionCaption(), curRep_ + 1);
        setSkip(false);
        queue_.clear();
        timerSweep_.start(everySecond());
        emit progressPanelShown(true);
        rx_.armTimeout();
        tally_ = {};
        skippedX_ = 0;
        rx_.parser().beginSweep(static_cast<std::int16_t>(pointsLeft), sweep_.command == cmANALdo);
    });
}

void MeasurementRun::stageFrame(const StageRecord& r) {
    stageFrameSeen_ = true;
    emit timeValue(r.t);
    // maxPoints_ holds the stage duration from showStepInfo, so the bar fills as t counts down: T
    // 30, t 12 gives 18.
    progress_ = maxPoints_ - r.t;
    if (r.t == 0) {
        setSkip(false); // the stage is over; the next step follows by itself
        // The next step follows half a second after the stage's last frame.
        timerEtapEnd_.start(ms(500));
    }
}

void MeasurementRun::stageDisplay() {
    // Nothing is shown until the stage sends its first frame; startStage clears the flag.
    if (!stageFrameSeen_) return;
    emit progressValue(progress_);
    const StageRecord& r = rx_.parser().lastStage();
    std::string line = "          > t=" + std::to_string(r.t) + " i=";
    for (int n = 1; n <= kChannelCount; ++n) {
        // The log keeps the raw values; the caption shows them converted to microamps.
        double i = StageCurrent(r.raw[static_cast<std::size_t>(n - 1)], n);
        emit channelCaption(n, ChannelTitle(n) + QString("   I = [%1 uA]").arg(i, 0, 'f', 1));
        line += std::to_string(r.raw[static_cast<std::size_t>(n - 1)]) + " | ";
    }
    log("          Этап. Все данные (8 байт):");
    log(line);
}

bool MeasurementRun::sweepPoint(const ChannelValues& cur, const ChannelValues& base) {
    FrameParser& parser = rx_.parser();
    const TMethodRec& m = experiment_.method().CurMethod;
    const TSweepRec& s = sweepSlot();
    const bool chrono = s.Technique == static_cast<int>(Technique::LV);
    // When the first sweep is DCT, the parser is told on each point to keep the sweep open.
    if (m.Sweeps[0].Technique == static_cast<int>(Technique::DCT)) parser.keepDcSweepOpen();
    const int pointsLeft = parser.pointsLeft();
    // Forward passes count up, reverse passes down: with 200 points and 150 left, 50 forward and
    // 150 reverse.
    if (!chrono) progress_ = reversePass_ ? pointsLeft : maxPoints_ - pointsLeft;

    const int c = parser.pointCount();
    // During a hold every point is plotted.
    const int decim = holdPhase_ ? 0 : plan_.Decim;
    if (PointPlotted(c, decim)) {
        double e = PointPotential(s, c, pointsLeft + c - 1, reversePass_);
        if (chrono) {
            // A points-left value of -2 is taken as the record's first frame: the clock, the frame
            // count and the time axis restart there.
            if (pointsLeft == -2) {
                chronoStartMs_ = wallClock_.elapsed();
                chronoFrames_ = 0;
                globalH_ = 0;
            }
            // A chronoamperometric record lasts its duration. A real instrument's is timed by the
            // workstation's monotonic clock from the first frame. The simulator (in-process, or on a
            // link that announced its clock) sends one frame per frame period of its own clock, which
            // may run faster than real time: its record is timed by its frames, so frames that waited
            // behind a busy workstation count at the time they were measured.
            double elapsed = 0.0;
            // With a frame count of 100, the simulator's record has lasted 100 frame periods. A
            // real instrument whose first frame was not seen yet counts 0.
            if (tx_.simulatorClock())
                elapsed = chronoFrames_ * kChronoFrameSeconds;
            else if (chronoStartMs_ >= 0)
                elapsed = (wallClock_.elapsed() - chronoStartMs_) / 1000.0;
            ++chronoFrames_;
            progress_ = static_cast<int>(std::lround(elapsed));
            // The frame past the duration is not plotted; the sweep ends as when the points run
            // out.
            if (elapsed > s.W) {
                log("Завершение развёртки");
                timerSweepEnd_.start(ms(500));
                return true;
            }
        }
        // The first ignorePoints_ points of a sweep are never plotted.
        if (c > ignorePoints_) {
            const bool timeScale = m.TimeScale != 0;
            ++tally_.offered;
            const bool potentialAxis = !holdPhase_ && !timeScale && !chrono;
            if (!FrameWithinFullScale(cur, base, static_cast<Technique>(s.Technique)) ||
                (potentialAxis && !PotentialWithinSweep(s, e))) {
                // Dropped in all three channels: the frame as a whole is damaged. The axis moves on
                // as if the point had been kept.
                ++tally_.dropped;
                // The skipped step is carried to the next kept point's relative X; a hold's step
                // is five times the plan's.
                skippedX_ += holdPhase_ ? 5 * plan_.XStep : plan_.XStep;
                // The chronoamperometric axis moves by the whole frame the dropped point would
                // have taken.
                if (chrono && !holdPhase_ && !timeScale) globalH_ += kChannelCount * kChronoChannelStep;
            } else {
                addPoints(cur, base, e, chrono, timeScale);
            }
        }
    }
    // No points left: the sweep ends half a second later.
    if (pointsLeft == 0) {
        timerSweepEnd_.start(ms(500));
        return true;
    }
    return false;
}

void MeasurementRun::addPoints(const ChannelValues& cur, const ChannelValues& base, double e, bool chrono,
                               bool timeScale) {
    const TMethodRec& m = experiment_.method().CurMethod;
    const TSweepRec& s = sweepSlot();
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelSet& ch = experiment_.channel(n);
        std::size_t i = static_cast<std::size_t>(n - 1);
        double y = SweepCurrent(cur[i], base[i], static_cast<Technique>(s.Technique), m.Invert != 0,
                                m.MeasScale, m.Ti);
        // Each channel's value is filtered, then differentiated when Derivative is set.
        y = ch.filter.Deriv(ch.filter.Filter(y), m.Derivative != 0);
        TAddPoint p{n, curType_, curRep_, 0, y, false, false};
        // Hold and time-scale points carry a step, added to the curve's last X when drained;
        // chronoamperometric points carry absolute time, one channel step later per channel;
        // others their potential. With an XStep of 0.5 and one dropped point before it, the kept
        // point gets 1.0.
        if (holdPhase_) {
            p.X = 5 * plan_.XStep + skippedX_;
            p.RecursivePoint = true;
        } else if (timeScale) {
            p.X = plan_.XStep + skippedX_;
            p.RecursivePoint = true;
        } else if (chrono) {
            p.X = globalH_;
            p.ABackCurve = reversePass_;
            globalH_ += kChronoChannelStep;
        } else {
            p.X = e;
            p.ABackCurve = reversePass_;
        }
        queue_.push_back(p);
    }
    // Reset only after every channel took the carried step.
    skippedX_ = 0;
}

void MeasurementRun::reportDroppedPoints() {
    if (tally_.dropped == 0) return;
    // When tooMany holds, the repetition is greyed in every channel.
    const bool exclude = tally_.tooMany();
    if (exclude)
        for (int n = 1; n <= kChannelCount; ++n)
            experiment_.channel(n).curve(curType_, curRep_ + 1).SetGrayed(true);
    log(tr("          Развёртка. Отброшено точек, которые прибор не мог измерить: %1 из %2%3")
            .arg(tally_.dropped)
            .arg(tally_.offered)
            .arg(exclude ? tr("; повтор исключён") : QString())
            .toStdString());
    emit pointsDropped(curType_, curRep_ + 1, tally_.dropped, tally_.offered, exclude);
    tally_ = {};
}

void MeasurementRun::sweepEndMarker() {
    // Only curves on the visual scale are re-spread at the sweep's end marker.
    if (onVisual_) respreadCurves();
}

void MeasurementRun::drainQueue() {
    for (const TAddPoint& p : queue_) {
        // Repetitions use curve slots from 1; a relative X starts from 0 on an empty curve.
        TCurve& c = experiment_.channel(p.Charter).curve(p.CurType, p.CurRep + 1);
        double x = p.X;
        if (p.RecursivePoint) x += c.Count() > 0 ? c.GetXValue(c.Count() - 1) : 0.0;
        c.AddPoint(p.ABackCurve, "", x, p.Y);
    }
    if (!queue_.empty()) emit curvesChanged();
    queue_.clear();
}

void MeasurementRun::respreadCurves() {
    // Points still queued belong to this sweep: they go to the curve before it is re-spread.
    drainQueue();
    const TSweepRec& s0 = experiment_.method().CurMethod.Sweeps[0];
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelSet& ch = experiment_.channel(n);
        TCurve& c = ch.curve(curType_, curRep_ + 1);
        const int count = c.Count();
        // A curve needs two points to be spread, or the division by count-1 would be by zero.
        if (count < 2) continue;
        // The shift is undone while the points are rewritten and restored afterwards.
        ch.ShiftCurves(false);
        std::vector<double> ys(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j)
            ys[static_cast<std::size_t>(j)] = c.GetYValue(j);
        c.Clear();
        for (int j = 0; j < count; ++j)
            c.AddPoint(false, "", s0.Es + j * (static_cast<double>(s0.Ee) - s0.Es) / (count - 1),
                       ys[static_cast<std::size_t>(j)]);
        c.SetVisible(true);
        c.SetShowFone(false);
        ch.ShiftCurves(ch.shiftDown);
    }
    emit curvesChanged();
}

void MeasurementRun::sweepEnd() {
    // sweepEnd can come from both the silence and its timer; stopping both timers first keeps one
    // end from draining or backing up a second time.
    timerSweep_.stop();
    timerSweepEnd_.stop();
    drainQueue();
    reportDroppedPoints();
    emit headButtonsEnabled(true);
    // The measured curves so far, in "Temp.dat": the stream now, the file while the run goes on.
    backup_.write(folder_ / files::kArchive / kBackupName, WriteExperimentStream(experiment_));
    const TSweepRec& s = sweepSlot();
    // The first end of a sweep with a pause starts its hold; the hold's end comes back here and
    // passes on.
    if (s.Pause != 0 && !holdPhase_) {
        startHold();
        return;
    }
    rx_.parser().endSweep();
    holdPhase_ = false;
    sweepTimer_.stop();
    // The next step follows half a second after the sweep or hold.
    timerEtapEnd_.start(ms(500));
}

void MeasurementRun::startHold() {
    const TSweepRec& s = sweepSlot();
    const int points = HoldPoints(sweep_, s.Pause);
    tx_.play(HoldPackets(experiment_.method().CurMethod, sweep_, points));
    // The hold's time spread over its points: Pause 10 over 20 points gives 0.5; no points give 0.
    plan_.XStep = points > 0 ? static_cast<double>(s.Pause) / points : 0;
    plan_.Decim = 0;
    sweepSeconds_ = 0;
    emit timeValue(0);
    maxPoints_ = points;
    emit progressRange(points);
    rx_.parser().beginHold(static_cast<std::int16_t>(points));
    tally_ = {};
    skippedX_ = 0;
    sweepTimer_.start(everySecond());
    holdPhase_ = true;
    emit stepInfo(tr("Стоп потенциал"), repetitionCaption(), curRep_ + 1);
    setSkip(true);
    // The hold's points reach the curves at its end: the drain timer stays stopped.
}

void MeasurementRun::nextStage() {
    const TMethodRec& m = experiment_.method().CurMethod;
    // A reverse pass walks the steps backwards.
    curEtap_ += reversePass_ ? -1 : 1;
    const int r0 = curRep_;
    bool found = FindNextStep(m, curRep_, curEtap_, reversePass_);
    if (found) stepInfoTimer_.start(ms(100));
    // r0 is the repetition just measured; it is closed when FindNextStep moved to another
    // repetition or found nothing more.
    if (curRep_ != r0 || !found) closeRepetition(r0);
    if (found) {
        startCurrentStep();
        return;
    }
    stop();
    emit progressPanelShown(false);
    for (int n = 1; n <= kChannelCount; ++n)
        for (Kind k : kKinds)
            experiment_.channel(n).curve(k, 0).SetShowFone(false);
    emit curvesChanged();
    emit runFinished();
}

void MeasurementRun::closeRepetition(int r0) {
    const TMethodRec& m = experiment_.method().CurMethod;
    rx_.stopTimeout();
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelSet& ch = experiment_.channel(n);
        TCurve& c = ch.curve(curType_, r0 + 1);
        // A positive doLSM smooths the curve with a filter of size 3 before it is evaluated.
        if (m.doLSM > 0) {
            ch.filter.SetFilterSize(3);
            ch.filter.ResetFilter();
            for (int j = 0; j < c.Count(); ++j)
                c.SetYValue(j, ch.filter.Filter(c.GetYValue(j)));
        }
        ch.MarkersToPeaks(c.Peaks);
        // Cyclic methods too: their forward branch is evaluated and averaged like any curve, so
        // the results after the run equal those of the archive reopened.
        c.CalcCurve(true);
        c.SetShowFone(false);
        ch.Average(curType_, true);
        // The previous repetition's background is hidden unless all backgrounds are shown.
        if (r0 > 0 && !ch.ShowAllFons) ch.curve(curType_, r0).SetShowFone(false);
    }
    emit curvesChanged();
}

void MeasurementRun::stop() {
    setBusy(false);
    sweepTimer_.stop();
    rx_.stopTimeout();
    stepInfoTimer_.stop();
    timerEtap_.stop();
    timerSweep_.stop();
    timerEtapEnd_.stop();
    timerSweepEnd_.stop();
    emit headButtonsEnabled(true);
    emit prepareActionEnabled(true);
    rx_.parser().endRun();
    holdPhase_ = false;
    setSkip(false);
    for (int n = 1; n <= kChannelCount; ++n)
        emit channelCaption(n, ChannelTitle(n));
    // Packets still queued for a step are dropped so the stop packets go out at once.
    tx_.cancel();
    tx_.play(StopPackets());
    // The run ends with its backup on the disk.
    backup_.finish();
}

void MeasurementRun::stopButton() {
    stop();
    emit progressPanelShown(false);
    emit runFinished();
}

void MeasurementRun::skip() {
    // Ignored unless a step is running and skipping is allowed; turning it off at once makes a
    // second click do nothing.
    if (!busy_ || !skipEnabled_) return;
    setSkip(false);
    if (holdPhase_) {
        // Leaving a hold: close the sweep state first, or the next stage's frames would be read as
        // sweep data.
        rx_.parser().endSweep();
        holdPhase_ = false;
        sweepTimer_.stop();
        drainQueue();
    }
    timerEtapEnd_.stop();
    tx_.cancel();
    // The instrument is returned first; the next step follows half a second after the packets are
    // out.
    playStep(ReturnPackets(), [this] { QTimer::singleShot(ms(500), this, &MeasurementRun::nextStage); });
}

void MeasurementRun::retryAfterNoAnswer() {
    // A parser still in a run restarts the run from its first step with the same kind; busy is
    // released first because start() refuses a busy run.
    rx_.armTimeout();
    FrameParser& parser = rx_.parser();
    const bool wasSweeping = parser.sweeping(), wasRunning = parser.running();
    parser.endRun();
    if (wasSweeping) sweepTimer_.stop();
    if (wasRunning) {
        setBusy(false);
        timerEtap_.stop();
        timerSweep_.stop();
        timerEtapEnd_.stop();
        timerSweepEnd_.stop();
        tx_.cancel();
        start(curType_);
    }
}

void MeasurementRun::cancelAfterNoAnswer() {
    emit progressPanelShown(false);
    // Stops only when something still runs, so a no-answer outside a run just hides the panel.
    if (rx_.parser().running() || busy_) stopButton();
    emit headButtonsEnabled(true);
}

void MeasurementRun::showStepInfo() {
    const TMethodRec& m = experiment_.method().CurMethod;
    const QString repCaption = repetitionCaption();
    // A sweep shows its seconds counting up from 0; a stage shows its duration, counting down,
    // with the bar ranged to it.
    if (curEtap_ >= kFirstSweepStep) {
        emit stepInfo(tr("Развертка"), repCaption, curRep_ + 1);
        emit timeValue(0);
        return;
    }
    const TEtapRec& e = m.Etaps[curEtap_];
    emit stepInfo(QString::fromStdString(StageStepName(e)), repCaption, curRep_ + 1);
    emit timeValue(e.T);
    maxPoints_ = e.T;
    emit progressRange(e.T);
    emit progressValue(0);
}

} // namespace kestro
