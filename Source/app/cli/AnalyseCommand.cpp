// kestro analyse: a whole analysis without windows. The same run engine as the workstation drives
// the instrument (or the built-in simulator), the experiment is saved as an archive and the result
// table printed.
#include "CliCommand.h"
#include "InstrumentCommands.h"
#include "InstrumentEnd.h"
#include "ResultsReport.h"
#include "Simulator/model/ScenarioData.h"
#include "archive/ArchiveStore.h"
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
#include <sstream>

namespace kestro::cli {
namespace {

int KindNumber(const std::string& word) {
    if (word == "blank") return kBlank;
    if (word == "standard") return kStandard;
    if (word == "sample") return kSample;
    if (word == "addition") return kAddition;
    throw UsageError("unknown kind \"" + word + "\" (blank, standard, sample, addition)");
}

std::vector<int> ParseKinds(const std::string& text) {
    std::vector<int> kinds;
    std::stringstream ss(text);
    std::string word;
    while (std::getline(ss, word, ','))
        kinds.push_back(KindNumber(word));
    if (kinds.empty()) throw UsageError("--kinds names no kind");
    return kinds;
}

// The sample, standard and addition data of the channels from a parameters file: sections [A],
// [B], [C] (or [All] for all three) with Valc, Vmnt, Mas, Dim, Vstd and per element Cstd.<El>,
// Vadd.<El>, Cadd.<El>.
void ApplyParams(const IniFile& ini, Experiment& e) {
    const TMethodRec& m = e.method().CurMethod;
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelCalcData& d = e.channel(n).data;
        for (std::string sec :
             {std::string("All"), std::string(ChannelLetters[static_cast<std::size_t>(n - 1)])}) {
            if (!ini.hasSection(sec)) continue;
            auto num = [&](const std::string& key, double def) {
                auto v = ini.value(sec, key);
                if (!v) return def;
                auto f = IniFile::parseFloat(*v);
                if (!f) throw UsageError("[" + sec + "] " + key + " is not a number: \"" + *v + "\"");
                return *f;
            };
            d.Valc = num("Valc", d.Valc);
            d.Vmnt = num("Vmnt", d.Vmnt);
            d.Mas = num("Mas", d.Mas);
            d.Vstd = num("Vstd", d.Vstd);
            if (auto dim = ini.value(sec, "Dim")) d.Dim.set(*dim);
            for (int j = 0; j < m.elementCount(); ++j) {
                std::string el = m.Elements[j].Name.str();
                auto i = static_cast<std::size_t>(j);
                d.Cstd[i] = num("Cstd." + el, d.Cstd[i]);
                d.Vadd[i] = num("Vadd." + el, d.Vadd[i]);
                d.Cadd[i] = num("Cadd." + el, d.Cadd[i]);
            }
        }
    }
}

int Analyse(Args args, std::ostream& out) {
    const std::string methodFile = TakeOption(args, "--method");
    std::string instrument = TakeOption(args, "--instrument");
    const std::string kindsText = TakeOption(args, "--kinds");
    const std::string paramsFile = TakeOption(args, "--params");
    const std::string truth = TakeOption(args, "--sim-truth");
    const std::string seedText = TakeOption(args, "--seed");
    const std::string noise = TakeOption(args, "--noise");
    const std::string speedText = TakeOption(args, "--speed");
    std::string progDirText = TakeOption(args, "--prog-dir");
    const std::string output = TakeOption(args, "-o");
    const bool quiet = TakeFlag(args, "--quiet");
    auto results = TakeResultsOptions(args);
    const bool json = TakeFlag(args, "--json");
    RejectUnknownOptions(args);
    if (!args.empty()) throw UsageError("unexpected argument \"" + args[0] + "\"");
    if (methodFile.empty() || output.empty()) throw UsageError("analyse needs --method FILE and -o ARCHIVE");
    if (instrument.empty()) instrument = "sim";
    ResultsCliOptions ro = results.value_or(ResultsCliOptions{});
    if (!results) ro.results.by = 1; // by addition, heights, blank subtracted, mean curves
    ro.json = ro.json || json;
    ro.progDir = progDirText; // the journal and the laboratory's settings: the given folder, else the installation's
    std::vector<int> kinds = ParseKinds(kindsText.empty() ? "blank,sample,addition" : kindsText);

    QTemporaryDir tempProg;
    if (progDirText.empty()) progDirText = tempProg.path().toStdString();
    ProgramFolder folder(PathFromUtf8(progDirText));
    folder.createWorkingFolders();

    MethodState method;
    LoadMethod(method, PathFromUtf8(methodFile));
    method.normaliseVibrLevels();
    Experiment experiment(method);
    for (int n = 1; n <= kChannelCount; ++n) {
        ChannelSet& ch = experiment.channel(n);
        ch.filter.SetFilterSize(0);
        ch.UpdateScale();
        ch.ResetMarkers();
        ch.UpdateMarkers();
    }

    InstrumentEnd inst(instrument, seedText.empty() ? 1 : std::stoull(seedText));
    sim::SimulatorHost* host = inst.host.get();
    if (host) {
        if (!speedText.empty()) host->setSpeed(std::stod(speedText));
        auto check = [&](const std::string& cmd) {
            std::string answer = host->control().execute(cmd);
            if (answer.rfind("ok", 0) != 0) throw UsageError(cmd + ": " + answer);
        };
        if (!truth.empty()) check("truth " + truth);
        if (!noise.empty()) check("noise " + noise);
    }
    Link* link = inst.link.get();

    if (!paramsFile.empty())
        ApplyParams(IniFile::parse(ReadFileBytes(PathFromUtf8(paramsFile), IniFile::kMaxFileSize)),
                    experiment);
    else if (host)
        sim::ApplyScenarioData(host->control().scenario(), experiment);

    Transmitter tx(link);
    Receiver rx(nullptr);
    rx.setLink(link);
    MeasurementRun run(experiment, tx, rx, folder);
    if (host) run.setInstrumentClock([host] { return host->instrument().nowUs() / 1000; });
    inst.open();
    bool failed = false;
    QObject::connect(&run, &MeasurementRun::noAnswer, [&run, &failed] {
        failed = true;
        run.cancelAfterNoAnswer();
    });
    if (!quiet)
        QObject::connect(&run, &MeasurementRun::stepInfo, [](const QString& name, const QString&, int rep) {
            std::cerr << "  " << name.toStdString() << " (" << rep << ")\n";
        });

    for (int kind : kinds) {
        if (host) host->control().applyKind(kind);
        if (!quiet) std::cerr << "kestro analyse: " << KindNames[static_cast<std::size_t>(kind)] << "\n";
        QEventLoop loop;
        QObject::connect(&run, &MeasurementRun::runFinished, &loop, &QEventLoop::quit);
        if (!run.start(kind)) throw std::runtime_error("the instrument is busy");
        if (run.busy()) loop.exec();
        if (failed) throw std::runtime_error(" Нет ответа от прибора ");
    }
    link->close();

    SaveToArchive(experiment, folder, PathFromUtf8(output), false);
    if (!quiet) std::cerr << "kestro analyse: saved " << output << "\n";
    return PrintResults(method.CurMethod,
                        {&experiment.channel(1), &experiment.channel(2), &experiment.channel(3)},
                        PathFromUtf8(output), ro, out);
}

CliRegistrar reg{
    {kAnalyseText.name, kAnalyseText.usage,
     [](const Args& a, std::ostream& out) { return Analyse(a, out); }}};

} // namespace
} // namespace kestro::cli
