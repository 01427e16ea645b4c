#pragma once
// --check: what a log-checking committee will likely find in a log, found
// before the log is sent. It only reports; the log is never changed.
#include <string>
#include <vector>

#include "log_qso.h"
#include "master_calls.h"

struct CheckInput {
    std::string file;                              // the log's name as given
    const ParsedLog* log = nullptr;                // the QSOs of the period, as fed to the plug-in
    const std::vector<LogQso>* outside = nullptr;  // the QSOs the period left out
    bool periodGiven = false;                      // --start or --end, else the log's own dates
    std::string period;                            // "2026-03-07 to 2026-03-08"
    const MasterCalls* master = nullptr;           // nullptr: not checked, `masterNote` says why
    std::string masterName, masterNote;
    const std::vector<std::string>* callHistory = nullptr;  // its lines; nullptr: not checked
    std::string callHistoryName, callHistoryNote;
};

struct CheckResult {
    std::string text;     // the report, lines ending in '\n'
    size_t findings = 0;  // QSOs and calls named in it
};

CheckResult CheckLog(const CheckInput& input);
