#pragma once
// ADIF logs made for the benchmarks: a seeded contest of DL5ZOV's QSOs with
// some duplicates and some QSOs on a band or in a mode the plug-in rejects
// (which it journals), the same text for the same shape on every run.
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <tuple>

struct SyntheticContest {
    int hours = 0;          // the QSOs spread evenly over this many hours from 2026-03-07 00:00; 0: a second apart
    int bandRun = 1;        // QSOs in a row on one band on average; 1: any band for each QSO
    unsigned dupePercent = 5, wrongBandPercent = 3, wrongModePercent = 2;
    unsigned stations = 5000;  // the received numbers: 0001 up to this
};

inline std::string MakeSyntheticAdif(int count, const SyntheticContest& shape) {
    std::mt19937 random(20260307u + unsigned(count));
    const char* const bands[] = {"80m", "40m", "20m", "15m", "10m"};
    std::string text = "made for the benchmark <ADIF_VER:5>3.1.4 <EOH>\n";
    const char* band = bands[0];
    for (int i = 0; i < count; ++i) {
        if (random() % unsigned(shape.bandRun) == 0) band = bands[random() % 5];
        const unsigned roll = random() % 100;
        const bool dupe = roll < shape.dupePercent;
        const bool wrongBand = !dupe && roll < shape.dupePercent + shape.wrongBandPercent;
        const bool wrongMode =
            !dupe && !wrongBand && roll < shape.dupePercent + shape.wrongBandPercent + shape.wrongModePercent;
        const long second = shape.hours ? long(i) * shape.hours * 3600 / count : i % 86400;
        char record[320];
        std::snprintf(record, sizeof record,
                      "<CALL:7>K%06u <QSO_DATE:8>202603%02ld <TIME_ON:6>%02ld%02ld%02ld <BAND:%d>%s "
                      "<MODE:%d>%s <RST_SENT:3>599 <RST_RCVD:3>599 <STX_STRING:4>0042 <SRX_STRING:4>%04u "
                      "<STATION_CALLSIGN:6>DL5ZOV <EOR>\n",
                      dupe ? unsigned(i / 2) : unsigned(i), 7 + second / 86400, second / 3600 % 24, second / 60 % 60,
                      second % 60, wrongBand ? 4 : 3, wrongBand ? "160m" : band, wrongMode ? 3 : 4,
                      wrongMode ? "PSK" : "RTTY", 1 + unsigned(random() % shape.stations));
        text += record;
    }
    return text;
}

// The text made once per count and shape.
inline const std::string& SyntheticAdif(int count, const SyntheticContest& shape) {
    static std::map<std::tuple<int, int, int>, std::string> texts;
    const auto key = std::make_tuple(count, shape.hours, shape.bandRun);
    auto it = texts.find(key);
    if (it == texts.end()) it = texts.emplace(key, MakeSyntheticAdif(count, shape)).first;
    return it->second;
}
