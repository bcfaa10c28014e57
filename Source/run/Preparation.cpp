#include "Preparation.h"

#include "OperationRules.h"
#include "instrument/Conversions.h"

namespace kestro {

Preparation::Preparation(InstrumentBusy& busy, Transmitter& tx, Receiver& rx, QObject* parent)
    : QObject(parent), busy_(busy), tx_(tx), rx_(rx) {
    // The link dropped while the start was being sent: the time-out is armed anyway, so the silent
    // instrument ends in the no-answer box instead of a preparation that waits for ever.
    connect(&tx_, &Transmitter::aborted, this, [this] {
        if (running()) rx_.armTimeout();
    });
}

void Preparation::setOutput(const std::string& text) {
    output_ = QString::fromStdString(text);
    emit outputChanged(output_);
}

bool Preparation::start(const PrepareSettings& s, int gasMode) {
    if (running() || !busy_.claim(InstrumentBusy::Owner::Preparation)) return false;
    FrameParser& parser = rx_.parser();
    parser.setConsumer(this);
    parser.acceptInput();
    parser.beginPreparation();
    tset_ = s.seconds;
    // Until the first frame the whole time is left: an early stop then reports 0 s.
    tcur_ = s.seconds;
    const bool sent = tx_.play(PreparePackets(s, gasMode, expGas_), [this] {
        if (!running()) return;
        rx_.parser().awaitPreparationFrame();
        rx_.armTimeout();
    });
    if (!sent) {
        parser.endPreparation();
        busy_.release(InstrumentBusy::Owner::Preparation);
        return false;
    }
    emit headButtonsEnabled(false);
    setOutput("");
    emit runningChanged(true);
    return true;
}

void Preparation::interrupt() {
    if (running()) stop(true);
}

void Preparation::prepareFrame(std::int16_t i, std::int16_t t) {
    tcur_ = t;
    icur_ = static_cast<float>(PrepareCurrent(i));
    setOutput(PrepareFrameText(i, t));
}

void Preparation::prepareFinished() {
    stop(false);
}

void Preparation::stop(bool byButton) {
    emit headButtonsEnabled(true);
    busy_.release(InstrumentBusy::Owner::Preparation);
    // Preparation bytes still queued are dropped: the reset follows a complete command.
    tx_.cancel();
    tx_.play(PrepareStopPackets());
    setOutput(byButton ? PrepareInterruptedText(tset_ - tcur_) : PrepareFinishedText());
    rx_.parser().endPreparation();
    rx_.stopTimeout();
    emit runningChanged(false);
    if (!byButton) emit completed();
}

void Preparation::close() {
    // An idle window closed while a run or a washing holds the instrument leaves it alone.
    const auto owner = busy_.owner();
    if (owner != InstrumentBusy::Owner::None && owner != InstrumentBusy::Owner::Preparation) return;
    const bool wasRunning = running();
    emit headButtonsEnabled(true);
    if (wasRunning) tx_.cancel();
    tx_.play(PrepareStopPackets());
    rx_.stopTimeout();
    busy_.release(InstrumentBusy::Owner::Preparation);
    if (wasRunning) {
        tx_.play(PrepareStopPackets());
        rx_.stopTimeout();
    }
    rx_.parser().endPreparation();
    if (wasRunning) emit runningChanged(false);
}

} // namespace kestro
