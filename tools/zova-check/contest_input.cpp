#include "contest_input.h"

#include <algorithm>

#include "calendar.h"

bool CheckPeriod::Holds(int64_t minute) const {
    return !(start && minute < *start) && !(end && minute >= *end);
}

void AddLog(SubmittedLogs& in, const ParsedLog& log, const std::string& file) {
    Contest& contest = in.contest;
    CheckLog& check = contest.logs.emplace_back();
    SubmittedLog& submitted = in.logs.emplace_back();
    check.ownCall = contest.calls.Id(log.ownCall);
    submitted.file = file;
    submitted.ownCall = log.ownCall;
    submitted.claimedScore = log.claimedScore;
    submitted.categories = log.categories;
    check.qsos.reserve(log.qsos.size());
    submitted.fed.reserve(log.qsos.size());
    int64_t firstDay = INT64_MAX, lastDay = INT64_MIN;
    for (const LogQso& qso : log.qsos) {
        CheckQso& c = check.qsos.emplace_back();
        c.call = contest.calls.Id(qso.call);
        c.band = contest.bands.Id(qso.band);
        c.sent = contest.exchanges.Id(qso.exchSent);
        c.received = contest.exchanges.Id(qso.exchReceived);
        c.sentNumber = LeadingNumber(qso.exchSent);
        c.receivedNumber = LeadingNumber(qso.exchReceived);
        c.minute = MinutesSinceEpoch(qso.year, qso.month, qso.day, qso.hour, qso.minute);
        FedQso& f = submitted.fed.emplace_back();
        f.mode = in.texts.Id(qso.mode);
        f.rstSent = in.texts.Id(qso.rstSent);
        f.rstReceived = in.texts.Id(qso.rstReceived);
        f.freqHz = qso.freqHz;
        f.position = uint32_t(log.format == LogFormat::cabrillo ? qso.line : qso.record);
        f.second = uint8_t(qso.second);
        const int64_t day = DaysSinceEpoch(qso.year, qso.month, qso.day);
        firstDay = std::min(firstDay, day);
        lastDay = std::max(lastDay, day);
    }
    submitted.firstDay = log.qsos.empty() ? 0 : firstDay;
    submitted.lastDay = log.qsos.empty() ? 0 : lastDay;
}

void KeepLogs(SubmittedLogs& in, const std::vector<bool>& keep) {
    size_t kept = 0;
    for (size_t i = 0; i < in.logs.size(); ++i) {
        if (!keep[i]) continue;
        if (kept != i) {
            in.logs[kept] = std::move(in.logs[i]);
            in.contest.logs[kept] = std::move(in.contest.logs[i]);
        }
        ++kept;
    }
    in.logs.resize(kept);
    in.contest.logs.resize(kept);
}

void SetIntake(Contest& contest, const std::vector<std::vector<Intake>>& intake, const CheckPeriod& period) {
    for (size_t l = 0; l < contest.logs.size(); ++l)
        for (size_t q = 0; q < contest.logs[l].qsos.size(); ++q) {
            CheckQso& c = contest.logs[l].qsos[q];
            c.intake = intake[l][q];
            c.outsidePeriod = !period.Holds(c.minute);
        }
}

Contest BuildContest(const std::vector<ParsedLog>& logs, const std::vector<std::vector<Intake>>& intake,
                     const CheckPeriod& period) {
    SubmittedLogs in;
    for (const ParsedLog& log : logs) AddLog(in, log, "");
    SetIntake(in.contest, intake, period);
    return std::move(in.contest);
}
