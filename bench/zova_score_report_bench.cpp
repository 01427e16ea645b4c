// zova-score's analysis page (--report) for logs of 10,000 and 100,000 QSOs
// over a 48-hour contest: feeding the log to the plug-in in the order it was
// logged with its summary read at the end of every hour, then writing the
// page; and the program as a user runs it (read, score, page).
//
//   build/<dir>/bin/zova_score_report_bench [--benchmark_filter=...]
#include "plugin_bench_main.h"

#include <map>
#include <memory>
#include <random>
#include <string>

#include "analysis.h"
#include "analysis_page.h"
#include "log_format.h"
#include "support/run_program.h"

std::unique_ptr<PluginLibrary> gPlugin;
std::string gWorkDir;

namespace {

// A contest log as a busy station writes it: QSOs spread over 48 hours with
// the bands changing every few dozen QSOs, a few duplicates and a few QSOs
// on other bands or modes, 2,000 stations with fixed numbers.
std::string MakeAdif(int count) {
    std::mt19937 random(20260307u + unsigned(count));
    const char* const bands[] = {"80m", "40m", "20m", "15m", "10m"};
    std::string text = "made for the benchmark <ADIF_VER:5>3.1.4 <EOH>\n";
    const char* band = bands[0];
    for (int i = 0; i < count; ++i) {
        if (random() % 40 == 0) band = bands[random() % 5];
        const unsigned roll = random() % 100;
        const unsigned station = unsigned(random() % 2000);
        const long second = long(i) * 48 * 3600 / count;
        char record[320];
        std::snprintf(record, sizeof record,
                      "<CALL:6>K%05u <QSO_DATE:8>202603%02ld <TIME_ON:6>%02ld%02ld%02ld <BAND:%zu>%s "
                      "<MODE:%d>%s <RST_SENT:3>599 <RST_RCVD:3>599 <STX_STRING:4>0042 <SRX_STRING:4>%04u "
                      "<STATION_CALLSIGN:6>DL5ZOV <EOR>\n",
                      roll < 3 ? unsigned(i / 2) : unsigned(i), 7 + second / 86400, second / 3600 % 24,
                      second / 60 % 60, second % 60, std::string(roll < 2 ? "160m" : band).size(),
                      roll < 2 ? "160m" : band, roll < 4 ? 3 : 4, roll < 4 ? "PSK" : "RTTY", 1 + station);
        text += record;
    }
    return text;
}

const std::string& Adif(int count) {
    static std::map<int, std::string> texts;
    auto it = texts.find(count);
    if (it == texts.end()) it = texts.emplace(count, MakeAdif(count)).first;
    return it->second;
}

FeedPlan Plan() {
    FeedPlan plan;
    plan.folder = gWorkDir + "/";
    plan.ownCall = "DL5ZOV";
    plan.ownPrefix = "DL";
    plan.start = COleDateTime::FromParts(2026, 3, 7);
    plan.end = COleDateTime::FromParts(2026, 3, 8);
    plan.journalFile = "BadQSO_StatsZOVARTTY_08_03_2026.txt";
    return plan;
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
