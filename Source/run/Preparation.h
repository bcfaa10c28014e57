#pragma once
// Electrochemical preparation of the working electrode at a constant current on one channel: the
// preparation packets, the instrument held busy, the 4-byte frames shown as current and time
// left, and the end by time, by the button or by the window closing.
#include "InstrumentBusy.h"
#include "instrument/FrameConsumer.h"
#include "instrument/PacketBuilders.h"
#include "instrument/Receiver.h"
#include "instrument/Transmitter.h"

#include <QObject>

namespace kestro {

class Preparation : public QObject, public FrameConsumer {
    Q_OBJECT
public:
    Preparation(InstrumentBusy& busy, Transmitter& tx, Receiver& rx, QObject* parent = nullptr);

    void setExpGas(bool on) { expGas_ = on; }

    // TreatRunning.
    bool running() const { return rx_.parser().preparing(); }
    bool instrumentBusy() const { return busy_.busy(); }
    float icur() const { return icur_; }
    int tcur() const { return tcur_; }
    const QString& output() const { return output_; }

    // The start button. False, with nothing changed, while the instrument is busy or not
    // connected.
    bool start(const PrepareSettings& s, int gasMode);
    // The button pressed while running (also a time-out answered with Cancel).
    void interrupt();
    // The window closes: the instrument is reset unless another operation holds it.
    void close();

    // FrameConsumer: UpdateIT and the end at t = 0.
    void prepareFrame(std::int16_t i, std::int16_t t) override;
    void prepareFinished() override;

signals:
    void headButtonsEnabled(bool enabled);
    void outputChanged(const QString& text);
    void runningChanged(bool running);
    // Ended by time: the window beeps.
    void completed();

private:
    void stop(bool byButton);
    void setOutput(const std::string& text);

    InstrumentBusy& busy_;
    Transmitter& tx_;
    Receiver& rx_;
    bool expGas_ = false;
    int tset_ = 0;
    float icur_ = 0;
    int tcur_ = 0;
    QString output_;
};

} // namespace kestro
