#pragma once
// Reading the documents we write with the programs a user has: LibreOffice converts RTF to text,
// poppler's pdfinfo and pdftotext read PDF files. Each LibreOffice call uses a profile of its own,
// so tests running at the same time never share one.
#include "common/FileIO.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kestro::test {

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string RunCommand(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// The text LibreOffice reads from each RTF file (in order; empty when it could not read one).
inline std::vector<std::string> RtfToText(const std::vector<std::filesystem::path>& files) {
    TempDir work;
    std::string cmd = "soffice -env:UserInstallation=file://" + (work / "profile").string() +
                      " --headless --convert-to txt:Text --outdir " + ShellQuote((work / "out").string());
    for (const auto& f : files)
        cmd += " " + ShellQuote(f.string());
    RunCommand("timeout 300 " + cmd);
    std::vector<std::string> texts;
    for (const auto& f : files) {
        auto t = TryReadFileBytes(work / "out" / (f.stem().string() + ".txt"));
        texts.push_back(t ? *t : std::string());
    }
    return texts;
}

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0; // points
    bool landscape() const { return width > height; }
};

inline PdfInfo ReadPdfInfo(const std::filesystem::path& pdf) {
    PdfInfo info;
    const std::string out = RunCommand("pdfinfo " + ShellQuote(pdf.string()));
    if (auto at = out.find("Pages:"); at != std::string::npos) info.pages = std::stoi(out.substr(at + 6));
    if (auto at = out.find("Page size:"); at != std::string::npos)
        std::sscanf(out.c_str() + at + 10, " %lf x %lf", &info.width, &info.height);
    return info;
}

inline std::string PdfText(const std::filesystem::path& pdf) {
    return RunCommand("pdftotext -layout " + ShellQuote(pdf.string()) + " -");
}

} // namespace kestro::test

namespace kestro::test {

// The words of a PDF's first page with their boxes (points from the top-left corner).
struct PdfWord {
    std::string text;
    double xMin, yMin, xMax, yMax;
};
inline std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
    std::vector<PdfWord> words;
    const std::string html = RunCommand("pdftotext -f 1 -l 1 -bbox " + ShellQuote(pdf.string()) + " -");
    for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        PdfWord w{};
        if (std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.xMin,
                        &w.yMin, &w.xMax, &w.yMax) != 4)
            continue;
        const auto open = html.find('>', at) + 1;
        w.text = html.substr(open, html.find("</word>", open) - open);
        words.push_back(w);
    }
    return words;
}

} // namespace kestro::test
