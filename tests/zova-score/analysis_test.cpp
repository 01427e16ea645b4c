// The analysis page's parts on their own: slots, rates, off-times, band runs
// and the hour-by-hour figures from the plug-in's summaries.
#include <gtest/gtest.h>

#include "analysis.h"
#include "calendar.h"

namespace {

int64_t At(int day, int hour, int minute) { return MinutesSinceEpoch(2026, 3, day, hour, minute); }

TEST(Analysis, SlotsAreHoursUnlessThereWouldBeMoreThan200) {
    const struct {
        int64_t first, last;
        int minutes;
    } cases[] = {
        {At(7, 12, 0), At(8, 11, 59), 60},         // a 24-hour contest
        {At(7, 0, 0), At(15, 7, 59), 60},          // 200 hours: still hours
        {At(7, 0, 0), At(15, 8, 0), 120},          // 201 hours
        {At(1, 0, 0), At(31, 0, 0), 360},          // a month
        {MinutesSinceEpoch(2026, 1, 1, 0, 0), MinutesSinceEpoch(2026, 12, 31, 0, 0), 10080},  // a year
        {At(7, 12, 0), At(7, 12, 0), 60},
    };
    for (const auto& c : cases) EXPECT_EQ(SlotMinutes(c.first, c.last), c.minutes) << c.first << " " << c.last;
}

TEST(Analysis, BestRateIsTheEarliestBusiestWindow) {
    const std::vector<int64_t> minutes = {0, 1, 1, 5, 9, 10, 30, 31, 32, 33, 40};
    const struct {
        int window;
        long long qsos;
        int64_t start;
    } cases[] = {{1, 2, 1}, {10, 5, 0}, {5, 4, 30}, {60, 11, 0}};
    for (const auto& c : cases) {
        const BestRate rate = BestRateOver(minutes, c.window);
        EXPECT_EQ(rate.qsos, c.qsos) << c.window;
        EXPECT_EQ(rate.start, c.start) << c.window;
    }
    EXPECT_EQ(BestRateOver({}, 10).qsos, 0);
}

TEST(Analysis, OffTimesAreStretchesWithoutAQso) {
    // 29 and 30 minutes between QSOs: only the second is a break of 30.
    const std::vector<OffTime> off = OffTimes({0, 30, 61, 62, 200}, 30);
    ASSERT_EQ(off.size(), 2u);
    EXPECT_EQ(off[0].lastBefore, 30);
    EXPECT_EQ(off[0].firstAfter, 61);
    EXPECT_EQ(off[0].Minutes(), 30);
    EXPECT_EQ(off[1].Minutes(), 137);
    EXPECT_TRUE(OffTimes({5}, 30).empty());
    EXPECT_TRUE(OffTimes({5, 5, 5}, 1).empty());  // QSOs in one minute
}

TEST(Analysis, BandRunsFollowTheBandsAndBreakAtOffTimes) {
    size_t changes = 0;
    const std::vector<BandRun> runs =
        BandRuns({{0, "20m"}, {1, "20m"}, {4, "40m"}, {9, "20m"}, {9, "20m"}, {50, "20m"}, {51, "15m"}}, 30, changes);
    EXPECT_EQ(changes, 3u);  // the break at 10-49 is no band change
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].band, "20m");
    EXPECT_EQ(runs[0].qsos, 2u);
    EXPECT_EQ(runs[0].last, 1);
    EXPECT_EQ(runs[1].band, "40m");
    EXPECT_EQ(runs[2].first, 9);
    EXPECT_EQ(runs[2].qsos, 2u);
    EXPECT_EQ(runs[3].first, 50);  // after 40 minutes without a QSO
    EXPECT_EQ(runs[4].band, "15m");
    EXPECT_TRUE(BandRuns({}, 30, changes).empty());
    EXPECT_EQ(changes, 0u);
}

SummaryFigures Summary(std::vector<BandFigures> bands, long long score) {
    SummaryFigures figures;
    figures.bands = bands;
    for (const BandFigures& band : bands) {
        figures.total.qsos += band.qsos;
        figures.total.points += band.points;
        figures.total.multipliers += band.multipliers;
    }
    figures.score = score;
    return figures;
}

// What each slot gained is its summary less the one before; a slot without
// QSOs keeps the figures before it; a band first worked later counts from 0.
TEST(Analysis, SlotsGainWhatTheSummaryGained) {
    const std::vector<std::optional<SummaryFigures>> atEnd = {
        Summary({{"20m", 3, 3, 2}}, 6),
        std::nullopt,
        Summary({{"80m", 1, 1, 1}, {"20m", 5, 5, 2}}, 18),
    };
    std::vector<std::string> bands;
    const std::vector<TimeSlot> slots = SlotsFromSummaries(atEnd, 600, 60, bands);
    EXPECT_EQ(bands, (std::vector<std::string>{"80m", "20m"}));
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[1].start, 660);
    const long long expected[3][5] = {
        // 80m QSOs, 20m QSOs, gained QSOs, gained multipliers, score
        {0, 3, 3, 2, 6},
        {0, 0, 0, 0, 6},
        {1, 2, 3, 1, 18},
    };
    for (size_t s = 0; s < slots.size(); ++s) {
        EXPECT_EQ(slots[s].bands[0].qsos, expected[s][0]) << s;
        EXPECT_EQ(slots[s].bands[1].qsos, expected[s][1]) << s;
        EXPECT_EQ(slots[s].gained.qsos, expected[s][2]) << s;
        EXPECT_EQ(slots[s].gained.multipliers, expected[s][3]) << s;
        EXPECT_EQ(slots[s].score, expected[s][4]) << s;
    }
    EXPECT_EQ(slots[2].total.qsos, 6);
    EXPECT_EQ(slots[2].bands[0].multipliers + slots[0].bands[1].multipliers, 3);
}

}  // namespace
