// zova-check on simulated contests of 125 to 1,000 logs of 1,000 QSOs each:
// the whole program (reading the files, the plug-in's claimed and checked
// runs in worker processes, the cross-check, the outputs) as a user runs it,
// and the cross-check alone. The contests are made once by the simulator.
//
//   build/<dir>/bin/zova_check_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "contest_sim.h"
#include "cross_check.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr int kQsosPerLog = 1000;
const fs::path kWork = fs::temp_directory_path() / "zova-check-bench";

SimContest Contest(int logs) {
    static std::map<int, SimContest> made;
    auto found = made.find(logs);
    if (found != made.end()) return found->second;
    SimSettings settings;
    settings.seed = 1000u + unsigned(logs);
    settings.logs = logs;
    settings.qsosPerLog = kQsosPerLog;
    static const std::vector<std::string> pool = ReadCallPool("/usr/share/hamradio-files/MASTER.SCP");
    return made.emplace(logs, Simulate(settings, pool)).first->second;
}

// The contest's log files, written once.
fs::path LogFolder(int logs) {
    const fs::path folder = kWork / ("logs-" + std::to_string(logs));
    if (fs::exists(folder / "done")) return folder;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const SimLog& log : Contest(logs).logs)
        std::ofstream(folder / (log.call + (log.cabrillo ? ".log" : ".adi")), std::ios::binary) << LogText(log);
    std::ofstream(folder / "done");
    return folder;
}

size_t QsoCount(int logs) {
    size_t count = 0;
    for (const SimLog& log : Contest(logs).logs) count += log.qsos.size();
    return count;
}

void BM_ZovaCheck(benchmark::State& state) {
    const int logs = int(state.range(0));
    const fs::path folder = LogFolder(logs);
    fs::remove(folder / "done");  // not a log; put back below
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
    std::ofstream(folder / "done");
    // The workers share the parent's memory copy-on-write and add little of their own.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["qsos"] = double(QsoCount(logs));
    state.counters["qsos_per_s"] = benchmark::Counter(double(QsoCount(logs)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["largest_process_mb"] = children.ru_maxrss / 1024.0;
}

::Contest ForCheck(const SimContest& sim) {
    ::Contest contest;
    for (const SimLog& log : sim.logs) {
        CheckLog check;
        check.ownCall = contest.calls.Id(log.call);
        for (const SimQso& q : log.qsos) {
            CheckQso c;
            c.call = contest.calls.Id(q.call);
            c.band = contest.bands.Id(q.band);
            c.sent = contest.exchanges.Id(q.exchSent);
            c.received = contest.exchanges.Id(q.exchReceived);
            c.minute = q.loggedSeconds / 60;
            c.intake = q.mode == "RTTY" ? Intake::counted : Intake::rejected;
            check.qsos.push_back(c);
        }
        contest.logs.push_back(std::move(check));
    }
    return contest;
}

void BM_CrossCheckAlone(benchmark::State& state) {
    const int logs = int(state.range(0));
    const ::Contest contest = ForCheck(Contest(logs));
    for (auto _ : state) benchmark::DoNotOptimize(CrossCheck(contest, CheckRules{}));
    state.counters["qsos_per_s"] = benchmark::Counter(double(QsoCount(logs)), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ZovaCheck)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_CrossCheckAlone)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
