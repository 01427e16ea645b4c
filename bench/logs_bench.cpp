// The shared log readers and the feeding of a log as zova-score does it, for
// logs of 10,000 and 100,000 QSOs: reading the ADIF and Cabrillo texts, and feeding the
// plug-in with and without following its journal after every AddData0 (what
// --list and --json pay for tying journal lines to the log's records).
//
//   build/<dir>/bin/logs_bench [--benchmark_filter=...]
#include "plugin_bench_main.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "adif_reader.h"
#include "cabrillo_reader.h"
#include "feeding.h"
#include "synthetic_adif.h"

std::unique_ptr<PluginLibrary> gPlugin;
std::string gWorkDir;

namespace {

// An ADIF export: mostly good QSOs on the contest's bands, some duplicates,
// some on other bands or modes (which the plug-in journals).
const std::string& Adif(int count) { return SyntheticAdif(count, SyntheticContest{}); }

void BM_ReadAdif(benchmark::State& state) {
    const std::string& text = Adif(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadAdif(text).qsos.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The same QSOs as a Cabrillo log.
const std::string& Cabrillo(int count) {
    static std::map<int, std::string> made;
    std::string& text = made[count];
    if (!text.empty()) return text;
    text = "START-OF-LOG: 3.0\nCALLSIGN: DL5ZOV\n";
    char line[160];
    for (const LogQso& q : ReadAdif(Adif(count)).qsos) {
        std::snprintf(line, sizeof line, "QSO: %5u RY %04d-%02d-%02d %02d%02d DL5ZOV 599 %s %-10s 599 %s\n",
                      q.freqHz / 1000, q.year, q.month, q.day, q.hour, q.minute, q.exchSent.c_str(), q.call.c_str(),
                      q.exchReceived.c_str());
        text += line;
    }
    text += "END-OF-LOG:\n";
    return text;
}

void BM_ReadCabrillo(benchmark::State& state) {
    const std::string& text = Cabrillo(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadCabrillo(text).qsos.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Feed(benchmark::State& state, bool followJournal) {
    const ParsedLog log = ReadAdif(Adif(int(state.range(0))));
    FeedPlan plan;
    plan.folder = gWorkDir + "/";
    plan.ownCall = "DL5ZOV";
    plan.ownPrefix = "DL";
    plan.start = COleDateTime::FromParts(2026, 3, 7);
    plan.end = COleDateTime::FromParts(2026, 3, 8);
    if (followJournal) plan.journalFile = "BadQSO_StatsZOVARTTY_08_03_2026.txt";
    size_t notes = 0;
    for (auto _ : state) notes = FeedLog(*gPlugin, log, plan).journal.size();
    state.counters["journal_lines"] = double(notes);
}

void BM_FeedLog(benchmark::State& state) { Feed(state, false); }
void BM_FeedLogFollowingTheJournal(benchmark::State& state) { Feed(state, true); }

}  // namespace

BENCHMARK(BM_ReadAdif)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCabrillo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedLog)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedLogFollowingTheJournal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunPluginBenchmarks(argc, argv, "stats-logs-bench"); }
