#include "station_details.h"

#include <algorithm>
#include <bit>
#include <map>
#include <unordered_map>

#include "calendar.h"
#include "near_calls.h"

namespace {

constexpr uint32_t kNoLog = UINT32_MAX;

// How near a possible call is: the same but for a portable part (0), one
// edit (1) or two (2) away; 3 for none of these.
int Nearness(const std::string& logged, const std::string& call) {
    switch (CallEvidence(logged, call)) {
    case 3:
    case 2: return 0;
    case 1: return EditDistance(logged, call) <= 1 ? 1 : 2;
    default: return 3;
    }
}

// A call's letters, digits and other characters as bits, for a cheap lower
// bound of the edits between two calls: every character kind one call has and
// the other lacks needs an edit of its own.
uint64_t CharacterKinds(const std::string& call) {
    uint64_t kinds = 0;
    for (char c : call) {
        const int bit = c >= 'A' && c <= 'Z' ? c - 'A' : c >= '0' && c <= '9' ? 26 + (c - '0') : 36 + (uint8_t(c) % 27);
        kinds |= uint64_t(1) << bit;
    }
    return kinds;
}

std::string TimeText(int64_t minute) { return MinuteText(TimeOfSeconds(minute * 60)); }

}  // namespace

std::vector<WorkedCall> WorkedCalls(const Contest& contest, const CheckOutcome& outcome) {
    std::vector<WorkedCall> worked(contest.calls.size());
    std::vector<uint32_t> lastLog(contest.calls.size(), kNoLog);
    for (uint32_t l = 0; l < contest.logs.size(); ++l)
        for (size_t q = 0; q < contest.logs[l].qsos.size(); ++q) {
            const Code code = outcome.verdicts[l][q].code;
            if (code == Code::bustedCall || code == Code::dupe || code == Code::outside) continue;
            const uint32_t call = contest.logs[l].qsos[q].call;
            ++worked[call].qsos;
            if (lastLog[call] != l) {
                lastLog[call] = l;
                ++worked[call].logs;
            }
        }
    return worked;
}

std::vector<PossibleCall> PossibleCalls(const Contest& contest, const std::vector<WorkedCall>& worked, uint32_t call,
                                        uint32_t first, size_t most) {
    const std::string& text = contest.calls.Text(call);
    const uint64_t kinds = CharacterKinds(text);
    std::vector<std::pair<int, PossibleCall>> found;  // (nearness, call)
    for (uint32_t other = 0; other < worked.size(); ++other) {
        if (other == call || other == first || worked[other].logs == 0) continue;
        const std::string& candidate = contest.calls.Text(other);
        const uint64_t theirs = CharacterKinds(candidate);
        const bool farApart = std::popcount(kinds & ~theirs) > 2 || std::popcount(theirs & ~kinds) > 2;
        // A portable part added or dropped may be far in edits: the bases tell.
        if (farApart && candidate.find('/') == std::string::npos && text.find('/') == std::string::npos) continue;
        if (const int near = Nearness(text, candidate); near < 3) found.push_back({near, {candidate, worked[other].logs}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.logs != b.second.logs ? a.second.logs > b.second.logs : a.second.call < b.second.call;
    });
    std::vector<PossibleCall> calls;
    if (first != kNoText) calls.push_back({contest.calls.Text(first), worked[first].logs});
    for (size_t i = 0; i < found.size() && calls.size() < most; ++i) calls.push_back(found[i].second);
    return calls;
}

void AddStationDetails(std::vector<StationResult>& stations, const SubmittedLogs& in, const CheckOutcome& outcome) {
    const Contest& contest = in.contest;
    // The logs a NIL's call names: the log of that call, else the logs whose
    // own call is the same but for a portable part.
    std::vector<uint32_t> logOfCall(contest.calls.size(), kNoLog);
    std::unordered_map<std::string, std::vector<uint32_t>> logsOfBase;
    for (uint32_t l = 0; l < contest.logs.size(); ++l) {
        logOfCall[contest.logs[l].ownCall] = l;
        logsOfBase[PortableBase(contest.calls.Text(contest.logs[l].ownCall))].push_back(l);
    }
    const std::vector<WorkedCall> worked = WorkedCalls(contest, outcome);
    for (StationResult& s : stations) {
        s.bands.clear();
        s.seenByOthers.clear();
        s.inOtherLogs = 0;
    }

    for (uint32_t l = 0; l < contest.logs.size(); ++l) {
        StationResult& s = stations[l];
        const std::vector<CheckQso>& qsos = contest.logs[l].qsos;
        std::map<uint32_t, size_t> bandRow;  // band id -> index in s.bands
        size_t nextFinding = 0;
        for (size_t q = 0; q < qsos.size(); ++q) {
            const CheckQso& qso = qsos[q];
            const Verdict& v = outcome.verdicts[l][q];
            const size_t position = in.logs[l].fed[q].position;
            const auto row = bandRow.try_emplace(qso.band, s.bands.size());
            if (row.second) s.bands.push_back({contest.bands.Text(qso.band), 0, {}});
            BandCodes& band = s.bands[row.first->second];
            ++band.raw;
            ++band.counts[v.code];
            if (v.code == Code::none) continue;

            // The station's own finding of this line (the findings are its flagged lines in order).
            Finding* own = nextFinding < s.findings.size() && s.findings[nextFinding].line == position &&
                                   s.findings[nextFinding].code == v.code
                               ? &s.findings[nextFinding++]
                               : nullptr;
            if (own && v.code == Code::bustedExchange) own->logged = contest.exchanges.Text(qso.received);
            if (own && v.code == Code::unique) own->possibleCalls = PossibleCalls(contest, worked, qso.call, v.possible);
        }

        // The other side of each line: who it was with, and what that station's report tells.
        for (size_t q = 0; q < qsos.size(); ++q) {
            const CheckQso& qso = qsos[q];
            const Verdict& v = outcome.verdicts[l][q];
            const QsoRef match = outcome.matches[l][q];
            std::vector<uint32_t> with;
            if (match.exists()) with.push_back(match.log);
            else if (v.code == Code::nil) {
                if (logOfCall[qso.call] != kNoLog) with.push_back(logOfCall[qso.call]);
                else if (const auto found = logsOfBase.find(PortableBase(contest.calls.Text(qso.call)));
                         found != logsOfBase.end())
                    with = found->second;
            }
            for (uint32_t other : with) {
                if (other == l) continue;
                ++stations[other].inOtherLogs;
                if (v.code != Code::nil && v.code != Code::bustedCall && v.code != Code::bustedExchange) continue;
                LossInOtherLog loss;
                loss.log = s.call;
                Finding& f = loss.finding;
                f.line = in.logs[l].fed[q].position;
                f.call = contest.calls.Text(qso.call);
                f.band = contest.bands.Text(qso.band);
                f.time = TimeText(qso.minute);
                f.code = v.code;
                if (v.code == Code::bustedExchange) {
                    f.logged = contest.exchanges.Text(qso.received);
                    f.correct = v.correct != kNoText ? contest.exchanges.Text(v.correct) : "";
                }
                stations[other].seenByOthers.push_back(loss);
            }
        }
    }
}
