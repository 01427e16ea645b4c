#include "contest_input.h"

#include "calendar.h"

bool CheckPeriod::Holds(int64_t minute) const {
    return !(start && minute < *start) && !(end && minute >= *end);
}

Contest BuildContest(const std::vector<ParsedLog>& logs, const std::vector<std::vector<Intake>>& intake,
                     const CheckPeriod& period) {
    Contest contest;
    contest.logs.reserve(logs.size());
    for (size_t l = 0; l < logs.size(); ++l) {
        CheckLog check;
        check.ownCall = contest.calls.Id(logs[l].ownCall);
        check.qsos.reserve(logs[l].qsos.size());
        for (size_t q = 0; q < logs[l].qsos.size(); ++q) {
            const LogQso& qso = logs[l].qsos[q];
            CheckQso c;
            c.call = contest.calls.Id(qso.call);
            c.band = contest.bands.Id(qso.band);
            c.sent = contest.exchanges.Id(qso.exchSent);
            c.received = contest.exchanges.Id(qso.exchReceived);
            c.sentNumber = LeadingNumber(qso.exchSent);
            c.receivedNumber = LeadingNumber(qso.exchReceived);
            c.minute = MinutesSinceEpoch(qso.year, qso.month, qso.day, qso.hour, qso.minute);
            c.intake = intake[l][q];
            c.outsidePeriod = !period.Holds(c.minute);
            check.qsos.push_back(c);
        }
        contest.logs.push_back(std::move(check));
    }
    return contest;
}
