#pragma once
// What a station's UBN report tells beyond its own findings, read from the
// whole contest and the cross-check's outcome: its lines per band and code,
// what other logs lost on QSOs with it (how they copied its call and number,
// the NILs its log caused there), and for each UNIQUE the calls it may be a
// miscopy of, with how many logs worked them.
#include <cstdint>
#include <string>
#include <vector>

#include "contest_input.h"
#include "cross_check.h"
#include "reports.h"

// A call as the contest worked it: by how many logs, in how many QSOs. A line
// works its call when it keeps it (not BUSTED_CALL) and is a QSO of the
// contest (not DUPE, not OUTSIDE).
struct WorkedCall {
    uint32_t logs = 0;
    uint32_t qsos = 0;
};
// Per call id of the contest.
std::vector<WorkedCall> WorkedCalls(const Contest& contest, const CheckOutcome& outcome);

// The calls a UNIQUE's call may be a miscopy of: worked calls the same but
// for a portable prefix or suffix, then one edit away, then two, each kind
// those most logs worked first (then by call), at most `most`. `first`, the
// cross-check's pick (the call active on the band then), leads the list when
// given.
std::vector<PossibleCall> PossibleCalls(const Contest& contest, const std::vector<WorkedCall>& worked, uint32_t call,
                                        uint32_t first = kNoText, size_t most = 5);

// Fills each station's bands, seenByOthers and inOtherLogs, and its findings'
// possible calls and logged numbers. stations[i] is the station of
// in.logs[i], with its findings in log order.
void AddStationDetails(std::vector<StationResult>& stations, const SubmittedLogs& in, const CheckOutcome& outcome);
