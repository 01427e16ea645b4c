#pragma once
// What a run of zova-score reads, all of it read and checked before the
// plug-in is touched: the log (and the one compared with it) with its
// contest period and own station, the country file, and the files --check
// compares the log with. A fault ends the run with its message (RunStopped).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cty_prefix.h"
#include "log_qso.h"
#include "master_calls.h"
#include "options.h"
#include "platform/ole_date.h"

struct ScoringInput {
    std::string path;  // as given (for messages)
    ParsedLog log;     // the QSOs of the period
    size_t qsosInLog = 0;
    std::vector<LogQso> outside;  // left out by the period
    size_t leftOut = 0;
    COleDateTime start, end;      // what the reset is given
    int64_t startMinute = 0, endMinute = 0;  // the period: from its start up to, not including, its end
    bool periodGiven = false;
    std::string period;  // "2026-03-07 to 2026-03-08"
    std::string prefix;
};

// The country file given, or the default one; nothing (with a warning) when
// the default one is missing.
std::optional<CtyDatabase> ReadCountryFile(const Options& options);

// Reads a log and takes its period, says what the plug-in would score wrongly
// in it; `own` is the log scored (the options' call and sent number are its),
// else the log it is compared with.
ScoringInput ReadInput(const std::string& path, const Options& options, bool own, const CtyDatabase* cty);

// What --check compares the log with: the master file's calls and the
// call-history file's lines, or notes on why they are not there.
struct CheckFiles {
    std::optional<MasterCalls> master;
    std::string masterName, masterNote;
    std::optional<std::vector<std::string>> callHistory;
    std::string callHistoryName, callHistoryNote;
};

CheckFiles ReadCheckFiles(const Options& options);
