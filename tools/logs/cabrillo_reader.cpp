#include "cabrillo_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "band_plan.h"
#include "calendar.h"
#include "text.h"

namespace {

// A QSO line's fields: at most 11 are read; a line with more is counted as
// such without keeping them.
struct Tokens {
    static constexpr size_t kKept = 12;
    std::string_view kept[kKept];
    size_t count = 0;
    std::string_view operator[](size_t i) const { return kept[i]; }
    size_t size() const { return count; }
};

// The characters that part a QSO line's fields: blank and tab.
constexpr auto kParts = [] {
    std::array<bool, 256> parts{};
    parts[' '] = parts['\t'] = true;
    return parts;
}();

Tokens Split(std::string_view line) {
    Tokens tokens;
    const auto parts = [&](size_t i) { return kParts[static_cast<unsigned char>(line[i])]; };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && parts(i)) ++i;
        const size_t start = i;
        while (i < line.size() && !parts(i)) ++i;
        if (i > start) {
            if (tokens.count < Tokens::kKept) tokens.kept[tokens.count] = line.substr(start, i - start);
            ++tokens.count;
        }
    }
    return tokens;
}

bool Digits(std::string_view text, size_t count) {
    if (text.size() != count) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Above 30 MHz Cabrillo names the band instead of the frequency.
struct BandName {
    std::string_view token;
    std::string_view band;
};
constexpr BandName kVhfBands[] = {{"50", "6m"},     {"70", "4m"},    {"144", "2m"},
                                  {"222", "1.25m"}, {"432", "70cm"}, {"902", "33cm"},
                                  {"1.2G", "23cm"}, {"2.3G", "13cm"}, {"3.4G", "9cm"},
                                  {"5.7G", "6cm"},  {"10G", "3cm"}};

void AssignHostMode(std::string& out, std::string_view mode) {
    out.assign(mode);
    UpperInPlace(out);
    if (out == "RY") out = "RTTY";
    else if (out == "PH") out = "SSB";
}

void AssignUpper(std::string& out, std::string_view text) {
    out.assign(text);
    UpperInPlace(out);
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A QSO line's QSO into a default-made `qso`, or a LogError saying which
// field does not parse.
void ReadQsoLine(std::string_view line, size_t lineNumber, LogQso& qso) {
    const auto fail = [&](const std::string& why) -> LogError {
        return LogError("line " + std::to_string(lineNumber) + ": QSO line does not parse: " + why);
    };
    const Tokens t = Split(line.substr(4));
    // A line that stops after the call lacks what was received: logs write such
    // QSOs with the received columns left blank. It is still a QSO, whose empty
    // fields the host would pass as empty text (the plug-in then rejects it).
    if (t.size() < 8 || t.size() > 11)
        throw fail("expected frequency, mode, date, time, own call, RST sent, exchange sent, "
                   "call, RST received, exchange received (and an optional transmitter), found " +
                   std::to_string(t.size()) + " fields");

    qso.line = lineNumber;

    const std::string_view freq = t[0];
    bool named = false;
    for (const BandName& vhf : kVhfBands)
        if (freq.size() == vhf.token.size() && StartsWithNoCase(freq, vhf.token)) {
            qso.band = vhf.band;
            named = true;
        }
    if (!named) {
        if (freq.empty() || freq.size() > 7 || !Digits(freq, freq.size()))
            throw fail("frequency '" + Clip(freq, kLogTextClip) + "' is not in kHz");
        // 4294967 kHz is the most a frequency in Hz can hold (unsigned 32 bits).
        if (Number(freq) > 4294967)
            throw fail("frequency '" + Clip(freq, kLogTextClip) + "' kHz is out of range");
        qso.freqHz = unsigned(Number(freq)) * 1000u;
        qso.band = BandFromFrequency(qso.freqHz);
    }
    AssignHostMode(qso.mode, t[1]);

    const std::string_view date = t[2], time = t[3];
    if (date.size() != 10 || !Digits(date.substr(0, 4), 4) || date[4] != '-' ||
        !Digits(date.substr(5, 2), 2) || date[7] != '-' || !Digits(date.substr(8, 2), 2))
        throw fail("date '" + Clip(date, kLogTextClip) + "' is not yyyy-mm-dd");
    if (!Digits(time, 4)) throw fail("time '" + Clip(time, kLogTextClip) + "' is not hhmm");
    qso.year = Number(date.substr(0, 4));
    qso.month = Number(date.substr(5, 2));
    qso.day = Number(date.substr(8, 2));
    qso.hour = Number(time.substr(0, 2));
    qso.minute = Number(time.substr(2, 2));
    if (!IsValidDateTime(qso.year, qso.month, qso.day, qso.hour, qso.minute, 0))
        throw fail(std::string(date) + " " + std::string(time) + " is not a valid date and time");

    AssignUpper(qso.ownCall, t[4]);
    qso.rstSent.assign(t[5]);
    qso.exchSent.assign(t[6]);
    AssignUpper(qso.call, t[7]);
    if (t.size() > 8) qso.rstReceived.assign(t[8]);
    if (t.size() > 9) qso.exchReceived.assign(t[9]);
}

// CLAIMED-SCORE: a whole number; blanks and digit-group separators allowed.
// Loggers write 0 when the operator claimed nothing: that is no claim.
std::optional<long long> ClaimedScore(std::string_view value) {
    std::string digits;
    for (char c : Trim(value)) {
        if (c >= '0' && c <= '9') digits += c;
        else if (c != ',' && c != '.' && c != ' ' && c != '\'') return std::nullopt;
    }
    if (digits.empty() || digits.size() > 15) return std::nullopt;
    const long long claimed = std::stoll(digits);
    if (claimed == 0) return std::nullopt;
    return claimed;
}

}  // namespace

ParsedLog ReadCabrillo(std::string_view text) { return ReadCabrillo(text, BadRecords::stop); }

ParsedLog ReadCabrillo(std::string_view text, BadRecords bad) {
    ParsedLog log;
    log.format = LogFormat::cabrillo;
    // One QSO per QSO: line, reserved at once instead of moving the QSOs read
    // at every growth (a hint only: a line may be skipped or spelled "qso:").
    // A QSO line takes some 50 bytes at least: a file of bare tags reserves no more.
    size_t qsoTags = 0;
    for (size_t at = text.find("QSO:"); at != std::string_view::npos; at = text.find("QSO:", at + 4)) ++qsoTags;
    log.qsos.reserve(std::min(qsoTags, text.size() / 32));
    std::string firstOwnCall;
    size_t lineNumber = 0;
    size_t qsoLines = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);

        // Most lines are QSO lines: they are told first.
        if (!StartsWithNoCase(line, "QSO:")) {
            if (StartsWithNoCase(line, "END-OF-LOG:")) break;
            if (StartsWithNoCase(line, "CALLSIGN:")) {
                log.ownCall = Upper(Trim(line.substr(9)));
                continue;
            }
            if (StartsWithNoCase(line, "CATEGORY")) {
                const size_t colon = line.find(':');
                const std::string tag = Upper(Trim(line.substr(0, colon == std::string_view::npos ? 0 : colon)));
                if (tag == "CATEGORY" || tag.rfind("CATEGORY-", 0) == 0)
                    log.categories.emplace_back(tag, std::string(Trim(line.substr(colon + 1))));
                continue;
            }
            if (StartsWithNoCase(line, "CLAIMED-SCORE:")) {
                log.claimedScore = ClaimedScore(line.substr(14));
            }
            continue;
        }

        ++qsoLines;
        // Read in place at the end of the list; a line that does not parse is taken off again.
        try {
            LogQso& qso = log.qsos.emplace_back();
            ReadQsoLine(line, lineNumber, qso);
            qso.record = qsoLines;
            if (firstOwnCall.empty()) firstOwnCall = qso.ownCall;
        } catch (const LogError& error) {
            log.qsos.pop_back();
            if (bad == BadRecords::stop) throw;
            log.skipped.push_back(error.what());
        }
    }
    if (log.ownCall.empty()) log.ownCall = firstOwnCall;
    return log;
}
