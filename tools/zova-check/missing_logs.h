#pragma once
// missing-logs.csv: the calls that many logs worked but that sent no log, so
// that the committee can ask them for one.
#include <cstddef>
#include <string>
#include <vector>

#include "cross_check.h"
#include "station_details.h"

struct MissingLog {
    std::string call;
    size_t logs = 0;  // logs that worked it
    size_t qsos = 0;  // their QSOs with it
};

// The worked calls (WorkedCalls) of at least `leastLogs` logs whose station
// sent no log, neither under that call nor with a portable part added or
// dropped; most logs first, then most QSOs, then by call.
std::vector<MissingLog> MissingLogs(const Contest& contest, const std::vector<WorkedCall>& worked, size_t leastLogs);

// Header "call,logs,qsos", one row per call.
std::string MissingLogsCsv(const std::vector<MissingLog>& missing);
