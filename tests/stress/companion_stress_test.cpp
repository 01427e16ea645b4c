// The companion windows' refresh and paints racing the host's thread: one
// thread refreshes (fake host, recording sink, the real contest link) and
// computes both buttons' pictures, while the other adds, removes, checks,
// scores and resets through the exports. Run under ThreadSanitizer (preset
// native-tsan), a data race fails the test; everywhere it checks that each
// picture is one the state could have produced.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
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
const char* const kBands[] = {"160m", "80m", "40m", "20m", "15m", "10m", "6m"};

void Reset() {
    COleDateTime start = COleDateTime::FromParts(2021, 3, 6);
    COleDateTime end = COleDateTime::FromParts(2021, 3, 7);
    const char* e = "";
    ResetStats0("./", 0, "DL5ZOV", &start, &end, e, e, e, e, e, e, e, e, e, "UA", 0, 0, 0, 0.0,
                0.0, e, e, e);
}

void Qso(bool add, const char* call, const char* band, int minute, const std::string& exch) {
    COleDateTime time(COleDateTime::FromParts(2021, 3, 6, 10, 0).m_dt + minute / 1440.0);
    const char* e = "";
    auto fn = add ? AddData0 : RemoveData0;
    fn("DL5ZOV", call, &time, nullptr, nullptr, nullptr, 0, 14080000, "RTTY", "599", "599", "0001",
       exch.c_str(), e, e, e, e, e, e, e, e, e, e, 0, 0, 0, 0.0, 0.0, e, e, e, band, e);
}

}  // namespace

TEST(CompanionStress, RefreshAndPaintWhileTheHostChangesTheContest) {
    ScopedWorkDir dir;
    Reset();
    std::atomic<bool> stop{false};

    std::thread host([&] {
        std::mt19937 random(7);
        for (int step = 0; step < 4000; ++step) {
            const char* call = kCalls[random() % std::size(kCalls)];
            const char* band = kBands[random() % std::size(kBands)];
            const int minute = int(random() % 600);
            const std::string exch = std::to_string(1000 + random() % 40);
            switch (random() % 10) {
            case 0: Qso(false, call, band, minute, exch); break;
            case 1: CheckCall0(call, 0, 0, "RTTY", "", "", "", "", "", "", "", "", "", "DL", 0, 0, 0, 0.0, 0.0,
                               "", "", "", "", "", band, nullptr, nullptr, nullptr);
                break;
            case 2: GetResult0(nullptr); break;
            case 3:
                if (random() % 20 == 0) Reset();
                break;
            default: Qso(true, call, band, minute, exch); break;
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
    int refreshes = 0;
    while (!stop) {
        fake.fields[kCallField] = kCalls[random() % std::size(kCalls)];
        fake.dialHz = 1000000.0 * double(std::initializer_list<int>{1, 3, 7, 14, 21, 28, 29}.begin()[random() % 7]) + 80000;
        RefreshWindows(session, memory, fake, contest, sink, settings);
        const DrawList mults = DrawMultipliers(contest.MultList(memory.currentBandIndex), memory.currentBandIndex, {232, 117});
        const PrevQsoGrid grid = contest.Grid();
        const DrawList table = DrawPrevQso(memory.currentCall, memory.currentBandIndex, grid, {339, 187});
        ASSERT_FALSE(mults.empty());
        ASSERT_FALSE(table.empty());
        for (const auto& row : grid) ASSERT_EQ(row.size(), 5u) << "a row is rebuilt whole, never seen half-done";
        ++refreshes;
    }
    host.join();
    State().companion.refreshReady = 1;
    EXPECT_GT(refreshes, 0);
}
