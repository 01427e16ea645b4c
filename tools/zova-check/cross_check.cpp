#include "cross_check.h"

#include <algorithm>
#include <tuple>

#include "near_calls.h"

uint32_t Interner::Id(std::string_view text) {
    const auto found = ids_.find(std::string(text));
    if (found != ids_.end()) return found->second;
    const uint32_t id = uint32_t(texts_.size());
    texts_.emplace_back(text);
    ids_.emplace(texts_.back(), id);
    return id;
}

const char* CodeName(Code code) {
    switch (code) {
    case Code::nil: return "NIL";
    case Code::bustedCall: return "BUSTED_CALL";
    case Code::bustedExchange: return "BUSTED_EXCHANGE";
    case Code::unique: return "UNIQUE";
    case Code::dupe: return "DUPE";
    case Code::outside: return "OUTSIDE";
    case Code::none: break;
    }
    return "";
}

bool LosesCredit(Code code) {
    return code == Code::nil || code == Code::bustedCall || code == Code::bustedExchange;
}

namespace {

constexpr uint32_t kNone = UINT32_MAX;
// How far beyond the window the clock estimate looks for the other side of a QSO.
constexpr int64_t kClockSearchMinutes = 10;

// A QSO filed for lookups, by its log and its flat number across all logs.
struct Filed {
    int64_t minute;  // clock offset taken out
    uint32_t log;
    uint32_t call;
    uint32_t band;
    uint32_t flat;
};

class Checker {
public:
    Checker(const Contest& contest, const CheckRules& rules) : c_(contest), rules_(rules) {
        const size_t logs = c_.logs.size();
        first_.resize(logs + 1);
        for (size_t l = 0; l < logs; ++l) first_[l + 1] = first_[l] + uint32_t(c_.logs[l].qsos.size());
        const size_t total = first_[logs];
        logOfFlat_.resize(total);
        for (size_t l = 0; l < logs; ++l)
            std::fill(logOfFlat_.begin() + first_[l], logOfFlat_.begin() + first_[l + 1], uint32_t(l));
        logOf_.assign(c_.calls.size(), kNone);
        for (size_t l = 0; l < logs; ++l) logOf_[c_.logs[l].ownCall] = uint32_t(l);
        offsets_.assign(logs, 0);
        partner_.assign(total, kNone);
        bust_.assign(total, kNone);
        verdicts_.assign(total, Verdict{});
        for (size_t l = 0; l < logs; ++l) near_.Add(c_.calls.Text(c_.logs[l].ownCall), uint32_t(l));
        // How many logs hold each call at all.
        holders_.assign(c_.calls.size(), 0);
        std::vector<uint32_t> lastHolder(c_.calls.size(), kNone);
        for (size_t l = 0; l < logs; ++l)
            for (const CheckQso& q : c_.logs[l].qsos)
                if (lastHolder[q.call] != l) {
                    lastHolder[q.call] = uint32_t(l);
                    ++holders_[q.call];
                }
        // Numbers compare as numbers: "042" received for "42" sent is no miscopy.
        numeric_.resize(c_.exchanges.size());
        for (uint32_t id = 0; id < c_.exchanges.size(); ++id) {
            const std::string& text = c_.exchanges.Text(id);
            const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                             [](char ch) { return ch >= '0' && ch <= '9'; });
            numeric_[id] = digits ? text.substr(std::min(text.find_first_not_of('0'), text.size() - 1)) : text;
        }
    }

    CheckOutcome Run() {
        File();
        if (rules_.correctClocks) {
            // A wide window first, to see how far each log's clock is off.
            Match(rules_.windowMinutes + kClockSearchMinutes);
            if (EstimateClocks()) File();
            std::fill(partner_.begin(), partner_.end(), kNone);
        }
        Match(rules_.windowMinutes);
        Judge();
        CheckOutcome outcome;
        outcome.clockOffsets = offsets_;
        outcome.verdicts.resize(c_.logs.size());
        for (size_t l = 0; l < c_.logs.size(); ++l)
            outcome.verdicts[l].assign(verdicts_.begin() + first_[l], verdicts_.begin() + first_[l + 1]);
        return outcome;
    }

private:
    const CheckQso& Qso(uint32_t flat) const {
        const uint32_t log = LogOfFlat(flat);
        return c_.logs[log].qsos[flat - first_[log]];
    }
    uint32_t LogOfFlat(uint32_t flat) const { return logOfFlat_[flat]; }
    static bool TakesPart(const CheckQso& q) { return q.intake != Intake::rejected && !q.outsidePeriod; }

    // The QSOs that took part in the contest, log by log: by (call, band,
    // time) and by (band, time). Each log's slice is sorted on its own.
    void File() {
        byCall_.clear();
        sliceStart_.assign(c_.logs.size() + 1, 0);
        for (uint32_t l = 0; l < c_.logs.size(); ++l) {
            sliceStart_[l] = byCall_.size();
            for (uint32_t i = 0; i < c_.logs[l].qsos.size(); ++i) {
                const CheckQso& q = c_.logs[l].qsos[i];
                if (TakesPart(q)) byCall_.push_back({q.minute - offsets_[l], l, q.call, q.band, first_[l] + i});
            }
        }
        sliceStart_[c_.logs.size()] = byCall_.size();
        byBand_ = byCall_;
        for (uint32_t l = 0; l < c_.logs.size(); ++l) {
            std::sort(byCall_.begin() + sliceStart_[l], byCall_.begin() + sliceStart_[l + 1],
                      [](const Filed& a, const Filed& b) {
                          return std::tie(a.call, a.band, a.minute, a.flat) < std::tie(b.call, b.band, b.minute, b.flat);
                      });
            std::sort(byBand_.begin() + sliceStart_[l], byBand_.begin() + sliceStart_[l + 1],
                      [](const Filed& a, const Filed& b) {
                          return std::tie(a.band, a.minute, a.flat) < std::tie(b.band, b.minute, b.flat);
                      });
        }
    }

    // The QSOs of one log with one call on one band, in time order.
    std::pair<const Filed*, const Filed*> Worked(uint32_t log, uint32_t call, uint32_t band) const {
        const Filed* begin = byCall_.data() + sliceStart_[log];
        const Filed* end = byCall_.data() + sliceStart_[log + 1];
        return std::equal_range(begin, end, Filed{0, log, call, band, 0}, [](const Filed& a, const Filed& b) {
            return std::tie(a.call, a.band) < std::tie(b.call, b.band);
        });
    }

    // The QSOs of one log on one band within the window around a time.
    std::pair<const Filed*, const Filed*> Around(uint32_t log, uint32_t band, int64_t minute) const {
        const int64_t w = rules_.windowMinutes;
        auto less = [](const Filed& a, const Filed& b) { return std::tie(a.band, a.minute) < std::tie(b.band, b.minute); };
        const Filed* begin = byBand_.data() + sliceStart_[log];
        const Filed* end = byBand_.data() + sliceStart_[log + 1];
        const Filed* from = std::lower_bound(begin, end, Filed{minute - w, log, 0, band, 0}, less);
        return {from, std::upper_bound(from, end, Filed{minute + w, log, 0, band, 0}, less)};
    }

    // Pairs every QSO of O with C on a band with one QSO of C with O on that
    // band within the window, nearest in time first (duplicates last); each
    // QSO pairs once.
    void Match(int64_t window) {
        struct Pair {
            bool dupe;  // a duplicate earns nothing: it takes a confirmation last
            int64_t gap;
            int64_t minute;
            uint32_t a, b;
        };
        std::vector<Pair> pairs;
        for (size_t at = 0; at < byCall_.size();) {
            const Filed& head = byCall_[at];
            size_t end = at;
            while (end < byCall_.size() && byCall_[end].log == head.log && byCall_[end].call == head.call &&
                   byCall_[end].band == head.band)
                ++end;
            const uint32_t other = logOf_[head.call];
            if (other != kNone && other > head.log) {
                const auto [from, to] = Worked(other, c_.logs[head.log].ownCall, head.band);
                pairs.clear();
                for (size_t i = at; i < end; ++i)
                    for (const Filed* r = from; r != to; ++r) {
                        const int64_t gap = std::abs(byCall_[i].minute - r->minute);
                        const bool dupe = Qso(byCall_[i].flat).intake == Intake::dupe || Qso(r->flat).intake == Intake::dupe;
                        if (gap <= window) pairs.push_back({dupe, gap, byCall_[i].minute, byCall_[i].flat, r->flat});
                    }
                std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
                    return std::tie(x.dupe, x.gap, x.minute, x.a, x.b) < std::tie(y.dupe, y.gap, y.minute, y.a, y.b);
                });
                for (const Pair& p : pairs)
                    if (partner_[p.a] == kNone && partner_[p.b] == kNone) {
                        partner_[p.a] = p.b;
                        partner_[p.b] = p.a;
                    }
            }
            at = end;
        }
    }

    // A log whose confirmed QSOs are mostly off by the same minutes runs on a
    // wrong clock; its median difference is taken out. True when any log moved.
    bool EstimateClocks() {
        bool moved = false;
        std::vector<int64_t> gaps;
        for (uint32_t l = 0; l < c_.logs.size(); ++l) {
            gaps.clear();
            for (uint32_t flat = first_[l]; flat < first_[l + 1]; ++flat)
                if (partner_[flat] != kNone) gaps.push_back(Qso(flat).minute - Qso(partner_[flat]).minute);
            if (gaps.size() < 5) continue;
            std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
            const int64_t median = gaps[gaps.size() / 2];
            if (median != 0) {
                offsets_[l] = median;
                moved = true;
            }
        }
        return moved;
    }

    void Pair(uint32_t busted, uint32_t evidence, uint32_t correctCall) {
        bust_[busted] = evidence;
        bust_[evidence] = busted;
        verdicts_[busted] = {Code::bustedCall, correctCall};
        verdicts_[evidence] = {};
    }

    // Free to prove a miscopied call: counted, unconfirmed, not yet paired.
    bool Unclaimed(uint32_t flat) const {
        return partner_[flat] == kNone && bust_[flat] == kNone && Qso(flat).intake == Intake::counted &&
               !Qso(flat).outsidePeriod;
    }

    // The QSO of a log on a band within the window around a time whose call is
    // one edit from `call`, free to be its miscopy. Of several, a call nobody
    // else logged is the likelier miscopy; then the nearest in time.
    uint32_t BestMiscopy(uint32_t log, uint32_t call, uint32_t band, int64_t minute) const {
        const std::string& text = c_.calls.Text(call);
        uint32_t best = kNone;
        std::tuple<bool, int64_t, uint32_t, uint32_t> bestRank{};
        const auto [from, to] = Around(log, band, minute);
        for (const Filed* r = from; r != to; ++r) {
            if (!Unclaimed(r->flat) || r->call == call || !IsOneEdit(c_.calls.Text(r->call), text)) continue;
            const std::tuple<bool, int64_t, uint32_t, uint32_t> rank{holders_[r->call] > 1, std::abs(r->minute - minute),
                                                                     holders_[r->call], r->flat};
            if (best == kNone || rank < bestRank) {
                best = r->flat;
                bestRank = rank;
            }
        }
        return best;
    }

    // For a QSO whose call may be a miscopy: the QSO of a log whose own call is
    // one edit from that call, with this QSO's log on the band within the
    // window, free to prove the miscopy; the nearest in time.
    uint32_t BestEvidence(uint32_t flat) const {
        const CheckQso& q = Qso(flat);
        const uint32_t log = LogOfFlat(flat);
        const int64_t minute = q.minute - offsets_[log];
        uint32_t best = kNone;
        std::pair<int64_t, uint32_t> bestRank{};
        for (uint32_t x : near_.Find(c_.calls.Text(q.call))) {
            if (x == log) continue;
            const auto [from, to] = Worked(x, c_.logs[log].ownCall, q.band);
            for (const Filed* r = from; r != to; ++r) {
                const std::pair<int64_t, uint32_t> rank{std::abs(r->minute - minute), r->flat};
                if (rank.first <= rules_.windowMinutes && Unclaimed(r->flat) && (best == kNone || rank < bestRank)) {
                    best = r->flat;
                    bestRank = rank;
                }
            }
        }
        return best;
    }

    void Judge() {
        for (uint32_t l = 0; l < c_.logs.size(); ++l)
            for (uint32_t flat = first_[l]; flat < first_[l + 1]; ++flat) {
                const CheckQso& q = Qso(flat);
                if (!TakesPart(q)) verdicts_[flat].code = Code::outside;
                else if (q.intake == Intake::dupe) verdicts_[flat].code = Code::dupe;
            }
        for (uint32_t l = 0; l < c_.logs.size(); ++l) {
            const uint32_t own = c_.logs[l].ownCall;
            for (uint32_t flat = first_[l]; flat < first_[l + 1]; ++flat) {
                const CheckQso& q = Qso(flat);
                if (q.intake != Intake::counted || q.outsidePeriod || bust_[flat] != kNone) continue;
                if (partner_[flat] != kNone) {
                    const CheckQso& r = Qso(partner_[flat]);
                    if (numeric_[q.received] != numeric_[r.sent]) verdicts_[flat] = {Code::bustedExchange, r.sent};
                    continue;
                }
                const int64_t minute = q.minute - offsets_[l];
                const uint32_t other = logOf_[q.call];
                if (other == l) continue;  // the own call logged: nothing to compare with
                if (other != kNone) {
                    // The worked station sent a log: did it miscopy our call?
                    // Paired only when both QSOs are each other's likeliest match.
                    const uint32_t best = BestMiscopy(other, own, q.band, minute);
                    if (best != kNone && BestEvidence(best) == flat) Pair(best, flat, own);
                    else verdicts_[flat].code = Code::nil;
                    continue;
                }
                // No log from the call: is it a miscopy of a station that sent one?
                const uint32_t best = BestEvidence(flat);
                const uint32_t bestLog = best != kNone ? LogOfFlat(best) : kNone;
                if (best != kNone && BestMiscopy(l, c_.logs[bestLog].ownCall, q.band, Qso(best).minute - offsets_[bestLog]) == flat)
                    Pair(flat, best, c_.logs[bestLog].ownCall);
                else if (holders_[q.call] <= 1) verdicts_[flat].code = Code::unique;
            }
        }
    }

    const Contest& c_;
    const CheckRules& rules_;
    std::vector<uint32_t> first_;  // flat number of each log's first QSO; one past the end last
    std::vector<uint32_t> logOf_;  // call id -> log, kNone when the call sent no log
    std::vector<int64_t> offsets_;
    std::vector<uint32_t> partner_;  // the QSO that confirms this one
    std::vector<uint32_t> bust_;     // the other side of a miscopied call
    std::vector<Verdict> verdicts_;
    std::vector<uint32_t> holders_;
    std::vector<std::string> numeric_;
    std::vector<uint32_t> logOfFlat_;
    std::vector<Filed> byCall_, byBand_;
    std::vector<size_t> sliceStart_;  // each log's first entry in byCall_ and byBand_
    NearCallIndex near_;
};

}  // namespace

CheckOutcome CrossCheck(const Contest& contest, const CheckRules& rules) {
    return Checker(contest, rules).Run();
}
