#pragma once
// What zova-score reports besides the plug-in's own summary: the score as
// JSON (--json) and the rejected and duplicate QSOs (--list).
#include <optional>
#include <string>
#include <vector>

#include "feeding.h"
#include "log_qso.h"
#include "plugin_summary.h"

struct ScoreReport {
    std::string log;     // the log's file name as given
    std::string format;  // "adif" or "cabrillo"
    std::string call;
    std::string start, end;  // YYYY-MM-DD
    SummaryFigures figures;  // the plug-in's summary
    // Bad QSOs by the journal's reason, duplicates not among them.
    long long wrongBand = 0, wrongMode = 0, noRxNumber = 0;
    size_t qsosRead = 0;  // QSOs the log holds (records skipped not counted)
    size_t leftOutByPeriod = 0;
    size_t recordsSkipped = 0;
    size_t withoutCall = 0;  // QSOs the plug-in stored without a call: scored nowhere
    std::optional<long long> claimedScore;  // a Cabrillo log's CLAIMED-SCORE:
};

// The report as one JSON object (keys described in docs/zova-score.md).
std::string ScoreJson(const ScoreReport& report);

// Counts the journal's reasons into the report.
void CountJournalReasons(const std::vector<JournalNote>& journal, ScoreReport& report);

// Where a QSO is in its log: "record 12 (line 40)" (ADIF), "line 40" (Cabrillo).
std::string QsoPlace(const LogQso& qso, LogFormat format);

// One line of --list: where the QSO is in the log, the reason, the plug-in's
// journal line: "record 12 (line 40): DUPE: QSO: ...". Cabrillo QSOs are named
// by their line. For NO RX NUMBER the line says which number the log lacks:
// the plug-in's marker stands for either.
std::string ListLine(const LogQso& qso, LogFormat format, const std::string& journalLine);

// The --list line of a QSO without a call, which the plug-in stores without a
// journal line and never scores.
std::string NoCallLine(const LogQso& qso, LogFormat format);
