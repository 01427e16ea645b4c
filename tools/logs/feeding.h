#pragma once
// Drives the plug-in as the host does for one log: ResetStats0, AddData0 for
// every QSO in log order, GetResult0.
#include <functional>
#include <string>
#include <vector>

#include "host_calls.h"
#include "log_qso.h"

struct FeedPlan {
    std::string folder;   // where the host's settings file is searched, ending in a separator
    bool cabrilloExport = false;
    bool html = false;    // setVersion first: the summary comes back as HTML
    std::string ownCall;
    std::string ownPrefix;
    COleDateTime start;
    COleDateTime end;
    // Called after each AddData0 with the QSOs fed so far and the total.
    std::function<void(size_t, size_t)> progress;
    // The plug-in's journal of rejected and duplicate QSOs (its path as seen
    // from here): when given, each line it gains is tied to the QSO whose
    // AddData0 wrote it (FeedResult::journal).
    std::string journalFile;
    // The QSOs to feed, as indices into ParsedLog::qsos, in the order to feed
    // them; empty: every QSO in log order.
    std::vector<size_t> order;
    // Asked after each AddData0 with the number of QSOs fed so far: true has
    // GetResult0 called there as well, its text kept in FeedResult::interim.
    std::function<bool(size_t)> resultAfter;
};

// GetResult0's text in the middle of a feeding, after `fed` QSOs.
struct InterimResult {
    size_t fed = 0;
    std::string summary;
};

// A journal line and the QSO (index into ParsedLog::qsos) that wrote it.
struct JournalNote {
    size_t qso = 0;
    std::string line;  // without its line end
};

struct FeedResult {
    std::string summary;  // GetResult0's text, as returned
    size_t stored = 0;    // QSOs AddData0 stored (counted or duplicate)
    size_t rejected = 0;
    std::vector<JournalNote> journal;  // with FeedPlan::journalFile, in feeding order
    std::vector<int> added;            // AddData0's answer for each QSO, in feeding order
    std::vector<InterimResult> interim;  // asked for by FeedPlan::resultAfter
};

// The host's QSO arguments for a log record.
HostQso ToHostQso(const LogQso& qso, const std::string& ownCall);

// The contest period the host would pass: the first and the last QSO date of the log.
void LogPeriod(const ParsedLog& log, COleDateTime& start, COleDateTime& end);

// Leaves out the QSOs dated before the first or after the last day of the
// contest period (whole days: first day 00:00 to last day 23:59:59, in the
// log's own time, which is UTC). Returns how many were left out.
size_t KeepQsosInPeriod(std::vector<LogQso>& qsos, const COleDateTime& firstDay,
                        const COleDateTime& lastDay);

// Minutes since 1970 of a QSO's time (calendar.h), seconds dropped.
int64_t QsoMinute(const LogQso& qso);

// Minutes since 1970 of the start (00:00) of a date's day.
int64_t DayStartMinute(const COleDateTime& date);

// Takes the QSOs logged before `startMinute` or at `endMinute` and later out
// of `qsos` (minutes since 1970, UTC as logged: the end is the first minute
// after the contest) and returns them in log order.
std::vector<LogQso> TakeQsosOutsidePeriod(std::vector<LogQso>& qsos, int64_t startMinute, int64_t endMinute);

FeedResult FeedLog(const PluginLibrary& plugin, const ParsedLog& log, const FeedPlan& plan);
