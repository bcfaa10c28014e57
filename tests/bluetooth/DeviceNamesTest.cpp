/*
 * Tests naming rules for measuring instruments and how their list entries look. They cover how a
 * display number is cut from a device name, case-insensitive filtering and sorting, the captions
 * and colours for each connection state, and the byte swap to screen colours. They also check how
 * paired, discovered and TCP entries merge into one filtered, sorted list, and how host:port text
 * is parsed.
 */
#include "instrument/bluetooth/DeviceNames.h"
#include "instrument/bluetooth/EntryLook.h"
#include "instrument/bluetooth/InstrumentEntry.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

// With original false, the expected number is the trailing run of digits, '-', '.' and ','. A name
// ending in a letter gives an empty string. Overflowing digits come back as the same text, so no
// integer parsing is involved. With original true the whole name is returned.
TEST(DeviceNames, DisplayNumberTable) {
    struct Case {
        const char* name;
        bool original;
        const char* number;
    } cases[] = {
        {"QK52-0567", false, "52-0567"},
        {"12345", false, "12345"},
        {"-42", false, "-42"},
        {"QK52-0567A", false, ""},      // ends in a letter
        {"QK52 1.5,7", false, "1.5,7"}, // every allowed character
        {"QK52-0567", true, "QK52-0567"},
        {"", false, ""},
        {"99999999999", false, "99999999999"}, // too large for an integer: the digit tail, same text
        {"2147483648", false, "2147483648"},
        {"Анализатор 007", false, "007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayNumber(c.name, c.original), c.number) << c.name;
    // For this name the pairing passkey is the same text as the display number.
    EXPECT_EQ(PairingPasskey("QK52-0567"), "52-0567");
}

// The filter is a case-insensitive substring test, so "QK5" cannot contain "QK52". An empty filter
// accepts every name.
TEST(DeviceNames, FilterIgnoresCase) {
    EXPECT_TRUE(NameMatchesFilter("qk52-0567", "QK52"));
    EXPECT_TRUE(NameMatchesFilter("Analyser Qk52 #3", "QK52"));
    EXPECT_FALSE(NameMatchesFilter("Phone", "QK52"));
    EXPECT_FALSE(NameMatchesFilter("QK5", "QK52"));
    EXPECT_TRUE(NameMatchesFilter("anything", ""));
}

// Names equal apart from case still compare strictly, so exactly one direction is true. Equal
// names are never less than each other, as a strict weak order for sorting requires.
TEST(DeviceNames, SortIgnoresCaseAndIsStrict) {
    EXPECT_TRUE(NameLess("qk52-0001", "QK52-0002"));
    EXPECT_FALSE(NameLess("QK52-0002", "qk52-0001"));
    // Equal but for case: a strict, stable order either way round.
    EXPECT_NE(NameLess("QK52", "qk52"), NameLess("qk52", "QK52"));
    EXPECT_FALSE(NameLess("QK52", "QK52"));
}

// Each EntryState maps to a fixed look: info text, info and number colours, and a button caption.
// Connecting shows no button caption and keeps the number colour unchanged.
TEST(EntryLookTest, StatesAndColours) {
    EXPECT_FALSE(LookOf(EntryState::NotConnected).infoVisible);
    EXPECT_EQ(LookOf(EntryState::NotConnected).buttonCaption, "Подключиться");
    auto connecting = LookOf(EntryState::Connecting);
    EXPECT_EQ(connecting.infoText, "Подключение...");
    EXPECT_EQ(connecting.infoColor, 0x008080u);
    EXPECT_TRUE(connecting.buttonCaption.empty());
    EXPECT_FALSE(connecting.numberColorChanges);
    auto connected = LookOf(EntryState::Connected);
    EXPECT_EQ(connected.infoText, "Подключено");
    EXPECT_EQ(connected.buttonCaption, "Разъединиться");
    EXPECT_EQ(connected.numberColor, 0x008000u);
    EXPECT_EQ(LookOf(EntryState::Error).infoText, "Ошибка");
    EXPECT_EQ(LookOf(EntryState::Error).infoColor, 0x0000FFu);
    EXPECT_EQ(LookOf(EntryState::Unpaired).infoText, "Прибор не в списке");
    EXPECT_EQ(ColoursOf(true).active, 0xFFB3B3u);
    EXPECT_EQ(ColoursOf(false).select, 0xF2DFE0u);
    // Windows colours keep blue in the high byte; on screen red is high.
    EXPECT_EQ(WinColorRgb(0x0000FF), 0xFF0000u);
    EXPECT_EQ(WinColorRgb(0xFFB3B3), 0xB3B3FFu);
}

// Builds an entry with only a name and an address; kind and every other field keep their defaults.
InstrumentEntry Bt(const char* name, const char* addr) {
    InstrumentEntry e;
    e.name = name;
    e.address = addr;
    return e;
}

// "Phone" fails the "QK52" filter and is dropped. The address found and also paired gives one
// paired entry, not two. The name sort ignores case, so "qk52-0567" comes first. The TCP entry
// stays even though its name lacks the filter. Unpaired entries get state Unpaired; paired ones
// get NotConnected.
TEST(InstrumentListBuild, FilterSortAndKinds) {
    std::vector<InstrumentEntry> paired = {Bt("QK52-0700", "00:00:00:00:00:07"),
                                           Bt("Phone", "00:00:00:00:00:09")};
    std::vector<InstrumentEntry> found = {Bt("qk52-0567", "00:00:00:00:00:05"),
                                          Bt("QK52-0700", "00:00:00:00:00:07")}; // also paired
    InstrumentEntry tcp;
    tcp.name = "TCP 127.0.0.1:5200";
    tcp.kind = InstrumentKind::Tcp;
    tcp.address = "127.0.0.1:5200";
    auto list = BuildInstrumentList(paired, found, {tcp}, "QK52");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "qk52-0567");
    EXPECT_FALSE(list[0].paired);
    EXPECT_EQ(list[0].state, EntryState::Unpaired);
    EXPECT_EQ(list[0].number(), "52-0567");
    EXPECT_EQ(list[1].name, "QK52-0700");
    EXPECT_TRUE(list[1].paired);
    EXPECT_EQ(list[1].state, EntryState::NotConnected);
    EXPECT_EQ(list[2].name, "TCP 127.0.0.1:5200");
    EXPECT_EQ(list[2].number(), "TCP 127.0.0.1:5200"); // full name for link instruments

    // A name is returned only when it matches a paired entry; unpaired or empty names give
    // nullopt.
    EXPECT_EQ(FirstPairedNameIn(list, "QK52-0700"), "QK52-0700");
    EXPECT_EQ(FirstPairedNameIn(list, "qk52-0567"), std::nullopt); // unpaired: nothing
    EXPECT_EQ(FirstPairedNameIn(list, ""), std::nullopt);
}

// Brackets around an IPv6 host are stripped. Empty host or port, port 0, ports above 65535,
// trailing non-digits and a sign are all rejected.
TEST(InstrumentListBuild, HostPort) {
    std::string host;
    unsigned port = 0;
    EXPECT_TRUE(ParseHostPort("127.0.0.1:5200", host, port));
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 5200u);
    EXPECT_TRUE(ParseHostPort("[::1]:7", host, port));
    EXPECT_EQ(host, "::1");
    for (const char* bad : {"", "host", "host:", ":80", "h:0", "h:65536", "h:12x", "h:-1"})
        EXPECT_FALSE(ParseHostPort(bad, host, port)) << bad;
}

} // namespace
} // namespace kestro
