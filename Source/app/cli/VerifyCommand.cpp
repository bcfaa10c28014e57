// kestro verify: the analyser's verification without windows (the same engine as the wizard),
// and the bundles it writes: shown, or turned into the verification report.
#include "CliCommand.h"
#include "InstrumentCommands.h"
#include "InstrumentEnd.h"
#include "common/FileIO.h"
#include "common/IniFile.h"
#include "common/Json.h"
#include "common/Translate.h"
#include "method/MethodFile.h"
#include "run/MeasurementRun.h"
#include "run/Washing.h"
#include "reports/RtfTemplate.h"
#include "verification/PointSettings.h"
#include "verification/VerificationBundle.h"
#include "verification/VerificationReport.h"
#include "verification/VerificationSequence.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QTemporaryDir>
#include <iostream>
#include <ostream>

namespace kestro::cli {
namespace {

namespace fs = std::filesystem;

// The current local date as year, month and day. It is used when the conditions file gives no
// date.
CalendarDate Today() {
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

// Replaces each CRLF pair with one space so that a multi-line rule message fits into a single
// error line. A lone '\n' or '\r' is left as it is.
std::string OneLine(std::string s) {
    for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;)
        s.replace(p, 2, " ");
    return s;
}

// The values of the point lines that the summary and the JSON show, in file order.
const char* const kLineNames[] = {"X1", "X2", "X3", "Xsr", "Sx", "Epsilon", "Theta", "Ssum", "k", "Delta"};

// In JSON mode this writes one object holding the conditions, the three points, the overall
// verdict and the issue texts. Otherwise it writes a translated plain-text summary. A point
// missing from the record gives only {"point": k} in JSON and " ---" in text. Missing values print
// as empty strings, and "P0" is the line after kResultLineP.
void PrintRecord(const VerificationRecord& r, bool json, std::ostream& out) {
    const ConditionsLabels& c = r.conditions;
    if (json) {
        out << "{\"conditions\": {\"date\": " << JsonString(c.dateNow) << ", \"operator\": " << JsonString(c.fio)
            << ", \"number\": " << JsonString(c.number) << ", \"gso\": " << JsonString(c.gso)
            << ", \"mixtures\": [" << JsonString(c.dates[0]) << ", " << JsonString(c.dates[1]) << ", "
            << JsonString(c.dates[2]) << "], \"temperature\": " << JsonString(c.temperature)
            << ", \"humidity\": " << JsonString(c.humidity) << ", \"pressure\": " << JsonString(c.pressure)
            << "},\n \"points\": [";
        // Points are shown as 1..3 while r.points is indexed 0..2. The separator puts a newline
        // before each entry and a comma between entries.
        for (int k = 1; k <= 3; ++k) {
            const auto& p = r.points[static_cast<std::size_t>(k - 1)];
            out << (k > 1 ? ",\n  " : "\n  ") << "{\"point\": " << k;
            if (p) {
                for (const char* n : kLineNames)
                    out << ", " << JsonString(n) << ": " << JsonString(p->value(n).value_or(""));
                out << ", \"P\": " << JsonString(p->lineValue(kResultLineP).value_or(""))
                    << ", \"P0\": " << JsonString(p->lineValue(kResultLineP + 1).value_or(""))
                    << ", \"result\": " << JsonString(p->lineValue(kResultLineVerdict).value_or(""));
            }
            out << "}";
        }
        // The overall verdict comes from VerificationSatisfactory and not from the per-point
        // verdict lines printed above it.
        out << "],\n \"satisfactory\": " << (VerificationSatisfactory(r) ? "true" : "false") << ",\n \"issues\": [";
        for (std::size_t i = 0; i < r.issues.size(); ++i)
            out << (i ? ", " : "") << JsonString(IssueText(r.issues[i]));
        out << "]}\n";
        return;
    }
    out << Tr(QT_TRANSLATE_NOOP("Kestro", "Дата поверки: ")) << c.dateNow << Tr(QT_TRANSLATE_NOOP("Kestro", "\nПрибор №: ")) << c.number << Tr(QT_TRANSLATE_NOOP("Kestro", "\nПоверитель: ")) << c.fio
        << Tr(QT_TRANSLATE_NOOP("Kestro", "\nГСО: ")) << c.gso << Tr(QT_TRANSLATE_NOOP("Kestro", "\nАС-1: ")) << c.dates[0] << Tr(QT_TRANSLATE_NOOP("Kestro", "\nАС-2: ")) << c.dates[1] << Tr(QT_TRANSLATE_NOOP("Kestro", "\nАС-3: ")) << c.dates[2]
        << Tr(QT_TRANSLATE_NOOP("Kestro", "\nТемпература, гр. С: ")) << c.temperature << Tr(QT_TRANSLATE_NOOP("Kestro", "\nОтн. влажность, %: ")) << c.humidity
        << Tr(QT_TRANSLATE_NOOP("Kestro", "\nАтм. дав., мм.рт.ст.: ")) << c.pressure << "\n";
    // The text summary shows only X1..X3, P and the verdict of each point. The other kLineNames
    // values appear only in JSON.
    for (int k = 1; k <= 3; ++k) {
        const auto& p = r.points[static_cast<std::size_t>(k - 1)];
        out << Tr(QT_TRANSLATE_NOOP("Kestro", "\nТочка ")) << k << ":";
        if (!p) {
            out << " ---\n";
            continue;
        }
        for (const char* n : {"X1", "X2", "X3"})
            out << " " << n << "=" << p->value(n).value_or("");
        out << " P=" << p->lineValue(kResultLineP).value_or("") << "% "
            << p->lineValue(kResultLineVerdict).value_or("") << "\n";
    }
    for (const auto& issue : r.issues)
        out << "\n" << IssueText(issue);
    out << Tr(QT_TRANSLATE_NOOP("Kestro", "\nРезультаты поверки ")) << (VerificationSatisfactory(r) ? Tr(QT_TRANSLATE_NOOP("Kestro", "удовлетворительны")) : Tr(QT_TRANSLATE_NOOP("Kestro", "неудовлетворительны")))
        << "\n";
}

// Resolves the name against the folder of the running executable, so installed templates and
// methods are found whatever the current directory is.
fs::path InstalledFile(const std::string& name) {
    return PathFromUtf8(QCoreApplication::applicationDirPath().toStdString()) / PathFromUtf8(name);
}

void WriteReport(const VerificationRecord& record, const fs::path& templatePath, const fs::path& output) {
    const std::string filled = FillVerificationReport(ReadRtfTemplate(templatePath), record);
    WriteFileAtomically(output, filled);
}

// A bundle unpacked into a folder of its own, read as the panel of a reopened verification reads it.
VerificationRecord ReadBundleRecord(const std::string& bundle, QTemporaryDir& work) {
    std::vector<ArchiveMember> members;
    try {
        members = ReadBundleFile(PathFromUtf8(bundle));
    } catch (const BundleError& e) {
        throw std::runtime_error(bundle + ": " + e.what());
    }
    // The members are extracted under kTempP inside `work`, which the caller owns. The files last
    // only as long as that QTemporaryDir, and it stays alive through the read below.
    const fs::path folder = PathFromUtf8(work.path().toStdString()) / files::kTempP;
    ExtractBundle(members, folder);
    return ReadVerificationFolder(folder);
}

// verify show BUNDLE.pov [--json] prints the record of a saved bundle. Options are taken before
// the argument count is checked, so --json may come before or after the bundle.
int Show(Args args, std::ostream& out) {
    const bool json = TakeFlag(args, "--json");
    RejectUnknownOptions(args);
    if (args.size() != 1) throw UsageError("verify show needs one BUNDLE.pov");
    QTemporaryDir work;
    PrintRecord(ReadBundleRecord(args[0], work), json, out);
    return 0;
}

// verify report BUNDLE.pov -o FILE.rtf [--template FILE] fills the installed kReportTemplate
// unless --template names another file.
int Report(Args args, std::ostream& out) {
    const std::string output = TakeOption(args, "-o");
    std::string templ = TakeOption(args, "--template");
    RejectUnknownOptions(args);
    if (args.size() != 1 || output.empty()) throw UsageError("verify report needs BUNDLE.pov and -o FILE.rtf");
    QTemporaryDir work;
    const VerificationRecord record = ReadBundleRecord(args[0], work);
    WriteReport(record, templ.empty() ? InstalledFile(kReportTemplate) : PathFromUtf8(templ), PathFromUtf8(output));
    out << "kestro verify: report " << output << "\n";
    return 0;
}

// Runs a full verification: it checks the conditions, prepares a program folder and the
// verification method, and connects an instrument (the built-in simulator by default). It then
// drives the sequence in an event loop, packs the work folder into the bundle at -o, writes the
// report when asked, and prints the record. Progress lines go to standard error unless --quiet is
// given.
int Run(Args args, std::ostream& out) {
    std::string instrument = TakeOption(args, "--instrument");
    const std::string conditionsFile = TakeOption(args, "--conditions");
    const std::string output = TakeOption(args, "-o");
    const std::string report = TakeOption(args, "--report");
    const std::string templ = TakeOption(args, "--template");
    const std::string speedText = TakeOption(args, "--speed");
    const std::string seedText = TakeOption(args, "--seed");
    const std::string noise = TakeOption(args, "--noise");
    const std::string faulty = TakeOption(args, "--faulty");
    const std::string methodFile = TakeOption(args, "--method");
    std::string progDirText = TakeOption(args, "--prog-dir");
    const bool quiet = TakeFlag(args, "--quiet");
    const bool json = TakeFlag(args, "--json");
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected argument \"" + args[0] + "\"");
    if (conditionsFile.empty() || output.empty()) throw UsageError("verify needs --conditions FILE and -o BUNDLE.pov");
    // The speed must be strictly positive. The form !(*v > 0) also rejects NaN, and the default is
    // 1.
    double speed = 1;
    if (!speedText.empty()) {
        auto v = IniFile::parseFloat(speedText);
        if (!v || !(*v > 0)) throw UsageError("--speed must be a positive number");
        speed = *v;
    }

    ConditionsFile given = ReadConditionsFile(PathFromUtf8(conditionsFile));
    // A date in the conditions file overrides today's date, and the refusal rules are checked
    // against that date.
    const CalendarDate today = given.date.value_or(Today());
    const auto refused = RefusedFields(given.conditions, today);
    // All refused fields are reported together, their messages joined with "; ", and nothing is
    // measured.
    if (!refused.empty()) {
        std::string why;
        for (ConditionField f : refused)
            why += (why.empty() ? "" : "; ") + OneLine(RuleOf(f).message);
        throw std::runtime_error(why);
    }

    // Without --prog-dir the run works in a temporary folder that is removed on return. The bundle
    // written to -o is then the only lasting output.
    QTemporaryDir tempProg;
    if (progDirText.empty()) progDirText = tempProg.path().toStdString();
    ProgramFolder folder(PathFromUtf8(progDirText));
    folder.createWorkingFolders();
    std::filesystem::create_directories(folder / files::kMuster);
    // The verification method: given, else the program folder's, else the installed one.
    fs::path method = methodFile.empty() ? folder.verificationMethodPath() : PathFromUtf8(methodFile);
    // The installed method is used only when --method was not given and the program folder has no
    // method of its own.
    if (methodFile.empty() && !fs::exists(method))
        method = InstalledFile(std::string(files::kMethods) + "/" + files::kVerificationMethod);
    // Any method that is not already the program folder's file is copied to the folder's
    // verification method path, creating its parent folder first.
    if (method != folder.verificationMethodPath()) {
        fs::create_directories(folder.verificationMethodPath().parent_path());
        WriteFileAtomically(folder.verificationMethodPath(), ReadFileBytes(method, TMethodRec::kSize * 4));
    }

    // The instrument defaults to "sim" and the seed defaults to 1.
    InstrumentEnd inst(instrument.empty() ? "sim" : instrument, seedText.empty() ? 1 : std::stoull(seedText));
    sim::SimulatorHost* host = inst.host.get();
    // host is non-null only for the built-in simulator. Noise and faults are applied through its
    // control commands, and any answer other than "ok" becomes a UsageError that quotes both the
    // command and the answer.
    if (host) {
        host->setSpeed(speed);
        auto check = [&](const std::string& cmd) {
            std::string answer = host->control().execute(cmd);
            if (answer.rfind("ok", 0) != 0) throw UsageError(cmd + ": " + answer);
        };
        if (!noise.empty()) check("noise " + noise);
        if (!faulty.empty()) check("faulty " + faulty);
    } else if (!faulty.empty() || !noise.empty()) {
        throw UsageError("--faulty and --noise are for the built-in simulator");
    }

    MethodState methodState;
    Experiment experiment(methodState);
    for (int n = 1; n <= kChannelCount; ++n)
        experiment.channel(n).filter.SetFilterSize(0);
    Transmitter tx(inst.link.get());
    Receiver rx(nullptr);
    rx.setLink(inst.link.get());
    MeasurementRun run(experiment, tx, rx, folder);
    // The run's own pauses pass as fast as the simulator's time.
    if (host) run.setTimeScale(1.0 / speed);
    InstrumentBusy busy;
    run.setBusyFlag(&busy);
    Washing washing(busy, tx, methodState);
    // On the simulator the washing lasts its time on the simulator's clock.
    if (host) washing.setClock([host] { return host->instrument().nowUs() / 1000; });
    VerificationEngine engine(experiment, folder, {&run, &washing, {}, {}});
    VerificationSequence sequence(engine);
    // On the simulator, each started sample kind and each entered point are passed on to its
    // control; entering point 2, for example, sends "verify 2".
    if (host) {
        QObject::connect(&run, &MeasurementRun::kindStarted, [host](Kind kind) { host->control().applyKind(kind); });
        QObject::connect(&engine, &VerificationEngine::pointEntered,
                         [host](int point) { host->control().execute("verify " + std::to_string(point)); });
    }
    QString failure;
    // A missing answer records a translated failure text and cancels the run. This text takes
    // precedence over the sequence's own error when the sequence finishes.
    QObject::connect(&run, &MeasurementRun::noAnswer, [&run, &failure] {
        failure = QString::fromStdString(Tr(QT_TRANSLATE_NOOP("Kestro", " Нет ответа от прибора ")));
        run.cancelAfterNoAnswer();
    });
    if (!quiet) {
        QObject::connect(&sequence, &VerificationSequence::stepStarted, [](int point, const QString& step) {
            std::cerr << "kestro verify: point " << point << ", " << step.toStdString() << "\n";
        });
        QObject::connect(&sequence, &VerificationSequence::pointEvaluated, [](int point, const PointOutcome& o) {
            std::cerr << "kestro verify: point " << point << ": " << o.results[0] << " " << o.results[1] << " "
                      << o.results[2] << " P=" << o.check.Er1 << "%\n";
        });
    }

    // The order is: start the engine, save the conditions with the chosen date, open the
    // instrument, and only then start the sequence.
    engine.begin();
    engine.saveConditions(given.conditions, today, given.number, given.operatorName);
    inst.open();
    QEventLoop loop;
    QObject::connect(&sequence, &VerificationSequence::finished, &loop, [&](bool ok, const QString& error) {
        if (!ok && failure.isEmpty()) failure = error;
        loop.quit();
    });
    sequence.start();
    // The loop is entered only if the sequence is still running after start(). A quit() that ran
    // during start() would not stop a later exec(), which would then wait forever.
    if (sequence.running()) loop.exec();
    // The link is closed before any failure is thrown. After a failure no bundle or report is
    // written.
    inst.link->close();
    if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());

    // The bundle is the packed work folder. The printed record is read back from the same folder
    // in the same way that show reads an unpacked bundle.
    WriteFileAtomically(PathFromUtf8(output), PackFolder(engine.workFolder()));
    if (!quiet) std::cerr << "kestro verify: saved " << output << "\n";
    const VerificationRecord record = ReadVerificationFolder(engine.workFolder());
    if (!report.empty())
        WriteReport(record, templ.empty() ? InstalledFile(kReportTemplate) : PathFromUtf8(templ), PathFromUtf8(report));
    PrintRecord(record, json, out);
    return 0;
}

// Dispatches on the first argument: "show" and "report" receive the remaining arguments. Anything
// else, including an empty list, starts a verification run with all the arguments.
int Verify(const Args& all, std::ostream& out) {
    Args args = all;
    if (!args.empty() && args[0] == "show") return Show(Args(args.begin() + 1, args.end()), out);
    if (!args.empty() && args[0] == "report") return Report(Args(args.begin() + 1, args.end()), out);
    return Run(std::move(args), out);
}

const CliRegistrar reg{
    {kVerifyText.name, kVerifyText.usage, [](const Args& a, std::ostream& out) { return Verify(a, out); }}};

} // namespace
} // namespace kestro::cli
