#pragma once
// The cross-check's input made from the logs as read: calls, bands and
// exchanges numbered once, each QSO's logged minute, what the plug-in's intake
// made of it and whether it lies in the contest period. zova-check, its
// benchmark and its tests build the contest the same way.
#include <cstdint>
#include <optional>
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

// intake[log][qso]: what the plug-in's AddData0 made of each QSO of each log.
Contest BuildContest(const std::vector<ParsedLog>& logs, const std::vector<std::vector<Intake>>& intake,
                     const CheckPeriod& period = {});
