/*
 * Plays the analyser's side of the byte protocol against a virtual microsecond clock. receive
 * assembles command bytes into commands, and execute either changes a setting at once or replaces
 * the running activity. advance then fires due events in time order, and fire turns each one into
 * frames through emitPoint, toRaw, noisy and emitFrame, which append to the buffer that takeOutput
 * drains. Stages record their potential and duration, so the peaks of the next sweep depend on the
 * accumulation before it. One random generator feeds both the reading noise and the byte faults,
 * so a seed fixes the whole output for a given command sequence.
 */
#include "SimInstrument.h"

#include "common/Cp1251.h"

#include <algorithm>
#include <cmath>

namespace kestro::sim {
namespace {

// Codes scale by -3/8192 per unit: code 2731 gives about -1.0, and a negative code gives a
// positive potential.
double PotentialOfCode(int code) {
    return -code * 3.0 / 8192.0;
}

// Little-endian signed word: bytes 0x34, 0x12 give 0x1234, and bytes 0xFF, 0xFF give -1.
std::int16_t Word(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

// receive relies on -1 to skip bytes that arrive outside a command. As an example, 0x86 carries 6
// bytes, which execute reads as two potential words and a seconds word.
int CommandDataLength(std::uint8_t cmd) {
    switch (cmd) {
    case 0x80:
    case 0x93:
    case 0xA0:
    case 0xA2:
        return 0;
    case 0x81:
    case 0x84:
    case 0x97:
        return 1;
    case 0x95:
        return 2;
    case 0x85:
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0x94:
        return 4;
    case 0x86:
        return 6;
    case 0x87:
    case 0x90:
        return 8;
    case 0x88:
    case 0x89:
        return 10;
    default:
        return -1;
    }
}

// The text is kept in UTF-8 here and converted to Windows-1251 for the wire.
std::string InfoTextCp1251() {
    return Utf8ToCp1251("Анализатор вольтамперометрический QK52 (симулятор)\r\n"
                        "Заводской номер: 52-000742\r\n"
                        "Версия встроенного ПО: 3.14\r\n");
}

SimInstrument::SimInstrument(std::uint64_t seed) : rng_(seed) {}

void SimInstrument::connect() {
    // The greeting is only queued; it leaves with the next takeOutput.
    out_ += '^';
}

std::string SimInstrument::takeOutput() {
    // Swapping hands over the buffer and leaves it empty, so each byte is returned once.
    std::string s;
    s.swap(out_);
    return s;
}

long long SimInstrument::nextEventUs() const {
    // Idle reports -1 whatever next_ holds.
    return act_ == Activity::Idle ? -1 : next_;
}

void SimInstrument::receive(std::string_view bytes) {
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        // Outside a command, only a byte that CommandDataLength knows starts one. Inside a
        // command, every byte is data, even one that looks like a command byte.
        if (!inCommand_) {
            int n = CommandDataLength(b);
            if (n < 0) continue; // not a command: ignored
            cmd_ = b;
            need_ = static_cast<std::size_t>(n);
            data_.clear();
            inCommand_ = true;
        } else {
            data_.push_back(b);
        }
        // This is checked right after the command byte too, so a command with no data runs at
        // once. inCommand_ is cleared before execute so that the next byte can start a new
        // command.
        if (data_.size() == need_) {
            inCommand_ = false;
            execute(cmd_, data_.data());
        }
    }
}

void SimInstrument::advance(long long us) {
    // A negative step counts as zero, so the clock never runs back. Each due event runs with now_
    // set to its own time. An event at the current time fires even when us is 0.
    const long long target = now_ + std::max(0LL, us);
    while (act_ != Activity::Idle && next_ >= 0 && next_ <= target) {
        now_ = next_;
        fire();
    }
    now_ = target;
}

void SimInstrument::accumulation(double& E, double& seconds) const {
    E = 0;
    seconds = 0;
    bool any = false;
    for (const auto& s : stages_) {
        if (!any || s.E < E - 1e-4) {
            E = s.E;
            seconds = s.seconds;
            any = true;
        } else if (std::fabs(s.E - E) <= 1e-4) {
            seconds = std::max(seconds, s.seconds);
        }
    }
}

void SimInstrument::stopActivity() {
    if (act_ == Activity::Stage) {
        // An interrupted stage still accumulated for the time it ran.
        stages_.push_back({stageE_, static_cast<double>(now_ - actStart_) / kSecondUs});
    }
    // An interrupted sweep or chrono run counts as a sweep, so the next stage starts a fresh
    // accumulation list.
    if (act_ == Activity::Sweep || act_ == Activity::Chrono) sweptSinceStage_ = true;
    act_ = Activity::Idle;
    next_ = -1;
}

// Negative seconds count as zero. Zero seconds schedules the first frame at now_, and fire then
// sends a single frame with 0 left and ends.
void SimInstrument::startTimed(Activity a, int seconds) {
    act_ = a;
    actStart_ = now_;
    counter_ = 0;
    total_ = std::max(0, seconds);
    next_ = total_ == 0 ? now_ : now_ + kSecondUs;
}

void SimInstrument::execute(std::uint8_t cmd, const std::uint8_t* d) {
    // Settings, lid and info commands leave the running activity alone; every other command stops
    // it first.
    switch (cmd) {
    case 0x80:
        stopActivity();
        return;
    case 0x81:
        control_ = d[0];
        return;
    case 0x84:
        ti_ = d[0];
        return;
    case 0x97:
        shaker_ = d[0];
        return;
    case 0xA0:
        lidUp_ = true;
        return;
    case 0xA2:
        lidUp_ = false;
        return;
    case 0x93:
        out_ += InfoTextCp1251();
        return;
    default:
        break;
    }
    stopActivity();
    switch (cmd) {
    case 0x85:
    case 0x86: {
        // Stages run since the last sweep accumulate together; the first stage after a sweep
        // discards the older ones.
        if (sweptSinceStage_) {
            stages_.clear();
            sweptSinceStage_ = false;
        }
        stageE_ = PotentialOfCode(Word(d));
        // 0x86 carries two potentials and keeps the more negative one.
        if (cmd == 0x86) stageE_ = std::min(stageE_, PotentialOfCode(Word(d + 2)));
        // Seconds are read unsigned, so 0xFFFF means 65535, not -1.
        startTimed(Activity::Stage, static_cast<std::uint16_t>(Word(cmd == 0x86 ? d + 4 : d + 2)));
        return;
    }
    case 0x8D:
    case 0x8E:
    case 0x8F:
        // The code is echoed back in every frame of the preparation.
        prepareCode_ = Word(d);
        startTimed(Activity::Prepare, static_cast<std::uint16_t>(Word(d + 2)));
        return;
    case 0x94:
        // Washing sends no frames. Only its second word, the seconds, is used, and the activity
        // simply ends when they pass.
        act_ = Activity::Wash;
        actStart_ = now_;
        next_ = now_ + static_cast<std::uint16_t>(Word(d + 2)) * kSecondUs;
        return;
    case 0x95:
        act_ = Activity::Chrono;
        actStart_ = now_;
        counter_ = 0;
        // Chrono has no end of its own; it runs until another command stops it.
        chronoE_ = PotentialOfCode(Word(d));
        next_ = now_ + static_cast<long long>(std::llround(kChronoFrameUs));
        return;
    default:
        break;
    }
    // Sweeps: $90 DC, $87 staircase (and the hold), $88 differential pulse, $89 square wave.
    Sweep s;
    s.cmd = cmd;
    s.start = Word(d);
    s.step = Word(d + 2);
    s.tx = d[4];
    s.dly = d[5];
    s.points = static_cast<std::uint16_t>(Word(d + 6));
    // Only the pulse waveforms carry a fifth word.
    s.ep = (cmd == 0x88 || cmd == 0x89) ? Word(d + 8) : 0;
    long long periodMs = 0;
    // The period per point in ms comes from the timing bytes and ti_: a staircase with tx 10, dly
    // 5 and ti 20 takes 35 ms per point. Only 0x89 reaches default, since every other command byte
    // returned above.
    switch (cmd) {
    case 0x90:
        s.wave = Waveform::DC, periodMs = s.tx + s.dly;
        break;
    case 0x87:
        s.wave = Waveform::Staircase, periodMs = s.tx + s.dly + ti_;
        break;
    case 0x88:
        s.wave = Waveform::DiffPulse, periodMs = s.tx + s.dly + 2LL * ti_;
        break;
    default:
        s.wave = Waveform::SquareWave, periodMs = 2LL * (s.dly + ti_);
        break;
    }
    // The period is kept at least 1 ms, so a sweep with zero timings still paces its points.
    s.periodUs = std::max(1LL, periodMs) * 1000;
    // The accumulation is fixed when the sweep starts; a stage command during the sweep stops the
    // sweep first.
    accumulation(s.accE, s.accSeconds);
    sweep_ = s;
    act_ = Activity::Sweep;
    actStart_ = now_;
    counter_ = 0;
    // DC sweeps open with a 0xBE frame and close with 0xBB in fire.
    if (cmd == 0x90) emitFrame(0xBE, nullptr, 0);
    // With no points, the sweep ends at its first fire, which sends only the closing frame of a DC
    // sweep.
    next_ = s.points > 0 ? now_ + s.periodUs : now_;
}

void SimInstrument::fire() {
    switch (act_) {
    case Activity::Stage: {
        ++counter_;
        const int left = std::max(0, total_ - counter_);
        std::int16_t v[4] = {static_cast<std::int16_t>(left), 0, 0, 0};
        for (int n = 0; n < Chemistry::kCells; ++n) {
            // Stage current display: raw * factor * 400 / 16384 µA.
            const double ua = noisy((0.5 + Chemistry::ResidualDc(stageE_)) * chem_.cellSensitivity(n));
            // Per-cell display factor: cell 0 uses 0.9 * 400/16384 ≈ 0.02197 µA per count, so 1 µA
            // shows as 46. Cells 1 and 2 use 0.85 and 0.8 instead of 0.9.
            const double factor = (0.8 + 0.05 * (2 - n)) * 400.0 / 16384.0;
            v[n + 1] = static_cast<std::int16_t>(std::clamp(std::lround(ua / factor), -32768L, 32767L));
        }
        emitFrame(0xD2, v, 4);
        if (left == 0) {
            // A completed stage records its full length; stopActivity records a partial one.
            stages_.push_back({stageE_, static_cast<double>(total_)});
            act_ = Activity::Idle;
            next_ = -1;
        } else {
            // The next frame is scheduled from actStart_ rather than now_, so frames stay on whole
            // seconds.
            next_ = actStart_ + static_cast<long long>(counter_ + 1) * kSecondUs;
        }
        return;
    }
    case Activity::Prepare: {
        ++counter_;
        const int left = std::max(0, total_ - counter_);
        long code = prepareCode_;
        // Preparation noise is whole codes with unit sigma, whatever the µA noise level is.
        if (noise_ > 0) code += std::lround(normal_(rng_));
        std::int16_t v[2] = {static_cast<std::int16_t>(left),
                             static_cast<std::int16_t>(std::clamp(code, -32768L, 32767L))};
        emitFrame(0xD2, v, 2);
        if (left == 0) {
            act_ = Activity::Idle;
            next_ = -1;
        } else {
            next_ = actStart_ + static_cast<long long>(counter_ + 1) * kSecondUs;
        }
        return;
    }
    case Activity::Wash:
        act_ = Activity::Idle;
        next_ = -1;
        return;
    case Activity::Chrono: {
        ++counter_;
        std::int16_t v[3];
        for (int n = 0; n < Chemistry::kCells; ++n)
            v[n] = toRaw(noisy(chem_.plateau(n, chronoE_)));
        emitFrame(0x55, v, 3);
        // Each frame time is rounded from the exact multiple of the period, so the rounding of
        // 31914.9 µs does not pile up.
        next_ = actStart_ + static_cast<long long>(std::llround((counter_ + 1) * kChronoFrameUs));
        return;
    }
    case Activity::Sweep: {
        if (counter_ < sweep_.points) emitPoint(counter_++);
        // After the last point, or at once when there are none, the sweep ends. The dropEndFrame
        // fault can withhold the DC end frame.
        if (counter_ >= sweep_.points) {
            if (sweep_.cmd == 0x90) {
                std::int16_t v[3] = {0, 0, 0};
                if (!faults_.dropEndFrame) emitFrame(0xBB, v, 3);
            }
            sweptSinceStage_ = true;
            act_ = Activity::Idle;
            next_ = -1;
        } else {
            next_ = actStart_ + static_cast<long long>(counter_ + 1) * sweep_.periodUs;
        }
        return;
    }
    case Activity::Idle:
        return;
    }
}

void SimInstrument::emitPoint(int i) {
    // Point i sits at code start + i*step: start 2731, step -27 and i 10 give code 2461, about
    // -0.901.
    const double E = PotentialOfCode(sweep_.start + i * sweep_.step);
    std::int16_t cur[3], base[3];
    for (int n = 0; n < Chemistry::kCells; ++n) {
        const double peak = chem_.peaks(n, E, sweep_.wave, sweep_.accE, sweep_.accSeconds);
        switch (sweep_.wave) {
        case Waveform::DC:
        case Waveform::Staircase:
            cur[n] = toRaw(noisy(Chemistry::ResidualDc(E) + peak));
            break;
        case Waveform::DiffPulse:
        case Waveform::SquareWave: {
            // The base is the reading before the pulse; the point differs from it by the
            // differential current: DPP point - base, SQW base - point.
            base[n] = toRaw(noisy(Chemistry::ResidualDc(E)));
            // The base and the differential current draw separate noise.
            const double diff = noisy(Chemistry::ResidualDiff(E) + peak);
            // This uses the same scaling as toRaw: 0.1 µA with ti 20 on the 1.5 range gives
            // 0.1*8192*20/30 ≈ 546 counts.
            const int delta =
                static_cast<int>(std::lround(diff * 8192.0 * ti_ / ((control_ & 0x08 ? 15.0 : 1.5) * 20.0)));
            const int b = base[n];
            const int raw = sweep_.wave == Waveform::DiffPulse ? b + delta : b - delta;
            // The result is clamped to -8192..8191, the same bounds toRaw uses.
            cur[n] = static_cast<std::int16_t>(std::clamp(raw, -8192, 8191));
            break;
        }
        }
    }
    // Pulse sweeps send the base frame before the point frame.
    if (sweep_.wave == Waveform::DiffPulse || sweep_.wave == Waveform::SquareWave) emitFrame(0xAA, base, 3);
    emitFrame(0x55, cur, 3);
}

double SimInstrument::noisy(double ua) {
    // With noise off, no draw is made, so the readings stay exact and the random sequence is not
    // consumed.
    return noise_ > 0 ? ua + noise_ * normal_(rng_) : ua;
}

std::int16_t SimInstrument::toRaw(double ua) {
    // The inverse of the workstation's conversion for the range in use, clipped at full scale.
    const double fs = (control_ & 0x08) ? 15.0 : 1.5;
    const double raw = ua * 8192.0 * ti_ / (fs * 20.0);
    return static_cast<std::int16_t>(std::clamp(std::lround(raw), -8192L, 8191L));
}

void SimInstrument::emitFrame(std::uint8_t marker, const std::int16_t* values, int count) {
    // Every frame is counted, whether sent or not. A close is requested once the count reaches
    // closeAfterFrames. The silent fault lets exactly silentAfterFrames frames through, so a value
    // of 0 sends none.
    ++frames_;
    if (faults_.closeAfterFrames >= 0 && frames_ >= faults_.closeAfterFrames) closeRequested_ = true;
    if (faults_.silentAfterFrames >= 0 && frames_ > faults_.silentAfterFrames) return;
    // The marker byte comes first, then each value low byte first.
    std::string f(1, static_cast<char>(marker));
    for (int k = 0; k < count; ++k) {
        auto u = static_cast<std::uint16_t>(values[k]);
        f += static_cast<char>(u & 0xFF);
        f += static_cast<char>(u >> 8);
    }
    // Without byte faults no uniform draws are made, so the random sequence matches a run without
    // these faults.
    if (faults_.dropByteRate <= 0 && faults_.corruptByteRate <= 0) {
        out_ += f;
        return;
    }
    for (char c : f) {
        if (faults_.dropByteRate > 0 && uniform_(rng_) < faults_.dropByteRate) continue;
        if (faults_.corruptByteRate > 0 && uniform_(rng_) < faults_.corruptByteRate)
            c = static_cast<char>(c ^ static_cast<char>(1 + static_cast<int>(uniform_(rng_) * 254)));
        out_ += c;
    }
}

} // namespace kestro::sim
