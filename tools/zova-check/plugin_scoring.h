#pragma once
// Scores many logs with the plug-in itself, in worker processes: for each log
// ResetStats0, AddData0 for its QSOs in log order, GetResult0, exactly as
// zova-score feeds one log. Besides the summary's figures it tells what the
// plug-in's intake made of every QSO: counted, duplicate (AddData0 stored it
// and wrote a DUPE line to its journal) or rejected (AddData0 returned 0).
#include <functional>
#include <string>
#include <vector>

#include "contest_input.h"
#include "cross_check.h"
#include "platform/ole_date.h"
#include "plugin_summary.h"

struct LogToScore {
    size_t log = 0;  // index into SubmittedLogs::logs
    std::string ownPrefix;  // DXCC prefix of the own call
    COleDateTime start, end;  // the days the host would pass as the contest period
};

struct ScoringSetup {
    std::string pluginPath;
    std::string workFolder;  // worker k works in workFolder/worker-k
    int jobs = 1;
    // Called now and then with the logs scored so far.
    std::function<void(size_t done)> progress;
};

struct ScoredLog {
    SummaryFigures figures;
    std::string summary;         // the plug-in's plain summary
    std::vector<Intake> intake;  // per QSO of the log; rejected when not fed
};

// Feeds every QSO of each log, or, with `feed`, only those whose flag is set
// (feed[log][qso], by SubmittedLogs index). Throws std::runtime_error when
// the plug-in cannot be loaded or a worker fails.
std::vector<ScoredLog> ScoreLogs(const SubmittedLogs& in, const std::vector<LogToScore>& logs,
                                 const std::vector<std::vector<bool>>* feed, const ScoringSetup& setup);
