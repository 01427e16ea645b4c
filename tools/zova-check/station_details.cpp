#include "station_details.h"

#include <algorithm>
#include <bit>
#include <thread>
#include <unordered_map>

#include "calendar.h"
#include "near_calls.h"
#include "on_threads.h"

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

namespace {

// The calls any log worked, with their character kinds: what PossibleCalls
// looks through, made once for every UNIQUE of a contest.
struct WorkedCallKinds {
    std::vector<uint32_t> ids;
    std::vector<uint64_t> kinds;
    std::vector<uint8_t> portable;  // holds a '/'
};

WorkedCallKinds KindsOfWorkedCalls(const Contest& contest, const std::vector<WorkedCall>& worked) {
    WorkedCallKinds w;
    for (uint32_t id = 0; id < worked.size(); ++id) {
        if (worked[id].logs == 0) continue;
        const std::string& text = contest.calls.Text(id);
        w.ids.push_back(id);
        w.kinds.push_back(CharacterKinds(text));
        w.portable.push_back(text.find('/') != std::string::npos);
    }
    return w;
}

std::vector<PossibleCall> PossibleCalls(const Contest& contest, const std::vector<WorkedCall>& worked,
                                        const WorkedCallKinds& candidates, uint32_t call, uint32_t first, size_t most) {
    const std::string& text = contest.calls.Text(call);
    const uint64_t kinds = CharacterKinds(text);
    const bool portable = text.find('/') != std::string::npos;
    std::vector<std::pair<int, PossibleCall>> found;  // (nearness, call)
    for (size_t i = 0; i < candidates.ids.size(); ++i) {
        const uint32_t other = candidates.ids[i];
        if (other == call || other == first) continue;
        const uint64_t theirs = candidates.kinds[i];
        const bool farApart = std::popcount(kinds & ~theirs) > 2 || std::popcount(theirs & ~kinds) > 2;
        // A portable part added or dropped may be far in edits: the bases tell.
        if (farApart && !candidates.portable[i] && !portable) continue;
        const std::string& candidate = contest.calls.Text(other);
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

// A station's own lines: its table per band, and what its findings need
// from the contest (the number logged, the possible calls of a UNIQUE).
void AddOwnDetails(StationResult& s, const SubmittedLogs& in, const CheckOutcome& outcome,
                   const std::vector<WorkedCall>& worked, const WorkedCallKinds& candidates, uint32_t l) {
    const Contest& contest = in.contest;
    const std::vector<CheckQso>& qsos = contest.logs[l].qsos;
    std::vector<size_t> bandRow(contest.bands.size(), SIZE_MAX);  // band id -> index in s.bands
    size_t nextFinding = 0;
    for (size_t q = 0; q < qsos.size(); ++q) {
        const CheckQso& qso = qsos[q];
        const Verdict& v = outcome.verdicts[l][q];
        const size_t position = in.logs[l].fed[q].position;
        if (bandRow[qso.band] == SIZE_MAX) {
            bandRow[qso.band] = s.bands.size();
            s.bands.push_back({contest.bands.Text(qso.band), 0, {}});
        }
        BandCodes& band = s.bands[bandRow[qso.band]];
        ++band.raw;
        ++band.counts[v.code];
        if (v.code == Code::none) continue;

        // The station's own finding of this line (the findings are its flagged lines in order).
        Finding* own = nextFinding < s.findings.size() && s.findings[nextFinding].line == position &&
                               s.findings[nextFinding].code == v.code
                           ? &s.findings[nextFinding++]
                           : nullptr;
        if (own && v.code == Code::bustedExchange) own->logged = contest.exchanges.Text(qso.received);
        if (own && v.code == Code::unique)
            own->possibleCalls = PossibleCalls(contest, worked, candidates, qso.call, v.possible, 5);
    }
}

}  // namespace

std::vector<PossibleCall> PossibleCalls(const Contest& contest, const std::vector<WorkedCall>& worked, uint32_t call,
                                        uint32_t first, size_t most) {
    return PossibleCalls(contest, worked, KindsOfWorkedCalls(contest, worked), call, first, most);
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
    const WorkedCallKinds candidates = KindsOfWorkedCalls(contest, worked);
    for (StationResult& s : stations) {
        s.bands.clear();
        s.seenByOthers.clear();
        s.inOtherLogs = 0;
    }
    // Each station's own lines apart, on two threads for a large contest.
    const size_t logs = contest.logs.size();
    const size_t shares = std::thread::hardware_concurrency() > 1 && logs >= 100 ? 2 : 1;
    OnThreads(shares, [&](size_t k) {
        for (size_t l = logs * k / shares; l < logs * (k + 1) / shares; ++l)
            AddOwnDetails(stations[l], in, outcome, worked, candidates, uint32_t(l));
    });

    // The other side of each line: who it was with, and what that station's
    // report tells. Each share of the logs counts and gathers apart; the
    // shares' losses are handed over in log order.
    struct Seen {
        std::vector<uint32_t> inOtherLogs;
        std::vector<std::pair<uint32_t, LossInOtherLog>> losses;  // (station, loss)
    };
    std::vector<Seen> seen(shares);
    OnThreads(shares, [&](size_t k) {
        Seen& mine = seen[k];
        mine.inOtherLogs.assign(logs, 0);
        for (size_t l = logs * k / shares; l < logs * (k + 1) / shares; ++l) {
            const std::vector<CheckQso>& qsos = contest.logs[l].qsos;
            for (size_t q = 0; q < qsos.size(); ++q) {
                const CheckQso& qso = qsos[q];
                const Verdict& v = outcome.verdicts[l][q];
                const QsoRef match = outcome.matches[l][q];
                const std::vector<uint32_t>* with = nullptr;
                uint32_t one = kNoLog;
                if (match.exists()) one = match.log;
                else if (v.code == Code::nil) {
                    if (logOfCall[qso.call] != kNoLog) one = logOfCall[qso.call];
                    else if (const auto found = logsOfBase.find(PortableBase(contest.calls.Text(qso.call)));
                             found != logsOfBase.end())
                        with = &found->second;
                }
                const auto seenBy = [&](uint32_t other) {
                    if (other == l) return;
                    ++mine.inOtherLogs[other];
                    if (v.code != Code::nil && v.code != Code::bustedCall && v.code != Code::bustedExchange) return;
                    LossInOtherLog loss;
                    loss.log = stations[l].call;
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
                    mine.losses.emplace_back(other, std::move(loss));
                };
                if (one != kNoLog) seenBy(one);
                if (with)
                    for (uint32_t other : *with) seenBy(other);
            }
        }
    });
    for (Seen& mine : seen) {
        for (size_t l = 0; l < logs; ++l) stations[l].inOtherLogs += mine.inOtherLogs[l];
        for (auto& [other, loss] : mine.losses) stations[other].seenByOthers.push_back(std::move(loss));
    }
}
