// kestro analyse: a whole analysis without windows. The same run engine as the workstation drives
// the instrument (or the built-in simulator), the experiment is saved as an archive and the result
// table printed. Everything that can be checked is checked before the first byte is sent, and
// nothing measured is lost when the run fails: it is saved beside the requested archive.
#include "CliCommand.h"
#include "InstrumentCommands.h"
#include "InstrumentEnd.h"
#include "ResultsReport.h"
#include "common/Translate.h"
#include "Simulator/model/ScenarioData.h"
#include "archive/ArchiveStore.h"
#include "calc/ParamsFile.h"
#include "common/FileIO.h"
#include "common/IniFile.h"
#include "method/MethodFile.h"
#include "method/MethodHelpers.h"
#include "run/MeasurementRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace kestro::cli {
namespace {

namespace fs = std::filesystem;

// Maps one word of --kinds to its Kind by exact, case-sensitive comparison, so "Blank" or "
// sample" with a space is a usage error that lists the accepted words.
Kind KindNumber(const std::string& word) {
    if (word == "blank") return kBlank;
    if (word == "standard") return kStandard;
    if (word == "sample") return kSample;
    if (word == "addition") return kAddition;
    throw UsageError("unknown kind \"" + word + "\" (blank, standard, sample, addition)");
}

// Splits the text at commas and keeps the kinds in the order given, duplicates included, so
// "sample,sample" measures the sample twice; an empty word, as in "blank,,sample", reaches
// KindNumber and fails there.
std::vector<Kind> ParseKinds(const std::string& text) {
    std::vector<Kind> kinds;
    std::stringstream ss(text);
    std::string word;
    while (std::getline(ss, word, ','))
        kinds.push_back(KindNumber(word));
    // Reached only for empty text, since any comma yields at least one word for KindNumber to
    // judge.
    if (kinds.empty()) throw UsageError("--kinds names no kind");
    return kinds;
}

// The parameters file, read and checked before anything is measured.
IniFile ReadParams(const std::string& file) {
    const std::string text = ReadTextFile(PathFromUtf8(file), IniFile::kMaxFileSize);
    // The parser's message is prefixed with the file's name, so the user learns which file was
    // faulty.
    try {
        return ParseParamsText(text);
    } catch (const ParamsFileError& e) {
        throw ParamsFileError("parameters file \"" + file + "\": " + e.what());
    }
}

// "OUTPUT.partial.dat" beside the requested archive, never over the archive and never over an
// earlier partial save ("OUTPUT.partial-2.dat", ... then).
fs::path PartialPath(const fs::path& output) {
    // Tries the names in turn: for "out/a.dat", first "out/a.partial.dat", then
    // "out/a.partial-2.dat", and so on.
    const fs::path folder = output.parent_path();
    const std::string stem = PathToUtf8(output.stem());
    for (int n = 1;; ++n) {
        fs::path p =
            folder / PathFromUtf8(stem + (n == 1 ? ".partial" : ".partial-" + std::to_string(n)) + ".dat");
        std::error_code ec;
        // A name whose existence cannot be checked counts as free; at the thousandth name the loop
        // stops and returns that name whether it exists or not.
        if (!fs::exists(p, ec) || n == 1000) return p;
    }
}

// What went wrong during the run; empty while nothing has.
struct RunFailure {
    std::string message;
    bool failed() const { return !message.empty(); }
    // Only the first failure is kept, so a later consequence, such as the link closing after the
    // instrument fell silent, does not hide the cause.
    void set(const std::string& m) {
        if (message.empty()) message = m;
    }
};

// Takes every option, checks all inputs and the output, builds the experiment and the instrument
// end, runs each kind in its own event loop, then saves and prints the results; on failure it
// saves what was measured and throws.
int Analyse(Args args, std::ostream& out) {
    const std::string methodFile = TakeOption(args, "--method");
    std::string instrument = TakeOption(args, "--instrument");
    const std::string kindsText = TakeOption(args, "--kinds");
    const std::string paramsFile = TakeOption(args, "--params");
    const std::string truth = TakeOption(args, "--sim-truth");
    std::vector<std::string> simSets;
    // --sim-set may be given many times; each value is collected until TakeOption gives an empty
    // string.
    for (std::string s; !(s = TakeOption(args, "--sim-set")).empty();)
        simSets.push_back(s);
    const std::string seedText = TakeOption(args, "--seed");
    const std::string noise = TakeOption(args, "--noise");
    const std::string speedText = TakeOption(args, "--speed");
    std::string progDirText = TakeOption(args, "--prog-dir");
    const std::string output = TakeOption(args, "-o");
    const bool quiet = TakeFlag(args, "--quiet");
    auto results = TakeResultsOptions(args);
    const bool json = TakeFlag(args, "--json");
    // Runs after every option has been taken, so only names this command does not know remain to
    // be rejected.
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected argument \"" + args[0] + "\"");
    if (methodFile.empty() || output.empty()) throw UsageError("analyse needs --method FILE and -o ARCHIVE");
    if (instrument.empty()) instrument = "sim";
    ResultsCliOptions ro = results.value_or(ResultsCliOptions{});
    // The default evaluation applies only when no results option was given; any given option
    // replaces the whole default.
    if (!results) ro.results.by = 1; // by addition, heights, blank subtracted, mean curves
    ro.json = ro.json || json;
    ro.progDir =
        progDirText; // the journal and the laboratory's settings: the given folder, else the installation's
    const std::vector<Kind> kinds = ParseKinds(kindsText.empty() ? "blank,sample,addition" : kindsText);
    // Without --seed the seed is 1, so two runs against the simulator give the same noise.
    const std::uint64_t seed = seedText.empty() ? 1 : ParseSeedOption(seedText, "--seed");
    // 0: the simulator's own pace (real time).
    const double speed = speedText.empty() ? 0 : ParseNumberOption(speedText, "--speed", 0, 1000, true);

    // Speed 0 means the simulator's own pace, so only a positive --speed counts as a simulator
    // option here.
    if (instrument != "sim" && (!simSets.empty() || !truth.empty() || !noise.empty() || speed > 0))
        throw UsageError("--sim-truth, --sim-set, --noise and --speed are for the built-in simulator");

    // Every input and the output are checked before the instrument is touched.
    const fs::path outputPath = PathFromUtf8(output);
    MethodState method;
    LoadMethod(method, PathFromUtf8(methodFile));
    method.normaliseVibrLevels();
    std::optional<IniFile> params;
    if (!paramsFile.empty()) params = ReadParams(paramsFile);
    // The output is checked before anything is measured, so a long run is not lost to an archive
    // that could not be written.
    CheckCanWrite(outputPath);

    QTemporaryDir tempProg;
    if (progDirText.empty()) progDirText = tempProg.path().toStdString();
    ProgramFolder folder(PathFromUtf8(progDirText));
    folder.createWorkingFolders();

    Experiment experiment(method);
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelSet& ch = experiment.channel(n);
        ch.filter.SetFilterSize(0);
        ch.UpdateScale();
        ch.ResetMarkers();
        ch.UpdateMarkers();
    }
    // Only channels 1 to 3 take part in the parameters.
    const std::array<ChannelCalcData*, 3> channelData = {
        &experiment.channel(1).data, &experiment.channel(2).data, &experiment.channel(3).data};
    if (params) {
        try {
            ApplyParams(*params, method.CurMethod, channelData);
        } catch (const ParamsFileError& e) {
            throw ParamsFileError("parameters file \"" + paramsFile + "\": " + e.what());
        }
    }

    InstrumentEnd inst(instrument, seed);
    sim::SimulatorHost* host = inst.host.get();
    // The simulator's host is null for a real instrument; the scenario's own data fill the
    // parameters only when no parameters file was given.
    if (host) {
        if (speed > 0) host->setSpeed(speed);
        auto check = [&](const std::string& cmd) {
            std::string answer = host->control().execute(cmd);
            // An answer that does not begin with "ok" is a usage error that carries the command
            // and the simulator's answer.
            if (answer.rfind("ok", 0) != 0) throw UsageError(cmd + ": " + answer);
        };
        if (!truth.empty()) check("truth " + truth);
        if (!noise.empty()) check("noise " + noise);
        for (const auto& s : simSets)
            check(s);
        if (!params) sim::ApplyScenarioData(host->control().scenario(), experiment);
    }
    Link* link = inst.link.get();

    Transmitter tx(link);
    Receiver rx(nullptr);
    rx.setLink(link);
    MeasurementRun run(experiment, tx, rx, folder);
    // The link is opened only after the run is wired to the transmitter and receiver.
    inst.open();

    RunFailure failure;
    QString linkError;
    bool backupTold = false;
    // The context of every connection below: they end before the locals they use.
    QObject scope;
    QObject::connect(&run, &MeasurementRun::noAnswer, &scope, [&run, &failure] {
        failure.set(Tr(QT_TRANSLATE_NOOP("Kestro", " Нет ответа от прибора ")));
        run.cancelAfterNoAnswer();
    });
    // A link that goes away ends the run with that reason, not with the silence that follows.
    QObject::connect(link, &Link::errorOccurred, &scope, [&linkError](const QString& m) { linkError = m; });
    QObject::connect(link, &Link::closed, &scope, [&] {
        if (!run.busy()) return;
        failure.set("the link to the instrument was lost" +
                    (linkError.isEmpty() ? std::string() : ": " + linkError.toStdString()));
        run.stopButton();
    });
    // Told once: a full program folder fails every later backup the same way.
    QObject::connect(&run, &MeasurementRun::backupFailed, &scope, [&backupTold](const QString& m) {
        // std::exchange returns the old value: false the first time, so only the first backup
        // failure is printed.
        if (std::exchange(backupTold, true)) return;
        std::cerr << "kestro analyse: the backup after the sweep was not written: " << m.toStdString()
                  << "\n";
    });
    QObject::connect(&run, &MeasurementRun::pointsDropped, &scope,
                     [](Kind kind, int repetition, int dropped, int offered, bool excluded) {
                         std::cerr << "kestro analyse: "
                                   << Tr(KindNames[static_cast<std::size_t>(kind)].data()) << ", repetition "
                                   << repetition << ": " << dropped << " of " << offered
                                   << " points could not have been measured (beyond the converter's range or "
                                      "outside the sweep) and were dropped"
                                   << (excluded ? "; the repetition is excluded from the results" : "")
                                   << "\n";
                     });
    if (!quiet)
        QObject::connect(&run, &MeasurementRun::stepInfo, &scope,
                         [](const QString& name, const QString&, int rep) {
                             std::cerr << "  " << name.toStdString() << " (" << rep << ")\n";
                         });

    try {
        // The simulator takes the kind before the run starts, so its cells hold that kind's
        // solutions.
        for (Kind kind : kinds) {
            if (host) host->control().applyKind(kind);
            if (!quiet)
                std::cerr << "kestro analyse: " << Tr(KindNames[static_cast<std::size_t>(kind)].data())
                          << "\n";
            // A fresh loop for each kind; it ends when the run reports runFinished.
            QEventLoop loop;
            QObject::connect(&run, &MeasurementRun::runFinished, &loop, &QEventLoop::quit);
            if (!link->isOpen()) failure.set("the link to the instrument was lost");
            if (!failure.failed() && !run.start(kind)) failure.set("the instrument is busy");
            // The loop is entered only while the run is busy, because a run that ended within
            // start() would never quit it.
            if (!failure.failed() && run.busy()) loop.exec();
            // Kinds after a failed one are not started.
            if (failure.failed()) break;
        }
        // Closing here precedes the save; run is no longer busy, so the closed handler records
        // nothing.
        link->close();
        if (!failure.failed()) {
            SaveToArchive(experiment, folder, outputPath, false);
            if (!quiet) std::cerr << "kestro analyse: saved " << output << "\n";
        }
    } catch (const std::exception& e) {
        // An exception from the run or from the save becomes the failure, so what was measured is
        // still saved below.
        failure.set(e.what());
    }
    if (failure.failed()) {
        // With nothing measured there is nothing to keep, and the message alone is thrown.
        if (!experiment.hasCurves()) throw std::runtime_error(failure.message);
        // What was measured is kept: beside the requested archive, else in the program folder.
        const fs::path partial = PartialPath(outputPath);
        try {
            SaveToArchive(experiment, folder, partial, false);
        } catch (const std::exception& e) {
            // The temporary program folder is kept so that the backup named in the message still
            // exists.
            tempProg.setAutoRemove(false);
            throw std::runtime_error(failure.message + "; the curves measured could not be saved as " +
                                     PathToUtf8(partial) + " (" + e.what() + "); the last backup is " +
                                     PathToUtf8(folder / files::kArchive / kBackupName));
        }
        throw std::runtime_error(failure.message + "; the curves measured so far are saved in " +
                                 PathToUtf8(partial));
    }
    // The exit code is PrintResults', computed from the saved archive's experiment and the results
    // options.
    return PrintResults(method.CurMethod,
                        {&experiment.channel(1), &experiment.channel(2), &experiment.channel(3)}, outputPath,
                        ro, out);
}

// Registers the command under kAnalyseText's name and usage; the lambda only forwards to Analyse.
CliRegistrar reg{
    {kAnalyseText.name, kAnalyseText.usage,
     [](const Args& a, std::ostream& out) { return Analyse(a, out); }}};

} // namespace
} // namespace kestro::cli
