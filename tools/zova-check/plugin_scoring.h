#pragma once
// Reads and scores the logs with the plug-in itself, in worker processes:
// zova-check started again in its worker mode, one per processor, each in a
// folder of its own (the plug-in keeps one contest per process and its files
// in the current folder). For each log a worker reads the file and calls
// ResetStats0, AddData0 for its QSOs in log order and GetResult0, exactly as
// zova-score feeds one log. The first run hands the log back in its compact
// form with what the plug-in's intake made of every QSO: counted, duplicate
// (stored, and its DUPE line in the plug-in's journal) or rejected (AddData0
// returned 0). A worker keeps the logs it read, in a file on disk rather than
// in its memory, and feeds them again in the later runs without reading the
// log files again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contest_input.h"
#include "plugin_summary.h"

class WorkerProcess;

// What every worker is told once.
struct ScoringSetup {
    std::string program;     // zova-check itself, started in its worker mode
    std::string pluginPath;
    std::string ctyPath;     // the country file for the own DXCC prefix; "" none
    std::string workFolder;  // worker k works in workFolder/worker-k
    // Where the workers keep the logs they read, on disk (made and removed by
    // ScoringWorkers).
    std::string keptFolder;
    int jobs = 1;
    CheckPeriod period;      // the claimed run feeds the QSOs inside it
    // The days the plug-in's reset gets (days since 1970); each is the log's
    // first or last QSO date where none is given.
    std::optional<int64_t> firstDay, lastDay;
};

// One log for a worker.
struct ScoreJob {
    std::string file;
    // The first run: the log comes back in its compact form, and the QSOs in
    // the period are fed. Else the QSOs whose flag is set are.
    bool firstRun = true;
    std::vector<bool> feed;
    // The reset's days for a log without QSOs (the contest's days).
    std::optional<int64_t> firstDay, lastDay;
    // The worker that read the file in the first run keeps its QSOs and
    // feeds them again without reading it; -1: any worker (which reads it).
    int worker = -1;
};

struct ScoreReply {
    std::string why;          // the file is no log to check: why (nothing else is set)
    CompactLog log;           // the first run's
    bool scored = false;      // false: a log without QSOs, scored once the contest's days are known
    SummaryFigures figures;   // the plug-in's summary, read
    int worker = -1;          // the worker that scored it
};

// The workers of one zova-check run.
class ScoringWorkers {
public:
    // Starts the workers; throws std::runtime_error when the plug-in cannot
    // be loaded or a worker cannot be started.
    explicit ScoringWorkers(const ScoringSetup& setup);
    ~ScoringWorkers();
    ScoringWorkers(const ScoringWorkers&) = delete;
    ScoringWorkers& operator=(const ScoringWorkers&) = delete;

    // Runs the jobs on the workers and hands each reply to `take` on this
    // thread, in the jobs' order, calling `progress` with the jobs done so
    // far. Throws std::runtime_error when a worker fails.
    void Run(const std::vector<ScoreJob>& jobs, const std::function<void(size_t job, ScoreReply& reply)>& take,
             const std::function<void(size_t done)>& progress);

private:
    std::string keptFolder_;
    std::vector<std::unique_ptr<WorkerProcess>> workers_;
};

// The worker mode's argument, and the worker's main: reads the setup and
// the jobs from standard input, replies on standard output. Returns the
// process's exit status.
inline constexpr char kWorkerModeArgument[] = "--scoring-worker-1";
int RunScoringWorker();
