// The shared log readers and the feeding of a log as zova-score does it, for
// logs of 10,000 and 100,000 QSOs: reading the ADIF text, and feeding the
// plug-in with and without following its journal after every AddData0 (what
// --list and --json pay for tying journal lines to the log's records).
//
//   build/<dir>/bin/logs_bench [--benchmark_filter=...]
#include "plugin_bench_main.h"

#include <map>
#include <memory>
#include <random>
#include <string>

#include "adif_reader.h"
#include "feeding.h"

std::unique_ptr<PluginLibrary> gPlugin;
std::string gWorkDir;

namespace {

// An ADIF export: mostly good QSOs on the contest's bands, some duplicates,
// some on other bands or modes (which the plug-in journals).
std::string MakeAdif(int count) {
    std::mt19937 random(20260307u + unsigned(count));
    const char* const bands[] = {"80m", "40m", "20m", "15m", "10m"};
    std::string text = "made for the benchmark <ADIF_VER:5>3.1.4 <EOH>\n";
    for (int i = 0; i < count; ++i) {
        const unsigned roll = random() % 100;
        char record[320];
        std::snprintf(record, sizeof record,
                      "<CALL:7>K%06u <QSO_DATE:8>20260307 <TIME_ON:6>%02d%02d%02d <BAND:%zu>%s "
                      "<MODE:%d>%s <RST_SENT:3>599 <RST_RCVD:3>599 <STX_STRING:4>0042 <SRX_STRING:4>%04u "
                      "<STATION_CALLSIGN:6>DL5ZOV <EOR>\n",
                      roll < 5 ? unsigned(i / 2) : unsigned(i), i / 3600 % 24, i / 60 % 60, i % 60,
                      std::string(roll < 8 ? "160m" : bands[random() % 5]).size(),
                      roll < 8 ? "160m" : bands[random() % 5], roll < 10 ? 3 : 4, roll < 10 ? "PSK" : "RTTY",
                      1 + unsigned(random() % 5000));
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

void BM_ReadAdif(benchmark::State& state) {
    const std::string& text = Adif(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadAdif(text).qsos.size());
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
BENCHMARK(BM_FeedLog)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedLogFollowingTheJournal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunPluginBenchmarks(argc, argv, "stats-logs-bench"); }
