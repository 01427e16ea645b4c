/*
 * Turns read logs into the cross-check's Contest in two stages. Compact numbers each log's texts
 * within that log alone and keeps, per QSO, only text ids, file position and minute. AddLog then
 * maps those per-log ids onto the contest-wide call, band and exchange tables, appending a
 * CheckLog to in.contest.logs and a SubmittedLog to in.logs at the same index. KeepLogs keeps that
 * pairing. SetIntake overwrites every QSO's intake and period flag afterwards, which is why
 * BuildContest adds all logs before calling it.
 */
#include "contest_input.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "calendar.h"

// A bound that is not given excludes nothing: with start 100 and end 200, minutes 99 and 200 are
// outside while 100 and 199 are inside.
bool CheckPeriod::Holds(int64_t minute) const {
    return !(start && minute < *start) && !(end && minute >= *end);
}

// ends_[i] is one past the last byte of text i. For example, {"AB", "", "C"} gives the bytes "ABC"
// and ends {2, 2, 3}, so text 1 is the empty range [2, 2). The total is reserved first so the
// appends never reallocate.
TextList::TextList(const std::vector<std::string>& texts) {
    size_t size = 0;
    for (const std::string& text : texts) size += text.size();
    bytes_.reserve(size);
    ends_.reserve(texts.size());
    for (const std::string& text : texts) {
        bytes_ += text;
        ends_.push_back(uint32_t(bytes_.size()));
    }
}

// Ends must never decrease and never pass the byte count, which is what operator[] relies on. An
// empty ends list gives an empty list, and bytes after the last end belong to no text.
std::optional<TextList> TextList::FromParts(std::string bytes, std::vector<uint32_t> ends) {
    uint32_t last = 0;
    for (const uint32_t end : ends) {
        if (end < last || end > bytes.size()) return std::nullopt;
        last = end;
    }
    TextList list;
    list.bytes_ = std::move(bytes);
    list.ends_ = std::move(ends);
    return list;
}

CompactLog Compact(const ParsedLog& log) {
    CompactLog compact;
    compact.ownCall = log.ownCall;
    compact.claimedScore = log.claimedScore;
    compact.categories = log.categories;
    Interner numbered;
    numbered.Reserve(2 * log.qsos.size() + 8);  // a call and a number received per QSO, about
    // Calls and received exchanges share one interner with bands and sent exchanges, so a text
    // used in two roles gets one id.
    const auto number = [&](const std::string& text) { return numbered.Id(text); };
    // A log keeps its band and its sent exchange for many QSOs in a row: the
    // text of the QSO before is compared before any lookup.
    struct Last {
        std::string_view text;
        uint32_t id = UINT32_MAX;
    };
    Last lastBand, lastSent;
    const auto numberLike = [&](const std::string& text, Last& last) {
        // The view points into the ParsedLog's string, which outlives the loop. The UINT32_MAX
        // test forces a lookup on the first QSO. The id is the same either way, so the cache only
        // skips a hash lookup.
        if (last.id == UINT32_MAX || text != last.text) last = {text, numbered.Id(text)};
        return last.id;
    };
    compact.qsos.reserve(log.qsos.size());
    // Sentinels that any real day replaces. With no QSOs they would survive, hence the zeroes
    // below.
    int64_t firstDay = INT64_MAX, lastDay = INT64_MIN;
    for (const LogQso& qso : log.qsos) {
        CompactQso& c = compact.qsos.emplace_back();
        c.call = number(qso.call);
        c.band = numberLike(qso.band, lastBand);
        c.sent = numberLike(qso.exchSent, lastSent);
        c.received = number(qso.exchReceived);
        c.position = uint32_t(log.format == LogFormat::cabrillo ? qso.line : qso.record);
        c.minute = MinutesSinceEpoch(qso.year, qso.month, qso.day, qso.hour, qso.minute);
        const int64_t day = DaysSinceEpoch(qso.year, qso.month, qso.day);
        firstDay = std::min(firstDay, day);
        lastDay = std::max(lastDay, day);
    }
    compact.firstDay = log.qsos.empty() ? 0 : firstDay;
    compact.lastDay = log.qsos.empty() ? 0 : lastDay;
    // TakeTexts returns the texts in id order, so text id i of a QSO indexes texts[i].
    compact.texts = TextList(numbered.TakeTexts());
    return compact;
}

void AddLog(SubmittedLogs& in, const CompactLog& log, const std::string& file, const CheckPeriod& period) {
    Contest& contest = in.contest;
    CheckLog& check = contest.logs.emplace_back();
    SubmittedLog& submitted = in.logs.emplace_back();
    check.ownCall = contest.calls.Id(log.ownCall);
    submitted.file = file;
    submitted.ownCall = log.ownCall;
    submitted.claimedScore = log.claimedScore;
    submitted.categories = log.categories;
    submitted.firstDay = log.firstDay;
    submitted.lastDay = log.lastDay;
    // Each of the log's texts is looked up once in each contest table it is
    // used for, all of a table's at once, in the order of first use.
    constexpr uint32_t kUnknown = UINT32_MAX;
    // One map per contest table, from log text id to contest id. A single text can be both a call
    // and an exchange, so the maps are kept apart.
    std::vector<uint32_t> call(log.texts.size(), kUnknown), band(call), exchange(call);
    std::vector<std::string_view> texts;
    std::vector<uint32_t> ids;
    const auto lookUp = [&](Interner& table, std::vector<uint32_t>& idOf, auto textsOfQso) {
        texts.clear();
        std::vector<uint32_t> order;
        for (const CompactQso& q : log.qsos)
            for (const uint32_t text : textsOfQso(q))
                if (idOf[text] == kUnknown) {
                    // Marks the text as queued so a repeated text enters `order` once. It is
                    // overwritten with the real id below.
                    idOf[text] = 0;  // seen
                    order.push_back(text);
                    texts.push_back(log.texts[text]);
                }
        // Ids fills ids in the order of texts, which is the order of `order`.
        table.Ids(texts, ids);
        for (size_t i = 0; i < order.size(); ++i) idOf[order[i]] = ids[i];
    };
    // Returning a std::array lets one lambda serve both the one-text and the two-text cases.
    lookUp(contest.calls, call, [](const CompactQso& q) { return std::array{q.call}; });
    lookUp(contest.bands, band, [](const CompactQso& q) { return std::array{q.band}; });
    lookUp(contest.exchanges, exchange, [](const CompactQso& q) { return std::array{q.sent, q.received}; });
    std::vector<int32_t> number(log.texts.size(), kNoNumber);
    // Leading numbers are parsed only for texts used as exchanges; every other text keeps
    // kNoNumber.
    for (uint32_t text = 0; text < log.texts.size(); ++text)
        if (exchange[text] != kUnknown) number[text] = LeadingNumber(log.texts[text]);
    check.qsos.resize(log.qsos.size());
    submitted.fed.resize(log.qsos.size());
    for (size_t i = 0; i < log.qsos.size(); ++i) {
        const CompactQso& q = log.qsos[i];
        CheckQso& c = check.qsos[i];
        c.call = call[q.call];
        c.band = band[q.band];
        c.sent = exchange[q.sent];
        c.received = exchange[q.received];
        c.sentNumber = number[q.sent];
        c.receivedNumber = number[q.received];
        c.minute = q.minute;
        c.intake = q.intake;
        c.outsidePeriod = !period.Holds(q.minute);
        submitted.fed[i].position = q.position;
    }
}

// keep needs one flag per log. Kept logs slide down in their order, and both vectors move at the
// same index, so they stay side by side.
void KeepLogs(SubmittedLogs& in, const std::vector<bool>& keep) {
    size_t kept = 0;
    for (size_t i = 0; i < in.logs.size(); ++i) {
        if (!keep[i]) continue;
        // Skips moving a log onto itself while nothing has been dropped yet.
        if (kept != i) {
            in.logs[kept] = std::move(in.logs[i]);
            in.contest.logs[kept] = std::move(in.contest.logs[i]);
        }
        ++kept;
    }
    in.logs.resize(kept);
    in.contest.logs.resize(kept);
}

void AddLog(SubmittedLogs& in, const ParsedLog& log, const std::string& file) {
    // An empty period holds every minute, so every QSO starts inside it and counted until
    // SetIntake.
    AddLog(in, Compact(log), file, CheckPeriod{});
}

// intake[l][q] must exist for every log and QSO. The period flag is recomputed from the QSO's
// minute, replacing the one AddLog set.
void SetIntake(Contest& contest, const std::vector<std::vector<Intake>>& intake, const CheckPeriod& period) {
    for (size_t l = 0; l < contest.logs.size(); ++l)
        for (size_t q = 0; q < contest.logs[l].qsos.size(); ++q) {
            CheckQso& qso = contest.logs[l].qsos[q];
            qso.intake = intake[l][q];
            qso.outsidePeriod = !period.Holds(qso.minute);
        }
}

Contest BuildContest(const std::vector<ParsedLog>& logs, const std::vector<std::vector<Intake>>& intake,
                     const CheckPeriod& period) {
    SubmittedLogs in;
    for (const ParsedLog& log : logs) AddLog(in, log, "");
    SetIntake(in.contest, intake, period);
    // Only the Contest is returned; the SubmittedLog entries are dropped with `in`.
    return std::move(in.contest);
}
