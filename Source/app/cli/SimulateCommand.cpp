// kestro simulate: the instrument simulator in real time, over TCP or a pseudo-terminal.
#include "CliCommand.h"
#include "InstrumentCommands.h"
#include "Simulator/drivers/SimControlServer.h"
#include "Simulator/drivers/SimPty.h"
#include "Simulator/drivers/SimTcpServer.h"
#include "Simulator/drivers/SimulatorHost.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <iostream>
#include <memory>
#include <ostream>
#include <unistd.h>

namespace kestro::cli {
namespace {

// Parses the whole text as a decimal number. An empty text, trailing characters such as "80x", or
// a value outside 0..65535 give a UsageError that names the option. Port 0 is accepted, and for
// that reason the callers print the port read back from the server rather than the text given.
quint16 ParsePort(const std::string& text, const std::string& what) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 65535)
        throw UsageError(what + " must be a port 0..65535");
    return static_cast<quint16>(v);
}

// Runs one control command on the host. Any answer that does not begin with "ok" becomes a
// UsageError carrying the text after the first ':' and the character that follows it; for example
// "error: bad value" gives "bad value".
void Apply(sim::SimulatorHost& host, const std::string& command) {
    const std::string answer = host.control().execute(command);
    if (answer.rfind("ok", 0) != 0) throw UsageError(answer.substr(answer.find(':') + 2));
}

int Run(Args args, std::ostream& out) {
    const std::string tcp = TakeOption(args, "--tcp");
    const bool pty = TakeFlag(args, "--pty");
    const std::string truth = TakeOption(args, "--truth");
    const std::string seed = TakeOption(args, "--seed");
    const std::string noise = TakeOption(args, "--noise");
    const std::string kind = TakeOption(args, "--kind");
    const std::string sample = TakeOption(args, "--sample");
    const std::string control = TakeOption(args, "--control");
    const std::string speed = TakeOption(args, "--speed");
    std::vector<std::string> sets;
    // TakeOption returns an empty string once no --set remains, so the loop gathers every --set in
    // the order given. Each value is later sent whole as a control command.
    for (std::string s; !(s = TakeOption(args, "--set")).empty();)
        sets.push_back(s);
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected \"" + args[0] + "\"");
    // Exactly one transport is needed. The condition is true when both --tcp and --pty are given
    // or when neither is.
    if (tcp.empty() == !pty) throw UsageError("choose one of --tcp PORT and --pty");

    // The seed defaults to 1. A given seed goes to the constructor and is also applied as a
    // command. The commands run in a fixed order: seed, truth, sample, kind, noise, then the --set
    // lines, so a --set can override any of the named options.
    sim::SimulatorHost host(seed.empty() ? 1 : ParseSeedOption(seed, "--seed"));
    if (!seed.empty()) Apply(host, "seed " + seed);
    if (!truth.empty()) Apply(host, "truth " + truth);
    if (!sample.empty()) Apply(host, "sample " + sample);
    if (!kind.empty()) Apply(host, "kind " + kind);
    if (!noise.empty()) Apply(host, "noise " + noise);
    for (const auto& s : sets)
        Apply(host, s);
    if (!speed.empty()) host.setSpeed(ParseNumberOption(speed, "--speed", 0, 1000, true));

    std::unique_ptr<sim::SimTcpServer> server;
    std::unique_ptr<sim::SimPty> terminal;
    // Each opened endpoint is printed on standard output as one line, followed by the control
    // status, so a caller reading the output learns where to connect.
    if (pty) {
        terminal = std::make_unique<sim::SimPty>(&host);
        if (!terminal->open()) throw std::runtime_error(terminal->errorString().toStdString());
        out << "pty " << terminal->slavePath().toStdString() << std::endl;
    } else {
        server = std::make_unique<sim::SimTcpServer>(&host);
        if (!server->listen(ParsePort(tcp, "--tcp")))
            throw std::runtime_error("tcp port " + tcp + ": " + server->errorString().toStdString());
        out << "tcp 127.0.0.1:" << server->port() << std::endl;
    }
    std::unique_ptr<sim::SimControlServer> controlServer;
    if (!control.empty()) {
        controlServer = std::make_unique<sim::SimControlServer>(&host);
        if (!controlServer->listen(ParsePort(control, "--control")))
            throw std::runtime_error("control port " + control + ": " +
                                     controlServer->errorString().toStdString());
        out << "control 127.0.0.1:" << controlServer->port() << std::endl;
    }
    out << host.control().status() << std::endl;

    // Control commands typed on standard input, one per line.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string line;
    // Reads raw chunks as they arrive. Bytes build up in `line` across activations, and each '\n'
    // runs the collected line as a control command and prints its answer. Characters beyond 4096
    // in one line are dropped until the next newline.
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[1024];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // On end of input or a read error the notifier is disabled so stdin is no longer polled.
        // The simulator and its servers keep running.
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                if (line.size() < 4096) line += buf[i];
                continue;
            }
            out << host.control().execute(line) << std::endl;
            line.clear();
        }
    });
    // The host, servers, notifier and pending line are locals of this frame, so they live exactly
    // as long as the Qt event loop runs.
    return QCoreApplication::exec();
}

// Registers the command during static initialisation under kSimulateText's name and usage.
CliRegistrar reg{
    {kSimulateText.name, kSimulateText.usage,
     [](const Args& a, std::ostream& out) { return Run(a, out); }}};

} // namespace
} // namespace kestro::cli
