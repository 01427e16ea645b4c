/*
 * Feeds a parsed log through the plug-in the way the host would, and converts between log records,
 * the host's date type and minute counts. FeedLog resets the plug-in with the plan's settings,
 * then calls AddData0 once per QSO, in log order or the plan's order. After each call it reads
 * what the plug-in's journal file gained, so the new lines can be tied to that QSO. The period
 * helpers turn dates into minutes since 1970, so QSOs can be split by a half-open range [start,
 * end) without changing their order.
 */
#include "feeding.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

HostQso ToHostQso(const LogQso& qso, const std::string& ownCall) {
    HostQso host;
    host.ownCall = ownCall;
    host.call = qso.call;
    // Seconds are carried into the host's time, although the minute helpers below drop them.
    host.time = COleDateTime::FromParts(qso.year, qso.month, qso.day, qso.hour, qso.minute, qso.second);
    host.freqHz = qso.freqHz;
    host.mode = qso.mode;
    host.rstSent = qso.rstSent;
    host.rstReceived = qso.rstReceived;
    host.exchSent = qso.exchSent;
    host.exchReceived = qso.exchReceived;
    host.band = qso.band;
    return host;
}

// Only dates are compared, so times within the first and last day play no part; among equal dates,
// minmax_element gives the first one as the minimum and the last one as the maximum.
void LogPeriod(const ParsedLog& log, COleDateTime& start, COleDateTime& end) {
    // Earliest and latest date, whatever the log's order.
    auto date = [](const LogQso& q) { return std::make_tuple(q.year, q.month, q.day); };
    const auto [first, last] = std::minmax_element(
        log.qsos.begin(), log.qsos.end(),
        [&](const LogQso& a, const LogQso& b) { return date(a) < date(b); });
    start = COleDateTime::FromParts(first->year, first->month, first->day);
    end = COleDateTime::FromParts(last->year, last->month, last->day);
}

size_t KeepQsosInPeriod(std::vector<LogQso>& qsos, const COleDateTime& firstDay,
                        const COleDateTime& lastDay) {
    // The end is the last day's start plus 1440 minutes, the first minute of the next day. With
    // first and last day both 1970-01-02, the kept range is minutes 1440 to 2879, and the QSOs
    // taken out are only counted.
    return TakeQsosOutsidePeriod(qsos, DayStartMinute(firstDay), DayStartMinute(lastDay) + 1440).size();
}

int64_t QsoMinute(const LogQso& qso) { return MinutesSinceEpoch(qso.year, qso.month, qso.day, qso.hour, qso.minute); }

// The date's day count runs from 1899-12-30, 25569 days before 1970.
int64_t DayStartMinute(const COleDateTime& date) { return (int64_t(std::floor(date.m_dt)) - 25569) * 1440; }

std::vector<LogQso> TakeQsosOutsidePeriod(std::vector<LogQso>& qsos, int64_t startMinute, int64_t endMinute) {
    std::vector<LogQso> outside;
    std::vector<LogQso> inside;
    inside.reserve(qsos.size());
    // Each QSO is moved into one of the two vectors in turn, so both keep log order and qsos is
    // replaced by the inside ones; a QSO at exactly endMinute is outside.
    for (LogQso& qso : qsos) {
        const int64_t minute = QsoMinute(qso);
        (minute < startMinute || minute >= endMinute ? outside : inside).push_back(std::move(qso));
    }
    qsos = std::move(inside);
    return outside;
}

namespace {

// Reads what a file gained since `known` bytes and moves `known` on.
// Most QSOs write no line: the size alone tells, without opening the file.
std::string GrownBytes(const std::string& file, std::streamoff& known) {
    std::error_code error;
    const auto size = std::streamoff(std::filesystem::file_size(file, error));
    // file_size reports a failure through error rather than throwing; an unreadable size leaves
    // known as it was, so the next call compares against the same mark.
    if (error || size <= known) {
        if (!error) known = size;  // rewritten shorter: go on from there
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    // If the file cannot be opened, known is not moved, and the same bytes are read on a later
    // call.
    if (!in) return {};
    in.seekg(known);
    std::string bytes(size_t(size - known), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // Shrinking to gcount and moving known by what was actually read keeps the mark on the next
    // unread byte even when the read comes up short.
    bytes.resize(size_t(in.gcount()));
    known += std::streamoff(bytes.size());
    return bytes;
}

// Every line gained during one AddData0 goes to the same QSO index. A trailing "\r" is dropped, so
// CRLF and LF journals give the same text; blank lines are left out, and a last line without "\n"
// is kept as it stands.
void AddJournalLines(std::vector<JournalNote>& notes, size_t qso, const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) notes.push_back({qso, std::move(line)});
        pos = end + 1;
    }
}

std::string Result(const PluginLibrary& plugin) {
    int out = 0;
    // The int that GetResult0 fills in is not used; a null text becomes "".
    const char* text = plugin.GetResult0(&out);
    return text ? text : "";
}

}  // namespace

FeedResult FeedLog(const PluginLibrary& plugin, const ParsedLog& log, const FeedPlan& plan) {
    // setVersion comes before the reset, so the plug-in already produces HTML when the summary is
    // asked for.
    if (plan.html) plugin.setVersion("zova-score");
    HostReset reset;
    reset.folder = plan.folder;
    reset.cabrilloExport = plan.cabrilloExport ? 1 : 0;
    reset.ownCall = plan.ownCall;
    reset.start = plan.start;
    reset.end = plan.end;
    reset.ownPrefix = plan.ownPrefix;
    CallReset(plugin, reset);

    FeedResult result;
    std::streamoff journalSize = 0;
    // Reading once right after the reset moves journalSize past whatever the reset wrote, so those
    // bytes are tied to no QSO.
    if (!plan.journalFile.empty()) GrownBytes(plan.journalFile, journalSize);  // the header line
    const size_t total = plan.order.empty() ? log.qsos.size() : plan.order.size();
    result.added.reserve(total);
    for (size_t done = 0; done < total;) {
        const size_t index = plan.order.empty() ? done : plan.order[done];
        // at() checks each index from plan.order against the log's size and throws
        // std::out_of_range for one beyond it.
        const int added = CallAddData(plugin, ToHostQso(log.qsos.at(index), plan.ownCall));
        result.added.push_back(added);
        // Any non-zero answer counts as stored, and zero counts as rejected.
        ++(added ? result.stored : result.rejected);
        if (!plan.journalFile.empty())
            AddJournalLines(result.journal, index, GrownBytes(plan.journalFile, journalSize));
        // done is raised before progress and resultAfter are asked, so they see 1 after the first
        // QSO and total after the last.
        ++done;
        if (plan.progress) plan.progress(done, total);
        if (plan.resultAfter && plan.resultAfter(done)) result.interim.push_back({done, Result(plugin)});
    }
    result.summary = Result(plugin);
    return result;
}
