// The calls of a MASTER.SCP file and the close calls --check offers.
#include <gtest/gtest.h>

#include "master_calls.h"

namespace {

TEST(MasterCalls, CallDistanceCountsASwapAsOneEdit) {
    const struct {
        const char* a;
        const char* b;
        size_t distance;  // counted up to the limit 2 + 1
    } cases[] = {
        {"DL1ABC", "DL1ABC", 0}, {"DL1ABC", "DL1ABD", 1}, {"DL1ABC", "DL1AB", 1},  {"DL1AB", "DL1ABC", 1},
        {"DL1ABC", "DL1BAC", 1}, {"DL1ABC", "LD1ABC", 1}, {"DL1ABC", "DL1XYC", 2}, {"DL1ABC", "K1ZZ", 3},
        {"", "K", 1},            {"", "", 0},            {"ABC", "CBA", 2},       {"DL1ABC", "DL1ABCDE", 2},
    };
    // With limit 2, any pair further apart, such as DL1ABC and K1ZZ, is reported as 3. ABC and CBA
    // are 2 because only neighbouring letters swap in one edit.
    for (const auto& c : cases) EXPECT_EQ(CallDistance(c.a, c.b, 2), c.distance) << c.a << " " << c.b;
}

TEST(MasterCalls, KnownCallsAndCloseOnes) {
    // Lower case counts as upper (dl1abd is known as DL1ABD), and the carriage return and the
    // blanks around OK1AB are trimmed.
    const MasterCalls master("# Release 2023\n#\nDL1ABC\r\ndl1abd\nK1ZZ\nK1ZZ\n\n  OK1AB  \nwith blank\n");
    EXPECT_EQ(master.Size(), 4u);  // comments, blanks, doubles and a line with a blank left out
    // A portable prefix or suffix is dropped and the home call looked up.
    for (const char* call : {"DL1ABC", "DL1ABD", "OK1AB", "DL1ABC/P", "F/DL1ABC", "OK1AB/MM"})
        EXPECT_TRUE(master.Knows(call)) << call;
    // P/DL1ABCD stays unknown because DL1ABCD itself is not listed.
    for (const char* call : {"DL1AB", "P/DL1ABCD", "", "/", "K1Z"}) EXPECT_FALSE(master.Knows(call)) << call;
    EXPECT_EQ(master.CloseTo("DL1ABX", 10), (std::vector<std::string>{"DL1ABC", "DL1ABD"}));
    // The second argument caps the count: DL1ABC and DL1ABD are both one edit away, and only the
    // first is kept.
    EXPECT_EQ(master.CloseTo("DL1ABX", 1), (std::vector<std::string>{"DL1ABC"}));
    EXPECT_EQ(master.CloseTo("K1Z", 10), (std::vector<std::string>{"K1ZZ"}));
    EXPECT_TRUE(master.CloseTo("JA1XYZ", 10).empty());
    EXPECT_TRUE(MasterCalls("").CloseTo("K1ZZ", 5).empty());
}

}  // namespace
