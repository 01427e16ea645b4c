// zova-check on simulated contests of 125 to 1,000 logs of 1,000 QSOs each,
// and of the largest contests' size (5 and 10 million QSOs): the whole
// program (the workers reading the files and running the plug-in as claimed
// and as checked, the cross-check, the outputs) as a user runs it, and the
// cross-check alone. The contests are made by the simulator and
// written to the temporary folder once per run.
//
//   build/<dir>/bin/zova_check_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contest_input.h"
#include "contest_sim.h"
#include "cross_check.h"
#include "log_format.h"
#include "support/temp_dir.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr int kQsosPerLog = 1000;
const fs::path kWork = fs::temp_directory_path() / "zova-check-bench";

SimSettings Settings(int logs) {
    SimSettings settings;
    settings.seed = 1000u + unsigned(logs);
    settings.logs = logs;
    settings.qsosPerLog = kQsosPerLog;
    return settings;
}

// The contest's log files, written by zova-sim once per run of the benchmark
// (so they always match the simulator). A separate process makes them: a
// program started from a process holding a whole contest would count that
// memory in its own peak.
struct Written {
    fs::path folder;
    size_t qsos = 0;
};

Written LogFolder(int logs, unsigned seed = 0, int hours = 24) {
    static std::map<int, Written> written;
    if (const auto found = written.find(logs); found != written.end()) return found->second;
    const fs::path base = kWork / ("contest-" + std::to_string(logs));
    fs::remove_all(base);
    const SimSettings settings = Settings(logs);
    const std::string command = std::string(ZOVA_SIM_BIN) + " --seed " + std::to_string(seed ? seed : settings.seed) +
                                " --logs " + std::to_string(logs) + " --qsos " + std::to_string(kQsosPerLog) +
                                " --hours " + std::to_string(hours) + " --out " + base.string() + " 2>" +
                                (kWork / "sim.txt").string();
    fs::create_directories(kWork);
    Written w{base / "logs", 0};
    // The files on disk before they are checked, as a contest's logs are: the
    // system's writing them back would otherwise run during the check.
    if (std::system(command.c_str()) == 0 && std::system("sync") == 0) {
        const std::string text = ReadFileBytes(kWork / "sim.txt");
        size_t count = 0, qsos = 0;
        if (std::sscanf(text.c_str(), "zova-sim: %zu logs, %zu QSOs", &count, &qsos) == 2) w.qsos = qsos;
    }
    return written[logs] = w;
}

// zova-check on one contest folder as a user runs it: its time, QSOs per
// second and the peak memory of its largest process.
void RunZovaCheck(benchmark::State& state, const Written& contest);

void BM_ZovaCheck(benchmark::State& state) { RunZovaCheck(state, LogFolder(int(state.range(0)))); }

// A contest of the size of the largest ones (CQ WW: some 7,500 logs, 5.5
// million QSOs): zova-sim --seed 9 --logs 5000 --qsos 1000 --hours 48; and
// twice that, --seed 10 --logs 10000 (10 million QSOs).
void BM_ZovaCheckCqWwSize(benchmark::State& state) {
    const int logs = int(state.range(0));
    RunZovaCheck(state, LogFolder(logs, logs == 5000 ? 9 : 10, 48));
}

void RunZovaCheck(benchmark::State& state, const Written& contest) {
    if (contest.qsos == 0) {
        state.SkipWithError("zova-sim could not write the contest");
        return;
    }
    const fs::path& folder = contest.folder;
    const fs::path out = kWork / "out";
    double peakMb = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        const std::string program = ZOVA_CHECK_BIN, outArg = out.string(), logArg = folder.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--out"),
                        const_cast<char*>(outArg.c_str()), const_cast<char*>(logArg.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start zova-check");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zova-check failed");
            break;
        }
        peakMb = std::max(peakMb, usage.ru_maxrss / 1024.0);
    }
    // The largest process of the run, the parent: each worker holds the
    // plug-in and one log at a time (some 20 MB; the logs it read wait in a
    // file on disk).
    state.counters["qsos"] = double(contest.qsos);
    state.counters["qsos_per_s"] = benchmark::Counter(double(contest.qsos), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_mb"] = peakMb;
}

// The contest as zova-check builds it from the log files: each simulated log
// read back from its text, the plug-in's intake as it takes the mode.
::Contest ForCheck(const SimContest& sim) {
    std::vector<ParsedLog> logs;
    std::vector<std::vector<Intake>> intake;
    for (const SimLog& log : sim.logs) {
        logs.push_back(ReadLog(LogText(log)));
        intake.emplace_back();
        for (const LogQso& q : logs.back().qsos) intake.back().push_back(q.mode == "RTTY" ? Intake::counted : Intake::rejected);
    }
    return BuildContest(logs, intake);
}

void BM_CrossCheckAlone(benchmark::State& state) {
    const int logs = int(state.range(0));
    static const std::vector<std::string> pool = ReadCallPool(kDefaultCallPool);
    const ::Contest contest = ForCheck(Simulate(Settings(logs), pool));
    size_t qsos = 0;
    for (const CheckLog& log : contest.logs) qsos += log.qsos.size();
    for (auto _ : state) benchmark::DoNotOptimize(CrossCheck(contest, CheckRules{}));
    state.counters["qsos_per_s"] = benchmark::Counter(double(qsos), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ZovaCheck)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_ZovaCheckCqWwSize)->Arg(5000)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_ZovaCheckCqWwSize)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CrossCheckAlone)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
