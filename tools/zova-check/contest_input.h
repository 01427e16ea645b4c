#pragma once
// The submitted logs as zova-check holds them: the cross-check's Contest
// (calls, bands and exchanges numbered once, each QSO's logged minute, what
// the plug-in's intake made of it, whether it lies in the contest period)
// and, beside it, what the reports name. A few dozen bytes per QSO, whatever
// the log files held. A worker reads a log file and hands over its compact
// form (CompactLog), which the parent adds; zova-check, its benchmark and its
// tests build the contest the same way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cross_check.h"
#include "log_qso.h"
#include "plugin_summary.h"

// The contest period of the check, in minutes since 1970: a QSO before
// `start`, or at or after `end` (the first minute after the contest), lies
// outside it. Open on a side that is not given.
struct CheckPeriod {
    std::optional<int64_t> start, end;
    bool Holds(int64_t minute) const;
};

// A log as a worker hands it over: its texts numbered once within the log,
// and per QSO what the cross-check and the reports need.
struct CompactQso {
    uint32_t call = 0, band = 0, sent = 0, received = 0;  // CompactLog::texts
    uint32_t position = 0;  // Cabrillo line or ADIF record number in the file
    Intake intake = Intake::counted;
    int64_t minute = 0;  // logged time, minutes since 1970
};

// A log's texts numbered from 0, one after another in one buffer: a log
// of a thousand QSOs has a few thousand of them, handed over and read at once.
class TextList {
public:
    TextList() = default;
    explicit TextList(const std::vector<std::string>& texts);
    // From their bytes one after another and where each ends; nothing when
    // the ends do not fit the bytes.
    static std::optional<TextList> FromParts(std::string bytes, std::vector<uint32_t> ends);
    size_t size() const { return ends_.size(); }
    std::string_view operator[](size_t i) const {
        const uint32_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(start, ends_[i] - start);
    }
    const std::string& Bytes() const { return bytes_; }
    const std::vector<uint32_t>& Ends() const { return ends_; }

private:
    std::string bytes_;
    std::vector<uint32_t> ends_;
};

struct CompactLog {
    std::string ownCall;
    std::optional<long long> claimedScore;
    std::vector<std::pair<std::string, std::string>> categories;
    int64_t firstDay = 0, lastDay = 0;  // days since 1970 of its first and last QSO date
    TextList texts;
    std::vector<CompactQso> qsos;
};

// The compact form of a read log, every QSO counted (the intake is set by
// whoever feeds the plug-in).
CompactLog Compact(const ParsedLog& log);

// Where a QSO stands in its file, for the reports.
struct FedQso {
    uint32_t position = 0;  // Cabrillo line or ADIF record number in the file
};

struct SubmittedLog {
    std::string file;  // as named on the command line or found in a folder
    std::string ownCall;
    std::optional<long long> claimedScore;  // a Cabrillo log's CLAIMED-SCORE: header
    std::vector<std::pair<std::string, std::string>> categories;  // CATEGORY-* headers
    std::vector<FedQso> fed;  // beside Contest::logs[i].qsos
    int64_t firstDay = 0, lastDay = 0;  // days since 1970 of its first and last QSO date
    std::optional<SummaryFigures> claimed;  // the plug-in's figures of the claimed run
    int worker = -1;  // the scoring worker that read it and keeps its QSOs
};

struct SubmittedLogs {
    Contest contest;
    std::vector<SubmittedLog> logs;  // beside contest.logs
};

// Adds a log with its intake; `period` tells the QSOs outside the contest.
void AddLog(SubmittedLogs& in, const CompactLog& log, const std::string& file, const CheckPeriod& period);
// The same for a log read in this process (the tests' and the benchmarks'):
// its QSOs counted and inside any period until SetIntake.
void AddLog(SubmittedLogs& in, const ParsedLog& log, const std::string& file);
// What the plug-in's AddData0 made of each QSO of each log (intake[log][qso]),
// and whether it lies in the period.
void SetIntake(Contest& contest, const std::vector<std::vector<Intake>>& intake, const CheckPeriod& period);
// Drops the logs whose flag is false.
void KeepLogs(SubmittedLogs& in, const std::vector<bool>& keep);
// The contest of logs read in memory (the tests' and the benchmark's).
Contest BuildContest(const std::vector<ParsedLog>& logs, const std::vector<std::vector<Intake>>& intake,
                     const CheckPeriod& period = {});
