#include "contest_sim.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "calendar.h"

namespace {

const std::array<const char*, 5> kBands = {"80m", "40m", "20m", "15m", "10m"};
// Lower edge of each band's RTTY segment, kHz, and its width.
const std::array<unsigned, 5> kSegmentKHz = {3570, 7035, 14080, 21080, 28080};
constexpr unsigned kSegmentWidthKHz = 30;
constexpr int kSlotSeconds = 30 * 60;  // a station stays on one band this long

// Daylight favours the high bands, night the low ones.
std::array<int, 5> BandWeights(int utcHour) {
    if (utcHour >= 7 && utcHour < 16) return {0, 1, 5, 5, 3};
    if ((utcHour >= 16 && utcHour < 20) || (utcHour >= 5 && utcHour < 7)) return {2, 4, 5, 1, 0};
    return {5, 5, 1, 0, 0};
}

struct Station {
    std::string call;
    std::string exchange;
    int clockOffset = 0;            // seconds
    int logIndex = -1;              // -1: sends no log
    double activity = 1;            // how busy the station is (1 on average)
    std::vector<uint8_t> slotBand;  // band per 30-minute slot
    std::vector<unsigned> slotKHz;
};

// One side of a QSO as it will be logged; the other side is `partner`.
struct Entry {
    int station;    // whose log
    int partner;    // station worked
    int64_t trueSeconds;
    uint8_t band;
    unsigned freqHz;
    std::string mode = "RTTY";
    std::string call;          // as logged
    std::string received;      // as logged
    std::string code;          // truth
    std::string correct;
    bool dropped = false;      // not in the log (the other side's NIL)
};

std::string GeneratedCall(std::mt19937_64& random) {
    static const char* const prefixes[] = {"DL", "UA", "K", "W", "JA", "G", "F", "SP", "OK", "UR",
                                           "YO", "EA", "ON", "PA", "OH", "SM", "VE", "LZ", "HA", "S5"};
    std::string call = prefixes[random() % std::size(prefixes)];
    call += char('0' + random() % 10);
    for (unsigned n = 1 + random() % 3; n > 0; --n) call += char('A' + random() % 26);
    return call;
}

// Two stations and a band, in either order.
uint64_t WorkedKey(int a, int b, int band) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 36) | (uint64_t(b) << 4) | uint64_t(band);
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// One edit of a call: mostly a character misread, sometimes two swapped, one
// lost or one added, as an operator miscopies a call off the air.
std::string MiscopiedCall(const std::string& call, std::mt19937_64& random) {
    std::string out = call;
    const unsigned kind = random() % 10;
    const size_t at = random() % call.size();
    auto other = [&](char c) {
        char d;
        do d = IsLetter(c) ? char('A' + random() % 26) : char('0' + random() % 10);
        while (d == c);
        return d;
    };
    if (kind < 7 || call.size() < 4) {
        out[at] = other(call[at]);
    } else if (kind == 7 && at + 1 < call.size() && call[at] != call[at + 1]) {
        std::swap(out[at], out[at + 1]);
    } else if (kind == 8) {
        out.erase(at, 1);
    } else {
        out.insert(out.begin() + at, char('A' + random() % 26));
    }
    return out;
}

// The call without its portable prefix or suffix, as an operator who misses it logs it.
std::string WithoutPortable(const std::string& call) {
    const size_t slash = call.find('/');
    if (slash == std::string::npos) return call;
    const std::string first = call.substr(0, slash), rest = call.substr(slash + 1);
    return first.size() > rest.size() ? first : rest;
}

std::string MiscopiedNumber(const std::string& number, std::mt19937_64& random) {
    std::string out = number;
    const size_t at = random() % out.size();
    char d;
    do d = char('0' + random() % 10);
    while (d == out[at]);
    out[at] = d;
    return out;
}

// One simulation on its way: the settings, the random numbers and what each
// step adds. The steps draw their random numbers in a fixed order, so a seed
// always gives the same contest.
struct Simulation {
    explicit Simulation(const SimSettings& s)
        : settings(s),
          random(s.seed),
          logs(std::max(s.logs, 2)),
          casual(s.casualStations >= 0 ? s.casualStations : logs / 5),
          uniques(s.uniques >= 0 ? s.uniques : logs / 10),
          total(logs + casual + uniques),
          slots(std::max(s.hours, 1) * 3600 / kSlotSeconds) {}

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    const SimSettings& settings;
    std::mt19937_64 random;
    const int logs;     // stations 0..logs-1 send a log
    const int casual;   // then the casual stations
    const int uniques;  // then the ones worked once
    const int total;
    const int slots;    // half hours of the contest
    std::vector<Station> stations;
    std::vector<Entry> entries;           // both sides of every contact, side by side
    std::unordered_set<uint64_t> worked;  // (low station, high station, band)
};

// Stations: calls from the pool in a seeded order, then generated ones; each
// with its exchange, its clock, its activity and its band in every slot.
void MakeStations(Simulation& sim, const std::vector<std::string>& callPool) {
    const SimSettings& settings = sim.settings;
    std::vector<std::string> pool = callPool;
    std::shuffle(pool.begin(), pool.end(), sim.random);
    std::unordered_set<std::string> taken;
    for (size_t next = 0; int(sim.stations.size()) < sim.total;) {
        std::string call = next < pool.size() ? pool[next++] : GeneratedCall(sim.random);
        if (call.size() < 3 || call.find('/') != std::string::npos || !taken.insert(call).second) continue;
        Station s;
        s.call = call;
        if (sim.Chance(settings.portableStations)) {
            static const char* const areas[] = {"LZ/", "OK/", "EA8/", "/P", "/P", "/M"};
            const std::string area = areas[sim.random() % std::size(areas)];
            s.call = area[0] == '/' ? call + area : area + call;
        }
        char exchange[8];
        std::snprintf(exchange, sizeof exchange, "%04u", unsigned(1 + sim.random() % 3000));
        s.exchange = exchange;
        if (sim.Chance(settings.skewedClocks)) {
            const int range = settings.clockOffsetMaxSeconds;
            s.clockOffset = range > 0 ? int(sim.random() % (2 * range + 1)) - range : 0;
        }
        if (int(sim.stations.size()) < sim.logs) s.logIndex = int(sim.stations.size());
        // A few big stations, many casual ones: 0.25 to about 4 times the average rate.
        s.activity = 0.25 + std::exponential_distribution<double>(1 / 0.75)(sim.random);
        for (int slot = 0; slot < sim.slots; ++slot) {
            const int hour = int(((settings.startSeconds + int64_t(slot) * kSlotSeconds) / 3600) % 24);
            const auto weights = BandWeights(hour);
            std::discrete_distribution<int> pick(weights.begin(), weights.end());
            const int band = pick(sim.random);
            s.slotBand.push_back(uint8_t(band));
            s.slotKHz.push_back(kSegmentKHz[band] + unsigned(sim.random() % kSegmentWidthKHz));
        }
        sim.stations.push_back(std::move(s));
    }
}

// Contacts among the stations that send logs and the casual ones, slot by
// slot, within the groups on one band; nobody works a station twice on a band.
void MakeContacts(Simulation& sim) {
    const SimSettings& settings = sim.settings;
    const std::vector<Station>& stations = sim.stations;
    const int active = sim.logs + sim.casual;
    const double perSlot = double(settings.qsosPerLog) / sim.slots;
    for (int slot = 0; slot < sim.slots; ++slot) {
        std::array<std::vector<int>, 5> groups;
        for (int s = 0; s < active; ++s) groups[stations[s].slotBand[slot]].push_back(s);
        for (int band = 0; band < 5; ++band) {
            const auto& group = groups[band];
            if (group.size() < 2) continue;
            std::vector<double> weights;
            double activity = 0;
            for (int s : group) {
                weights.push_back(stations[s].activity);
                activity += stations[s].activity;
            }
            std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
            double want = activity * perSlot / 2;
            int contacts = int(want);
            if (sim.Chance(want - contacts)) ++contacts;
            for (int c = 0, tries = 0; c < contacts && tries < contacts * 4; ++tries) {
                int a = group[pick(sim.random)], b = group[pick(sim.random)];
                if (a == b) continue;
                if (!sim.worked.insert(WorkedKey(a, b, band)).second) continue;
                ++c;
                const int64_t t = settings.startSeconds + int64_t(slot) * kSlotSeconds +
                                  int64_t(sim.random() % kSlotSeconds);
                const bool offContest = sim.Chance(settings.offContest);
                for (const auto& [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
                    Entry e;
                    e.station = self;
                    e.partner = other;
                    e.trueSeconds = t;
                    e.band = uint8_t(band);
                    e.freqHz = (stations[self].slotKHz[slot]) * 1000 + unsigned(sim.random() % 1000);
                    e.call = stations[other].call;
                    e.received = stations[other].exchange;
                    if (offContest) {
                        e.mode = "PSK";
                        e.code = "OUTSIDE";
                    }
                    sim.entries.push_back(std::move(e));
                }
            }
        }
    }
}

// Each unique station is worked once, by one station that sends a log.
void WorkUniqueStations(Simulation& sim) {
    const std::vector<Station>& stations = sim.stations;
    for (int u = sim.logs + sim.casual; u < sim.total; ++u) {
        const int self = int(sim.random() % sim.logs);
        const int slot = int(sim.random() % sim.slots);
        Entry e;
        e.station = self;
        e.partner = u;
        e.trueSeconds =
            sim.settings.startSeconds + int64_t(slot) * kSlotSeconds + int64_t(sim.random() % kSlotSeconds);
        e.band = stations[self].slotBand[slot];
        e.freqHz = stations[self].slotKHz[slot] * 1000 + unsigned(sim.random() % 1000);
        e.call = stations[u].call;
        e.received = stations[u].exchange;
        sim.worked.insert(WorkedKey(self, u, e.band));
        sim.entries.push_back(std::move(e));
    }
}

// Errors, at most one per contact between two stations that send logs (the
// entries of a contact are neighbours), so the truth of each is clear: a
// miscopied call or number, or a QSO the other side did not log.
void InjectErrors(Simulation& sim) {
    const SimSettings& settings = sim.settings;
    const std::vector<Station>& stations = sim.stations;
    std::unordered_map<std::string, int> indexOf;
    for (size_t i = 0; i < stations.size(); ++i) indexOf[stations[i].call] = int(i);
    std::vector<Entry>& entries = sim.entries;
    // Each station's contacts in time order: (time, station worked).
    std::vector<std::vector<std::pair<int64_t, int>>> workedBy(stations.size());
    for (const Entry& e : entries) workedBy[size_t(e.station)].push_back({e.trueSeconds, e.partner});
    for (auto& list : workedBy) std::sort(list.begin(), list.end());
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        Entry& first = entries[i];
        Entry& second = entries[i + 1];
        if (first.partner != second.station || second.partner != first.station ||
            first.trueSeconds != second.trueSeconds)
            continue;
        ++i;
        if (!first.code.empty() || stations[first.partner].logIndex < 0 ||
            stations[second.partner].logIndex < 0)
            continue;
        Entry& side = sim.random() % 2 ? first : second;
        Entry& across = &side == &first ? second : first;
        const double roll = std::uniform_real_distribution<double>(0, 1)(sim.random);
        const double call = 2 * settings.bustedCall, exchange = call + 2 * settings.bustedExchange,
                     nil = exchange + 2 * settings.nil, far = nil + 2 * settings.farBustedCall,
                     previous = far + 2 * settings.previousCall, rejected = previous + 2 * settings.rejectedLines;
        // A call the logging station may write instead of the real one: not
        // its own, nor a station it works on this band as well.
        const auto free = [&](const std::string& miscopied) {
            const auto other = indexOf.find(miscopied);
            return miscopied.size() >= 3 && miscopied != side.call &&
                   (other == indexOf.end() ||
                    (other->second != side.station && !sim.worked.count(WorkedKey(side.station, other->second, side.band))));
        };
        const auto bust = [&](const std::string& miscopied) {
            side.code = "BUSTED_CALL";
            side.correct = side.call;
            side.call = miscopied;
        };
        const bool portable = side.call.find('/') != std::string::npos;
        if (portable && sim.Chance(settings.droppedPortable)) {
            if (free(WithoutPortable(side.call))) bust(WithoutPortable(side.call));
            continue;
        }
        if (roll >= nil && roll < far) {
            for (int tries = 0; tries < 20; ++tries) {
                std::string miscopied = MiscopiedCall(side.call, sim.random);
                miscopied = MiscopiedCall(miscopied, sim.random);
                if (sim.random() % 2) miscopied = MiscopiedCall(miscopied, sim.random);
                if (free(miscopied) && WithoutPortable(miscopied) != WithoutPortable(side.call)) {
                    bust(miscopied);
                    break;
                }
            }
            continue;
        }
        if (roll >= far && roll < previous) {
            // The other station's QSO just before this one: its call written here.
            const auto& worked = workedBy[size_t(across.station)];
            auto at = std::lower_bound(worked.begin(), worked.end(), std::pair(across.trueSeconds, -1));
            if (at != worked.begin()) {
                // A station that sends a log: its log shows where it was.
                const Station& previousStation = stations[size_t(std::prev(at)->second)];
                if (previousStation.logIndex >= 0 && free(previousStation.call) &&
                    across.trueSeconds - std::prev(at)->first < 600)
                    bust(previousStation.call);
            }
            continue;
        }
        if (roll >= previous && roll < rejected) {
            side.code = "OUTSIDE";
            side.received.clear();
            continue;
        }
        if (roll < call) {
            std::string miscopied;
            // The miscopy may be another station's call, but not one the
            // logging station works on this band as well.
            for (int tries = 0; tries < 20; ++tries) {
                miscopied = MiscopiedCall(side.call, sim.random);
                const auto other = indexOf.find(miscopied);
                if (miscopied.size() >= 3 &&
                    (other == indexOf.end() ||
                     (other->second != side.station &&
                      !sim.worked.count(WorkedKey(side.station, other->second, side.band)))))
                    break;
                miscopied.clear();
            }
            if (miscopied.empty()) continue;
            side.code = "BUSTED_CALL";
            side.correct = side.call;
            side.call = miscopied;
        } else if (roll < exchange) {
            side.code = "BUSTED_EXCHANGE";
            side.correct = side.received;
            side.received = MiscopiedNumber(side.received, sim.random);
        } else if (roll < nil) {
            side.code = "NIL";
            across.dropped = true;
        }
    }
}

// Each station's log as its clock shows it, with the duplicates it logged
// (a QSO repeated later on the band); the truth of every error.
SimContest LogTheContacts(Simulation& sim) {
    SimContest contest;
    contest.logs.resize(size_t(sim.logs));
    std::vector<std::vector<Entry*>> perLog(static_cast<size_t>(sim.logs));
    for (Entry& e : sim.entries)
        if (sim.stations[e.station].logIndex >= 0 && !e.dropped) perLog[size_t(e.station)].push_back(&e);

    const int64_t end = sim.settings.startSeconds + int64_t(sim.slots) * kSlotSeconds;
    std::vector<Entry> dupes;  // stable storage for the repeated QSOs
    dupes.reserve(sim.entries.size() / 50 + 16);
    for (int l = 0; l < sim.logs; ++l) {
        auto& list = perLog[size_t(l)];
        const size_t original = list.size();
        for (size_t i = 0; i < original; ++i) {
            if (list[i]->code == "OUTSIDE" || !sim.Chance(sim.settings.dupe)) continue;
            const int64_t later = list[i]->trueSeconds + 300 + int64_t(sim.random() % 3300);
            if (later >= end || dupes.size() == dupes.capacity()) continue;
            Entry copy = *list[i];
            copy.trueSeconds = later;
            copy.code = "DUPE";
            copy.correct.clear();
            dupes.push_back(std::move(copy));
            list.push_back(&dupes.back());
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry* x, const Entry* y) { return x->trueSeconds < y->trueSeconds; });
        // Two QSOs of a call on a band keep their order when the clock is
        // applied; the later one is the duplicate.
        SimLog& log = contest.logs[size_t(l)];
        const Station& self = sim.stations[size_t(l)];
        log.call = self.call;
        log.cabrillo = sim.Chance(sim.settings.cabrilloShare);
        log.checklog = sim.Chance(sim.settings.checklogs);
        log.cabrillo = log.cabrillo || log.checklog;
        // A log kept in local time: its times one to three hours off, either way.
        const int64_t localHours = sim.Chance(sim.settings.localTimeLogs) ? int64_t(1 + sim.random() % 3) * (sim.random() % 2 ? 1 : -1) : 0;
        for (const Entry* e : list) {
            SimQso q;
            q.call = e->call;
            q.band = kBands[e->band];
            q.mode = e->mode;
            q.freqHz = e->freqHz;
            q.loggedSeconds = e->trueSeconds + self.clockOffset + 3600 * localHours;
            q.exchSent = self.exchange;
            q.exchReceived = e->received;
            if (!e->code.empty()) contest.truth.push_back({size_t(l), log.qsos.size(), e->code, e->correct});
            log.qsos.push_back(std::move(q));
        }
    }
    return contest;
}

// The rest of the truth: uniques as the logs show them, a call without a log
// that one log alone holds, not counting the logs that miscopied another call
// into it (the unique stations, and a casual station worked only once); then
// all of it in log order.
void AddUniquesToTheTruth(SimContest& contest) {
    // A miscopied call holds nothing: it is the station it stands for.
    std::set<std::pair<size_t, size_t>> flagged, busted;
    for (const SimTruth& t : contest.truth) {
        flagged.insert({t.log, t.qso});
        if (t.code == "BUSTED_CALL") busted.insert({t.log, t.qso});
    }
    std::unordered_map<std::string, std::set<size_t>> holders;
    std::unordered_set<std::string> logCalls;
    for (const SimLog& log : contest.logs) logCalls.insert(log.call);
    for (size_t l = 0; l < contest.logs.size(); ++l)
        for (size_t i = 0; i < contest.logs[l].qsos.size(); ++i)
            if (!logCalls.count(contest.logs[l].qsos[i].call) && !busted.count({l, i}))
                holders[contest.logs[l].qsos[i].call].insert(l);

    for (size_t l = 0; l < contest.logs.size(); ++l)
        for (size_t i = 0; i < contest.logs[l].qsos.size(); ++i) {
            const SimQso& q = contest.logs[l].qsos[i];
            const auto h = holders.find(q.call);
            if (h != holders.end() && h->second.size() == 1 && !flagged.count({l, i}))
                contest.truth.push_back({l, i, "UNIQUE", ""});
        }
    std::sort(contest.truth.begin(), contest.truth.end(), [](const SimTruth& a, const SimTruth& b) {
        return std::tie(a.log, a.qso) < std::tie(b.log, b.qso);
    });
}

}  // namespace

SimContest Simulate(const SimSettings& settings, const std::vector<std::string>& callPool) {
    Simulation sim(settings);
    MakeStations(sim, callPool);
    MakeContacts(sim);
    WorkUniqueStations(sim);
    InjectErrors(sim);
    SimContest contest = LogTheContacts(sim);
    AddUniquesToTheTruth(contest);
    return contest;
}

std::string MinuteText(int64_t seconds) { return MinuteText(TimeOfSeconds(seconds)); }

namespace {

constexpr size_t kCabrilloHeaderLines = 6;

void AdifField(std::string& out, const char* name, const std::string& value) {
    out += '<';
    out += name;
    out += ':';
    out += std::to_string(value.size());
    out += '>';
    out += value;
    out += ' ';
}

}  // namespace

size_t LogPosition(const SimLog& log, size_t qso) {
    return log.cabrillo ? kCabrilloHeaderLines + qso + 1 : qso + 1;
}

std::string LogText(const SimLog& log) {
    std::string out;
    out.reserve(log.qsos.size() * 120 + 256);
    if (log.cabrillo) {
        out += "START-OF-LOG: 3.0\nCONTEST: ZOVA-WW-RTTY\nCALLSIGN: " + log.call + "\nCATEGORY-OPERATOR: " +
               (log.checklog ? "CHECKLOG" : "SINGLE-OP") + "\nCATEGORY-MODE: RTTY\nCREATED-BY: zova-sim\n";
        for (const SimQso& q : log.qsos) {
            const std::string when = MinuteText(q.loggedSeconds);
            char line[200];
            std::snprintf(line, sizeof line, "QSO: %5u %s %s %s %-3s %s %-13s %-3s %s\n", q.freqHz / 1000,
                          q.mode == "RTTY" ? "RY" : "DG", when.c_str(), log.call.c_str(), "599",
                          q.exchSent.c_str(), q.call.c_str(), "599", q.exchReceived.c_str());
            out += line;
        }
        out += "END-OF-LOG:\n";
        return out;
    }
    out += "ZOVA WW RTTY CONTEST log written by zova-sim\n<ADIF_VER:5>3.1.4 <PROGRAMID:8>zova-sim <EOH>\n";
    for (const SimQso& q : log.qsos) {
        const std::string when = MinuteText(q.loggedSeconds);  // "YYYY-MM-DD HHMM"
        char seconds[3];
        std::snprintf(seconds, sizeof seconds, "%02d", int(((q.loggedSeconds % 60) + 60) % 60));
        AdifField(out, "CALL", q.call);
        AdifField(out, "QSO_DATE", when.substr(0, 4) + when.substr(5, 2) + when.substr(8, 2));
        AdifField(out, "TIME_ON", when.substr(11, 4) + seconds);
        AdifField(out, "BAND", q.band);
        char mhz[24];
        std::snprintf(mhz, sizeof mhz, "%u.%06u", q.freqHz / 1000000, q.freqHz % 1000000);
        AdifField(out, "FREQ", mhz);
        AdifField(out, "MODE", q.mode);
        AdifField(out, "RST_SENT", "599");
        AdifField(out, "RST_RCVD", "599");
        AdifField(out, "STX_STRING", q.exchSent);
        if (!q.exchReceived.empty()) AdifField(out, "SRX_STRING", q.exchReceived);
        AdifField(out, "STATION_CALLSIGN", log.call);
        out += "<EOR>\n";
    }
    return out;
}

std::vector<std::string> ReadCallPool(const std::string& path) {
    std::vector<std::string> calls;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        calls.push_back(line);
    }
    return calls;
}
