#include "method/MethodFile.h"
#include "common/FileIO.h"
#include "method/MethodHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestro;

namespace {
TMethodRec Sample() {
    TMethodRec m = TMethodRec::zeroed();
    m.MethodName.set("old");
    m.Rep = 3;
    m.Ti = 20;
    m.Elements[0].Name.set("Zn");
    m.Elements[0].E = -0.98f;
    m.Etaps[0].Name.set("Очистка");
    m.Etaps[0].VibrLevel = 12;
    m.pad0[0] = 0xAB; // padding travels with the image
    return m;
}
} // namespace

TEST(MethodFile, NameComesFromTheFileNameCutAtTheFirstDot) {
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {
        {"/x/Cd 0.5 ppm.mtd", "Cd 0"},
        {"/x/Zn, Cd, Pb, Cu  в воде.mtd", "Zn, Cd, Pb, Cu  в воде"},
        {"/x/noext", "noext"},
        {"/x/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.mtd",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"/x/ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ.х.mtd",
         "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
        {"/x/ab.c.mtd", "ab"},
    };
    for (auto c : cases)
        EXPECT_EQ(MethodNameFromFileName(PathFromUtf8(c.file)), c.name) << c.file;
}

TEST(MethodFile, SaveThenLoadRoundTripsAndChangesOnlyNameAndManualFile) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    st.Extra = {1, 60, 5, true, 3};
    st.MethodChanged = true;
    auto path = dir / "Cd 0.5 ppm.mtd";
    SaveMethod(st, path);
    EXPECT_FALSE(st.MethodChanged);
    EXPECT_EQ(st.CurMethodFile, PathToUtf8(path));
    std::string bytes = dir.read("Cd 0.5 ppm.mtd");
    ASSERT_EQ(bytes.size(), 672u);

    MethodState loaded;
    LoadMethod(loaded, path);
    EXPECT_TRUE(MethodsEqual(loaded.CurMethod, st.CurMethod));
    EXPECT_EQ(loaded.CurMethod.MethodName.str(), "Cd 0");
    EXPECT_EQ(loaded.CurMethod.ManualFile.str(), "1 60 5 True 3");
    EXPECT_EQ(loaded.Extra, (ExtraSettings{1, 60, 5, true, 3}));
    EXPECT_EQ(loaded.CurMethod.Etaps[0].VibrLevel, 12); // loading does not normalise

    TMethodRec expected = Sample();
    expected.MethodName = loaded.CurMethod.MethodName;
    expected.ManualFile = loaded.CurMethod.ManualFile;
    EXPECT_TRUE(MethodsEqual(loaded.CurMethod, expected));
}

TEST(MethodFile, MissingFileFailsBeforeAnythingChanges) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    st.CurMethodFile = "keep";
    st.Extra.WashTime = 777;
    EXPECT_THROW(LoadMethod(st, dir / "missing.mtd"), FileError);
    EXPECT_EQ(st.CurMethodFile, "keep");
    EXPECT_EQ(st.Extra.WashTime, 777);
    EXPECT_EQ(st.CurMethod.Rep, 3);
}

TEST(MethodFile, ShortFileFillsOnlyItsBytes) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    std::string head(108, '\0');
    head[104] = 9;
    LoadMethod(st, dir.write("short.mtd", head));
    EXPECT_EQ(st.CurMethod.Rep, 9);
    EXPECT_EQ(st.CurMethod.Ti, 20);
    EXPECT_EQ(st.CurMethod.MethodName.str(), "");
}

TEST(MethodFile, FailedSaveLeavesTheStateAsItWas) {
    test::TempDir dir;
    MethodState st;
    st.CurMethod = Sample();
    st.MethodChanged = true;
    st.CurMethodFile = "before";
    EXPECT_THROW(SaveMethod(st, dir / "no/folder/x.mtd"), FileError);
    EXPECT_TRUE(st.MethodChanged);
    EXPECT_EQ(st.CurMethod.MethodName.str(), "old");
    EXPECT_EQ(st.CurMethodFile, "before");
}
