/*
 * Builds the text of each data file from an experiment and writes the files into a folder.
 * DataFileContents produces name and text pairs in the order DataFileNames lists, and
 * WriteDataFiles writes those pairs one after another.
 */
#include "DataFiles.h"

#include "archive/Experiment.h"
#include "common/FileIO.h"
#include "common/GeneralFormat.h"
#include "common/TextDecoding.h"

namespace kestro {
namespace {

// File number n = 1..4 and the kind of curve it holds.
constexpr Kind kFileKinds[4] = {kBlank, kSample, kAddition, kStandard};

// Channel 2, file 3 gives "2_3.txt".
std::string CurveFileName(int channel, int n) {
    return std::to_string(channel) + "_" + std::to_string(n) + ".txt";
}

std::string MeanCurveText(const TCurve& mean) {
    std::string out;
    for (int i = 0; i < mean.Count(); ++i)
        out += FormatGeneral(mean.GetYValue(i), 15) + "\r\n";
    return out;
}

} // namespace

std::vector<std::string> DataFileNames() {
    std::vector<std::string> names;
    for (int c = 1; c <= 3; ++c)
        for (int n = 1; n <= 4; ++n)
            names.push_back(CurveFileName(c, n));
    names.push_back("R.txt");
    names.push_back("Info.txt");
    return names;
}

std::vector<std::pair<std::string, std::string>> DataFileContents(const Experiment& e, std::string_view comment) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int c = 1; c <= 3; ++c)
        for (int n = 1; n <= 4; ++n)
            files.emplace_back(CurveFileName(c, n), MeanCurveText(e.channel(c).curve(kFileKinds[n - 1], 0)));
    const TSweepRec& first = e.method().CurMethod.Sweeps[0];
    files.emplace_back("R.txt", FormatGeneral(first.Es, 4) + " " + FormatGeneral(first.Ee, 4) + "\r\n");
    std::string info;
    // Each comment line is written with a CR LF end, whatever its original line end.
    for (std::string_view line : SplitLines(comment))
        info += std::string(line) + "\r\n";
    files.emplace_back("Info.txt", std::move(info));
    return files;
}

std::vector<std::filesystem::path> WriteDataFiles(const std::filesystem::path& folder, const Experiment& e,
                                                  std::string_view comment) {
    std::vector<std::filesystem::path> written;
    for (const auto& [name, text] : DataFileContents(e, comment)) {
        written.push_back(folder / name);
        // A throw stops the loop; files already written stay in the folder.
        WriteFileAtomically(written.back(), text);
    }
    return written;
}

} // namespace kestro
