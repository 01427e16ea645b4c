#pragma once
// The submitted logs as zova-check holds them: the cross-check's Contest
// (calls, bands and exchanges numbered once, each QSO's logged minute, what
// the plug-in's intake made of it, whether it lies in the contest period)
// and, beside it, what the plug-in is fed and the reports name. A few dozen
// bytes per QSO, whatever the log files held: a read log is added and
// dropped. zova-check, its benchmark and its tests build the contest the
// same way.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cross_check.h"
#include "log_qso.h"

// The contest period of the check, in minutes since 1970: a QSO before
// `start`, or at or after `end` (the first minute after the contest), lies
// outside it. Open on a side that is not given.
struct CheckPeriod {
    std::optional<int64_t> start, end;
    bool Holds(int64_t minute) const;
};

// What the plug-in gets of a QSO besides the cross-check's fields.
struct FedQso {
    uint32_t mode = 0, rstSent = 0, rstReceived = 0;  // SubmittedLogs::texts
    uint32_t freqHz = 0;
    uint32_t position = 0;  // Cabrillo line or ADIF record number in the file
    uint8_t second = 0;
};

struct SubmittedLog {
    std::string file;  // as named on the command line or found in a folder
    std::string ownCall;
    std::optional<long long> claimedScore;  // a Cabrillo log's CLAIMED-SCORE: header
    std::vector<std::pair<std::string, std::string>> categories;  // CATEGORY-* headers
    std::vector<FedQso> fed;  // beside Contest::logs[i].qsos
    int64_t firstDay = 0, lastDay = 0;  // days since 1970 of its first and last QSO date
};

struct SubmittedLogs {
    Contest contest;
    Interner texts;  // modes and reports
    std::vector<SubmittedLog> logs;  // beside contest.logs
};

// Adds a read log, its QSOs counted and inside any period until SetIntake.
void AddLog(SubmittedLogs& in, const ParsedLog& log, const std::string& file);
// Drops the logs whose flag is false.
void KeepLogs(SubmittedLogs& in, const std::vector<bool>& keep);
// What the plug-in's AddData0 made of each QSO of each log (intake[log][qso]),
// and whether it lies in the period.
void SetIntake(Contest& contest, const std::vector<std::vector<Intake>>& intake, const CheckPeriod& period);

// The contest of logs read in memory (the tests' and the benchmark's).
Contest BuildContest(const std::vector<ParsedLog>& logs, const std::vector<std::vector<Intake>>& intake,
                     const CheckPeriod& period = {});
