#include "shell/CommandLine.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(CommandLine, ExpGasFromTheProgramFileName) {
    struct Case {
        const char* path;
        bool on;
    } cases[] = {{"/opt/k/KestroExp.exe", false},
                 {"C:/k/Kestroexp.exe", true},
                 {"/k/expKestro", false},
                 {"/k/Kestro", false},
                 {"/k/xexp", true},
                 {"/exp/Kestro.exp", false},
                 {"/k/expexp", true},
                 {"exp", false}};
    for (auto c : cases)
        EXPECT_EQ(DetectExpGas(c.path), c.on) << c.path;
}

TEST(CommandLine, ServiceViewAndControlCheckWords) {
    EXPECT_TRUE(DetectServiceView({"--x", "qelvo"}));
    EXPECT_FALSE(DetectServiceView({"QELVO"}));
    EXPECT_FALSE(DetectServiceView({}));
    EXPECT_TRUE(DetectControlCheckView({"kxw", "qelvo"}));
    EXPECT_FALSE(DetectControlCheckView({"qelvo", "kxw"}));
}
