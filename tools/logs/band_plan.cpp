/*
 * Maps frequencies in Hz to band names through one table of inclusive band edges, and reads logged
 * frequency text into whole Hz. Text is parsed digit by digit, so decimal MHz or kHz values land
 * exactly on Hz. ParseLoggedFrequency tries MHz first and falls back to kHz when only that reading
 * lands in a band. The QSO helpers use the same table to fill missing frequencies from a band's
 * lower edge and to list QSOs whose frequency and band disagree.
 */
#include "band_plan.h"

#include "log_qso.h"
#include "text.h"

namespace {

struct BandEdge {
    const char* band;
    unsigned long long lowHz;
    unsigned long long highHz;
};

// The ADIF 3 band table (edges inclusive).
constexpr BandEdge kBands[] = {
    {"2190m", 136000ULL, 137000ULL},          {"630m", 472000ULL, 479000ULL},
    {"560m", 501000ULL, 504000ULL},           {"160m", 1800000ULL, 2000000ULL},
    {"80m", 3500000ULL, 4000000ULL},          {"60m", 5060000ULL, 5450000ULL},
    {"40m", 7000000ULL, 7300000ULL},          {"30m", 10100000ULL, 10150000ULL},
    {"20m", 14000000ULL, 14350000ULL},        {"17m", 18068000ULL, 18168000ULL},
    {"15m", 21000000ULL, 21450000ULL},        {"12m", 24890000ULL, 24990000ULL},
    {"10m", 28000000ULL, 29700000ULL},        {"8m", 40000000ULL, 45000000ULL},
    {"6m", 50000000ULL, 54000000ULL},         {"5m", 54000001ULL, 69900000ULL},
    {"4m", 70000000ULL, 71000000ULL},         {"2m", 144000000ULL, 148000000ULL},
    {"1.25m", 222000000ULL, 225000000ULL},    {"70cm", 420000000ULL, 450000000ULL},
    {"33cm", 902000000ULL, 928000000ULL},     {"23cm", 1240000000ULL, 1300000000ULL},
    {"13cm", 2300000000ULL, 2450000000ULL},   {"9cm", 3300000000ULL, 3500000000ULL},
    {"6cm", 5650000000ULL, 5925000000ULL},    {"3cm", 10000000000ULL, 10500000000ULL},
};

}  // namespace

// A linear scan returns the first entry whose inclusive edges hold hz. The edges do not overlap,
// so at most one matches: 6m ends at 54000000 and 5m starts one Hz above it.
std::string BandFromFrequency(unsigned long long hz) {
    for (const BandEdge& edge : kBands)
        if (hz >= edge.lowHz && hz <= edge.highHz) return edge.band;
    return {};
}

std::string NormalizeBand(std::string_view band) { return Lower(Trim(band)); }

namespace {

// A plain decimal number times `unitHz` (1000000 for MHz, 1000 for kHz) in
// whole Hz, digits only (no binary rounding); what lies below 1 Hz is dropped.
std::optional<unsigned> ParseInUnit(std::string_view text, unsigned long long unitHz) {
    const std::string value = Trim(text);
    if (value.empty()) return std::nullopt;
    unsigned long long whole = 0;
    size_t i = 0;
    bool digits = false;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        whole = whole * 10 + unsigned(value[i] - '0');
        // Stops before whole * unitHz can overflow 64 bits on a long run of digits; the exact
        // 32-bit limit is checked at the end. For MHz the bound is 4295, so 14085 is rejected
        // here.
        if (whole > 0xFFFFFFFFULL / unitHz + 1) return std::nullopt;  // cannot fit 32 bits of Hz
        digits = true;
    }
    unsigned long long hz = whole * unitHz;
    if (i < value.size() && value[i] == '.') {
        ++i;
        // Example in MHz, "14.0855": whole gives 14000000, then the digits 0, 8, 5, 5 times
        // 100000, 10000, 1000, 100 add up to 14085500 Hz. Once scale reaches 0, further digits add
        // nothing.
        unsigned long long scale = unitHz / 10;
        for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
            hz += (unsigned long long)(value[i] - '0') * scale;  // beyond 1 Hz: dropped
            scale /= 10;
            digits = true;
        }
    }
    if (!digits || i != value.size() || hz > 0xFFFFFFFFULL) return std::nullopt;
    return unsigned(hz);
}

}  // namespace

std::optional<unsigned> ParseMegahertz(std::string_view text) { return ParseInUnit(text, 1000000ULL); }

// "14085.0" fails as MHz, then as kHz gives 14085000 Hz, which is in 20m, so kilohertz is set. "3"
// lies in no band either way and stays 3 MHz.
std::optional<LoggedFrequency> ParseLoggedFrequency(std::string_view text) {
    const std::optional<unsigned> mhz = ParseMegahertz(text);
    if (mhz && !BandFromFrequency(*mhz).empty()) return LoggedFrequency{*mhz, false};
    if (const std::optional<unsigned> khz = ParseInUnit(text, 1000ULL); khz && !BandFromFrequency(*khz).empty())
        return LoggedFrequency{*khz, true};
    if (mhz) return LoggedFrequency{*mhz, false};
    return std::nullopt;
}

std::optional<unsigned> BandLowerEdgeHz(std::string_view band) {
    const std::string name = NormalizeBand(band);
    for (const BandEdge& edge : kBands)
        if (name == edge.band && edge.lowHz <= 0xFFFFFFFFULL) return unsigned(edge.lowHz);
    return std::nullopt;
}

size_t UseBandEdgeForMissingFrequencies(std::vector<LogQso>& qsos) {
    size_t filled = 0;
    for (LogQso& qso : qsos) {
        if (qso.freqHz != 0 || qso.band.empty()) continue;
        if (const auto edge = BandLowerEdgeHz(qso.band)) {
            qso.freqHz = *edge;
            qso.freqFromBand = true;
            ++filled;
        }
    }
    return filled;
}

std::vector<const LogQso*> FrequenciesOutsideTheirBand(const std::vector<LogQso>& qsos) {
    std::vector<const LogQso*> outside;
    for (const LogQso& qso : qsos)
        if (qso.freqHz != 0 && !qso.band.empty() && !qso.freqFromBand &&
            BandFromFrequency(qso.freqHz) != NormalizeBand(qso.band))
            outside.push_back(&qso);
    return outside;
}
