// Filling RTF templates (first occurrence only, in order, case-sensitive, surplus left) and
// reading them (a template is outside bytes: every unusable file is one clear error).
#include "reports/AnalysisProtocol.h"
#include "reports/RtfTemplate.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

// Tests the RTF template layer. FillRtfTemplate and ReplaceFirstOccurrences put values into text,
// ProtocolPlaceholders builds the ordered key/value list from ProtocolFields, ReadRtfTemplate
// accepts a file or refuses it with a typed TemplateError, and WriteProtocol reads, fills and
// writes in one call. The tests are table-driven: each case pairs an input with the exact output
// it must produce, or with the error reason and a fragment of the message. The last test checks
// that a failed template or target leaves an existing protocol untouched and leaves no temporary
// file behind.
TEST(FillRtfTemplate, PlaceholderRules) {
    struct Case {
        const char* name;
        std::string tmpl;
        std::vector<Placeholder> list;
        std::string out;
    } cases[] = {
        {"a second #date stays", "#date / #date", {{"#date", "13.12.2026"}}, "13.12.2026 / #date"},
        {"case-sensitive", "#Date #date #DATE", {{"#date", "X"}}, "#Date X #DATE"},
        {"absent placeholders skipped", "#fio", {{"#number", "1"}, {"#fio", "Иванов"}},
         "\\u1048\\'c8\\u1074\\'e2\\u1072\\'e0\\u1085\\'ed\\u1086\\'ee\\u1074\\'e2"},
        {"pairs in slot order", "#element=#xxx; #element=#xxx",
         {{"#element", "Zn"}, {"#xxx", "0.1"}, {"#element", "Cd"}, {"#xxx", "0.2"}}, "Zn=0.1; Cd=0.2"},
        {"a fourth pair of a larger template stays",
         "#element #xxx|#element #xxx|#element #xxx|#element #xxx",
         {{"#element", "Zn"}, {"#xxx", "1"}, {"#element", "Cd"}, {"#xxx", "2"}, {"#element", "Pb"}, {"#xxx", "3"}},
         "Zn 1|Cd 2|Pb 3|#element #xxx"},
        {"an inserted value is never taken for a placeholder", "#document: #element",
         {{"#document", "#element"}, {"#element", "Zn"}}, "#element: Zn"},
        {"a placeholder spans no inserted value", "#dat#date", {{"#date", "e"}, {"#date", "X"}}, "#date"},
        {"value with RTF characters escaped", "[#document]", {{"#document", "a{b}\\c"}},
         "[a\\{b\\}\\\\c]"},
        {"after a control word the value gets its delimiter", "{\\b#xxx\\b0}", {{"#xxx", "12"}},
         "{\\b 12\\b0}"},
        {"after a control word with a number", "\\fs24#xxx", {{"#xxx", "7"}}, "\\fs24 7"},
        {"after a negative number", "\\li-30#xxx", {{"#xxx", "7"}}, "\\li-30 7"},
        {"after an escaped backslash no delimiter", "\\\\b#xxx", {{"#xxx", "7"}}, "\\\\b7"},
        {"after a control symbol no delimiter", "\\~#xxx", {{"#xxx", "7"}}, "\\~7"},
        {"an empty value leaves nothing", "\\b#number\\b0", {{"#number", ""}}, "\\b\\b0"},
        // Found by the fuzzer: "\#" is a control symbol, so "#Number" after it is no placeholder
        // (a value there would begin with the backslash before it: "\\}" closes a group).
        {"after a lone backslash no placeholder", "{\\#Number #Number}", {{"#Number", "}{"}},
         "{\\#Number \\}\\{}"},
        {"after an escaped backslash a placeholder", "{\\\\#Number}", {{"#Number", "}"}}, "{\\\\\\}}"},
        {"inside binary data no placeholder", "{\\bin4 #xxx}#xxx", {{"#xxx", "{{"}}, "{\\bin4 #xxx}\\{\\{"},
        {"after binary data a placeholder", "{\\bin2 ab#xxx}", {{"#xxx", "1"}}, "{\\bin2 ab1}"},
    };
    for (const auto& c : cases) {
        // Each list entry replaces one occurrence, and inserted text is never searched again. For
        // example, "#dat#date" with #date→"e" becomes "#date", and the second #date entry finds no
        // placeholder in it.
        const std::string filled = FillRtfTemplate(c.tmpl, c.list);
        EXPECT_EQ(filled, c.out) << c.name;
        // A template that starts with a group and is valid RTF once wrapped in {\rtf1 …} must
        // still be valid after filling, so escaping and the added delimiters never unbalance the
        // braces.
        if (c.tmpl.front() == '{' && RtfStructureProblem("{\\rtf1" + c.tmpl + "}").empty())
            EXPECT_EQ(RtfStructureProblem("{\\rtf1" + filled + "}"), "") << c.name;
    }
    // Without escaping the values go in as they are, by the same rules.
    EXPECT_EQ(ReplaceFirstOccurrences("#a #a #b", {{"#a", "{x}"}, {"#b", "\\"}}), "{x} #a \\");
}

// Header keys come first in a fixed order, then one #element, #xxx, #u triple for each element, in
// order.
TEST(ProtocolPlaceholders, OrderAndValues) {
    ProtocolFields f;
    f.date = "13.12.2026";
    f.temperature = "22";
    f.pressure = "750";
    f.humidity = "60";
    // Two elements give two triples; Cd's empty uncertainty still produces a #u entry, with an
    // empty value.
    f.elements = {{"Zn", "0.05±0.01", "0.012"}, {"Cd", "0", ""}};
    // The date, temperature, pressure and humidity come from the fields; #number and #fio are left
    // empty, and an unset object gives "( Нет )".
    const auto list = ProtocolPlaceholders(f);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"#date", "13.12.2026"}, {"#number", ""},   {"#fio", ""},     {"#temperature", "22"},
        {"#pressure", "750"},    {"#humidity", "60"}, {"#document", "( Нет )"}, {"#element", "Zn"},
        {"#xxx", "0.05±0.01"},   {"#u", "0.012"},    {"#element", "Cd"}, {"#xxx", "0"}, {"#u", ""}};
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].key, expected[i].first) << i;
        EXPECT_EQ(list[i].value, expected[i].second) << i;
    }
    f.object = "Питьевая вода";
    // Index 6 is #document, which now carries the chosen object.
    EXPECT_EQ(ProtocolPlaceholders(f)[6].value, "Питьевая вода");
    EXPECT_EQ(ProtocolTemplateName(3), "Protocol3.rtf");
    EXPECT_EQ(ProtocolTemplateName(0), "Protocol0.rtf");
    EXPECT_EQ(ProtocolProposedName("13.12.2026"), "Протокол анализа от 13.12.2026");
}

// Every unusable file raises TemplateError with the expected reason and a one-line message that
// names the file and contains the case's key phrase.
TEST(ReadRtfTemplate, HostileFiles) {
    TempDir dir;
    using R = TemplateError::Reason;
    // A small valid template that the cases below damage by cutting it short or appending to it.
    const std::string good = "{\\rtf1\\ansi\\ansicpg1251 \\'cf #date}";
    struct Case {
        const char* name;
        std::string bytes;
        R reason;
        const char* says;
    } cases[] = {
        {"empty", "", R::NotRtf, "empty"},
        {"plain text", "#date #fio", R::NotRtf, "not an RTF document"},
        {"byte order mark before the document", "\xEF\xBB\xBF" + good, R::NotRtf, "must start with {\\rtf"},
        {"truncated", good.substr(0, good.size() - 1), R::Damaged, "truncated"},
        {"cut inside a group", "{\\rtf1 {\\b x", R::Damaged, "truncated"},
        {"a closing brace too many", good + "}", R::Damaged, "closing brace"},
        {"text after the document", good + " tail", R::Damaged, "after the end"},
        {"binary data running past the end", "{\\rtf1 \\bin999 ab}", R::Damaged, "binary data"},
        {"UTF-8 text in a Windows-1251 document", "{\\rtf1\\ansi\\ansicpg1251 Протокол #date}", R::WrongEncoding,
         "UTF-8"},
    };
    for (const auto& c : cases) {
        const fs::path p = dir.write(std::string(c.name) + ".rtf", c.bytes);
        try {
            ReadRtfTemplate(p);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const TemplateError& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(p.filename().string()), std::string::npos) << c.name;
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.name;
        }
    }
    // Files that are not there or not files.
    const std::pair<fs::path, R> places[] = {
        {dir / "missing.rtf", R::Missing}, {dir.path(), R::Unreadable}, {"/dev/null", R::Unreadable}};
    for (const auto& [p, reason] : places) {
        try {
            ReadRtfTemplate(p);
            ADD_FAILURE() << p << ": accepted";
        } catch (const TemplateError& e) {
            EXPECT_EQ(e.reason(), reason) << p;
        }
    }
    // Larger than any template: refused without reading it all.
    const fs::path huge = dir / "huge.rtf";
    {
        // Writing "}" at offset kMaxTemplateBytes makes the file kMaxTemplateBytes + 1 bytes long,
        // one byte over the limit, without writing the bytes in between.
        std::ofstream out(huge, std::ios::binary);
        out << "{\\rtf1 ";
        out.seekp(static_cast<std::streamoff>(kMaxTemplateBytes));
        out << "}";
    }
    try {
        ReadRtfTemplate(huge);
        ADD_FAILURE() << "huge template accepted";
    } catch (const TemplateError& e) {
        EXPECT_EQ(e.reason(), R::TooLarge);
    }
}

TEST(ReadRtfTemplate, UsableDocuments) {
    TempDir dir;
    // Valid variants: 8-bit escapes, escaped braces with a trailing CRLF, braces inside \bin data,
    // raw Windows-1251 text, and a NUL after the closing brace.
    const std::string docs[] = {
        "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'ee #date}",
        "{\\rtf1 escaped \\{ \\} \\\\ braces}\r\n",
        "{\\rtf1 {\\bin3 {{{}}",                             // braces inside binary data
        "{\\rtf1\\ansi\\ansicpg1251 \xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB}", // 8-bit text in its code page
        std::string("{\\rtf1 x}\0", 10),                      // a NUL after the document
    };
    int i = 0;
    for (const auto& d : docs) {
        const fs::path p = dir.write("ok" + std::to_string(i++) + ".rtf", d);
        // An accepted template is returned byte for byte.
        EXPECT_EQ(ReadRtfTemplate(p), d) << p;
    }
}

TEST(WriteProtocol, NothingWrittenWhenTheTemplateOrTheTargetFails) {
    TempDir dir;
    const fs::path target = dir.write("Протокол.rtf", "the earlier protocol");
    ProtocolFields f;
    // Protocol3.rtf does not exist, so WriteProtocol fails on the template and the earlier
    // protocol keeps its content.
    EXPECT_THROW(WriteProtocol(dir / "Protocol3.rtf", target, f), TemplateError);
    EXPECT_EQ(dir.read("Протокол.rtf"), "the earlier protocol");
    const fs::path bad = dir.write("Protocol2.rtf", "{\\rtf1 #date");
    EXPECT_THROW(WriteProtocol(bad, target, f), TemplateError);
    EXPECT_EQ(dir.read("Протокол.rtf"), "the earlier protocol");

    const fs::path templ = dir.write("Protocol0.rtf", "{\\rtf1 #date}");
    // A target inside a missing folder throws FileError, and the folder is not created.
    EXPECT_THROW(WriteProtocol(templ, dir / "no such folder" / "p.rtf", f), FileError);
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
    f.date = "01.02.2026";
    WriteProtocol(templ, target, f);
    EXPECT_EQ(dir.read("Протокол.rtf"), "{\\rtf1 01.02.2026}");
    // After both failures and the success, no name containing ".tmp" remains in the folder.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}
