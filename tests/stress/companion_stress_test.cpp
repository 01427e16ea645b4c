// The companion windows' refresh and paints racing the host's thread: one
// thread refreshes (fake host, recording sink, the real contest link) and
// computes both buttons' pictures, while the other adds, removes, checks,
// scores and resets through the exports. Run under ThreadSanitizer (preset
// native-tsan), a data race fails the test; everywhere it checks that every
// grid and list the windows read is whole and consistent: a picture the
// state could have produced at one moment, never parts of two.
//
// The log is built so that a torn read shows: a QSO's received exchange is
// made from its call, its band and its minute, so a grid row whose cells
// come from two QSOs no longer matches; a multiplier's first digit is its
// band slot, so a list mixed with another band's, or half rebuilt, shows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "plugin/contest_state.h"
#include "plugin/stats_api.h"
#include "support/fake_companion.h"
#include "support/temp_dir.h"
#include "ui/button_drawing.h"
#include "ui/companion_model.h"

namespace {

const char* const kCalls[] = {"DL1ABC", "UA9XYZ", "K1ZZ", "OH2BH", "JA1AA", "G3XYZ"};
// Band slots 1 to 5 (80 m to 10 m) and one band that is not in the contest.
const char* const kBands[] = {"80m", "40m", "20m", "15m", "10m", "6m"};
const int kSlotOfBand[] = {1, 2, 3, 4, 5, -1};

// The received exchange: band slot, then a code of the call and the minute.
std::string Exchange(int call, int slot, int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%03d", slot < 0 ? 9 : slot, (call * 131 + minute) % 1000);
    return text;
}

void Reset() {
    COleDateTime start = COleDateTime::FromParts(2021, 3, 6);
    COleDateTime end = COleDateTime::FromParts(2021, 3, 7);
    const char* e = "";
    ResetStats0("./", 0, "DL5ZOV", &start, &end, e, e, e, e, e, e, e, e, e, "UA", 0, 0, 0, 0.0,
                0.0, e, e, e);
}

void Qso(bool add, int call, int band, int minute) {
    COleDateTime time(COleDateTime::FromParts(2021, 3, 6, 10, 0).m_dt + minute / 1440.0);
    const std::string exch = Exchange(call, kSlotOfBand[band], minute);
    const char* e = "";
    auto fn = add ? AddData0 : RemoveData0;
    fn("DL5ZOV", kCalls[call], &time, nullptr, nullptr, nullptr, 0, 14080000, "RTTY", "599", "599", "0001",
       exch.c_str(), e, e, e, e, e, e, e, e, e, e, 0, 0, 0, 0.0, 0.0, e, e, e, kBands[band], e);
}

// A grid row is whole: its title, and either no QSO or one QSO's three cells.
void ExpectWholeRow(const std::vector<std::string>& row, size_t slot, const std::string& call) {
    static const char* const kTitles[] = {"80m", "80m", "40m", "20m", "15m", "10m"};
    ASSERT_EQ(row.size(), 5u) << "row " << slot;
    EXPECT_EQ(row[0], kTitles[slot]);
    const bool none = row[1] == "   -" || row[1] == "-";
    if (none) {
        EXPECT_EQ(row[2], row[1]);
        EXPECT_EQ(row[3], row[1]);
        return;
    }
    ASSERT_EQ(row[1], "RTTY") << "row " << slot;
    ASSERT_EQ(row[2].size(), 5u);
    const int minute = (std::stoi(row[2].substr(0, 2)) - 10) * 60 + std::stoi(row[2].substr(3, 2));
    int callIndex = -1;
    for (size_t i = 0; i < std::size(kCalls); ++i)
        if (call == kCalls[i]) callIndex = int(i);
    ASSERT_GE(callIndex, 0);
    EXPECT_EQ(row[3], Exchange(callIndex, int(slot), minute))
        << "row " << slot << " of " << call << ": the exchange of another QSO than the time's";
}

// A multiplier list is whole: distinct entries, all of its own band.
void ExpectWholeList(const std::vector<std::string>& list, int slot) {
    std::set<std::string> seen;
    for (const std::string& mult : list) {
        ASSERT_EQ(mult.size(), 4u);
        EXPECT_EQ(mult[0], char('0' + slot)) << "a multiplier of another band in list " << slot;
        EXPECT_TRUE(seen.insert(mult).second) << "a multiplier twice in list " << slot;
    }
}

}  // namespace

TEST(CompanionStress, RefreshAndPaintWhileTheHostChangesTheContest) {
    ScopedWorkDir dir;
    Reset();
    std::atomic<bool> stop{false};

    std::thread host([&] {
        std::mt19937 random(7);
        for (int step = 0; step < 4000; ++step) {
            const int call = int(random() % std::size(kCalls));
            const int band = int(random() % std::size(kBands));
            const int minute = int(random() % 600);
            switch (random() % 10) {
            case 0: Qso(false, call, band, minute); break;
            case 1: CheckCall0(kCalls[call], 0, 0, "RTTY", "", "", "", "", "", "", "", "", "", "DL", 0, 0, 0, 0.0,
                               0.0, "", "", "", "", "", kBands[band], nullptr, nullptr, nullptr);
                break;
            case 2: GetResult0(nullptr); break;
            case 3:
                if (random() % 20 == 0) Reset();
                break;
            default: Qso(true, call, band, minute); break;
            }
        }
        stop = true;
    });

    ContestLink& contest = CompanionContestLink();
    const platform::SettingsFile settings = contest.Settings();
    SetupSession session;
    CompanionMemory memory;
    FakeHost fake;
    RecordingSink sink;
    StartSetup(session, memory, settings, contest.Texts());
    session.flags.viewMult = session.flags.viewPrevQso = 1;
    std::mt19937 random(11);
    int refreshes = 0, rowsWithQso = 0, multipliersSeen = 0;
    while (!stop) {
        fake.fields[kCallField] = kCalls[random() % std::size(kCalls)];
        const int mhz[] = {1, 3, 7, 14, 21, 28, 29};
        fake.dialHz = 1000000.0 * mhz[random() % std::size(mhz)] + 80000;
        RefreshWindows(session, memory, fake, contest, sink, settings);

        // What the two buttons read at their paint, as they read it.
        const int band = memory.currentBandIndex;
        const std::vector<std::string> mults = contest.MultList(band);
        if (band >= 0) ExpectWholeList(mults, band);
        const DrawList picture = DrawMultipliers(mults, band, {232, 117});
        ASSERT_EQ(picture.size(), band < 0 ? 1u : 1u + mults.size()) << "one cell per multiplier";
        multipliersSeen += int(mults.size());

        const PrevQsoGrid grid = contest.Grid();
        for (size_t slot = 0; slot < grid.size(); ++slot) {
            ExpectWholeRow(grid[slot], slot, memory.currentCall);
            if (grid[slot][1] == "RTTY") ++rowsWithQso;
        }
        ASSERT_FALSE(HasFailure()) << "after " << refreshes << " refreshes";
        const DrawList table = DrawPrevQso(memory.currentCall, band, grid, {339, 187});
        ASSERT_FALSE(table.empty());
        ++refreshes;
    }
    host.join();
    State().companion.refreshReady = 1;
    EXPECT_GT(refreshes, 0);
    // The checks saw something to check.
    EXPECT_GT(rowsWithQso, 0);
    EXPECT_GT(multipliersSeen, 0);
}
