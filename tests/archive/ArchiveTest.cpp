/*
 * Tests of the experiment archive: the raw data stream written by WriteExperimentStream and read
 * back through ReadArchiveBytes and LoadExperiment, and the container that SaveToArchive writes
 * and LoadFromArchive unpacks, with the members data1.dat, data2.dat, data3.dat and IfParam.dat.
 * Many tests build container or stream bytes by hand with ByteWriter and PackContainer to check
 * hand-made layouts, damaged files, oversized or special files and escaping member names. A
 * failing open must leave the experiment as it was, which the tests check by comparing its stream
 * before and after. The fixture gives each test a temporary program folder with its working
 * folders created and an experiment bound to its own MethodState.
 */
#include "ArchiveTestSupport.h"
#include "archive/ArchiveSession.h"
#include "archive/ArchiveStore.h"
#include "common/Cp1251.h"
#include "common/FileIO.h"
#include "curves/StreamRecords.h"
#include "method/ExtraSettings.h"
#include "method/MethodConstants.h"
#include "method/MethodHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <zlib.h>

using namespace kestro;
using namespace kestro::test;
namespace fs = std::filesystem;

namespace {

// A container member of `size` zero bytes, deflated a mebibyte at a time (about a thousandth of
// its size).
std::string DeflatedZerosMember(const std::string& name, std::size_t size) {
    // The stream is zero-initialised and set to compression level 1; each outer round feeds up to
    // one mebibyte from the same zero buffer, so a 150 MiB member takes 150 rounds.
    z_stream z{};
    deflateInit(&z, 1);
    const std::string zeros(1u << 20, '\0');
    std::string out(1u << 16, '\0');
    std::string packed;
    // The inner loop drains output 64 KiB at a time until deflate leaves room in the buffer, which
    // means it has taken all of the round's input; the last round passes Z_FINISH and the outer
    // loop then breaks. With size zero the body never runs and packed stays empty.
    for (std::size_t left = size; left > 0 || z.avail_in > 0;) {
        const std::size_t now = std::min(left, zeros.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(now);
        left -= now;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            packed.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (left == 0) break;
    }
    deflateEnd(&z);
    // The member layout: a zero byte, the name's length as one byte, the name, the inflated size
    // and the packed size as 32-bit integers, then the packed bytes; the stored size is the full
    // size, so the reader sees what the member would inflate to before inflating it.
    ByteWriter w;
    w.u8(0);
    w.u8(static_cast<std::uint8_t>(name.size()));
    w.bytes(name);
    w.i32(static_cast<std::int32_t>(size));
    w.i32(static_cast<std::int32_t>(packed.size()));
    w.bytes(packed);
    return w.take();
}

// ms is declared before exp, so it is already built when exp is bound to it; SetUp creates the
// working folders that SaveToArchive and LoadFromArchive use, Temp among them.
struct ArchiveFixture : ::testing::Test {
    TempDir dir;
    ProgramFolder pf{dir.path()};
    MethodState ms;
    Experiment exp{ms};
    void SetUp() override { pf.createWorkingFolders(); }

    static std::string Stream(const Experiment& e) { return WriteExperimentStream(e); }
    // Goes through the same byte reader as an archive file; the round-trip test shows only the
    // last part of name is kept as the archive name.
    static void LoadStream(Experiment& e, const std::string& s, const std::string& name = "x.dat") {
        LoadExperiment(e, ReadArchiveBytes(s), name);
    }
};

// Lists every regular file below root, relative to it, so a test can look for a file name that
// landed anywhere in the tree.
std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root));
    return out;
}

} // namespace

TEST_F(ArchiveFixture, FullExperimentRoundTrip) {
    FillExperiment(exp);
    std::string s1 = Stream(exp);
    // GetArchiveSize must predict the stream size exactly, and the first 22 bytes are the current
    // signature.
    ASSERT_EQ(s1.size(), GetArchiveSize(exp));
    EXPECT_EQ(s1.substr(0, 22), CurrentSignature());

    MethodState ms2;
    Experiment back(ms2);
    LoadStream(back, s1, "/some/folder/Эксперимент.dat");
    EXPECT_EQ(back.ArchiveName(), "Эксперимент.dat");
    EXPECT_EQ(back.Comment(), exp.Comment());
    // The loaded method carries the extra settings as text in its ManualFile field, so the
    // expected record is the saved one with that field set.
    EXPECT_TRUE(MethodsEqual(back.method().CurMethod, [&] {
        TMethodRec m = exp.method().CurMethod;
        m.ManualFile.set(ExtraSettingsText(exp.method().Extra));
        return m;
    }()));
    EXPECT_EQ(back.method().Extra.WashTime, 90);
    for (int c = 1; c <= 3; ++c) {
        const ChannelSet& a = exp.channel(c);
        const ChannelSet& b = back.channel(c);
        EXPECT_EQ(b.data.Valc, a.data.Valc);
        EXPECT_EQ(b.data.Dim.str(), "мг/кг");
        EXPECT_EQ(b.data.Cstd, a.data.Cstd);
        for (Kind k : kKinds)
            for (int r = 1; r <= 9; ++r) {
                const TCurve& x = a.curve(k, r);
                const TCurve& y = b.curve(k, r);
                ASSERT_EQ(y.Count(), 399);
                // Every 37th point is compared, 0, 37 and so on up to 370, eleven of the 399.
                for (int i = 0; i < 399; i += 37) {
                    // The stream keeps X and Y as 32-bit floats, so the read value equals the
                    // saved double rounded to float and back.
                    ASSERT_EQ(y.GetXValue(i), static_cast<double>(static_cast<float>(x.GetXValue(i))));
                    ASSERT_EQ(y.GetYValue(i), static_cast<double>(static_cast<float>(x.GetYValue(i))));
                }
                EXPECT_EQ(y.Peaks[1].I, x.Peaks[1].I);
            }
        // The mean curves are re-evaluated on reading, close to what was saved.
        EXPECT_NEAR(b.curve(kSample, 0).Peaks[1].I, a.curve(kSample, 0).Peaks[1].I, 1e-4);
    }
    // What the program holds after reading is saved bit-identically, and reads back to the same.
    std::string s2 = Stream(back);
    ASSERT_EQ(s2.size(), s1.size());
    ASSERT_EQ(s2.size(), GetArchiveSize(back));
    MethodState ms3;
    Experiment third(ms3);
    LoadStream(third, s2);
    EXPECT_TRUE(Stream(third) == s2);
}

TEST_F(ArchiveFixture, ContainerWithoutAKindReopens) {
    // The usual analysis: blank, sample and addition, no standard.
    FillExperiment(exp, 120);
    // Every slot of the standard is emptied in all three channels, leaving blank, sample and
    // addition.
    for (int c = 1; c <= 3; ++c)
        for (int s = 0; s < kRepSlots; ++s)
            exp.channel(c).curve(kStandard, s).Clear();
    fs::path archive = dir.path() / "Archive" / "без стандарта.dat";
    SaveToArchive(exp, pf, archive, false);
    auto unpacked = UnpackContainer(ReadFileBytes(archive));
    for (const auto& m : unpacked.members) {
        if (m.name == "data2.dat") {
            // Every named peak of a mean curve: the emptied standard keeps its names, so its windows
            // are written too.
            EXPECT_EQ(m.data.size(), 3u * 4 * 4 * 16);
        }
    }
    MethodState ms2;
    Experiment back(ms2);
    // Reopening must not throw, and the windows of the three kinds that kept their curves come
    // back exactly.
    ASSERT_NO_THROW(LoadFromArchive(back, pf, archive));
    for (int c = 1; c <= 3; ++c)
        for (Kind k : {kBlank, kSample, kAddition})
            for (int j = 0; j < 4; ++j) {
                EXPECT_DOUBLE_EQ(back.channel(c).curve(k, 0).Peaks[j].LCrop,
                                 exp.channel(c).curve(k, 0).Peaks[j].LCrop);
                EXPECT_DOUBLE_EQ(back.channel(c).curve(k, 0).Peaks[j].RCrop,
                                 exp.channel(c).curve(k, 0).Peaks[j].RCrop);
            }
}

TEST_F(ArchiveFixture, ContainerSaveAndOpen) {
    FillExperiment(exp, 120);
    fs::path archive = dir.path() / "Archive" / "опыт.dat";
    SaveToArchive(exp, pf, archive, false);
    EXPECT_EQ(exp.ArchiveName(), "опыт.dat");
    ASSERT_TRUE(fs::exists(archive));
    // The container must hold exactly these four members, compared after sorting because member
    // order is not fixed.
    auto unpacked = UnpackContainer(ReadFileBytes(archive));
    std::vector<std::string> names;
    for (const auto& m : unpacked.members)
        names.push_back(m.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IfParam.dat", "data1.dat", "data2.dat", "data3.dat"}));
    for (const auto& m : unpacked.members) {
        if (m.name == "data2.dat") {
            EXPECT_EQ(m.data.size(), 3u * 4 * 4 * 16);
        }
    }

    MethodState ms2;
    Experiment back(ms2);
    pf.delTemp(files::kTemp);
    LoadFromArchive(back, pf, archive);
    EXPECT_EQ(back.conditions, (Conditions{21, 745, 55}));
    EXPECT_EQ(back.Comment(), exp.Comment());
    // Opening unpacks the members into Temp, so data2.dat is found there afterwards.
    EXPECT_TRUE(fs::exists(dir.path() / "Temp" / "data2.dat"));
    for (int c = 1; c <= 3; ++c)
        for (Kind k : kKinds) {
            const auto& pa = exp.channel(c).curve(k, 0).Peaks;
            const auto& pb = back.channel(c).curve(k, 0).Peaks;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(pb[i].LCrop, pa[i].LCrop); // the windows come from data2.dat in full precision
                EXPECT_EQ(pb[i].RCrop, pa[i].RCrop);
            }
        }

    // Members in another order read the same.
    std::reverse(unpacked.members.begin(), unpacked.members.end());
    fs::path reordered = dir.path() / "reordered.dat";
    WriteFileAtomically(reordered, PackContainer(unpacked.members));
    MethodState ms3;
    Experiment again(ms3);
    LoadFromArchive(again, pf, reordered);
    EXPECT_TRUE(Stream(again) == Stream(back));
}

// "data2.dat" as this program writes it now (the peak names of the mean curves as stored), as a
// reader of the format expects it (the names once read) and as this program wrote it before (only
// kinds whose mean curve has points): each reads into the right windows.
TEST_F(ArchiveFixture, PeakWindowsOfEveryLayoutReadIntoTheirCurves) {
    // A window that tells channel, kind and slot apart.
    auto window = [](int c, int k, int i) {
        // Channel and kind shift a window by thousandths and the slot by quarters, so no two are
        // equal; for channel 2, kAddition (3, as the last test shows) and slot 1, the window is
        // -0.927 to -0.727.
        const double l = -1.2 + 0.25 * i + 0.001 * (10 * c + k);
        return std::pair{l, l + 0.2};
    };
    // The four combinations of the two flags: the reader must place windows right both when
    // data2.dat holds 768 bytes with the standard's windows and when it holds 576 without them,
    // whether or not the empty standard kept its peak names.
    struct Case {
        const char* what;
        bool standardNamed; // the emptied standard's mean curve keeps its peak names when saved
        bool standardWindows; // the member holds windows for the standard
    } cases[] = {
        {"names as stored, standard named", true, true},
        {"names once read (every kind named on reading)", false, true},
        {"kinds with points only (written before)", true, false},
        {"kinds with points only, standard unnamed", false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        MethodState ms1;
        Experiment e(ms1);
        FillExperiment(e, 120);
        for (int c = 1; c <= 3; ++c)
            for (int slot = 0; slot < kRepSlots; ++slot) {
                TCurve& curve = e.channel(c).curve(kStandard, slot);
                curve.Clear();
                // A zero length empties each peak name of the cleared standard, as a curve that
                // was never named would have.
                if (!k.standardNamed)
                    for (auto& pk : curve.Peaks)
                        pk.Name.len = 0;
            }
        // Written in loader order: channel outermost, then kind, then four windows, each a left
        // and a right double.
        ByteWriter d2;
        for (int c = 1; c <= 3; ++c)
            for (Kind kind : kKinds) {
                if (kind == kStandard && !k.standardWindows) continue;
                for (int i = 0; i < 4; ++i) {
                    d2.f64(window(c, kind, i).first);
                    d2.f64(window(c, kind, i).second);
                }
            }
        fs::path archive = dir.path() / "layout.dat";
        // The container has no IfParam.dat, and data3.dat is a single zero byte; only blank,
        // sample and addition are checked below.
        WriteFileAtomically(archive, PackContainer({{"", "data1.dat", Stream(e)},
                                                    {"", "data2.dat", d2.take()},
                                                    {"", "data3.dat", std::string(1, '\0')}}));
        MethodState ms2;
        Experiment back(ms2);
        ASSERT_NO_THROW(LoadFromArchive(back, pf, archive));
        for (int c = 1; c <= 3; ++c)
            for (Kind kind : {kBlank, kSample, kAddition})
                for (int i = 0; i < 4; ++i) {
                    const auto& pk = back.channel(c).curve(kind, 0).Peaks[i];
                    EXPECT_EQ(pk.LCrop, window(c, kind, i).first) << c << " " << kind << " " << i;
                    EXPECT_EQ(pk.RCrop, window(c, kind, i).second) << c << " " << kind << " " << i;
                }
    }
}

TEST_F(ArchiveFixture, DamagedPeakWindowsMember) {
    // The held experiment below is filled with 40 points against exp's 60, so any data taken over
    // from the file would change its stream.
    FillExperiment(exp, 60);
    const std::string stream = Stream(exp);
    const std::string full = WritePeakWindows(exp);
    ASSERT_EQ(full.size(), 3u * 4 * 4 * 16);
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
    } cases[] = {
        {"empty", "", false},
        {"one byte short", full.substr(0, full.size() - 1), false},
        {"half a window", full.substr(0, 8), false},
        {"trailing bytes", full + "xyz", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fs::path p = dir.path() / "d2.dat";
        WriteFileAtomically(p, PackContainer({{"", "data1.dat", stream}, {"", "data2.dat", k.bytes}}));
        MethodState ms2;
        Experiment held(ms2); // what the program holds before opening
        FillExperiment(held, 40);
        const std::string heldBefore = Stream(held);
        if (k.reads) {
            EXPECT_NO_THROW(LoadFromArchive(held, pf, p));
            // A window of exp, written into the file's data2.dat, proves the member was read
            // despite its trailing bytes.
            EXPECT_EQ(held.channel(3).curve(kAddition, 0).Peaks[3].RCrop,
                      exp.channel(3).curve(kAddition, 0).Peaks[3].RCrop);
            continue;
        }
        try {
            LoadFromArchive(held, pf, p);
            ADD_FAILURE() << "no error";
        } catch (const ArchiveError& e) {
            // The error names the member in quotes and stays on one line.
            EXPECT_NE(std::string(e.what()).find("\"data2.dat\""), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
        }
        // A refused file must leave every part of the held experiment as it was.
        EXPECT_TRUE(Stream(held) == heldBefore); // nothing was taken over
    }
}

TEST_F(ArchiveFixture, EmptyPeakWindowsMemberIsLeftOut) {
    exp.method().CurMethod = FourElementMethod(2);
    // With only channel 1 filled through FillChannel, the saved container leaves data2.dat out
    // altogether instead of writing it empty.
    FillChannel(exp.channel(1), 1, 2, 50);
    fs::path archive = dir.path() / "a.dat";
    SaveToArchive(exp, pf, archive, false);
    auto unpacked = UnpackContainer(ReadFileBytes(archive));
    std::vector<std::string> names;
    for (const auto& m : unpacked.members)
        names.push_back(m.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IfParam.dat", "data1.dat", "data3.dat"}));
}

TEST_F(ArchiveFixture, BackupAndRestoreFiles) {
    FillExperiment(exp, 60);
    fs::path backup = dir.path() / "Archive" / kBackupName;
    SaveToArchive(exp, pf, backup, true);
    // Saved with the last argument true, the file is exactly GetArchiveSize bytes, the size of the
    // bare stream.
    EXPECT_EQ(ReadFileBytes(backup).size(), GetArchiveSize(exp));
    MethodState ms2;
    Experiment back(ms2);
    LoadFromArchive(back, pf, backup);
    // Reading the backup gives the name "Temp.dat" and default conditions.
    EXPECT_EQ(back.ArchiveName(), "Temp.dat");
    EXPECT_EQ(back.conditions, Conditions{}); // the backup carries no conditions

    fs::path restore = dir.path() / files::kSrcData;
    SaveToArchive(exp, pf, restore, true);
    // Saving to the restore file with the flag true leaves the experiment's archive name empty.
    EXPECT_EQ(exp.ArchiveName(), "");
}

TEST_F(ArchiveFixture, CommentIsCutTo255Characters) {
    std::string longText;
    // 300 characters alternating a Latin and a Cyrillic letter; each is one byte in CP1251, so the
    // comment is cut to 255 bytes.
    for (int i = 0; i < 300; ++i)
        longText += i % 2 ? "ж" : "z";
    exp.SetComment(longText);
    EXPECT_EQ(Utf8ToCp1251(exp.Comment()).size(), 255u);
    std::string keep = exp.Comment();
    MethodState ms2;
    Experiment back(ms2);
    LoadStream(back, Stream(exp));
    EXPECT_EQ(back.Comment(), keep);
    exp.SetComment("");
    // With an empty comment the stream after the 22-byte signature starts with record tag 2 and
    // length 0; records are a tag, a length and that many bytes, as the older-format test builds
    // them.
    std::string s = Stream(exp);
    ByteReader r(s);
    r.skip(22);
    EXPECT_EQ(r.i32(), 2);
    EXPECT_EQ(r.i32(), 0);
}

TEST_F(ArchiveFixture, BadFilesLeaveTheExperimentUntouched) {
    FillExperiment(exp, 60);
    std::string before = Stream(exp);
    std::string good = before;
    // Members that inflate to more than an experiment can hold: refused before any is inflated.
    const std::string bomb = PackContainer({{"", "data1.dat", good}}) +
                             DeflatedZerosMember("data2.dat", 150u << 20) +
                             DeflatedZerosMember("data3.dat", 150u << 20);
    // The method record of an archive is run by the next measurement: it must lie within its ranges.
    std::string damagedMethod = good;
    {
        // Walks the stream to the method record: the signature, then the comment record if its tag
        // is 2, then tag 3 and the record's four-byte length; byte 104 of the record gets Rep =
        // 12, outside the range 0..9 the error names.
        ByteReader r(good);
        r.skip(22);
        r.skip(r.i32() == 2 ? static_cast<std::size_t>(r.i32()) : 0);
        ASSERT_EQ(r.i32(), 3);
        r.skip(4);
        const std::int32_t rep = 12;
        std::memcpy(damagedMethod.data() + r.position() + 104, &rep, 4);
    }
    const fs::path huge = dir.path() / "huge.dat";
    WriteFileAtomically(huge, good);
    // One byte past kMaxExperimentBytes, so the size check alone must refuse it without reading.
    fs::resize_file(huge, kMaxExperimentBytes + 1); // sparse: takes no room on the disk
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
        // Special cases are files of their own and must fail with FileError; byte cases must fail
        // with ArchiveError; each catch block checks that pairing.
        fs::path special = {}; // a file of its own instead of the bytes
    } cases[] = {
        {"unknown signature", "\r\nSOMETHING ELSE ENTIRELY, LONG ENOUGH", kUnknownArchiveFormat},
        {"too short", "\r\n", kUnknownArchiveFormat},
        {"truncated stream", good.substr(0, good.size() / 2), nullptr},
        {"record past the end", good.substr(0, 22) + std::string("\x01\0\0\0\xff\xff\xff\x7f", 8), nullptr},
        {"container without data stream", PackContainer({{"", "other.dat", "abc"}}), nullptr},
        {"members inflating past an experiment", bomb,
         "Архив повреждён: its members would inflate to more than an experiment holds (256 MiB)"},
        {"method record out of its ranges", damagedMethod,
         "Архив повреждён: the method record is damaged: Rep = 12 (allowed 0..9)"},
        {"named pipe", "", "It is a named pipe", dir.namedPipe("pipe.dat")},
        {"endless device", "", "It is a device", dir.endlessDevice("zero.dat")},
        {"larger than an experiment", "", "It is larger than 256 MiB", huge},
        // Zeros parse as millions of empty members: refused before one is recorded.
        {"64 MiB of zeros", std::string(64u << 20, '\0'), "Архив повреждён: it holds more than 20000 members"},
        {"a stream followed by too many members",
         PackContainer({{"", "data1.dat", good}}) + std::string(10 * (kMaxContainerMembers + 1), '\0'),
         "Архив повреждён: it holds more than 20000 members"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The byte cases go into bad.dat; the special ones already exist.
        fs::path p = k.special;
        if (p.empty()) {
            p = dir.path() / "bad.dat";
            WriteFileAtomically(p, k.bytes);
        }
        try {
            LoadFromArchive(exp, pf, p);
            ADD_FAILURE() << "no error";
        } catch (const ArchiveError& e) {
            EXPECT_TRUE(k.special.empty());
            if (k.message) {
                EXPECT_STREQ(e.what(), k.message);
            } else {
                EXPECT_GT(std::string(e.what()).size(), 10u);
            }
        } catch (const FileError& e) {
            EXPECT_FALSE(k.special.empty()) << e.what();
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
        // Whatever the failure, the experiment's stream must equal the one taken before the loop.
        EXPECT_TRUE(Stream(exp) == before);
    }
}

// Files a user left in "Temp" travel with the archive and come back on opening, every one.
TEST_F(ArchiveFixture, ThousandsOfExtraMembersComeBack) {
    FillExperiment(exp, 20);
    const fs::path temp = dir.path() / "Temp";
    constexpr int kExtra = 3000;
    // 3000 extra files in Temp go into the saved container and must all come back after Temp is
    // wiped.
    for (int i = 0; i < kExtra; ++i)
        dir.write("Temp/note" + std::to_string(i) + ".txt", "note " + std::to_string(i));
    const fs::path p = dir.path() / "many.dat";
    SaveToArchive(exp, pf, p, false);
    fs::remove_all(temp);
    fs::create_directories(temp);
    MethodState ms2;
    Experiment back(ms2);
    LoadFromArchive(back, pf, p);
    int notes = 0;
    for (const auto& e : fs::directory_iterator(temp)) {
        const std::string name = e.path().filename().string();
        // Unpacking writes each file atomically, and no temporary of those writes may remain.
        EXPECT_FALSE(IsAtomicWriteTemporary(name)) << name;
        if (name.rfind("note", 0) == 0) {
            ++notes;
            // The content is "note " and the number in the name: "note17.txt" is 10 characters, so
            // substr(4, 2) yields "17".
            EXPECT_EQ(ReadFileBytes(e.path()), "note " + name.substr(4, name.size() - 8)) << name;
        }
    }
    EXPECT_EQ(notes, kExtra);
}

TEST_F(ArchiveFixture, MemberNamesNeverLeaveTemp) {
    FillExperiment(exp, 40);
    // Four members try to leave Temp through a parent folder, an absolute path or a drive;
    // "sub\\deeper" is a plain subfolder and is kept.
    std::vector<ArchiveMember> members = {
        {"", "data1.dat", Stream(exp)}, {"", "../escape.txt", "x"}, {"..\\..", "up.txt", "x"},
        {"/etc", "abs.txt", "x"},       {"C:", "drive.txt", "x"},   {"sub\\deeper", "ok.txt", "kept"},
    };
    fs::path p = dir.path() / "evil.dat";
    WriteFileAtomically(p, PackContainer(members));
    MethodState ms2;
    Experiment back(ms2);
    LoadFromArchive(back, pf, p);
    auto files = FilesUnder(dir.path());
    for (const auto& f : files)
        EXPECT_EQ(f.string().find("escape"), std::string::npos) << f;
    // The backslashes in the member's folder become nested folders under Temp.
    EXPECT_TRUE(fs::exists(dir.path() / "Temp" / "sub" / "deeper" / "ok.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "up.txt"));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.txt"));
    // The four escaping members are counted as skipped; data1.dat and ok.txt are not.
    EXPECT_EQ(ReadArchiveBytes(ReadFileBytes(p)).skippedMembers, 4);
}

TEST_F(ArchiveFixture, ForgedSizesAreRefused) {
    // A member claiming 2 GB from a few bytes is skipped, not allocated.
    ByteWriter w;
    w.u8(0);
    w.u8(9);
    w.bytes("data1.dat");
    w.i32(0x7fffffff);
    w.i32(4);
    w.bytes("abcd");
    auto u = UnpackContainer(w.data());
    EXPECT_EQ(u.skipped, 1);
    // A stored size past the end is not a container.
    ByteWriter t;
    t.u8(0);
    t.u8(1);
    t.bytes("a");
    t.i32(1);
    t.i32(1000);
    EXPECT_THROW(UnpackContainer(t.data()), FormatError);
}

// An archive of the older format, built by hand: older signature, old curve layout.
TEST_F(ArchiveFixture, OlderFormatArchive) {
    TMethodRec m = FourElementMethod(2);
    // An old curve is a sequence of tag, length and payload pieces: n points from -1.2 to 0.0 as
    // float pairs with Y at 1 + shift and 0.5 more at point n/2, then small records, the shift
    // itself as the payload of tag 3, and 336 zero bytes.
    auto oldCurve = [](ByteWriter& w, float shift, bool grayed, int n) {
        ByteWriter c;
        c.i32(1);
        c.i32(8 * n);
        for (int i = 0; i < n; ++i) {
            c.f32(-1.2f + 1.2f * i / (n - 1));
            c.f32(1.0f + shift + (i == n / 2 ? 0.5f : 0.0f));
        }
        c.i32(2);
        c.i32(1);
        c.u8(grayed ? 1 : 0);
        c.i32(3);
        c.i32(4);
        c.f32(shift);
        c.i32(4);
        c.i32(336);
        c.bytes(std::string(336, '\0'));
        w.bytes(c.data());
    };
    ByteWriter chart;
    chart.i32(6);
    chart.i32(16);
    chart.u8(0);
    chart.f32(0);
    chart.f64(0);
    chart.u8(1);
    chart.u8(1);
    chart.u8(2);
    // Slot 0 of each kind gets an empty curve, slots 1 and 2 a 50-point curve, slot 2 shifted by
    // -0.25.
    for (Kind k : kKinds)
        for (int r = 0; r <= 2; ++r) {
            ByteWriter c;
            if (r > 0) oldCurve(c, r == 2 ? -0.25f : 0.0f, false, 50);
            chart.i32(1);
            // The 11 counted bytes are the two line-break bytes, the seven single-byte CP1251
            // characters of the label and the two digits of kind and slot.
            chart.i32(static_cast<std::int32_t>(11 + c.size()));
            chart.bytes("\r\n" + Utf8ToCp1251("ГРАФИК ") + char('0' + k) + char('0' + r));
            chart.bytes(c.data());
        }
    // Older signature, the comment record "old", the 672-byte method record under tag 3, then one
    // record per channel whose length 9 covers the line break, the six label bytes and the channel
    // digit.
    ByteWriter s;
    s.bytes(OlderSignature());
    s.i32(2);
    s.i32(3);
    s.bytes("old");
    s.i32(3);
    s.i32(672);
    s.bytes(m.bytes());
    for (int c = 1; c <= 3; ++c) {
        s.i32(1);
        s.i32(static_cast<std::int32_t>(9 + chart.size()));
        s.bytes("\r\n" + Utf8ToCp1251("КАНАЛ ") + char('0' + c));
        s.bytes(chart.data());
    }
    fs::path p = dir.path() / "old.dat";
    WriteFileAtomically(p, s.data());
    LoadFromArchive(exp, pf, p);
    EXPECT_EQ(exp.ArchiveFormat, 1);
    EXPECT_EQ(exp.Comment(), "old");
    const ChannelSet& b = exp.channel(2);
    const TCurve& rep2 = b.curve(kStandard, 2);
    ASSERT_EQ(rep2.Count(), 50);
    // Slot 2 stored Y as 0.75 with an offset of -0.25; taking the offset out gives 1.0.
    EXPECT_FLOAT_EQ(rep2.GetYValue(0), 1.0f); // the stored offset is taken out
    EXPECT_FALSE(rep2.Visible());             // repetitions hidden, mean curves rebuilt and shown
    EXPECT_TRUE(b.curve(kStandard, 0).Visible());
    EXPECT_EQ(b.curve(kStandard, 0).Count(), 50);
    // Both repetitions peak at 1.5 at point 25 once offsets are taken out, so the rebuilt mean
    // does too.
    EXPECT_FLOAT_EQ(b.curve(kStandard, 0).GetYValue(25), 1.5f);

    // The next current-format file switches back.
    fs::path cur = dir.path() / "cur.dat";
    // Opening a current-format file sets ArchiveFormat back to 0.
    SaveToArchive(exp, pf, cur, true);
    LoadFromArchive(exp, pf, cur);
    EXPECT_EQ(exp.ArchiveFormat, 0);
}

TEST_F(ArchiveFixture, OpenTwiceKeepsTheFirstRestorePoint) {
    FillExperiment(exp, 40);
    fs::path a = dir.path() / "a.dat", b = dir.path() / "b.dat";
    {
        MethodState m1;
        Experiment other(m1);
        FillExperiment(other, 30);
        other.SetComment("A");
        // Both files hold the same curves, told apart only by their comments.
        SaveToArchive(other, pf, a, false);
        other.SetComment("B");
        SaveToArchive(other, pf, b, false);
    }
    ArchiveSession session(pf);
    // Before any open there is no restore point.
    session.startUp();
    EXPECT_FALSE(session.restoreEnabled());
    session.open(exp, a);
    EXPECT_EQ(exp.Comment(), "A");
    EXPECT_TRUE(session.restoreEnabled());
    // The second open does not replace the restore point taken at the first.
    session.open(exp, b);
    EXPECT_EQ(exp.Comment(), "B");
    session.restore(exp);
    EXPECT_FALSE(session.restoreEnabled());
    // Restoring brings back what exp held before the first open, FillExperiment's comment and its
    // 40-point curves, not file a.
    EXPECT_EQ(exp.Comment(), "Вода водопроводная, проба №7");
    EXPECT_EQ(exp.ArchiveName(), ""); // the restore file's name is not shown
    EXPECT_EQ(exp.channel(1).curve(kSample, 3).Count(), 40);

    ArchiveSession next(pf);
    // The restore file stays on disk after restoring, so a new session's startUp enables restore
    // again.
    next.startUp(); // a restore file left by an earlier run
    EXPECT_TRUE(next.restoreEnabled());
}

TEST_F(ArchiveFixture, ClearingTheMeasurements) {
    FillExperiment(exp, 40);
    exp.channel(2).curve(kStandard, 3).SetGrayed(true);
    // With Cyclic set to 1 before clearing, the cleared repetition comes out with BackSweep on.
    exp.method().CurMethod.Cyclic = 1;
    ClearMeasurements(exp);
    EXPECT_FALSE(exp.hasCurves());
    const TCurve& r = exp.channel(2).curve(kStandard, 3);
    // Clearing also resets the repetition's grayed flag and shows it, hides the mean curve and its
    // background, and empties the comment.
    EXPECT_FALSE(r.Grayed());
    EXPECT_TRUE(r.Visible());
    EXPECT_TRUE(r.BackSweep());
    EXPECT_FALSE(exp.channel(2).curve(kStandard, 0).Visible());
    EXPECT_FALSE(exp.channel(2).curve(kStandard, 0).ShowFone());
    EXPECT_EQ(exp.Comment(), "");
}

TEST_F(ArchiveFixture, TheMainWindowLearnsTheShownKindAfterOpening) {
    FillExperiment(exp, 30);
    exp.channel(2).shownKind = kAddition;
    fs::path p = dir.path() / "k.dat";
    SaveToArchive(exp, pf, p, true);
    MethodState ms2;
    Experiment back(ms2);
    int told = -1;
    // The callback lets the main window hear the shown kind read from the file; kAddition arrives
    // as 3.
    back.channel(2).onShownKindLoaded = [&](int k) { told = k; };
    LoadFromArchive(back, pf, p);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(back.channel(2).shownKind, 3);
}
