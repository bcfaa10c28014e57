#include "UpdateConfig.h"
#include "CheckDate.h"
#include "CommandWords.h"
#include "Server.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestro::update {
namespace {

Server MakeServer(std::string host, int port, std::string login, std::string password) {
    return Server{std::move(host), port, std::move(login), std::move(password)};
}

TEST(ServerLine, ScrambleIsAnAdditiveByteShiftModulo256) {
    EXPECT_EQ(Scramble("A", 5), "F");
    EXPECT_EQ(Scramble("\xFE", 5), "\x03");
    EXPECT_EQ(Unscramble("\x03", 5), "\xFE");
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (int c : {1, 75, 128, 255})
        EXPECT_EQ(Unscramble(Scramble(all, c), c), all) << c;
}

TEST(ServerLine, StoredWordReadsBackAsFourWords) {
    auto word = MakeServerWord(MakeServer("ftp.example.org", 2121, "lab", "p@ss=w0rd"), ScrambleConstant());
    EXPECT_EQ(word.find(' '), std::string::npos);
    EXPECT_EQ(word.find("lab"), std::string::npos) << "the login must not be readable in the file";
    std::string why;
    auto s = ParseServerWord(word, ScrambleConstant(), &why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->host, "ftp.example.org");
    EXPECT_EQ(s->port, 2121);
    EXPECT_EQ(s->login, "lab");
    EXPECT_EQ(s->password, "p@ss=w0rd");
}

TEST(ServerLine, UnreadableWordsGiveAReasonWithoutTheSecret) {
    const std::uint8_t c = ScrambleConstant();
    struct Case {
        const char* plain;
        const char* reason;
    } cases[] = {
        {"host 21 login", "3 words"},          {"host 21 login pass extra", "5 words"},
        {"host port login topsecret", "port"}, {"host 70000 login topsecret", "port"},
        {"host 0 login topsecret", "port"},    {"host 21x login topsecret", "port"},
    };
    for (const auto& k : cases) {
        std::string why;
        EXPECT_FALSE(ParseServerWord(Scramble(k.plain, c), c, &why)) << k.plain;
        EXPECT_NE(why.find(k.reason), std::string::npos) << why;
        EXPECT_EQ(why.find("topsecret"), std::string::npos) << why;
    }
}

TEST(ServerLine, WriterRefusesWhatCannotBeStored) {
    EXPECT_THROW(MakeServerWord(MakeServer("", 21, "a", "b"), 75), std::invalid_argument);
    EXPECT_THROW(MakeServerWord(MakeServer("h", 21, "a b", "c"), 75), std::invalid_argument);
    EXPECT_THROW(MakeServerWord(MakeServer("h", 0, "a", "b"), 75), std::invalid_argument);
    EXPECT_THROW(MakeServerWord(MakeServer("h", 21, "a", "new\nline"), 75), std::invalid_argument);
    // With a constant that maps a plain character onto a line break the writer refuses too.
    EXPECT_THROW(MakeServerWord(MakeServer("h", 21, "a", "b"), 0xA2), std::invalid_argument); // 'h' -> LF
    EXPECT_NO_THROW(MakeServerWord(MakeServer("h", 21, "a", "b"), 75));
}

TEST(UpdateConfigParse, ReadsKeysAndServersInOrder) {
    const std::uint8_t c = ScrambleConstant();
    std::string text = "path=pub/kestro\r\n"
                       "name=Kestro Professional\r\n"
                       "date=12.12.2026\r\n"
                       "OnQuiet=1\r\n"
                       "publickey=AAAA\r\n"
                       "server " +
                       MakeServerWord(MakeServer("first", 21, "u1", "p1"), c) +
                       "\r\n"
                       "; a comment\r\n"
                       "server " +
                       MakeServerWord(MakeServer("second", 2121, "u2", "p2"), c) + "\r\n";
    auto cfg = UpdateConfig::parse(text, c);
    EXPECT_TRUE(cfg.found);
    EXPECT_EQ(cfg.path, "pub/kestro");
    EXPECT_EQ(cfg.name, "Kestro Professional");
    ASSERT_TRUE(cfg.date);
    EXPECT_EQ(*cfg.date, (CheckDate{2026, 12, 12}));
    EXPECT_TRUE(cfg.onQuiet);
    EXPECT_EQ(cfg.publicKey, "AAAA");
    ASSERT_EQ(cfg.servers.size(), 2u);
    EXPECT_EQ(cfg.servers[0].host, "first");
    EXPECT_EQ(cfg.servers[1].host, "second");
    EXPECT_EQ(cfg.servers[1].port, 2121);
    EXPECT_TRUE(cfg.problems.empty());
}

TEST(UpdateConfigParse, OnQuietReadsAsABoolean) {
    for (const char* on : {"1", "-1", "true", "True", "yes"})
        EXPECT_TRUE(UpdateConfig::parse(std::string("OnQuiet=") + on).onQuiet) << on;
    for (const char* off : {"0", "false", "", "maybe", "1x"})
        EXPECT_FALSE(UpdateConfig::parse(std::string("OnQuiet=") + off).onQuiet) << off;
}

TEST(UpdateConfigParse, Windows1251NameIsDecoded) {
    auto cfg = UpdateConfig::parse("name=\xCA\xE5\xF1\xF2\xF0\xEE\n");
    EXPECT_EQ(cfg.name, "Кестро");
    EXPECT_EQ(UpdateConfig::parse("name=Кестро\n").name, "Кестро");
}

TEST(UpdateConfigParse, UnreadableValuesAreProblemsNotCrashes) {
    const std::uint8_t c = ScrambleConstant();
    std::string text = "date=yesterday\nOnQuiet=maybe\nserver " + Scramble("h x u p", c) + "\nserver " +
                       MakeServerWord(MakeServer("good", 21, "u", "p"), c) + "\n";
    auto cfg = UpdateConfig::parse(text, c);
    EXPECT_FALSE(cfg.date);
    EXPECT_FALSE(cfg.onQuiet);
    ASSERT_EQ(cfg.servers.size(), 1u);
    EXPECT_EQ(cfg.servers[0].host, "good");
    ASSERT_EQ(cfg.problems.size(), 2u);
    EXPECT_NE(cfg.problems[0].find("строка 1"), std::string::npos);
    EXPECT_NE(cfg.problems[1].find("строка 3"), std::string::npos);
}

TEST(UpdateConfigParse, TlsIsRequiredPerServerOrForAll) {
    const std::uint8_t c = ScrambleConstant();
    auto word = [&](const char* host) { return MakeServerWord(MakeServer(host, 21, "u", "p"), c); };
    std::string servers = "server " + word("plain") + "\r\nserver " + word("secure") + " TLS\r\nserver " +
                          word("typo") + " tsl\r\n";
    auto cfg = UpdateConfig::parse(servers, c);
    ASSERT_EQ(cfg.servers.size(), 2u) << "a server with an unknown word after it is not contacted";
    EXPECT_FALSE(cfg.requireTls);
    EXPECT_FALSE(cfg.servers[0].requireTls);
    EXPECT_TRUE(cfg.servers[1].requireTls);
    ASSERT_EQ(cfg.problems.size(), 1u);
    EXPECT_NE(cfg.problems[0].find("строка 3"), std::string::npos) << cfg.problems[0];
    EXPECT_NE(cfg.problems[0].find("«tsl»"), std::string::npos) << cfg.problems[0];

    auto all = UpdateConfig::parse("RequireTLS=1\r\n" + servers, c);
    EXPECT_TRUE(all.requireTls);
    for (const auto& s : all.servers)
        EXPECT_TRUE(s.requireTls) << s.host;

    // Rewriting a server keeps its requirement; removing it takes the whole line.
    auto secure = MakeServer("secure", 21, "u", "new");
    secure.requireTls = true;
    auto text = ConfigWithServer(servers, secure, c);
    cfg = UpdateConfig::parse(text, c);
    ASSERT_EQ(cfg.servers.size(), 2u);
    EXPECT_EQ(cfg.servers[1].password, "new");
    EXPECT_TRUE(cfg.servers[1].requireTls);
    int removed = 0;
    text = ConfigWithoutServer(text, "typo", c, &removed);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(UpdateConfig::parse(text, c).problems.empty());
}

TEST(UpdateConfigParse, MissingFileIsAProblem) {
    auto cfg = UpdateConfig::load("/nonexistent/Update.config");
    EXPECT_FALSE(cfg.found);
    EXPECT_TRUE(cfg.servers.empty());
    ASSERT_EQ(cfg.problems.size(), 1u);
    EXPECT_EQ(cfg.problems[0], "Не найден файл настроек Update.config");
}

TEST(UpdateConfigEdit, DateIsReplacedKeepingEveryOtherLine) {
    const std::uint8_t c = ScrambleConstant();
    std::string server = "server " + MakeServerWord(MakeServer("h", 21, "u", "p"), c);
    std::string text = "path=x\r\nDate=01.01.2020\r\n" + server + "\r\nunknown=kept\r\n";
    EXPECT_EQ(ConfigWithValue(text, "date", "13.12.2026"),
              "path=x\r\nDate=13.12.2026\r\n" + server + "\r\nunknown=kept\r\n");
    EXPECT_EQ(ConfigWithValue("path=x\n", "date", "13.12.2026"), "path=x\ndate=13.12.2026\n");
}

TEST(UpdateConfigEdit, TheFirstLineOfAKeyIsReadAndReplaced) {
    std::string text = "date=01.01.2020\nDATE=junk\nname=first\nname=second\n";
    auto cfg = UpdateConfig::parse(text);
    EXPECT_EQ(cfg.date, (CheckDate{2020, 1, 1}));
    EXPECT_EQ(cfg.name, "first");
    EXPECT_EQ(UpdateConfig::parse(ConfigWithValue(text, "date", "13.12.2026")).date,
              (CheckDate{2026, 12, 13}));
    // A file saved with one byte order mark before its first key, or with two or three (an editor
    // that adds one to a file that has one): the date replaced is the date read, or every start
    // would ask the server again.
    for (int marks = 1; marks <= 3; ++marks) {
        std::string original;
        for (int i = 0; i < marks; ++i)
            original += "\xEF\xBB\xBF";
        original += "date=01.01.2020\nname=x\n";
        EXPECT_EQ(UpdateConfig::parse(original).date, (CheckDate{2020, 1, 1})) << marks;
        auto bom = ConfigWithValue(original, "date", "13.12.2026");
        EXPECT_EQ(UpdateConfig::parse(bom).date, (CheckDate{2026, 12, 13})) << marks << " " << bom;
        EXPECT_EQ(std::count(bom.begin(), bom.end(), '\n'), 2) << marks << " " << bom;
    }
}

TEST(UpdateConfigEdit, ServersAreAddedReplacedAndRemoved) {
    const std::uint8_t c = ScrambleConstant();
    std::string text = "path=x\n";
    text = ConfigWithServer(text, MakeServer("a.org", 21, "u", "old"), c);
    text = ConfigWithServer(text, MakeServer("b.org", 21, "u", "p"), c);
    text = ConfigWithServer(text, MakeServer("a.org", 21, "u", "new"), c); // replaced in place
    auto cfg = UpdateConfig::parse(text, c);
    ASSERT_EQ(cfg.servers.size(), 2u);
    EXPECT_EQ(cfg.servers[0].host, "a.org");
    EXPECT_EQ(cfg.servers[0].password, "new");
    EXPECT_EQ(cfg.servers[1].host, "b.org");
    int removed = 0;
    text = ConfigWithoutServer(text, "A.ORG", c, &removed);
    EXPECT_EQ(removed, 1);
    cfg = UpdateConfig::parse(text, c);
    ASSERT_EQ(cfg.servers.size(), 1u);
    EXPECT_EQ(cfg.servers[0].host, "b.org");
    EXPECT_EQ(cfg.path, "x");
}

TEST(CheckDateText, ParsesTheShortDateFormsAndRefusesOthers) {
    EXPECT_EQ(CheckDate::parse("13.12.2026"), (CheckDate{2026, 12, 13}));
    EXPECT_EQ(CheckDate::parse("3.1.2026"), (CheckDate{2026, 1, 3}));
    EXPECT_EQ(CheckDate::parse("2026-12-13"), (CheckDate{2026, 12, 13}));
    EXPECT_EQ(CheckDate::parse("13/12/2026"), (CheckDate{2026, 12, 13}));
    EXPECT_EQ(CheckDate::parse("29.02.2024"), (CheckDate{2024, 2, 29}));
    for (const char* bad :
         {"", "29.02.2026", "32.01.2026", "13.13.2026", "13.12.26", "x", "1.2.3.4", "13.12.2026x"})
        EXPECT_FALSE(CheckDate::parse(bad)) << bad;
    EXPECT_EQ((CheckDate{2026, 1, 3}).text(), "03.01.2026");
    EXPECT_LT((CheckDate{2026, 1, 31}), (CheckDate{2026, 2, 1}));
}

TEST(CommandWordsParse, AnyCaseCombinableUnknownIgnored) {
    auto w = CommandWords::parse({"Check", "UPDATE", "nonsense"});
    EXPECT_TRUE(w.check);
    EXPECT_FALSE(w.force);
    EXPECT_TRUE(w.update);
    EXPECT_TRUE(CommandWords::parse({"fOrCe"}).force);
    EXPECT_FALSE(CommandWords::parse({"--check", "checks"}).any());
}

} // namespace
} // namespace kestro::update
