// kestro prepare / kestro wash: the electrode preparation and the washing of the cells without
// windows, on the instrument or the built-in simulator, with the same engine as the workstation.
#include "CliCommand.h"
#include "InstrumentCommands.h"
#include "InstrumentEnd.h"
#include "common/FileIO.h"
#include "method/MethodFile.h"
#include "method/MethodHelpers.h"
#include "run/OperationRules.h"
#include "run/Preparation.h"
#include "run/Washing.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <ostream>

namespace kestro::cli {
namespace {

int WholeNumber(const std::string& text, const std::string& what, int lo, int hi) {
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (text.empty() || used != text.size())
        throw UsageError(what + " is not a whole number: \"" + text + "\"");
    if (v < lo || v > hi)
        throw UsageError(what + " must lie within " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// The instrument end; with the simulator, at `speed` times real time (0..1000).
InstrumentEnd OpenInstrument(const std::string& address, const std::string& speed) {
    InstrumentEnd inst(address, 1);
    if (inst.host && !speed.empty()) {
        double v = 0;
        try {
            v = std::stod(speed);
        } catch (const std::exception&) {
            v = 0;
        }
        if (!(v > 0 && v <= 1000)) throw UsageError("--speed must lie within 0..1000");
        inst.host->setSpeed(v);
    }
    return inst;
}

// Waits until the transmit queue has sent everything (the closing reset included).
void Drain(Transmitter& tx) {
    if (!tx.busy()) return;
    QEventLoop loop;
    QObject::connect(&tx, &Transmitter::idle, &loop, &QEventLoop::quit);
    QObject::connect(&tx, &Transmitter::aborted, &loop, &QEventLoop::quit);
    loop.exec();
}

PrepareSettings TakePrepareSettings(Args& args) {
    PrepareSettings s;
    const std::string ch = TakeOption(args, "--channel");
    if (ch == "A" || ch == "a" || ch.empty())
        s.channel = 0;
    else if (ch == "B" || ch == "b")
        s.channel = 1;
    else if (ch == "C" || ch == "c")
        s.channel = 2;
    else
        throw UsageError("--channel must be A, B or C: \"" + ch + "\"");
    const std::string current = TakeOption(args, "--current");
    if (current.empty()) throw UsageError("prepare needs --current MA");
    const auto mA = ParsePrepareCurrent(current);
    if (!mA) throw UsageError("--current is not a number: \"" + current + "\"");
    s.currentMa = *mA;
    const std::string seconds = TakeOption(args, "--time");
    s.seconds = seconds.empty() ? 120 : WholeNumber(seconds, "--time", 1, 999);
    const std::string level = TakeOption(args, "--level");
    s.level = level.empty() ? 1 : WholeNumber(level, "--level", 0, 9);
    s.stir = TakeFlag(args, "--stir");
    s.threeElectrodes = TakeFlag(args, "--three");
    return s;
}

int Prepare(Args args, std::ostream& out) {
    const std::string address = TakeOption(args, "--instrument");
    const std::string speed = TakeOption(args, "--speed");
    PrepareSettings s = TakePrepareSettings(args);
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected argument \"" + args[0] + "\"");

    InstrumentEnd inst = OpenInstrument(address, speed);
    Transmitter tx(inst.link.get());
    Receiver rx(nullptr);
    rx.setLink(inst.link.get());
    InstrumentBusy busy;
    Preparation prep(busy, tx, rx);
    inst.open();

    QEventLoop loop;
    bool silent = false;
    QObject::connect(&prep, &Preparation::outputChanged, [&out, &prep](const QString& text) {
        if (!text.isEmpty() && prep.running())
            out << "t=" << prep.tcur() << " s  I=" << FormatFixed(prep.icur(), 7, 2) << " mA" << std::endl;
    });
    QObject::connect(&prep, &Preparation::runningChanged, &loop, [&loop](bool on) {
        if (!on) loop.quit();
    });
    QObject::connect(&rx, &Receiver::noAnswer, &loop, [&] {
        silent = true;
        prep.interrupt();
    });
    QObject::connect(inst.link.get(), &Link::closed, &loop, [&] { prep.interrupt(); });
    if (!prep.start(s, kGasNone)) throw std::runtime_error("the instrument is not connected");
    loop.exec();
    Drain(tx);
    if (silent) {
        out << "Нет ответа от прибора" << std::endl;
        return 1;
    }
    QString text = prep.output();
    out << text.remove('\r').trimmed().replace('\n', ' ').toStdString() << std::endl;
    return prep.tcur() == 0 ? 0 : 1;
}

int Wash(Args args, std::ostream& out) {
    const std::string address = TakeOption(args, "--instrument");
    const std::string speed = TakeOption(args, "--speed");
    const std::string seconds = TakeOption(args, "--time");
    const std::string level = TakeOption(args, "--level");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("wash needs one method file");

    MethodState method;
    LoadMethod(method, PathFromUtf8(args[0]));
    if (!seconds.empty()) method.Extra.WashTime = WholeNumber(seconds, "--time", 1, 65535);
    if (!level.empty()) method.Extra.WashVibr = WholeNumber(level, "--level", 0, 9);

    InstrumentEnd inst = OpenInstrument(address, speed);
    Transmitter tx(inst.link.get());
    InstrumentBusy busy;
    Washing w(busy, tx, method);
    inst.open();

    QEventLoop loop;
    QObject::connect(&w, &Washing::elapsedText,
                     [&out](const QString& t) { out << t.toStdString() << std::endl; });
    QObject::connect(&w, &Washing::finished, &loop, &QEventLoop::quit);
    QObject::connect(inst.link.get(), &Link::closed, &loop, [&w] { w.end(); });
    if (!w.start()) throw std::runtime_error("the instrument is not connected");
    loop.exec();
    Drain(tx);
    return 0;
}

const CliRegistrar prepareCommand{
    {kPrepareText.name, kPrepareText.usage,
     [](const Args& a, std::ostream& out) { return Prepare(a, out); }}};

const CliRegistrar washCommand{
    {kWashText.name, kWashText.usage,
     [](const Args& a, std::ostream& out) { return Wash(a, out); }}};

} // namespace
} // namespace kestro::cli
