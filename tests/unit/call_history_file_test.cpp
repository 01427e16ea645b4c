// The operator's call-history file as it may really be: a 1 MB line, NUL
// bytes, no line end at the end. Loading keeps every line whole, and the
// lookup still answers for the entries around the odd lines.
#include <gtest/gtest.h>

#include <string>

#include "plugin/contest_state.h"
#include "support/temp_dir.h"
#include "ui/call_history.h"

TEST(CallHistoryFile, HugeLinesNulBytesAndNoLineEndAreKeptWhole) {
    ScopedWorkDir dir;
    const std::string huge = "K1HUGE " + std::string(1 << 20, 'x') + "0777";
    const std::string withNul("AB\0C nul 0002", 13);
    WriteFileBytes("Plugins/ZOVA_RTTY_CH.hlp",
                   "AB1C some text 0599\r\n" + huge + "\r\n" + withNul + "\nW1AW last 0003");
    ContestState& state = State();
    LoadCallHistory(state);

    ASSERT_EQ(state.callHistory.size(), 4u);
    EXPECT_EQ(state.callHistory[1], huge);
    EXPECT_EQ(state.callHistory[2], withNul);
    EXPECT_EQ(state.callHistory[3], "W1AW last 0003");
    EXPECT_EQ(LookupCallHistory(state.callHistory, "AB1C"), "0599");
    EXPECT_EQ(LookupCallHistory(state.callHistory, "K1HUGE"), "0777");
    EXPECT_EQ(LookupCallHistory(state.callHistory, std::string("AB\0C", 4)), "0002");
    EXPECT_EQ(LookupCallHistory(state.callHistory, "AB"), "") << "a call ends at its blank, not at a NUL";
    EXPECT_EQ(LookupCallHistory(state.callHistory, "W1AW"), "0003");
}

TEST(CallHistoryFile, AFolderInItsPlaceLeavesTheListEmpty) {
    ScopedWorkDir dir;
    ContestState& state = State();
    state.callHistory = {"OLD x 0001"};
    std::filesystem::create_directory("Plugins/ZOVA_RTTY_CH.hlp");
    LoadCallHistory(state);
    EXPECT_TRUE(state.callHistory.empty());
}
