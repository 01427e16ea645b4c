#pragma once
// What zova-check writes into its output folder: findings.csv, results.csv,
// results.html and one UBN report per station (ubn/CALL.txt).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cross_check.h"
#include "plugin_summary.h"

struct Finding {
    size_t line = 0;   // Cabrillo line or ADIF record number in the log's file
    std::string call;  // as the plug-in stores it
    std::string band;
    std::string time;  // "YYYY-MM-DD HHMM" as logged
    Code code = Code::none;
    std::string correct;
    std::string possible;  // UNIQUE: a call it may be a miscopy of
};

// QSOs per cross-check code, every code of the enum.
class CodeCounts {
public:
    size_t& operator[](Code code) { return counts_[size_t(code)]; }
    size_t operator[](Code code) const { return counts_[size_t(code)]; }
    // Every QSO counted, flagged or not.
    size_t Total() const;

private:
    std::array<size_t, kCodeCount> counts_{};
};

struct StationResult {
    std::string call;
    std::string file;
    std::string category;   // CategoryOf
    bool checklog = false;  // checked, not ranked
    size_t place = 0, categoryPlace = 0;  // by checked score (AssignPlaces); 0 for a checklog
    std::string ubnFile;  // "ubn/" + this + ".txt" (AssignUbnFiles)
    SummaryFigures claimed, checked;  // the plug-in's figures over all QSOs / the credited ones
    CodeCounts counts;                // QSOs per code
    int64_t clockOffset = 0;          // minutes the log's clock was found off
    std::vector<Finding> findings;    // in log order
    // Other logs' QSOs with this station that lost their credit there: the
    // call miscopied (BUSTED_CALL with this call as the correction) or the
    // QSO missing from this log (NIL). `call` holds the other log's call.
    std::vector<Finding> seenByOthers;
};

// "The log's clock was found 1 hour 2 minutes ahead of the others'; ..."
std::string ClockSentence(int64_t offsetMinutes);

// Fills each station's seenByOthers from the other stations' findings.
void CollectSeenByOthers(std::vector<StationResult>& stations);

// Share of the plug-in's counted QSOs that lost their credit.
double ErrorRate(const StationResult& station);

// Stations sorted for the results table: checked score, highest first, then
// call; the checklogs after them, by call.
std::vector<const StationResult*> Ranked(const std::vector<StationResult>& stations);
// Each station's place overall and in its category; none for a checklog.
void AssignPlaces(std::vector<StationResult>& stations);

std::string FindingsCsv(const std::vector<StationResult>& stations);
std::string ResultsCsv(const std::vector<StationResult>& stations);
std::string ResultsHtml(const std::vector<StationResult>& stations, const std::string& title);
std::string UbnReport(const StationResult& station, int windowMinutes);
// Each station's UBN file name, from its call (CallFileName); when two calls
// give the same name (PA/K1A and PA_K1A), the later ones get "-2", "-3", ...
void AssignUbnFiles(std::vector<StationResult>& stations);
