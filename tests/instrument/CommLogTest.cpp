/*
 * Checks CommLog. Lines are kept and passed to onLine only while the log is visible, text joins
 * them with newlines, clear empties the log and calls onClear, and at most kMaxLines are kept.
 */
#include "instrument/CommLog.h"

#include <gtest/gtest.h>

using namespace kestro;

TEST(CommLog, RecordsOnlyWhileVisible) {
    CommLog log;
    int shown = 0;
    log.onLine = [&](const std::string&) { ++shown; };
    log.log("до показа");
    EXPECT_TRUE(log.lines().empty());
    log.setVisible(true);
    log.log("-- ЭТАП --");
    log.log("Пакет ячейки (1 байт): cmControl[$81]");
    EXPECT_EQ(log.text(), "-- ЭТАП --\nПакет ячейки (1 байт): cmControl[$81]");
    EXPECT_EQ(shown, 2);
    log.setVisible(false);
    log.log("скрыт");
    // Hiding the log stops new lines but keeps the two already kept.
    EXPECT_EQ(log.lines().size(), 2u);
    bool cleared = false;
    log.onClear = [&] { cleared = true; };
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(cleared);
}

TEST(CommLog, KeepsABoundedNumberOfLines) {
    CommLog log;
    log.setVisible(true);
    for (std::size_t i = 0; i < CommLog::kMaxLines + 10; ++i)
        log.log(std::to_string(i));
    EXPECT_EQ(log.lines().size(), CommLog::kMaxLines);
    // Ten extra lines push out "0" to "9", so the oldest lines go first.
    EXPECT_EQ(log.lines().front(), "10");
}
