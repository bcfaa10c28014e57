/*
 * Drives a verification through its three points over one experiment. begin loads the verification
 * method and clears the work area. For each point, enterPoint clears the measurements, then
 * washings and registrations run one at a time. evaluate checks the point, and savePoint stores it
 * and moves to the next point. activity_ allows only one washing or registration at a time, and
 * lets finish signals that arrive after stop be ignored.
 */
#include "VerificationEngine.h"

#include "PointSettings.h"
#include "WorkingFiles.h"
#include "archive/ArchiveSession.h"
#include "archive/ArchiveStore.h"
#include "common/FileIO.h"
#include "method/MethodFile.h"
#include "run/MeasurementRun.h"
#include "run/Washing.h"

#include <stdexcept>

namespace kestro {

VerificationEngine::VerificationEngine(Experiment& experiment, ProgramFolder folder, VerificationIo io,
                                       QObject* parent)
    : QObject(parent), e_(experiment), folder_(std::move(folder)), io_(std::move(io)) {
    // The start calls can be supplied in io; when they are not, they go to io_.run and
    // io_.washing.
    if (!io_.startRun) io_.startRun = [this](Kind k) { return io_.run->start(k); };
    if (!io_.startWashing) io_.startWashing = [this] { return io_.washing->start(); };
    connect(io_.run, &MeasurementRun::runFinished, this, &VerificationEngine::runEnded);
    connect(io_.washing, &Washing::finished, this, [this] {
        // stop sets activity_ to None before ending the washing, so a finish that it causes emits
        // nothing.
        if (activity_ != Activity::Washing) return;
        activity_ = Activity::None;
        emit washingFinished();
    });
}

void VerificationEngine::begin() {
    LoadMethod(e_.method(), folder_.verificationMethodPath());
    for (int n = 1; n <= kChannelCount; ++n) {
        e_.channel(n).UpdateScale();
        e_.channel(n).UpdateMarkers();
    }
    std::filesystem::create_directories(workFolder());
    folder_.delTemp(files::kTempP);
    point_ = 1;
    complete_ = false;
    activity_ = Activity::None;
    outcome_.reset();
}

void VerificationEngine::saveConditions(const VerificationConditions& c, CalendarDate today,
                                        const std::string& instrumentNumber, const std::string& operatorName) {
    std::filesystem::create_directories(workFolder());
    WriteFileAtomically(workFolder() / verification_files::kIfDat,
                        IfDatText(c, today, instrumentNumber, operatorName));
}

void VerificationEngine::enterPoint() {
    folder_.delTemp(files::kTemp);
    ClearMeasurements(e_);
    outcome_.reset();
    emit pointEntered(point_);
    emit experimentChanged();
}

bool VerificationEngine::startWashing() {
    if (activity_ != Activity::None) return false;
    // Set before the start call, so a finish signalled within that call is still taken; reset if
    // the washing does not start.
    activity_ = Activity::Washing;
    if (io_.startWashing()) return true;
    activity_ = Activity::None;
    return false;
}

bool VerificationEngine::startRegistration(Kind kind) {
    if (activity_ != Activity::None) return false;
    ApplyPointSettings(e_, point_, kind);
    outcome_.reset();
    activity_ = Activity::Registration;
    pending_ = kind;
    // The run may end within its start (a method without a step): runEnded sees the activity.
    const bool started = io_.startRun(kind);
    if (!started && activity_ == Activity::Registration) activity_ = Activity::None;
    return started;
}

void VerificationEngine::runEnded() {
    // Ignores a run that ends after stop, which has already set activity_ to None.
    if (activity_ != Activity::Registration) return;
    activity_ = Activity::None;
    const bool got = KeepBestRepetitions(e_, pending_);
    emit experimentChanged();
    emit registrationFinished(pending_, got);
}

void VerificationEngine::stop() {
    const Activity was = activity_;
    activity_ = Activity::None;
    if (was == Activity::Registration && io_.run->busy()) io_.run->stopButton();
    if (was == Activity::Washing) io_.washing->end();
}

const PointOutcome& VerificationEngine::evaluate() {
    outcome_ = EvaluatePoint(e_);
    emit experimentChanged();
    return *outcome_;
}

void VerificationEngine::savePoint() {
    if (!outcome_) throw std::logic_error("the point was not evaluated");
    // A point that was checked but failed is still saved; only a missing result is refused.
    if (!outcome_->computed()) throw std::logic_error("the point has no result");
    SaveToArchive(e_, folder_, workFolder() / verification_files::ArchiveName(point_), false);
    WriteFileAtomically(workFolder() / verification_files::ResultName(point_), ResultFileText(outcome_->lines()));
    // Cleared so the next point must be evaluated before it can be saved.
    outcome_.reset();
    if (point_ == kVerificationPoints)
        complete_ = true;
    else
        ++point_;
}

} // namespace kestro
