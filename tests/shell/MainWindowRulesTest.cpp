/*
 * Checks the main window's pure rules: the caption built from the archive path, the About version
 * text, and which action Esc chooses from the busy flags and the active window.
 */
#include "shell/MainWindowRules.h"

#include <gtest/gtest.h>

using namespace kestro;

// Only the file name's last extension is dropped, with either separator, so "a.b.dat" shows as
// "a.b".
TEST(MainWindowRules, CaptionShowsTheArchiveName) {
    EXPECT_EQ(MainCaption(""), "Kestro Professional");
    EXPECT_EQ(MainCaption("/home/lab/Archive/Опыт 5.dat"), "Kestro Professional {Опыт 5}");
    EXPECT_EQ(MainCaption("C:\\Kestro\\Archive\\a.b.dat"), "Kestro Professional {a.b}");
    EXPECT_EQ(MainCaption("noext"), "Kestro Professional {noext}");
}

TEST(MainWindowRules, AboutVersion) {
    EXPECT_EQ(AboutVersionText("3.1", "92"), "Версия 3.1.92");
    // A version with no dot gets ".0" before the build number, even an empty one.
    EXPECT_EQ(AboutVersionText("2", "92"), "Версия 2.0.92");
    EXPECT_EQ(AboutVersionText("", "5"), "Версия .0.5");
}

// Measurement stops whenever running and progress are both set; with the Main or a Channel window
// active and not both set, Esc does nothing; over another window it closes, stopping operations
// first if any flag is set.
TEST(MainWindowRules, EscDecisions) {
    struct Case {
        bool busy, running, progress;
        ActiveWindow active;
        EscAction expected;
    } cases[] = {
        {true, true, true, ActiveWindow::Channel, EscAction::StopMeasurement},
        {true, true, true, ActiveWindow::Other, EscAction::StopMeasurement},
        {false, false, false, ActiveWindow::Main, EscAction::Nothing},
        {false, false, false, ActiveWindow::Channel, EscAction::Nothing},
        {true, false, false, ActiveWindow::Main, EscAction::Nothing},
        {false, false, false, ActiveWindow::Other, EscAction::CloseActiveWindow},
        {true, false, true, ActiveWindow::Other, EscAction::StopOperationsAndClose},
        {true, true, false, ActiveWindow::Other, EscAction::StopOperationsAndClose},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideEsc(c.busy, c.running, c.progress, c.active), c.expected)
            << c.busy << c.running << c.progress << static_cast<int>(c.active);
}
