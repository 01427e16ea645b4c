#pragma once
// contest.txt, and its section of results.html: the contest as checked, for
// the committee. How many logs and QSOs, the share of the QSOs that could be
// checked against another log, the rate of each code, and the logs that
// caused the most NILs and busts in other logs.
#include <cstddef>
#include <string>
#include <vector>

#include "cross_check.h"
#include "reports.h"

// What other logs lost on QSOs with one station (its seenByOthers).
struct CausedInOthers {
    std::string call;
    size_t nil = 0, bustedCall = 0, bustedExchange = 0;
    size_t inOtherLogs = 0;  // lines of other logs with the station
    size_t Total() const { return nil + bustedCall + bustedExchange; }
};

struct ContestFigures {
    size_t logs = 0, checklogs = 0;
    size_t clocksOff = 0;  // logs whose clock was found off
    size_t qsos = 0;       // every line of every log
    size_t matched = 0;    // lines matched with a line of another log
    CodeCounts counts;
    // The stations that caused the most in other logs, most first (then the
    // higher share of their QSOs there, then by call); none that caused nothing.
    std::vector<CausedInOthers> mostCaused;
};

// From the stations with their details (AddStationDetails) and the outcome's matches.
ContestFigures SummarizeContest(const std::vector<StationResult>& stations, const CheckOutcome& outcome,
                                size_t most = 10);

std::string ContestText(const ContestFigures& figures);
// The same as two tables of results.html: the figures (id "contest-figures")
// and the stations that caused the most (id "caused"; nothing when none did).
std::string ContestFiguresHtml(const ContestFigures& figures);
std::string MostCausedHtml(const ContestFigures& figures);
