#pragma once
// What zova-check reports about each station, and the files that list the
// stations: findings.csv and results.csv. The UBN reports, results.html,
// contest.txt, missing-logs.csv and matches.csv have files of their own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cross_check.h"
#include "plugin_summary.h"

// A call a UNIQUE may be a miscopy of, with the number of logs that worked it.
struct PossibleCall {
    std::string call;
    size_t logs = 0;
};

struct Finding {
    size_t line = 0;   // Cabrillo line or ADIF record number in the log's file
    std::string call;  // as the plug-in stores it
    std::string band;
    std::string time;  // "YYYY-MM-DD HHMM" as logged
    Code code = Code::none;
    std::string correct;
    std::string possible;  // UNIQUE: a call it may be a miscopy of
    // Filled by AddStationDetails: a UNIQUE's possible calls (the one above
    // first), and a BUSTED_EXCHANGE's number as logged.
    std::vector<PossibleCall> possibleCalls;
    std::string logged;
};

// QSOs per cross-check code, every code of the enum.
class CodeCounts {
public:
    size_t& operator[](Code code) { return counts_[size_t(code)]; }
    size_t operator[](Code code) const { return counts_[size_t(code)]; }
    // Every QSO counted, flagged or not.
    size_t Total() const;
    // The QSOs that lost their credit (LosesCredit).
    size_t Lost() const;

private:
    std::array<size_t, kCodeCount> counts_{};
};

// The codes as the reports list them, in this order.
inline constexpr Code kListedCodes[] = {Code::nil,    Code::bustedCall, Code::bustedExchange, Code::wrongBand,
                                        Code::unique, Code::dupe,       Code::outside};

// A station's lines on one band: how many, and their codes.
struct BandCodes {
    std::string band;
    size_t raw = 0;  // every line on the band, flagged or not
    CodeCounts counts;
};

// A QSO of another log with this station that lost its credit there.
struct LossInOtherLog {
    std::string log;  // the other log's own call
    // The other log's finding: its line, time and band; BUSTED_CALL with the
    // call it logged, BUSTED_EXCHANGE with the number it logged (`logged`)
    // and the one this station sent (`correct`), NIL.
    Finding finding;
};

struct StationResult {
    std::string call;
    std::string file;
    std::string category;   // CategoryOf
    bool checklog = false;  // checked, not ranked
    size_t place = 0, categoryPlace = 0;  // by final score (AssignPlaces); 0 for a checklog
    std::string ubnFile;  // "ubn/" + this + ".txt" (AssignUbnFiles)
    SummaryFigures claimed, checked;  // the plug-in's figures over all QSOs / the credited ones
    CodeCounts counts;                // QSOs per code
    int64_t clockOffset = 0;          // minutes the log's clock was found off
    std::vector<Finding> findings;    // in log order
    // Filled by AddStationDetails:
    std::vector<BandCodes> bands;  // the bands of its lines, in the order first logged
    // Other logs' QSOs with this station that lost their credit there: its
    // call or number miscopied, or the QSO missing from its log (NIL).
    std::vector<LossInOtherLog> seenByOthers;
    // Lines of other logs with this station: matched with one of its lines,
    // or NIL for its call.
    size_t inOtherLogs = 0;
    // Filled by ApplyPenalty: the points the penalty takes off its checked points.
    long long penaltyPoints = 0;
};

// "The log's clock was found 1 hour 2 minutes ahead of the others'; ..."
std::string ClockSentence(int64_t offsetMinutes);

// Share of the plug-in's counted QSOs that lost their credit.
double ErrorRate(const StationResult& station);

// The score the station is ranked by: the plug-in's checked score, less the
// penalty (FinalScore).
long long RankingScore(const StationResult& station);

// Stations sorted for the results table: final score, highest first, then
// call; the checklogs after them, by call.
std::vector<const StationResult*> Ranked(const std::vector<StationResult>& stations);
// Each station's place overall and in its category; none for a checklog.
void AssignPlaces(std::vector<StationResult>& stations);

// Each station's UBN file name, from its call (CallFileName); when two calls
// give the same name (PA/K1A and PA_K1A), the later ones get "-2", "-3", ...
void AssignUbnFiles(std::vector<StationResult>& stations);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
// part / whole, 0 when the whole is 0.
double Share(size_t part, size_t whole);
// "12.34 %" for a share of 0.1234.
std::string Percent(double share, int decimals = 2);

std::string FindingsCsv(const std::vector<StationResult>& stations);
std::string ResultsCsv(const std::vector<StationResult>& stations);
