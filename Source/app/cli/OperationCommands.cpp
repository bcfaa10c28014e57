// kestro prepare / kestro wash: the electrode preparation and the washing of the cells without
// windows, on the instrument or the built-in simulator, with the same engine as the workstation.
#include "CliCommand.h"
#include "InstrumentCommands.h"
#include "InstrumentEnd.h"
#include "common/FileIO.h"
#include "common/Translate.h"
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

// The simulator's speed (times real time) from --speed; 0 when not given.
double TakeSpeed(Args& args) {
    const std::string speed = TakeOption(args, "--speed");
    return speed.empty() ? 0 : ParseNumberOption(speed, "--speed", 0, 1000, true);
}

// The instrument end; with the simulator, at `speed` times real time when it is above 0.
InstrumentEnd OpenInstrument(const std::string& address, double speed) {
    InstrumentEnd inst(address, 1);
    if (inst.host && speed > 0) inst.host->setSpeed(speed);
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
    s.seconds = seconds.empty() ? 120 : static_cast<int>(ParseWholeOption(seconds, "--time", 1, 999));
    const std::string level = TakeOption(args, "--level");
    s.level = level.empty() ? 1 : static_cast<int>(ParseWholeOption(level, "--level", 0, 9));
    s.stir = TakeFlag(args, "--stir");
    s.threeElectrodes = TakeFlag(args, "--three");
    return s;
}

int Prepare(Args args, std::ostream& out) {
    const std::string address = TakeOption(args, "--instrument");
    const double speed = TakeSpeed(args);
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
        out << Tr(QT_TRANSLATE_NOOP("Kestro", "Нет ответа от прибора")) << std::endl;
        return 1;
    }
    QString text = prep.output();
    out << text.remove('\r').trimmed().replace('\n', ' ').toStdString() << std::endl;
    return prep.tcur() == 0 ? 0 : 1;
}

int Wash(Args args, std::ostream& out) {
    const std::string address = TakeOption(args, "--instrument");
    const double speed = TakeSpeed(args);
    const std::string secondsText = TakeOption(args, "--time");
    const std::string levelText = TakeOption(args, "--level");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("wash needs one method file");
    const long seconds = secondsText.empty() ? 0 : ParseWholeOption(secondsText, "--time", 1, 65535);
    const long level = levelText.empty() ? -1 : ParseWholeOption(levelText, "--level", 0, 9);

    MethodState method;
    LoadMethod(method, PathFromUtf8(args[0]));
    if (seconds > 0) method.Extra.WashTime = static_cast<int>(seconds);
    if (level >= 0) method.Extra.WashVibr = static_cast<int>(level);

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
