#include "adif_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "band_plan.h"
#include "calendar.h"
#include "text.h"

namespace {

// Tracks the 1-based line of an offset, moving forward only.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    size_t LineAt(size_t offset) {
        offset = std::min(offset, text_.size());
        // From one line end to the next: a record is mostly one line.
        while (pos_ < offset) {
            const void* end = std::memchr(text_.data() + pos_, '\n', offset - pos_);
            if (!end) {
                pos_ = offset;
                break;
            }
            pos_ = size_t(static_cast<const char*>(end) - text_.data()) + 1;
            ++line_;
        }
        return line_;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 1;
};

size_t FindNoCase(std::string_view text, std::string_view needle, size_t from = 0) {
    if (needle.size() > text.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size()) {
            char c = text[i + k];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != needle[k]) break;
            ++k;
        }
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

// The fields a QSO is read from, by their upper-case names; any other field
// only makes the record a record.
enum FieldName {
    kCall, kQsoDate, kTimeOn, kFreq, kBand, kMode, kRstSent, kRstRcvd, kStxString, kStx, kSrxString, kSrx,
    kStationCallsign, kOperator, kFieldNames
};
constexpr std::string_view kFieldNameTexts[kFieldNames] = {
    "CALL", "QSO_DATE", "TIME_ON", "FREQ", "BAND", "MODE", "RST_SENT", "RST_RCVD", "STX_STRING", "STX",
    "SRX_STRING", "SRX", "STATION_CALLSIGN", "OPERATOR"};

// The characters that end a field's name: ':', '>' and '<' (a tag not closed).
constexpr auto kEndsName = [] {
    std::array<bool, 256> ends{};
    ends[':'] = ends['>'] = ends['<'] = true;
    return ends;
}();

bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

std::string_view TrimmedView(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// One field's value, as the text holds it (the last one given counts).
struct Field {
    std::string_view value;
    bool present = false;
};

struct Record {
    size_t number = 0;
    size_t line = 0;
    bool any = false;  // a field of any name was read
    Field fields[kFieldNames];
};

std::string Where(const Record& record) {
    return "record " + std::to_string(record.number) + " (line " + std::to_string(record.line) + ")";
}

const std::string_view* Find(const Record& record, FieldName name) {
    return record.fields[name].present ? &record.fields[name].value : nullptr;
}

std::string FirstOf(const Record& record, FieldName preferred, FieldName fallback) {
    if (const std::string_view* value = Find(record, preferred); value && !TrimmedView(*value).empty())
        return std::string(TrimmedView(*value));
    if (const std::string_view* value = Find(record, fallback)) return std::string(TrimmedView(*value));
    return {};
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int Digits(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The exchange from its string field, else from the numeric SRX/STX field. A
// logger writes serial 7 as "7" there, but the contest's exchange has four
// digits: "0007".
std::string Exchange(const Record& record, FieldName stringField, FieldName numberField) {
    if (const std::string_view* value = Find(record, stringField); value && !TrimmedView(*value).empty())
        return std::string(TrimmedView(*value));
    std::string number;
    if (const std::string_view* value = Find(record, numberField)) number = TrimmedView(*value);
    if (AllDigits(number) && number.size() < 4) number.insert(0, 4 - number.size(), '0');
    return number;
}

LogQso ToQso(const Record& record) {
    LogQso qso;
    qso.record = record.number;
    qso.line = record.line;
    qso.call = Upper(FirstOf(record, kCall, kCall));

    const std::string_view* date = Find(record, kQsoDate);
    if (!date) throw LogError(Where(record) + ": no QSO_DATE field");
    const std::string_view d = TrimmedView(*date);
    if (d.size() != 8 || !AllDigits(d))
        throw LogError(Where(record) + ": QSO_DATE '" + Clip(d, kLogTextClip) + "' is not a date (YYYYMMDD)");
    qso.year = Digits(d.substr(0, 4));
    qso.month = Digits(d.substr(4, 2));
    qso.day = Digits(d.substr(6, 2));

    const std::string_view* time = Find(record, kTimeOn);
    if (!time) throw LogError(Where(record) + ": no TIME_ON field");
    const std::string_view t = TrimmedView(*time);
    if ((t.size() != 4 && t.size() != 6) || !AllDigits(t))
        throw LogError(Where(record) + ": TIME_ON '" + Clip(t, kLogTextClip) + "' is not a time (HHMM or HHMMSS)");
    qso.hour = Digits(t.substr(0, 2));
    qso.minute = Digits(t.substr(2, 2));
    qso.second = t.size() == 6 ? Digits(t.substr(4, 2)) : 0;
    if (!IsValidDateTime(qso.year, qso.month, qso.day, qso.hour, qso.minute, qso.second))
        throw LogError(Where(record) + ": QSO_DATE " + std::string(d) + " TIME_ON " + std::string(t) +
                       " is not a valid date and time");

    if (const std::string_view* freq = Find(record, kFreq); freq && !TrimmedView(*freq).empty()) {
        const auto logged = ParseLoggedFrequency(*freq);
        if (!logged)
            throw LogError(Where(record) + ": FREQ '" + Clip(TrimmedView(*freq), kLogTextClip) +
                           "' is not a frequency in MHz");
        qso.freqHz = logged->hz;
        qso.freqInKilohertz = logged->kilohertz;
    }
    if (const std::string_view* band = Find(record, kBand); band && !TrimmedView(*band).empty())
        qso.band = NormalizeBand(*band);
    else if (qso.freqHz)
        qso.band = BandFromFrequency(qso.freqHz);

    qso.mode = Upper(FirstOf(record, kMode, kMode));
    qso.rstSent = FirstOf(record, kRstSent, kRstSent);
    qso.rstReceived = FirstOf(record, kRstRcvd, kRstRcvd);
    qso.exchSent = Exchange(record, kStxString, kStx);
    qso.exchReceived = Exchange(record, kSrxString, kSrx);
    qso.ownCall = Upper(FirstOf(record, kStationCallsign, kOperator));
    return qso;
}

}  // namespace

ParsedLog ReadAdif(std::string_view text) { return ReadAdif(text, BadRecords::stop); }

ParsedLog ReadAdif(std::string_view text, BadRecords bad) {
    ParsedLog log;
    log.format = LogFormat::adif;
    LineCounter lines(text);

    // The header is free text up to <EOH>; it may hold '<' that is no tag.
    size_t pos = 0;
    if (const size_t eoh = FindNoCase(text, "<eoh>"); eoh != std::string_view::npos)
        pos = eoh + 5;

    Record current;
    size_t records = 0;
    // A malformed record is noted and the reading goes on after its <EOR>.
    const auto skip = [&](const LogError& error, size_t from) {
        if (bad == BadRecords::stop) throw error;
        log.skipped.push_back(error.what());
        const size_t eor = FindNoCase(text, "<eor>", from);
        pos = eor == std::string_view::npos ? text.size() : eor + 5;
        current = Record{};
        ++records;
    };
    while (true) {
        const size_t open = text.find('<', pos);
        if (open == std::string_view::npos) break;
        try {
            if (!current.any && current.number == 0) {
                current.number = records + 1;
                current.line = lines.LineAt(open);
            }
            // Name up to ':' or '>'.
            size_t i = open + 1;
            while (i < text.size() && !kEndsName[static_cast<unsigned char>(text[i])]) ++i;
            if (i >= text.size() || text[i] == '<')
                throw LogError(Where(current) + ": tag '" + Clip(text.substr(open, i - open), kLogTextClip) +
                               "' at line " + std::to_string(lines.LineAt(open)) + " is not closed");
            const std::string_view name = TrimmedView(text.substr(open + 1, i - open - 1));
            if (text[i] == '>') {
                pos = i + 1;
                if (EqualsUpper(name, "EOR")) {
                    if (current.any) {
                        try {
                            log.qsos.push_back(ToQso(current));
                        } catch (const LogError& error) {
                            if (bad == BadRecords::stop) throw;
                            log.skipped.push_back(error.what());
                        }
                        ++records;
                    }
                    current = Record{};
                } else if (EqualsUpper(name, "EOH")) {
                    current = Record{};  // a second header end: what came before was header too
                } else {
                    throw LogError(Where(current) + ": malformed field length in '" +
                                   Clip(text.substr(open, i + 1 - open), kLogTextClip) + "' (no length)");
                }
                continue;
            }
            // The specifier ends at '>': LENGTH, then an optional ":TYPE".
            size_t close = i + 1;
            while (close < text.size() && text[close] != '>' && text[close] != '<') ++close;
            if (close >= text.size() || text[close] != '>')
                throw LogError(Where(current) + ": tag '" + Clip(text.substr(open, close - open), kLogTextClip) +
                               "' at line " + std::to_string(lines.LineAt(open)) + " is not closed");
            size_t j = i + 1;
            unsigned long long length = 0;
            bool overflow = false;
            while (j < close && text[j] >= '0' && text[j] <= '9') {
                length = length * 10 + unsigned(text[j] - '0');
                if (length > text.size()) overflow = true;
                ++j;
            }
            if (j == i + 1 || (j != close && text[j] != ':') || name.empty())
                throw LogError(Where(current) + ": malformed field length in '" +
                               Clip(text.substr(open, close + 1 - open), kLogTextClip) + "'");
            const size_t valueStart = close + 1;
            if (overflow || length > text.size() - valueStart)
                throw LogError(Where(current) + ": field '" + Clip(text.substr(open, valueStart - open), kLogTextClip) +
                               "' runs past the end of the file");
            current.any = true;
            for (int f = 0; f < kFieldNames; ++f)
                if (EqualsUpper(name, kFieldNameTexts[f])) {
                    current.fields[f] = {text.substr(valueStart, size_t(length)), true};
                    break;
                }
            pos = valueStart + size_t(length);
        } catch (const LogError& error) {
            skip(error, open + 1);
        }
    }
    if (current.any) {
        const LogError error(Where(current) + " has no <EOR>: the file ends inside it");
        if (bad == BadRecords::stop) throw error;
        log.skipped.push_back(error.what());
    }
    return log;
}
