// The companion windows' cost per keystroke: one refresh (the model, the
// host's fake answers and the reads under the state's lock) and the time the
// refresh holds the lock the host's thread needs for every export, with logs
// of 10,000 and 100,000 QSOs; and the two buttons' pictures.
//
//   build/<dir>/bin/companion_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "plugin/contest_state.h"
#include "plugin/stats_api.h"
#include "support/fake_companion.h"
#include "support/temp_dir.h"
#include "ui/button_drawing.h"
#include "ui/companion_model.h"

namespace {

const char* const kBands[] = {"80m", "40m", "20m", "15m", "10m"};
const unsigned kBandHz[] = {3580000, 7040000, 14080000, 21080000, 28080000};

// A log of `count` QSOs with count / 3 stations and about 2,000 exchanges;
// DL1ABC is among them, worked on every band.
void FillLog(int count) {
    static int filled = -1;
    if (filled == count) return;
    filled = count;
    static ScopedWorkDir dir("companion_bench");  // removed at exit
    COleDateTime start = COleDateTime::FromParts(2021, 3, 6);
    COleDateTime end = COleDateTime::FromParts(2021, 3, 7);
    const char* e = "";
    ResetStats0("./", 0, "DL5ZOV", &start, &end, e, e, e, e, e, e, e, e, e, "DL", 0, 0, 0, 0.0, 0.0, e, e, e);
    std::mt19937 random(42);
    for (int i = 0; i < count; ++i) {
        const int station = int(random() % unsigned(count / 3 + 1));
        const std::string call = i % 500 == 0 ? "DL1ABC" : "S" + std::to_string(station);
        const size_t band = random() % 5;
        const std::string exch = std::to_string(1000 + station % 2000);
        COleDateTime time(start.m_dt + double(i) / count * 2.0);
        AddData0("DL5ZOV", call.c_str(), &time, nullptr, nullptr, nullptr, 0, kBandHz[band], "RTTY", "599",
                 "599", "0001", exch.c_str(), e, e, e, e, e, e, e, e, e, e, 0, 0, 0, 0.0, 0.0, e, e, e,
                 kBands[band], e);
    }
    GetResult0(nullptr);  // the multiplier lists
}

struct Companion {
    ContestLink& contest = CompanionContestLink();
    platform::SettingsFile settings = contest.Settings();
    SetupSession session;
    CompanionMemory memory;
    FakeHost host;
    RecordingSink sink;
    Companion() {
        StartSetup(session, memory, settings, contest.Texts());
        session.flags.viewMult = session.flags.viewPrevQso = 1;
        host.fields[kCallField] = "DL1ABC";
        host.fields[kPrefillGate] = "0599";
        host.dialHz = 14080000;
    }
};

void BM_Refresh(benchmark::State& run) {
    FillLog(int(run.range(0)));
    Companion companion;
    for (auto _ : run) {
        RefreshWindows(companion.session, companion.memory, companion.host, companion.contest, companion.sink,
                       companion.settings);
        companion.sink.events.clear();
    }
}
BENCHMARK(BM_Refresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Everything a refresh and the two paints after it do under the lock.
void BM_LockHeldPerRefresh(benchmark::State& run) {
    FillLog(int(run.range(0)));
    ContestLink& contest = CompanionContestLink();
    const std::vector<std::string> bands = WindowBandNames();
    for (auto _ : run) {
        benchmark::DoNotOptimize(contest.Texts());
        benchmark::DoNotOptimize(contest.Refresh("DL1ABC", bands));
        benchmark::DoNotOptimize(contest.Grid());
        benchmark::DoNotOptimize(contest.MultList(3));
    }
}
BENCHMARK(BM_LockHeldPerRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ButtonPictures(benchmark::State& run) {
    FillLog(int(run.range(0)));
    ContestLink& contest = CompanionContestLink();
    const std::vector<std::string> mults = contest.MultList(3);
    const PrevQsoGrid grid = contest.Grid();
    for (auto _ : run) {
        benchmark::DoNotOptimize(DrawMultipliers(mults, 3, {232, 117}));
        benchmark::DoNotOptimize(DrawPrevQso("DL1ABC", 3, grid, {339, 187}));
    }
    run.counters["multipliers"] = double(mults.size());
}
BENCHMARK(BM_ButtonPictures)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
