#include "cross_check.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>

#include "near_calls.h"
#include "on_threads.h"

namespace {

// FNV-1a: calls and numbers are a few bytes long.
uint32_t TextHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

}  // namespace

uint32_t Interner::Id(std::string_view text) {
    if (2 * (texts_.size() + 1) > slots_.size()) Grow();
    const uint32_t hash = TextHash(text);
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.id == UINT32_MAX) {
            slot = {hash, uint32_t(texts_.size())};
            texts_.emplace_back(text);
            return slot.id;
        }
        if (slot.hash == hash && texts_[slot.id] == text) return slot.id;
    }
}

void Interner::Ids(const std::vector<std::string_view>& texts, std::vector<uint32_t>& ids) {
    ids.resize(texts.size());
    // Room for them all first: no slot moves while later ones are fetched.
    while (2 * (texts_.size() + texts.size()) > slots_.size()) Grow();
    std::vector<uint32_t> hashes(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) hashes[i] = TextHash(texts[i]);
    constexpr size_t kAhead = 8;
    const size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i + 2 * kAhead < texts.size()) __builtin_prefetch(&slots_[hashes[i + 2 * kAhead] & mask]);
        if (i + kAhead < texts.size())
            if (const Slot& ahead = slots_[hashes[i + kAhead] & mask]; ahead.id < texts_.size())
                __builtin_prefetch(&texts_[ahead.id]);
        const uint32_t hash = hashes[i];
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.id == UINT32_MAX) {
                slot = {hash, uint32_t(texts_.size())};
                texts_.emplace_back(texts[i]);
                ids[i] = slot.id;
                break;
            }
            if (slot.hash == hash && texts_[slot.id] == texts[i]) {
                ids[i] = slot.id;
                break;
            }
        }
    }
}

void Interner::Reserve(size_t count) {
    while (2 * count > slots_.size()) Grow();
    texts_.reserve(count);
}

void Interner::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, 2 * old.size()), Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old)
        if (slot.id != UINT32_MAX) {
            size_t at = slot.hash & mask;
            while (slots_[at].id != UINT32_MAX) at = (at + 1) & mask;
            slots_[at] = slot;
        }
}

std::vector<std::string> Interner::TakeTexts() {
    slots_.clear();
    return std::move(texts_);
}

const char* CodeName(Code code) {
    switch (code) {
    case Code::nil: return "NIL";
    case Code::bustedCall: return "BUSTED_CALL";
    case Code::bustedExchange: return "BUSTED_EXCHANGE";
    case Code::wrongBand: return "WRONG_BAND";
    case Code::unique: return "UNIQUE";
    case Code::dupe: return "DUPE";
    case Code::outside: return "OUTSIDE";
    case Code::none: break;
    }
    return "";
}

bool LosesCredit(Code code) {
    return code == Code::nil || code == Code::bustedCall || code == Code::bustedExchange || code == Code::wrongBand;
}

int32_t LeadingNumber(std::string_view exchange) {
    int64_t value = 0;
    size_t digits = 0;
    for (; digits < exchange.size() && exchange[digits] >= '0' && exchange[digits] <= '9'; ++digits)
        value = std::min<int64_t>(value * 10 + (exchange[digits] - '0'), INT32_MAX);
    return digits ? int32_t(value) : kNoNumber;
}

namespace {

constexpr uint32_t kNoLog = UINT32_MAX;
constexpr uint32_t kNoQso = UINT32_MAX;
// Two lines that agree in both calls and both numbers may lie this far apart.
constexpr int64_t kFullAgreementMinutes = 15;
// How near in time another log's line shows a station active.
constexpr int64_t kActiveMinutes = 10;
// A log's clock is judged on this many QSOs at least.
constexpr uint32_t kFewestForAClock = 5;
// Whole-hour clock errors looked for, either way.
constexpr int64_t kMostHoursOff = 48;

// Every QSO of the contest by one number, its "QSO id": the logs' QSOs one
// after another. The state the steps below share.
struct CheckState {
    CheckState(const Contest& contest, const CheckRules& rules) : contest(contest), rules(rules) {}

    const Contest& contest;
    const CheckRules& rules;
    std::vector<uint32_t> firstQso;     // per log, one past the end last
    std::vector<uint32_t> logOfQso;
    std::vector<const CheckQso*> qsos;  // by QSO id
    std::vector<int64_t> minutes;       // by QSO id, the log's clock error taken out
    std::vector<int64_t> offsets;       // per log, minutes taken out
    Interner bases;                      // calls without portable parts
    std::vector<uint32_t> baseOfCall;    // call id -> base id
    std::vector<uint32_t> logOfCall;     // call id -> the log of that call, or kNoLog
    std::vector<std::vector<uint32_t>> logsOfBase;  // base id -> logs whose own call has that base
    std::vector<uint64_t> charactersOfCall;          // call id -> the characters it holds, one bit each

    std::vector<uint32_t> partner;  // QSO id -> the QSO of another log that is the same QSO
    std::vector<Verdict> verdicts;  // by QSO id

    uint32_t LogCall(uint32_t log) const { return contest.logs[log].ownCall; }
    uint32_t LogBase(uint32_t log) const { return baseOfCall[LogCall(log)]; }
    const std::string& CallText(uint32_t call) const { return contest.calls.Text(call); }
    int64_t Window() const { return rules.windowMinutes; }
    int64_t FullWindow() const { return std::max<int64_t>(kFullAgreementMinutes, Window()); }
};

// ---------------------------------------------------------------------------
// Work shared among threads.

// How many threads a step over `items` things takes: one per 10,000 at most.
size_t Shares(int threads, size_t items) {
    return size_t(std::clamp<int64_t>(threads, 1, std::max<int64_t>(1, int64_t(items / 10000))));
}
size_t Shares(const CheckState& s, size_t items) { return Shares(s.rules.threads, items); }

// Sorts in shares side by side, then merges them: the same order as one sort
// when no two items are equal but identical.
template <typename T, typename Less>
void SortOnThreads(std::vector<T>& items, Less less, int threads) {
    const size_t shares = Shares(threads, items.size());
    std::vector<size_t> bounds(shares + 1);
    for (size_t k = 0; k <= shares; ++k) bounds[k] = items.size() * k / shares;
    OnThreads(shares, [&](size_t k) { std::sort(items.begin() + bounds[k], items.begin() + bounds[k + 1], less); });
    for (size_t k = 1; k < shares; ++k)
        std::inplace_merge(items.begin(), items.begin() + bounds[k], items.begin() + bounds[k + 1], less);
}

// A stable sort by `key`, a few bits at a time: one pass for keys that
// differ in 16 bits at most, else passes of 11 bits at most (a pass writes
// to 2048 places, few enough to stay in the caches). Each of `threads`
// shares counts and places its own items: a share's items of a digit go
// after the earlier shares' of that digit.
template <typename T>
void RadixSortByKey(std::vector<T>& items, int threads) {
    uint64_t all = ~uint64_t(0), any = 0;  // the bits set in every key, in some key
    for (const T& item : items) {
        all &= item.key;
        any |= item.key;
    }
    const int width = std::bit_width(all ^ any);  // the bits above are the same in every key
    if (width == 0) return;
    const int passes = width <= 16 ? 1 : (width + 10) / 11;
    const int bits = (width + passes - 1) / passes;
    const size_t digits = size_t(1) << bits;
    const size_t n = items.size(), shares = Shares(threads, n);
    std::vector<T> other(n);
    std::vector<std::vector<size_t>> place(shares, std::vector<size_t>(digits));
    for (int shift = 0; shift < width; shift += bits) {
        if (((all ^ any) >> shift & (digits - 1)) == 0) continue;  // the same digit in every key
        const auto digit = [shift, digits](const T& item) { return size_t(item.key >> shift) & (digits - 1); };
        OnThreads(shares, [&](size_t k) {
            std::fill(place[k].begin(), place[k].end(), 0);
            for (size_t i = n * k / shares; i < n * (k + 1) / shares; ++i) ++place[k][digit(items[i])];
        });
        size_t at = 0;
        for (size_t d = 0; d < digits; ++d)
            for (size_t k = 0; k < shares; ++k) {
                const size_t count = place[k][d];
                place[k][d] = at;
                at += count;
            }
        OnThreads(shares, [&](size_t k) {
            std::vector<size_t>& next = place[k];
            for (size_t i = n * k / shares; i < n * (k + 1) / shares; ++i) other[next[digit(items[i])]++] = items[i];
        });
        items.swap(other);
    }
}

// ---------------------------------------------------------------------------
// Lookups: QSO ids grouped in numbered buckets (a log's band, a call's band,
// ...), each bucket in time order with its minutes side by side, so that a
// lookup is one bucket and a short binary search in contiguous memory.

int32_t Narrow(int64_t minute) { return int32_t(std::clamp<int64_t>(minute, INT32_MIN, INT32_MAX)); }

struct Buckets {
    std::vector<uint32_t> start;   // per bucket; one past the end last
    std::vector<uint32_t> ids;
    std::vector<int32_t> minutes;  // of ids (minutes since 1970 fit until the year 6000)

    // The ids of a bucket from minute `from` to minute `to`.
    std::pair<const uint32_t*, const uint32_t*> Between(uint32_t bucket, int64_t from, int64_t to) const {
        if (bucket + 1 >= start.size()) return {nullptr, nullptr};
        const int32_t* begin = minutes.data() + start[bucket];
        const int32_t* end = minutes.data() + start[bucket + 1];
        const int32_t* low = std::lower_bound(begin, end, Narrow(from));
        const int32_t* high = std::upper_bound(low, end, Narrow(to));
        return {ids.data() + (low - minutes.data()), ids.data() + (high - minutes.data())};
    }
};

constexpr uint32_t kNoBucket = UINT32_MAX;

// The QSO ids in time order (the ids in order within a minute): a radix
// sort of (minute, id) keys, or a comparison sort when the minutes span more
// than 32 bits.
std::vector<uint32_t> TimeOrder(const std::vector<int64_t>& minutes, int threads) {
    const size_t n = minutes.size();
    std::vector<uint32_t> order(n);
    if (n == 0) return order;
    const auto [low, high] = std::minmax_element(minutes.begin(), minutes.end());
    if (uint64_t(*high - *low) >= (uint64_t(1) << 32)) {
        for (uint32_t id = 0; id < n; ++id) order[id] = id;
        std::sort(order.begin(), order.end(),
                  [&](uint32_t x, uint32_t y) { return std::tie(minutes[x], x) < std::tie(minutes[y], y); });
        return order;
    }
    // Ids are already in order: a stable sort by minute alone, each id beside its key.
    struct Keyed {
        uint32_t key, id;
    };
    std::vector<Keyed> keyed(n);
    for (uint32_t id = 0; id < n; ++id) keyed[id] = {uint32_t(minutes[id] - *low), id};
    RadixSortByKey(keyed, threads);
    for (size_t i = 0; i < n; ++i) order[i] = keyed[i].id;
    return order;
}

// Buckets of `count` numbers from the QSOs in time order: bucket[i] is the
// bucket of the i-th (kNoBucket: none), beside its id and minute. Each bucket
// is in time order.
Buckets MakeBuckets(const std::vector<uint32_t>& timeOrder, const std::vector<int32_t>& orderedMinutes,
                    const std::vector<uint32_t>& bucket, size_t count) {
    Buckets b;
    b.start.assign(count + 1, 0);
    for (const uint32_t k : bucket)
        if (k != kNoBucket) ++b.start[k + 1];
    for (size_t k = 0; k < count; ++k) b.start[k + 1] += b.start[k];
    std::vector<uint32_t> fill(b.start.begin(), b.start.end() - 1);
    b.ids.resize(b.start.back());
    b.minutes.resize(b.ids.size());
    for (size_t i = 0; i < bucket.size(); ++i)
        if (const uint32_t k = bucket[i]; k != kNoBucket) {
            b.minutes[fill[k]] = orderedMinutes[i];
            b.ids[fill[k]++] = timeOrder[i];
        }
    return b;
}

struct Lookups {
    Buckets byLogBand;     // a log's QSOs on a band
    Buckets byCalledBand;  // the QSOs that logged a call (by its portable base) on a band
    Buckets byBand;        // every QSO on a band
    std::vector<uint32_t> bandCalls, bandLogs;  // beside byBand.ids: each QSO's call and log
    Buckets received;      // the QSOs with a number received from a call
};

// ---------------------------------------------------------------------------
// Step 1: the calls, their portable bases and the logs they sent.

void NumberTheQsos(CheckState& s) {
    const Contest& c = s.contest;
    // The calls' bases and characters on a thread of their own meanwhile.
    const auto numberTheCalls = [&] {
        s.baseOfCall.resize(c.calls.size());
        for (uint32_t call = 0; call < c.calls.size(); ++call)
            s.baseOfCall[call] = s.bases.Id(PortableBase(c.calls.Text(call)));
        s.charactersOfCall.resize(c.calls.size());
        for (uint32_t call = 0; call < c.calls.size(); ++call) {
            uint64_t bits = 0;
            for (unsigned char ch : c.calls.Text(call)) bits |= uint64_t(1) << (ch % 64);
            s.charactersOfCall[call] = bits;
        }
    };
    std::thread calls;
    if (s.rules.threads > 1) calls = std::thread(numberTheCalls);
    else numberTheCalls();
    s.firstQso.assign(c.logs.size() + 1, 0);
    for (size_t l = 0; l < c.logs.size(); ++l) s.firstQso[l + 1] = s.firstQso[l] + uint32_t(c.logs[l].qsos.size());
    const uint32_t total = s.firstQso.back();
    s.logOfQso.resize(total);
    s.qsos.resize(total);
    s.minutes.resize(total);
    for (uint32_t l = 0; l < c.logs.size(); ++l)
        for (uint32_t i = 0; i < c.logs[l].qsos.size(); ++i) {
            const uint32_t id = s.firstQso[l] + i;
            s.logOfQso[id] = l;
            s.qsos[id] = &c.logs[l].qsos[i];
            s.minutes[id] = c.logs[l].qsos[i].minute;
        }
    s.offsets.assign(c.logs.size(), 0);
    s.partner.assign(total, kNoQso);
    s.verdicts.assign(total, Verdict{});
    if (calls.joinable()) calls.join();
    s.logOfCall.assign(c.calls.size(), kNoLog);
    s.logsOfBase.assign(s.bases.size(), {});
    for (uint32_t l = 0; l < c.logs.size(); ++l) {
        s.logOfCall[c.logs[l].ownCall] = l;
        s.logsOfBase[s.LogBase(l)].push_back(l);
    }
}

size_t BandCount(const CheckState& s) { return std::max<size_t>(s.contest.bands.size(), 1); }

// The lookups on the QSOs' times with the clock errors taken out.
Lookups BuildLookups(const CheckState& s) {
    const size_t bands = BandCount(s);
    const std::vector<uint32_t> order = TimeOrder(s.minutes, s.rules.threads);
    // Each QSO's buckets in time order, in one pass over the QSOs.
    const size_t n = order.size();
    std::vector<int32_t> minutes(n);
    std::vector<uint32_t> logBand(n), calledBand(n), band(n), received(n);
    Lookups at;
    at.bandCalls.resize(n);
    at.bandLogs.resize(n);
    // The QSOs lie anywhere in memory in time order: each is fetched some
    // steps ahead, its pointer some steps before that. Shares of the order
    // side by side.
    const size_t shares = Shares(s, n);
    OnThreads(shares, [&](size_t k) {
        constexpr size_t kAhead = 16;
        const size_t from = n * k / shares, to = n * (k + 1) / shares;
        for (size_t i = from; i < to; ++i) {
            if (i + 2 * kAhead < to) {
                const uint32_t later = order[i + 2 * kAhead];
                __builtin_prefetch(&s.qsos[later]);
                __builtin_prefetch(&s.minutes[later]);
                __builtin_prefetch(&s.logOfQso[later]);
            }
            if (i + kAhead < to) __builtin_prefetch(s.qsos[order[i + kAhead]]);
            const uint32_t id = order[i];
            const CheckQso& q = *s.qsos[id];
            minutes[i] = Narrow(s.minutes[id]);
            logBand[i] = uint32_t(s.logOfQso[id] * bands + q.band);
            calledBand[i] = uint32_t(s.baseOfCall[q.call] * bands + q.band);
            band[i] = q.band;
            received[i] = q.receivedNumber != kNoNumber ? q.call : kNoBucket;
            at.bandCalls[i] = q.call;  // sorted into band order below
            at.bandLogs[i] = s.logOfQso[id];
        }
    });
    // Two of the lookups on a thread of their own meanwhile, when there are threads.
    const auto byLog = [&] {
        at.byLogBand = MakeBuckets(order, minutes, logBand, s.contest.logs.size() * bands);
        at.byCalledBand = MakeBuckets(order, minutes, calledBand, s.bases.size() * bands);
    };
    std::thread beside;
    if (s.rules.threads > 1) beside = std::thread(byLog);
    else byLog();
    at.byBand = MakeBuckets(order, minutes, band, bands);
    {
        // Each QSO's call and log beside byBand.ids: the same stable spread by band.
        std::vector<uint32_t> fill(at.byBand.start.begin(), at.byBand.start.end() - 1);
        std::vector<uint32_t> calls(n), logs(n);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t to = fill[band[i]]++;
            calls[to] = at.bandCalls[i];
            logs[to] = at.bandLogs[i];
        }
        at.bandCalls.swap(calls);
        at.bandLogs.swap(logs);
    }
    at.received = MakeBuckets(order, minutes, received, s.contest.calls.size());
    if (beside.joinable()) beside.join();
    return at;
}

// The QSOs of one log on one band between two minutes.
std::pair<const uint32_t*, const uint32_t*> LogOnBand(const CheckState& s, const Lookups& at, uint32_t log,
                                                      uint32_t band, int64_t from, int64_t to) {
    return at.byLogBand.Between(uint32_t(log * BandCount(s) + band), from, to);
}

// ---------------------------------------------------------------------------
// Step 2: each log's clock. A log kept in local time, or with a date a day
// off, agrees with the others at a whole number of hours: the shift, from -48
// to +48 hours, that confirms the most of its QSOs (the worked station's log
// holds our call on the band within the full-agreement window of the shifted
// time) is taken out when it confirms more than twice as many as no shift and
// at least half of the log, and 5 QSOs at least. Then a clock that runs a few
// minutes off: the median difference to the nearest such line within the
// window plus 10 minutes, when 5 QSOs or more give one.

// Each QSO whose call sent a log, beside the lines of that log that logged
// us on the band: the two stations and the band as one key, sorted, so that
// the lines of both sides lie together. A line carries its log and minute,
// so that the pairs are visited without looking anything up.
struct BothSidesLine {
    uint64_t key;  // (lower log, higher log, band)
    uint32_t id;   // QSO id
    uint32_t log;
    int64_t minute;  // as logged
};
struct BothSides {
    std::vector<BothSidesLine> lines;
};

BothSides FindBothSides(const CheckState& s) {
    BothSides both;
    both.lines.reserve(s.qsos.size());
    const uint64_t logs = s.contest.logs.size(), bands = BandCount(s);
    for (uint32_t id = 0; id < s.qsos.size(); ++id) {
        const uint32_t log = s.logOfQso[id], other = s.logOfCall[s.qsos[id]->call];
        if (other == kNoLog || other == log) continue;
        const uint64_t low = std::min(log, other), high = std::max(log, other);
        both.lines.push_back({(low * logs + high) * bands + s.qsos[id]->band, id, log, s.qsos[id]->minute});
    }
    RadixSortByKey(both.lines, s.rules.threads);  // the ids stay in order within a key
    return both;
}

// Calls visit(line, other side's line) for every pair of lines of two logs
// that logged each other on a band, among lines[from, to) (whole groups).
template <typename Visit>
void ForEachFacingPair(const BothSides& both, size_t from, size_t to, Visit visit) {
    const auto& lines = both.lines;
    for (size_t at = from; at < to;) {
        size_t end = at;
        while (end < to && lines[end].key == lines[at].key) ++end;
        for (size_t i = at; i < end; ++i)
            for (size_t j = at; j < end; ++j)
                if (lines[i].log != lines[j].log) visit(i, lines[i], lines[j]);
        at = end;
    }
}

// The lines cut in `shares` ranges of about equal size, each of whole groups.
std::vector<size_t> GroupBounds(const BothSides& both, size_t shares) {
    const auto& lines = both.lines;
    std::vector<size_t> bounds(shares + 1, lines.size());
    bounds[0] = 0;
    for (size_t k = 1; k < shares; ++k) {
        size_t at = std::max(bounds[k - 1], lines.size() * k / shares);
        while (at > bounds[k - 1] && at < lines.size() && lines[at].key == lines[at - 1].key) ++at;
        bounds[k] = at;
    }
    return bounds;
}

// The whole hours nearest to a gap of minutes (halves away from zero).
int64_t NearestHour(int64_t minutes) { return minutes >= 0 ? (minutes + 30) / 60 : -((-minutes + 30) / 60); }

void FindHourShifts(CheckState& s, const BothSides& both) {
    const int64_t tolerance = s.FullWindow();
    // Per line, the hours at which the other side holds it (a line votes once
    // per hour). A line's pairs are visited one after another: its hours are
    // gathered, and each counted once.
    // Each share of the groups counts apart; the counts are added up.
    const size_t shares = Shares(s, both.lines.size());
    const std::vector<size_t> bounds = GroupBounds(both, shares);
    std::vector<std::vector<std::vector<uint32_t>>> counted(shares);
    OnThreads(shares, [&](size_t k) {
        std::vector<std::vector<uint32_t>>& votes = counted[k];
        votes.resize(s.offsets.size());
        std::vector<int64_t> hours;
        size_t line = SIZE_MAX;
        uint32_t lineLog = kNoLog;
        const auto vote = [&] {
            if (line == SIZE_MAX || hours.empty()) return;
            std::sort(hours.begin(), hours.end());
            hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
            auto& v = votes[lineLog];
            if (v.empty()) v.assign(2 * kMostHoursOff + 1, 0);
            for (const int64_t hour : hours) ++v[size_t(hour + kMostHoursOff)];
            hours.clear();
        };
        ForEachFacingPair(both, bounds[k], bounds[k + 1], [&](size_t at, const BothSidesLine& a, const BothSidesLine& b) {
            if (at != line) {
                vote();
                line = at;
                lineLog = a.log;
            }
            const int64_t gap = a.minute - b.minute;  // our clock minus theirs
            const int64_t hour = NearestHour(gap);
            if (std::abs(gap - 60 * hour) <= tolerance && std::abs(hour) <= kMostHoursOff) hours.push_back(hour);
        });
        vote();
    });
    std::vector<std::vector<uint32_t>> votes = std::move(counted[0]);
    for (size_t k = 1; k < shares; ++k)
        for (size_t l = 0; l < votes.size(); ++l) {
            if (counted[k][l].empty()) continue;
            if (votes[l].empty()) votes[l] = std::move(counted[k][l]);
            else
                for (size_t h = 0; h < votes[l].size(); ++h) votes[l][h] += counted[k][l][h];
        }
    for (uint32_t l = 0; l < votes.size(); ++l) {
        if (votes[l].empty()) continue;
        const auto count = [&](int64_t hour) { return votes[l][size_t(hour + kMostHoursOff)]; };
        int64_t best = 0;
        for (int64_t hour = -kMostHoursOff; hour <= kMostHoursOff; ++hour)
            if (count(hour) > count(best) || (count(hour) == count(best) && std::abs(hour) < std::abs(best))) best = hour;
        const uint32_t n = count(best), qsos = s.firstQso[l + 1] - s.firstQso[l];
        if (best != 0 && n >= kFewestForAClock && n > 2 * count(0) && 2 * n >= qsos) s.offsets[l] = 60 * best;
    }
}

void FindMinuteDrift(CheckState& s, const BothSides& both) {
    const int64_t reach = s.Window() + 10;
    constexpr int64_t kNone = INT64_MAX;
    std::vector<int64_t> nearest(both.lines.size(), kNone);  // by line
    // A line's pairs lie in its group: the shares of the groups set apart lines.
    const size_t shares = Shares(s, both.lines.size());
    const std::vector<size_t> bounds = GroupBounds(both, shares);
    OnThreads(shares, [&](size_t k) {
        ForEachFacingPair(both, bounds[k], bounds[k + 1], [&](size_t at, const BothSidesLine& a, const BothSidesLine& b) {
            const int64_t gap = (a.minute - s.offsets[a.log]) - (b.minute - s.offsets[b.log]);
            if (std::abs(gap) <= reach && (nearest[at] == kNone || std::abs(gap) < std::abs(nearest[at]))) nearest[at] = gap;
        });
    });
    // The median of each log's gaps (their order does not change it).
    std::vector<std::vector<int64_t>> gaps(s.offsets.size());
    for (size_t at = 0; at < both.lines.size(); ++at)
        if (nearest[at] != kNone) gaps[both.lines[at].log].push_back(nearest[at]);
    for (uint32_t l = 0; l < s.offsets.size(); ++l) {
        std::vector<int64_t>& g = gaps[l];
        if (g.size() < kFewestForAClock) continue;
        std::nth_element(g.begin(), g.begin() + g.size() / 2, g.end());
        s.offsets[l] += g[g.size() / 2];
    }
}

void TakeClocksOut(CheckState& s) {
    const BothSides both = FindBothSides(s);
    FindHourShifts(s, both);
    FindMinuteDrift(s, both);
    for (uint32_t id = 0; id < s.qsos.size(); ++id) s.minutes[id] = s.qsos[id]->minute - s.offsets[s.logOfQso[id]];
}

// ---------------------------------------------------------------------------
// What the other logs received from a call: the model of a station that sent
// no log, for telling whether a number "fits" it.

enum class Fit { no, yes, unknown };

// Does number `number`, received from `call` at `minute` by `log`, fit what
// the other logs received from that call within kActiveMinutes? A fixed
// number (every other log got the same) fits when it is that number; a
// serial when the numbers before it are all lower, those after all higher,
// and nobody else got it. `skip` leaves lines out of the model.
template <typename Skip>
Fit Fits(const CheckState& s, const Lookups& at, uint32_t call, int64_t minute, int32_t number, uint32_t log,
         Skip skip) {
    const auto [from, to] = at.received.Between(call, minute - kActiveMinutes, minute + kActiveMinutes);
    size_t got = 0;
    bool oneValue = true, before = false, after = false, same = false, taken = false, ordered = true;
    int32_t first = kNoNumber;
    for (const uint32_t* r = from; r != to; ++r) {
        if (s.logOfQso[*r] == log || skip(*r)) continue;
        const int32_t value = s.qsos[*r]->receivedNumber;
        if (got++ == 0) first = value;
        oneValue = oneValue && value == first;
        taken = taken || value == number;
        const int64_t t = s.minutes[*r];
        if (t < minute) {
            before = true;
            ordered = ordered && value < number;
        } else if (t > minute) {
            after = true;
            ordered = ordered && value > number;
        } else {
            same = true;
        }
    }
    if (got < 2) {
        // A station that sends one number all contest long shows it in any hour.
        const auto [all, end] = at.received.Between(call, INT32_MIN, INT32_MAX);
        size_t others = 0;
        bool fixed = true;
        for (const uint32_t* r = all; r != end; ++r) {
            if (s.logOfQso[*r] == log || skip(*r)) continue;
            const int32_t value = s.qsos[*r]->receivedNumber;
            if (others++ == 0) first = value;
            fixed = fixed && value == first;
        }
        if (others >= 2 && fixed) return number == first ? Fit::yes : Fit::no;
        return Fit::unknown;
    }
    if (oneValue) return number == first ? Fit::yes : Fit::no;
    if (taken) return Fit::no;
    if (!(before || same) || !(after || same)) return Fit::unknown;
    return ordered ? Fit::yes : Fit::no;
}

// Logs that hold each call, for "does another log hold it": the first two
// seen are enough.
struct Holders {
    std::vector<uint32_t> first, second;
    bool Elsewhere(uint32_t call, uint32_t log) const {
        return (first[call] != kNoLog && first[call] != log) || second[call] != kNoLog;
    }
};

template <typename Skip>
Holders FindHolders(const CheckState& s, Skip skip) {
    Holders h;
    h.first.assign(s.contest.calls.size(), kNoLog);
    h.second.assign(s.contest.calls.size(), kNoLog);
    for (uint32_t id = 0; id < s.qsos.size(); ++id) {
        if (skip(id)) continue;
        const uint32_t call = s.qsos[id]->call, log = s.logOfQso[id];
        if (h.first[call] == kNoLog) h.first[call] = log;
        else if (h.first[call] != log && h.second[call] == kNoLog) h.second[call] = log;
    }
    return h;
}

// ---------------------------------------------------------------------------
// Step 3: candidate pairs. Two lines a and b of different logs on the same
// band are scored by their evidence: each way, how well the call logged names
// the other log's station (3 exact, 2 portable, 1 one or two edits, 0 not) and
// whether the number received is the one the other sent. They are one QSO
// when (a) both calls name the station, exactly or but for a portable part;
// (b) one does and the other is one or two edits off; (c) both numbers agree
// and one call names the station, the other call being anything that cannot
// stand as written (it sent a log, or no other log holds it, or the number
// does not fit what others received from it); (d) both numbers agree, both
// calls are one or two edits off, and the lines are a minute apart at most
// (looked for among the lines the others left alone).
// They must lie within the window, or within 15 minutes when both calls and
// both numbers agree.

struct Candidate {
    bool beyondWindow;  // taken only after every pair within the window
    int8_t points;      // call evidence each way, plus 2 per agreeing number
    // Ties: a pair with fewer duplicates (a duplicate earns nothing), then
    // the nearer in time, then the one whose miscopied calls fewer other
    // logs hold (a call nobody else logged is the likelier miscopy).
    int8_t dupes;
    int8_t heldElsewhere;
    int32_t gap;
    int32_t earlier;    // minute of the earlier line (minutes since 1970 fit until the year 6000)
    uint32_t a, b;      // a < b
};

bool Before(const Candidate& x, const Candidate& y) {
    return std::tuple(x.beyondWindow, -x.points, x.dupes, x.gap, x.heldElsewhere, x.earlier, x.a, x.b) <
           std::tuple(y.beyondWindow, -y.points, y.dupes, y.gap, y.heldElsewhere, y.earlier, y.a, y.b);
}

bool NumberAgrees(int32_t received, int32_t sent) { return received != kNoNumber && received == sent; }

// How well line `id`'s call names the station of `log`.
int CallScore(const CheckState& s, uint32_t id, uint32_t log) {
    const uint32_t call = s.qsos[id]->call;
    if (call == s.LogCall(log)) return 3;
    if (s.baseOfCall[call] == s.LogBase(log)) return 2;
    // Each edit changes the set of characters by two at most: more than
    // four apart is three edits or more, without counting them.
    if (std::popcount(s.charactersOfCall[call] ^ s.charactersOfCall[s.LogCall(log)]) > 4) return 0;
    return EditDistance(s.CallText(call), s.CallText(s.LogCall(log))) <= 2 ? 1 : 0;
}

std::optional<Candidate> Evidence(const CheckState& s, const Lookups& at, const Holders& holders, uint32_t a,
                                  uint32_t b, bool sameBand) {
    const CheckQso& qa = *s.qsos[a];
    const CheckQso& qb = *s.qsos[b];
    const uint32_t la = s.logOfQso[a], lb = s.logOfQso[b];
    const bool numberA = NumberAgrees(qa.receivedNumber, qb.sentNumber);
    const bool numberB = NumberAgrees(qb.receivedNumber, qa.sentNumber);
    const bool bothNumbers = numberA && numberB;
    const bool namesA = s.baseOfCall[qa.call] == s.LogBase(lb);
    const bool namesB = s.baseOfCall[qb.call] == s.LogBase(la);
    if (!namesA && !namesB && !bothNumbers) return std::nullopt;
    const int64_t gap = std::abs(s.minutes[a] - s.minutes[b]);
    const bool full = qa.call == s.LogCall(lb) && qb.call == s.LogCall(la) && bothNumbers;
    if (gap > (full ? s.FullWindow() : s.Window())) return std::nullopt;
    const int callA = CallScore(s, a, lb), callB = CallScore(s, b, la);
    const int dupes = int(qa.intake == Intake::dupe) + int(qb.intake == Intake::dupe);
    const int held = int(callA < 3 && holders.Elsewhere(qa.call, la)) + int(callB < 3 && holders.Elsewhere(qb.call, lb));
    const Candidate pair{gap > s.Window(), int8_t(callA + callB + 2 * (int(numberA) + int(numberB))), int8_t(dupes),
                         int8_t(held), int32_t(gap), int32_t(std::min(s.minutes[a], s.minutes[b])), std::min(a, b),
                         std::max(a, b)};
    const int high = std::max(callA, callB), low = std::min(callA, callB);
    if (!sameBand) return low >= 2 && gap <= s.Window() ? std::optional(pair) : std::nullopt;
    if (low >= 2) return pair;  // (a)
    // The line whose call does not name the other station: can it stand as
    // written, a QSO with the station it names? (`sure`: only when its number
    // fits what the others received from that call.)
    const auto stands = [&](bool sure) {
        const uint32_t odd = callA < 2 ? a : b;
        const CheckQso& q = *s.qsos[odd];
        if (s.logOfCall[q.call] != kNoLog || !holders.Elsewhere(q.call, s.logOfQso[odd])) return false;
        const Fit fit = Fits(s, at, q.call, s.minutes[odd], q.receivedNumber, s.logOfQso[odd], [](uint32_t) { return false; });
        return sure ? fit == Fit::yes : fit != Fit::no;
    };
    if (high >= 2 && low >= 1) {  // (b)
        // Two calls an edit or two apart are alike often enough in a big
        // contest: unless the line with the other call received this
        // station's number, the pair is not taken when that line stands as
        // written (its number fits its call).
        const bool oddNumberAgrees = callA < 2 ? numberA : numberB;
        return !oddNumberAgrees && stands(true) ? std::nullopt : std::optional(pair);
    }
    if (bothNumbers && high >= 2) return stands(false) ? std::nullopt : std::optional(pair);  // (c)
    if (bothNumbers && low >= 1 && gap <= 1) return pair;  // (d)
    return std::nullopt;
}

// Every pair rules (a) to (c) can accept within the window, each once: the
// pairs of which at least one line names the other's log. They are walked
// group by group, a group being a portable base and a band: the lines that
// name the base beside the lines of the logs of that base on that band, both
// in time order, so that the walk reads contiguous memory. A pair whose two
// lines name each other's log lies in two groups and is taken in the one of
// its earlier line's call. With `beyondWindow`, the pairs of full agreement
// beyond the window among the lines still alone: all of them come after
// every pair within the window, so they are looked for once those are taken.
// The groups from `first` to `last` (base * bands + band).
std::vector<Candidate> SameBandCandidates(const CheckState& s, const Lookups& at, const Holders& holders,
                                          uint32_t first, uint32_t last, bool beyondWindow) {
    std::vector<Candidate> out;
    out.reserve(at.byCalledBand.start[last] - at.byCalledBand.start[first]);  // about a pair per line
    constexpr uint32_t kAhead = 16;
    const int64_t reach = beyondWindow ? s.FullWindow() : s.Window();
    const size_t bands = BandCount(s);
    const Buckets& named = at.byCalledBand;
    const Buckets& logBand = at.byLogBand;
    for (uint32_t group = first; group < last; ++group) {
        const std::vector<uint32_t>& logs = s.logsOfBase[group / bands];
        const uint32_t band = uint32_t(group % bands);
        const uint32_t xFrom = named.start[group], xTo = named.start[group + 1];
        if (logs.empty() || xFrom == xTo) continue;
        for (const uint32_t other : logs) {
            const uint32_t bucket = uint32_t(other * bands + band);
            const uint32_t yFrom = logBand.start[bucket], yTo = logBand.start[bucket + 1];
            uint32_t low = yFrom;
            for (uint32_t x = xFrom; x < xTo; ++x) {
                // The lines naming the base come from every log: each is
                // fetched some steps ahead, its pointer before that.
                // (The second walk passes over most lines at once.)
                if (!beyondWindow && x + 2 * kAhead < xTo) {
                    const uint32_t later = named.ids[x + 2 * kAhead];
                    __builtin_prefetch(&s.qsos[later]);
                    __builtin_prefetch(&s.logOfQso[later]);
                    __builtin_prefetch(&s.minutes[later]);
                }
                if (!beyondWindow && x + kAhead < xTo) __builtin_prefetch(s.qsos[named.ids[x + kAhead]]);
                const uint32_t a = named.ids[x];
                const uint32_t log = s.logOfQso[a];
                if (log == other || (beyondWindow && s.partner[a] != kNoQso)) continue;
                const int64_t t = named.minutes[x];
                const CheckQso& qa = *s.qsos[a];
                const uint64_t ours = s.charactersOfCall[s.LogCall(log)];
                const uint32_t ourBase = s.LogBase(log);
                while (low < yTo && logBand.minutes[low] < t - reach) ++low;
                for (uint32_t y = low; y < yTo && logBand.minutes[y] <= t + reach; ++y) {
                    const uint32_t b = logBand.ids[y];
                    const CheckQso& qb = *s.qsos[b];
                    // Line a names b's log: the pair can stand only when b's
                    // call is near ours (the same base, or at most four
                    // characters apart) or both numbers agree.
                    const bool near = s.baseOfCall[qb.call] == ourBase ||
                                      std::popcount(s.charactersOfCall[qb.call] ^ ours) <= 4;
                    if (!near && !(NumberAgrees(qa.receivedNumber, qb.sentNumber) &&
                                   NumberAgrees(qb.receivedNumber, qa.sentNumber)))
                        continue;
                    if (beyondWindow && s.partner[b] != kNoQso) continue;
                    if (b < a && s.baseOfCall[qb.call] == ourBase) continue;  // taken from b's side
                    if (const auto pair = Evidence(s, at, holders, std::min(a, b), std::max(a, b), true);
                        pair && pair->beyondWindow == beyondWindow)
                        out.push_back(*pair);
                }
            }
        }
    }
    return out;
}

// The same on `threads` threads, each over a share of the groups holding
// about as many lines as the others'.
std::vector<Candidate> SameBandCandidates(const CheckState& s, const Lookups& at, const Holders& holders, int threads,
                                          bool beyondWindow) {
    const uint32_t groups = uint32_t(at.byCalledBand.start.size() - 1);
    const uint32_t lines = at.byCalledBand.start.back();
    const uint32_t shares = uint32_t(std::clamp<int64_t>(threads, 1, std::max<int64_t>(1, lines / 10000)));
    std::vector<uint32_t> bounds(shares + 1, groups);
    bounds[0] = 0;
    for (uint32_t k = 1; k < shares; ++k)
        bounds[k] = uint32_t(std::lower_bound(at.byCalledBand.start.begin(), at.byCalledBand.start.end() - 1,
                                              uint32_t(uint64_t(lines) * k / shares)) -
                             at.byCalledBand.start.begin());
    std::vector<std::vector<Candidate>> found(shares);
    std::vector<std::thread> workers;
    for (uint32_t k = 0; k < shares; ++k)
        workers.emplace_back([&, k] {
            found[k] = SameBandCandidates(s, at, holders, bounds[k], std::max(bounds[k], bounds[k + 1]), beyondWindow);
        });
    for (std::thread& worker : workers) worker.join();
    std::vector<Candidate> all = std::move(found[0]);
    for (uint32_t k = 1; k < shares; ++k) all.insert(all.end(), found[k].begin(), found[k].end());
    return all;
}

// The pairs rule (d) can accept among the lines still alone: both numbers
// mirror each other, found by (band, sent, received).
std::vector<Candidate> MirroredNumberCandidates(const CheckState& s, const Lookups& at, const Holders& holders) {
    const auto key = [](uint32_t band, int32_t first, int32_t second) {
        constexpr uint64_t mask = (uint64_t(1) << 28) - 1;
        return (uint64_t(band) << 56) | ((uint64_t(first) & mask) << 28) | (uint64_t(second) & mask);
    };
    std::vector<std::pair<uint64_t, uint32_t>> alone;
    for (uint32_t id = 0; id < s.qsos.size(); ++id) {
        const CheckQso& q = *s.qsos[id];
        if (s.partner[id] == kNoQso && q.sentNumber != kNoNumber && q.receivedNumber != kNoNumber)
            alone.push_back({key(q.band, q.sentNumber, q.receivedNumber), id});
    }
    SortOnThreads(alone, std::less<>(), s.rules.threads);  // each line once: no two equal
    // The same lines by their mirrored key: the lines whose mirror is a key
    // lie together there as the lines of that key do in `alone`.
    std::vector<std::pair<uint64_t, uint32_t>> mirrored(alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        const CheckQso& q = *s.qsos[alone[i].second];
        mirrored[i] = {key(q.band, q.receivedNumber, q.sentNumber), alone[i].second};
    }
    SortOnThreads(mirrored, std::less<>(), s.rules.threads);
    // Each share of the keys looks for its pairs apart (their order does not
    // matter: the best are taken by a sort of them all).
    const size_t shares = Shares(s, alone.size());
    std::vector<std::vector<Candidate>> found(shares);
    OnThreads(shares, [&](size_t k) {
        size_t i = alone.size() * k / shares;
        while (i > 0 && i < alone.size() && alone[i].first == alone[i - 1].first) ++i;  // whole keys
        size_t end = alone.size() * (k + 1) / shares;
        while (end > 0 && end < alone.size() && alone[end].first == alone[end - 1].first) ++end;
        auto m = std::lower_bound(mirrored.begin(), mirrored.end(), std::pair(i < alone.size() ? alone[i].first : 0, uint32_t(0)));
        while (i < end) {
            const uint64_t group = alone[i].first;
            size_t groupEnd = i;
            while (groupEnd < end && alone[groupEnd].first == group) ++groupEnd;
            while (m != mirrored.end() && m->first < group) ++m;
            for (auto a = m; a != mirrored.end() && a->first == group; ++a)
                for (size_t j = i; j < groupEnd; ++j) {
                    const uint32_t x = a->second, y = alone[j].second;
                    if (y > x && s.logOfQso[y] != s.logOfQso[x] && std::abs(s.minutes[y] - s.minutes[x]) <= 1)
                        if (const auto pair = Evidence(s, at, holders, x, y, true)) found[k].push_back(*pair);
                }
            i = groupEnd;
        }
    });
    std::vector<Candidate> out = std::move(found[0]);
    for (size_t k = 1; k < shares; ++k) out.insert(out.end(), found[k].begin(), found[k].end());
    return out;
}

// Step 4: the best pairs first, each line in one pair at most. A pair
// whose lines are in no other pair is taken whatever its rank: only the
// pairs that share a line are sorted.
void TakeBestFirst(std::vector<Candidate>& candidates, std::vector<uint32_t>& partner, int threads) {
    std::vector<uint8_t> pairsOfLine(partner.size(), 0);  // 2: two or more
    for (const Candidate& c : candidates) {
        pairsOfLine[c.a] = uint8_t(std::min(2, pairsOfLine[c.a] + 1));
        pairsOfLine[c.b] = uint8_t(std::min(2, pairsOfLine[c.b] + 1));
    }
    std::vector<Candidate> contested;
    for (const Candidate& c : candidates) {
        if (pairsOfLine[c.a] == 2 || pairsOfLine[c.b] == 2) contested.push_back(c);
        else if (partner[c.a] == kNoQso && partner[c.b] == kNoQso) {
            partner[c.a] = c.b;
            partner[c.b] = c.a;
        }
    }
    SortOnThreads(contested, Before, threads);  // Before tells apart any two that differ
    for (const Candidate& c : contested)
        if (partner[c.a] == kNoQso && partner[c.b] == kNoQso) {
            partner[c.a] = c.b;
            partner[c.b] = c.a;
        }
}

// Step 5: lines still alone whose calls agree both ways with a line of the
// other log on another band within the window: WRONG_BAND.
std::vector<uint32_t> PairAcrossBands(const CheckState& s, const Lookups& at, const Holders& holders) {
    std::vector<uint32_t> across(s.qsos.size(), kNoQso);
    // Each share of the lines looks for its pairs apart; all are sorted below.
    const size_t lines = s.qsos.size(), shares = Shares(s, lines);
    std::vector<std::vector<Candidate>> found(shares);
    OnThreads(shares, [&](size_t k) {
        for (uint32_t a = uint32_t(lines * k / shares); a < uint32_t(lines * (k + 1) / shares); ++a) {
            if (s.partner[a] != kNoQso) continue;
            const CheckQso& q = *s.qsos[a];
            const uint32_t log = s.logOfQso[a];
            for (uint32_t other : s.logsOfBase[s.baseOfCall[q.call]]) {
                if (other == log) continue;
                for (uint32_t band = 0; band < s.contest.bands.size(); ++band) {
                    if (band == q.band) continue;
                    const auto [from, to] =
                        LogOnBand(s, at, other, band, s.minutes[a] - s.Window(), s.minutes[a] + s.Window());
                    for (const uint32_t* r = from; r != to; ++r)
                        if (s.partner[*r] == kNoQso)
                            if (const auto pair = Evidence(s, at, holders, a, *r, false)) found[k].push_back(*pair);
                }
            }
        }
    });
    std::vector<Candidate> candidates = std::move(found[0]);
    for (size_t k = 1; k < shares; ++k) candidates.insert(candidates.end(), found[k].begin(), found[k].end());
    std::sort(candidates.begin(), candidates.end(), Before);
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate& x, const Candidate& y) { return x.a == y.a && x.b == y.b; }),
                     candidates.end());
    TakeBestFirst(candidates, across, s.rules.threads);
    return across;
}

// ---------------------------------------------------------------------------
// Step 6: verdicts. A paired line whose call is exactly the other log's is
// confirmed, or BUSTED_EXCHANGE when its number differs from the one sent; any
// other call is BUSTED_CALL (the other log's call). A line alone: NIL when its
// call sent a log; no finding when another log holds the call; else UNIQUE,
// or BUSTED_CALL when a call one or two edits away, active on the band and
// without a log, fits the number received.

bool TakesNoPart(const CheckQso& q) { return q.intake == Intake::rejected || q.outsidePeriod; }

void JudgeLine(CheckState& s, const std::vector<uint32_t>& across, uint32_t a) {
    const CheckQso& q = *s.qsos[a];
    Verdict& v = s.verdicts[a];
    if (TakesNoPart(q)) {
        v.code = Code::outside;
        v.credited = !q.outsidePeriod;  // a rejected line is fed again; the plug-in rejects it again
        return;
    }
    if (across[a] != kNoQso) {
        v = {Code::wrongBand, false, s.qsos[across[a]]->band};
        return;
    }
    const uint32_t b = s.partner[a];
    if (b == kNoQso) return;
    const CheckQso& r = *s.qsos[b];
    const uint32_t other = s.LogCall(s.logOfQso[b]);
    if (q.call != other) v = {Code::bustedCall, false, other};
    else if (q.receivedNumber != kNoNumber && r.sentNumber != kNoNumber && q.receivedNumber != r.sentNumber)
        v = {Code::bustedExchange, false, r.sent};
}

void JudgePaired(CheckState& s, const std::vector<uint32_t>& across) {
    // Each line's verdict alone: the lines in shares on the threads.
    const size_t lines = s.qsos.size(), shares = Shares(s, lines);
    OnThreads(shares, [&](size_t k) {
        constexpr uint32_t kAhead = 16;
        const uint32_t from = uint32_t(lines * k / shares), to = uint32_t(lines * (k + 1) / shares);
        for (uint32_t a = from; a < to; ++a) {
            // The partner lies anywhere: fetched some lines ahead.
            if (a + 2 * kAhead < to)
                if (const uint32_t b = s.partner[a + 2 * kAhead]; b != kNoQso) {
                    __builtin_prefetch(&s.qsos[b]);
                    __builtin_prefetch(&s.logOfQso[b]);
                }
            if (a + kAhead < to)
                if (const uint32_t b = s.partner[a + kAhead]; b != kNoQso) __builtin_prefetch(s.qsos[b]);
            JudgeLine(s, across, a);
        }
    });
}

// The calls active on a band near a time in the other logs: the calls they
// logged (not as busted calls) and their own calls, with how many lines show each.
std::vector<std::pair<uint32_t, uint32_t>> ActiveNear(const CheckState& s, const Lookups& at, uint32_t id) {
    const CheckQso& q = *s.qsos[id];
    const int64_t t = s.minutes[id];
    const auto [from, to] = at.byBand.Between(q.band, t - kActiveMinutes, t + kActiveMinutes);
    // The calls side by side with the bucket: a pass over contiguous memory.
    const size_t first = size_t(from - at.byBand.ids.data()), last = size_t(to - at.byBand.ids.data());
    // Only calls that may be one or two edits away (or the same but for a
    // portable part) are counted: more than four characters apart is not.
    const uint64_t ours = s.charactersOfCall[q.call];
    const uint32_t ourBase = s.baseOfCall[q.call];
    const auto mayBeNear = [&](uint32_t call) {
        return call != q.call &&
               (s.baseOfCall[call] == ourBase || std::popcount(s.charactersOfCall[call] ^ ours) <= 4);
    };
    // Each line showing such a call, and whether it counts for it (a busted
    // call logged does not): the calls and their counts come from these.
    std::vector<std::pair<uint32_t, bool>> shown;
    for (size_t i = first; i < last; ++i) {
        if (at.bandLogs[i] == s.logOfQso[id]) continue;
        if (mayBeNear(at.bandCalls[i]))
            shown.push_back({at.bandCalls[i], s.verdicts[at.byBand.ids[i]].code != Code::bustedCall});
        if (mayBeNear(s.LogCall(at.bandLogs[i]))) shown.push_back({s.LogCall(at.bandLogs[i]), true});
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::pair<uint32_t, uint32_t>> counted;
    for (size_t k = 0; k < shown.size();) {
        const uint32_t call = shown[k].first;
        uint32_t lines = 0;
        for (; k < shown.size() && shown[k].first == call; ++k) lines += shown[k].second;
        if (lines && CallEvidence(s.CallText(q.call), s.CallText(call)) >= 1) counted.push_back({call, lines});
    }
    return counted;
}

// A call nobody else holds, followed at once (the log's next line, the same
// band, a minute apart at most) by a call one or two edits away with the same
// number received: the operator corrected the call by logging the QSO again.
// The first line is a duplicate of the second.
bool RetypedAtOnce(const CheckState& s, uint32_t id) {
    const uint32_t next = id + 1;
    if (next >= s.firstQso[s.logOfQso[id] + 1]) return false;
    const CheckQso& q = *s.qsos[id];
    const CheckQso& r = *s.qsos[next];
    return r.band == q.band && r.call != q.call && q.receivedNumber != kNoNumber &&
           r.receivedNumber == q.receivedNumber && std::abs(s.minutes[next] - s.minutes[id]) <= 1 &&
           CallEvidence(s.CallText(q.call), s.CallText(r.call)) >= 1;
}

void JudgeAlone(CheckState& s, const Lookups& at, const std::vector<uint32_t>& across) {
    const auto bustedCall = [&s](uint32_t id) { return s.verdicts[id].code == Code::bustedCall; };
    const Holders held = FindHolders(s, bustedCall);
    // First the verdicts that need no other line's: NIL, held elsewhere, a
    // re-typed line. The lines left may become BUSTED_CALL, which the lines
    // after them look at: they are judged one after another in line order.
    const size_t lines = s.qsos.size(), shares = Shares(s, lines);
    std::vector<std::vector<uint32_t>> lonely(shares);
    OnThreads(shares, [&](size_t k) {
        for (uint32_t a = uint32_t(lines * k / shares); a < uint32_t(lines * (k + 1) / shares); ++a) {
            const CheckQso& q = *s.qsos[a];
            const uint32_t log = s.logOfQso[a];
            if (TakesNoPart(q) || s.partner[a] != kNoQso || across[a] != kNoQso || q.call == s.LogCall(log)) continue;
            Verdict& v = s.verdicts[a];
            if (!s.logsOfBase[s.baseOfCall[q.call]].empty()) {
                v.code = Code::nil;
                v.credited = false;
                continue;
            }
            if (held.Elsewhere(q.call, log)) continue;
            if (RetypedAtOnce(s, a)) {
                v = {Code::dupe, false};
                continue;
            }
            lonely[k].push_back(a);
        }
    });
    // The calls active near each line left, looked for on the threads. A line
    // judged BUSTED_CALL below changes them for the lines after it whose
    // band and time it shares (it no longer shows its call): those are
    // looked for again.
    std::vector<uint32_t> left;
    for (const std::vector<uint32_t>& share : lonely) left.insert(left.end(), share.begin(), share.end());
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> active(left.size());
    const size_t leftShares = std::min<size_t>(Shares(s.rules.threads, left.size() * 1000), std::max<size_t>(1, left.size()));
    OnThreads(leftShares, [&](size_t k) {
        for (size_t i = left.size() * k / leftShares; i < left.size() * (k + 1) / leftShares; ++i)
            active[i] = ActiveNear(s, at, left[i]);
    });
    std::vector<uint32_t> busted;  // the lines left judged BUSTED_CALL so far
    for (size_t i = 0; i < left.size(); ++i) {
        const uint32_t a = left[i];
        const CheckQso& q = *s.qsos[a];
        const uint32_t log = s.logOfQso[a];
        Verdict& v = s.verdicts[a];
        const bool changed = std::any_of(busted.begin(), busted.end(), [&](uint32_t b) {
            return s.qsos[b]->band == q.band && s.logOfQso[b] != log &&
                   std::abs(s.minutes[b] - s.minutes[a]) <= kActiveMinutes;
        });
        if (changed) active[i] = ActiveNear(s, at, a);
        // Possible calls: the most active first, then by call.
        std::vector<std::pair<uint32_t, uint32_t>>& possible = active[i];
        std::sort(possible.begin(), possible.end(), [&s](const auto& x, const auto& y) {
            return x.second != y.second ? x.second > y.second : s.CallText(x.first) < s.CallText(y.first);
        });
        v.code = Code::unique;
        if (!possible.empty()) v.possible = possible.front().first;
        for (const auto& [call, lines] : possible)
            if (s.logOfCall[call] == kNoLog && q.receivedNumber != kNoNumber &&
                Fits(s, at, call, s.minutes[a], q.receivedNumber, log, bustedCall) == Fit::yes) {
                v = {Code::bustedCall, false, call};
                busted.push_back(a);
                break;
            }
    }
}

// Step 7: duplicates, as the plug-in's intake found them. A duplicate that
// is itself confirmed takes the place of a first QSO that lost its credit;
// any other duplicate is DUPE, and counts in the checked run only when its
// first QSO does, so a lost credit is never inherited.
// (call, band) -> the line holding the QSO's place, for one log at a time:
// open addressing over a table cleared between logs.
class PlaceHolders {
public:
    void Start(size_t lines) {
        size_t size = 16;
        while (size < 2 * lines) size *= 2;
        slots_.assign(size, {0, kNoQso});
    }
    // The holder's slot for the key: its line, kNoQso when there is none yet.
    uint32_t& At(uint32_t call, uint32_t band) {
        const uint64_t key = (uint64_t(call) << 32) | band;
        const size_t mask = slots_.size() - 1;
        for (size_t at = size_t((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;; at = (at + 1) & mask) {
            auto& [k, line] = slots_[at];
            if (line == kNoQso) k = key;
            if (k == key) return line;
        }
    }

private:
    std::vector<std::pair<uint64_t, uint32_t>> slots_;
};

void SettleDupes(CheckState& s) {
    // Each log apart: shares of the logs on the threads.
    const size_t logs = s.firstQso.size() - 1, shares = std::max<size_t>(1, std::min(Shares(s, s.qsos.size()), logs));
    OnThreads(shares, [&](size_t k) {
        PlaceHolders holder;
        for (uint32_t l = uint32_t(logs * k / shares); l < uint32_t(logs * (k + 1) / shares); ++l) {
            holder.Start(s.firstQso[l + 1] - s.firstQso[l]);
            for (uint32_t id = s.firstQso[l]; id < s.firstQso[l + 1]; ++id) {
                const CheckQso& q = *s.qsos[id];
                if (q.intake == Intake::counted && !q.outsidePeriod) {
                    uint32_t& first = holder.At(q.call, q.band);
                    if (first == kNoQso) first = id;
                    continue;
                }
                if (q.intake != Intake::dupe || q.outsidePeriod) continue;
                Verdict& v = s.verdicts[id];
                uint32_t& first = holder.At(q.call, q.band);
                const bool confirmed = s.partner[id] != kNoQso && v.code == Code::none;
                if (first != kNoQso && confirmed && LosesCredit(s.verdicts[first].code)) {
                    first = id;
                    continue;
                }
                v = {Code::dupe, first == kNoQso || s.verdicts[first].credited};
            }
        }
    });
}

CheckOutcome Outcome(const CheckState& s, const std::vector<uint32_t>& across) {
    CheckOutcome outcome;
    outcome.clockOffsets = s.offsets;
    const size_t logs = s.contest.logs.size();
    outcome.verdicts.resize(logs);
    outcome.matches.resize(logs);
    // Each log apart: shares of the logs on the threads.
    const size_t shares = std::max<size_t>(1, std::min(Shares(s, s.qsos.size()), logs));
    OnThreads(shares, [&](size_t k) {
        for (size_t l = logs * k / shares; l < logs * (k + 1) / shares; ++l) {
            outcome.verdicts[l].assign(s.verdicts.begin() + s.firstQso[l], s.verdicts.begin() + s.firstQso[l + 1]);
            outcome.matches[l].resize(s.firstQso[l + 1] - s.firstQso[l]);
            for (uint32_t id = s.firstQso[l]; id < s.firstQso[l + 1]; ++id) {
                const uint32_t other = s.partner[id] != kNoQso ? s.partner[id] : across[id];
                if (other == kNoQso) continue;
                const uint32_t otherLog = s.logOfQso[other];
                outcome.matches[l][id - s.firstQso[l]] = {otherLog, other - s.firstQso[otherLog]};
            }
        }
    });
    return outcome;
}

}  // namespace

CheckOutcome CrossCheck(const Contest& contest, const CheckRules& rules) {
    CheckState state(contest, rules);
    NumberTheQsos(state);
    if (rules.correctClocks) TakeClocksOut(state);
    const Lookups lookups = BuildLookups(state);
    const Holders holders = FindHolders(state, [](uint32_t) { return false; });
    std::vector<Candidate> candidates = SameBandCandidates(state, lookups, holders, rules.threads, false);
    TakeBestFirst(candidates, state.partner, rules.threads);
    candidates = SameBandCandidates(state, lookups, holders, rules.threads, true);
    TakeBestFirst(candidates, state.partner, rules.threads);
    candidates = MirroredNumberCandidates(state, lookups, holders);
    TakeBestFirst(candidates, state.partner, rules.threads);
    candidates = {};
    const std::vector<uint32_t> across = PairAcrossBands(state, lookups, holders);
    JudgePaired(state, across);
    JudgeAlone(state, lookups, across);
    SettleDupes(state);
    auto o = Outcome(state, across);
    return o;
}
