// zova-score's analysis page (--report) for logs of 10,000 and 100,000 QSOs
// over a 48-hour contest: feeding the log to the plug-in in the order it was
// logged with its summary read at the end of every hour, then writing the
// page; and the program as a user runs it (read, score, page).
//
//   build/<dir>/bin/zova_score_report_bench [--benchmark_filter=...]
#include "plugin_bench_main.h"

#include <memory>
#include <string>

#include "analysis.h"
#include "analysis_page.h"
#include "log_format.h"
#include "support/run_program.h"
#include "synthetic_adif.h"

std::unique_ptr<PluginLibrary> gPlugin;
std::string gWorkDir;

namespace {

// A contest log as a busy station writes it: QSOs spread over 48 hours with
// the bands changing every few dozen QSOs, a few duplicates and a few QSOs
// on other bands or modes, 2,000 stations with fixed numbers.
const std::string& Adif(int count) {
    SyntheticContest contest;
    contest.hours = 48;
    contest.bandRun = 40;
    contest.dupePercent = 3;
    contest.stations = 2000;
    return SyntheticAdif(count, contest);
}

FeedPlan Plan() {
    return {.folder = gWorkDir + "/", .ownCall = "DL5ZOV", .ownPrefix = "DL", .start = COleDateTime::FromParts(2026, 3, 7),
            .end = COleDateTime::FromParts(2026, 3, 8), .progress = {},
            .journalFile = "BadQSO_StatsZOVARTTY_08_03_2026.txt", .order = {}, .resultAfter = {}};
}

// What --report adds to a run: the feeding hour by hour and the page.
void BM_ReportPage(benchmark::State& state) {
    const ParsedLog log = ReadLog(Adif(int(state.range(0))));
    size_t bytes = 0;
    for (auto _ : state) {
        const LogAnalysis analysis = AnalyseLog(*gPlugin, log, Plan(), 30);
        const PageLog page{"bench.adi", &log, &analysis, 0, "2026-03-07 to 2026-03-08"};
        bytes = AnalysisPage(page, nullptr).size();
        state.counters["hours"] = double(analysis.slots.size());
    }
    state.counters["page_kB"] = double(bytes) / 1000;
}

// The page alone, from an analysis made once.
void BM_PageOnly(benchmark::State& state) {
    const ParsedLog log = ReadLog(Adif(int(state.range(0))));
    const LogAnalysis analysis = AnalyseLog(*gPlugin, log, Plan(), 30);
    const PageLog page{"bench.adi", &log, &analysis, 0, "2026-03-07 to 2026-03-08"};
    for (auto _ : state) benchmark::DoNotOptimize(AnalysisPage(page, nullptr).size());
}

// zova-score --report as a user runs it: the whole program, the log read
// from a file, scored, and the page written.
void BM_ZovaScoreWithReport(benchmark::State& state) {
    const std::string file = gWorkDir + "/bench-" + std::to_string(state.range(0)) + ".adi";
    WriteFileBytes(file, Adif(int(state.range(0))));
    for (auto _ : state) {
        const Outcome run = RunProgram(ZOVA_SCORE_BIN, {"--report", gWorkDir + "/page.html", file});
        if (run.status != 0) state.SkipWithError(run.err.c_str());
    }
}

}  // namespace

BENCHMARK(BM_ReportPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZovaScoreWithReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return RunPluginBenchmarks(argc, argv, "stats-report-bench"); }
