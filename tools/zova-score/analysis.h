#pragma once
// What the analysis page (--report) shows of one log. Every figure comes from
// the plug-in: the log is fed to it in the order its QSOs were logged, as the
// logging program feeds it during the contest, and at the end of every hour
// the plug-in's summary is asked for, as the operator would see it then.
// What each QSO was (counted, duplicate, rejected and why) is the plug-in's
// answer to its AddData0 and its journal line. The last hour's figures are the
// summary's, so the hours add up to its totals.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "feeding.h"
#include "plugin_summary.h"

// What the plug-in made of one QSO. A QSO without a call is stored by the
// plug-in but never scored, counted nor journaled as bad.
enum class Verdict { counted, dupe, wrongBand, wrongMode, noNumber, noCall, rejected };

struct AnalysedQso {
    size_t index = 0;    // into ParsedLog::qsos
    int64_t minute = 0;  // minutes since 1970 (calendar.h)
    Verdict verdict = Verdict::counted;
};

struct BandCount {
    long long qsos = 0;
    long long points = 0;
    long long multipliers = 0;
};

// One hour of the contest (or a longer stretch for a log of many days).
struct TimeSlot {
    int64_t start = 0;             // minutes since 1970
    std::vector<BandCount> bands;  // gained in the slot, in LogAnalysis::bands order
    BandCount gained;              // gained on all bands
    BandCount total;               // the summary's totals at the slot's end
    long long score = 0;           // the summary's score at the slot's end
};

// The most counted QSOs within `minutes` minutes, from `start` on.
struct BestRate {
    int minutes = 0;
    long long qsos = 0;
    int64_t start = 0;
};

// A stretch without a QSO between two QSOs.
struct OffTime {
    int64_t lastBefore = 0;  // the minute of the QSO before it
    int64_t firstAfter = 0;  // and of the one after it
    int64_t Minutes() const { return firstAfter - lastBefore - 1; }
};

// QSOs in a row on one band.
struct BandRun {
    std::string band;
    int64_t first = 0, last = 0;  // minutes of its first and last QSO
    size_t qsos = 0;
};

struct LogAnalysis {
    std::string ownCall;
    SummaryFigures summary;          // the plug-in's summary after the last QSO
    std::vector<std::string> bands;  // the summary's band rows, in its order
    int slotMinutes = 60;
    std::vector<TimeSlot> slots;     // from the first QSO's slot to the last one's, none left out
    std::vector<AnalysedQso> qsos;   // in the order they were logged
    std::vector<BestRate> bestRates;  // over 10, 30 and 60 minutes
    int offTimeMinutes = 30;
    std::vector<OffTime> offTimes;
    int64_t onMinutes = 0, offMinutes = 0;  // from the first QSO's minute to the last one's
    std::vector<BandRun> bandRuns;          // broken by band changes and by off-times
    size_t bandChanges = 0;
    // Per band, each multiplier (the received exchange) and the minute it was
    // first worked; their count per band is the summary's (multipliersAgree).
    std::map<std::string, std::map<std::string, int64_t>> multipliers;
    bool multipliersAgree = true;
};

// Feeds the log as said above, with `plan`'s reset (its folder, own station,
// period and journal file, which must be set); its order, interim results and
// export settings are this function's. The log must hold a QSO.
LogAnalysis AnalyseLog(const PluginLibrary& plugin, const ParsedLog& log, FeedPlan plan, int offTimeMinutes);

// The parts, on their own.

// The slot width for QSOs from `first` to `last` (minutes): an hour, or the
// shortest of 2, 3, 6, 12 hours, a day, a week or 30 days that keeps the
// slots to 200 at most.
int SlotMinutes(int64_t first, int64_t last);

// The best rate over `window` minutes in sorted QSO minutes (the earliest
// window when several are as good); qsos 0 when there are none.
BestRate BestRateOver(const std::vector<int64_t>& sortedMinutes, int window);

// The stretches of at least `least` minutes without a QSO in sorted minutes.
std::vector<OffTime> OffTimes(const std::vector<int64_t>& sortedMinutes, int least);

// The runs of QSOs on one band, from (minute, band) pairs in time order: a
// run ends where the band changes or a stretch of at least `offTime` minutes
// without a QSO begins. `changes` counts the band changes alone.
std::vector<BandRun> BandRuns(const std::vector<std::pair<int64_t, std::string>>& bandByMinute, int offTime,
                              size_t& changes);

// The slots' figures from the summaries at their ends: `atEnd[i]` for slot i,
// nothing where the plug-in was not asked (no QSO in the slot: the slot before
// it stands). `bands` is filled with the bands in the last summary's order.
std::vector<TimeSlot> SlotsFromSummaries(const std::vector<std::optional<SummaryFigures>>& atEnd,
                                         int64_t firstStart, int slotMinutes, std::vector<std::string>& bands);
