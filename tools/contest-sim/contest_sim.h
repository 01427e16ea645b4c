#pragma once
// A seeded contest simulator: stations with real-looking calls work each other
// on the contest bands following the time of day; every QSO is logged on both
// sides, then errors are injected at given rates while the truth (what a log
// checker should find) is kept aside. Used by zova-check's tests, its
// benchmark and the README example.
#include <cstdint>
#include <string>
#include <vector>

struct SimSettings {
    uint32_t seed = 1;
    int logs = 50;            // stations that submit a log
    int qsosPerLog = 200;     // QSOs a log holds on average, before errors (fewer when
                              // too few stations share the bands to work that many)
    int casualStations = -1;  // send no log, worked by several (-1: a fifth of the logs)
    int uniques = -1;         // send no log, worked exactly once (-1: a tenth of the logs)
    // Error rates per logged QSO.
    double bustedCall = 0.015;      // the other station's call miscopied (one edit)
    double bustedExchange = 0.01;   // the received number miscopied
    double nil = 0.005;             // the other station did not log the QSO
    double dupe = 0.005;            // the same station logged again on the band
    double offContest = 0.001;      // a QSO in another mode (the plug-in rejects it)
    // Errors that real contests show besides those.
    double farBustedCall = 0.002;   // the call miscopied two or three edits away
    double previousCall = 0.001;    // the call of the other station's previous QSO logged instead
    double portableStations = 0.03; // share of stations signing with a portable prefix or suffix
    double droppedPortable = 0.2;   // share of a portable station's QSOs logged without it
    double rejectedLines = 0.001;   // the number received left out (the plug-in rejects the line)
    double localTimeLogs = 0.01;    // share of logs kept in local time (whole hours off)
    double checklogs = 0.02;        // share of logs sent as checklogs (always Cabrillo)
    double skewedClocks = 0.1;      // share of stations whose clock runs off
    int clockOffsetMaxSeconds = 120;
    int hours = 24;
    double cabrilloShare = 0.5;     // the other logs are ADIF
    // Contest start, 2026-03-07 12:00 UTC, in seconds since 1970.
    int64_t startSeconds = 1772884800;
};

struct SimQso {
    std::string call;
    std::string band;  // "20m"
    std::string mode;  // "RTTY", else an off-contest mode
    unsigned freqHz = 0;
    int64_t loggedSeconds = 0;  // as the station's clock showed it
    std::string exchSent;
    std::string exchReceived;  // "" when the operator left it out
};

struct SimLog {
    std::string call;
    bool cabrillo = false;
    bool checklog = false;  // CATEGORY-OPERATOR: CHECKLOG
    std::vector<SimQso> qsos;  // in logged-time order
};

// What a log checker should report for one QSO: the codes of zova-check's
// findings.csv (NIL, BUSTED_CALL, BUSTED_EXCHANGE, UNIQUE, DUPE, OUTSIDE).
struct SimTruth {
    size_t log = 0;  // index into SimContest::logs
    size_t qso = 0;  // index into its qsos
    std::string code;
    std::string correct;
};

struct SimContest {
    std::vector<SimLog> logs;
    std::vector<SimTruth> truth;  // sorted by log, then QSO
};

// Calls are taken from the pool in a seeded order; when the pool is short,
// generated calls fill in.
SimContest Simulate(const SimSettings& settings, const std::vector<std::string>& callPool);

// The log as its station would submit it: Cabrillo 3.0 or ADIF.
std::string LogText(const SimLog& log);
// The line (Cabrillo) or record (ADIF) number of a QSO in LogText's text.
size_t LogPosition(const SimLog& log, size_t qso);
// "YYYY-MM-DD HHMM" of a time in seconds since 1970.
std::string MinuteText(int64_t seconds);

// Where Debian's hamradio-files puts its calls of active contesters.
inline constexpr char kDefaultCallPool[] = "/usr/share/hamradio-files/MASTER.SCP";

// Calls of a MASTER.SCP file (comment lines start with #); empty when it
// cannot be read.
std::vector<std::string> ReadCallPool(const std::string& path);
