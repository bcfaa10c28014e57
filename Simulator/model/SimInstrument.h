#pragma once
// The instrument's side of the protocol on a virtual clock: command bytes in, frames out.
// Deterministic for a given seed; drivers bind it to real time and to a byte stream.
#include "Chemistry.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kestro::sim {

// Faults on request, for testing how the workstation copes.
struct Faults {
    long long silentAfterFrames = -1; // send no frame after this many (-1: never silent)
    bool dropEndFrame = false;        // the $BB frame of a DC sweep is never sent
    double dropByteRate = 0;          // probability that a frame byte is lost
    double corruptByteRate = 0;       // probability that a frame byte is changed
    long long closeAfterFrames = -1;  // ask the driver to close the link after this many frames
};

class SimInstrument {
public:
    enum class Activity { Idle, Stage, Sweep, Chrono, Prepare, Wash };

    static constexpr long long kSecondUs = 1000000;
    static constexpr double kChronoFrameUs = 31914.9; // 0.0319149 s per frame

    explicit SimInstrument(std::uint64_t seed = 1);

    Chemistry& chemistry() { return chem_; }
    Faults& faults() { return faults_; }
    // Noise of every current reading, µA (0: exact readings).
    void setNoise(double sigmaUa) { noise_ = sigmaUa; }
    double noise() const { return noise_; }
    void reseed(std::uint64_t seed) { rng_.seed(seed); }

    // A link was opened: the instrument greets with "^".
    void connect();
    // Command bytes from the workstation, at the current virtual time.
    void receive(std::string_view bytes);
    // Runs the virtual clock forward, sending every frame that falls due.
    void advance(long long us);
    long long nowUs() const { return now_; }
    // Time of the next frame or end of activity; -1 when nothing is scheduled.
    long long nextEventUs() const;

    // Bytes sent since the last call.
    std::string takeOutput();
    bool closeRequested() const { return closeRequested_; }
    void clearCloseRequest() { closeRequested_ = false; }

    Activity activity() const { return act_; }
    std::uint8_t controlByte() const { return control_; }
    std::uint8_t shakerByte() const { return shaker_; }
    bool lidUp() const { return lidUp_; }
    int tiMs() const { return ti_; }
    long long framesSent() const { return frames_; }
    // Accumulation the next sweep strips: the longest stage at the most negative potential.
    void accumulation(double& E, double& seconds) const;

private:
    struct Sweep {
        std::uint8_t cmd = 0;
        int start = 0, step = 0, tx = 0, dly = 0, points = 0, ep = 0;
        long long periodUs = 0;
        Waveform wave = Waveform::DC;
        double accE = 0, accSeconds = 0;
    };
    struct StageRun {
        double E;
        double seconds;
    };

    void execute(std::uint8_t cmd, const std::uint8_t* data);
    void stopActivity();
    void fire();
    void emitFrame(std::uint8_t marker, const std::int16_t* values, int count);
    void emitPoint(int index);
    std::int16_t toRaw(double ua);
    double noisy(double ua);
    void startTimed(Activity a, int seconds);

    Chemistry chem_;
    Faults faults_;
    double noise_ = 0;
    std::mt19937_64 rng_;
    std::normal_distribution<double> normal_{0.0, 1.0};
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};

    long long now_ = 0;
    std::string out_;
    bool closeRequested_ = false;
    long long frames_ = 0;

    // Command assembly.
    std::uint8_t cmd_ = 0;
    std::vector<std::uint8_t> data_;
    std::size_t need_ = 0;
    bool inCommand_ = false;

    // Instrument state.
    std::uint8_t control_ = 0x05;
    std::uint8_t shaker_ = 55;
    int ti_ = 20;
    bool lidUp_ = false;

    Activity act_ = Activity::Idle;
    long long actStart_ = 0;
    long long next_ = -1;
    int counter_ = 0; // frames sent in the current activity
    int total_ = 0;   // seconds of a timed activity
    double stageE_ = 0;
    std::int16_t prepareCode_ = 0;
    Sweep sweep_;
    double chronoE_ = 0;

    std::vector<StageRun> stages_; // since the last sweep
    bool sweptSinceStage_ = false;
};

// Bytes of data that follow a command byte; -1 for a byte that is not a command.
int CommandDataLength(std::uint8_t cmd);

// The information text, Windows-1251.
std::string InfoTextCp1251();

} // namespace kestro::sim
