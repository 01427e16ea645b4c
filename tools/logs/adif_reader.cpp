#include "adif_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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

// Line ends in `text`: most loggers write a record per line, so it is the
// number of records, or a few times that when they write a field per line.
size_t LineEnds(std::string_view text) {
    size_t count = 0;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at != end; ++at, ++count) {
        at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!at) break;
    }
    return count;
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

// The fields of each name length, so a name is compared with a few at most.
constexpr size_t kLongestFieldName = 16;
struct FieldsOfLength {
    int count = 0;
    FieldName names[4] = {};
};
constexpr auto kFieldsByLength = [] {
    std::array<FieldsOfLength, kLongestFieldName + 1> byLength{};
    for (int f = 0; f < kFieldNames; ++f) {
        FieldsOfLength& same = byLength[kFieldNameTexts[f].size()];
        same.names[same.count++] = FieldName(f);
    }
    return byLength;
}();

// The offset of the first ':', '>' or '<' at or after `from`, else text.size().
// Eight bytes at a time: a field name is read in one or two steps.
size_t EndOfName(std::string_view text, size_t from) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
        // High bit set in the lowest byte equal to `byte` (bytes above it may show false hits).
        const auto bytesEqual = [](uint64_t word, unsigned char byte) {
            const uint64_t x = word ^ (kOnes * byte);
            return (x - kOnes) & ~x & kHighs;
        };
        while (from + 8 <= text.size()) {
            uint64_t word;
            std::memcpy(&word, text.data() + from, 8);
            const uint64_t hits = bytesEqual(word, ':') | bytesEqual(word, '>') | bytesEqual(word, '<');
            if (hits) return from + size_t(std::countr_zero(hits) / 8);
            from += 8;
        }
    }
    while (from < text.size() && !kEndsName[static_cast<unsigned char>(text[from])]) ++from;
    return from;
}

bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    // Most logs write names in upper case: exact bytes first, case folded from the first difference.
    size_t same = 0;
    for (uint64_t a, b; same + 8 <= text.size(); same += 8) {
        std::memcpy(&a, text.data() + same, 8);
        std::memcpy(&b, upper.data() + same, 8);
        if (a != b) break;
    }
    while (same < text.size() && text[same] == upper[same]) ++same;
    for (size_t i = same; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

std::string_view TrimmedView(std::string_view text) {
    // ' ' and \t \n \v \f \r (9 to 13).
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (text.empty() || (!blank(text.front()) && !blank(text.back()))) return text;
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
    void Clear() {
        number = line = 0;
        any = false;
        for (Field& field : fields) field.present = false;
    }
};

std::string Where(const Record& record) {
    return "record " + std::to_string(record.number) + " (line " + std::to_string(record.line) + ")";
}

const std::string_view* Find(const Record& record, FieldName name) {
    return record.fields[name].present ? &record.fields[name].value : nullptr;
}

// The preferred field's trimmed value, else the fallback's, into `out`
// (assigned in place: no string made on the way); true when the preferred
// field gave it.
bool AssignFirstOf(std::string& out, const Record& record, FieldName preferred, FieldName fallback) {
    if (const std::string_view* value = Find(record, preferred)) {
        if (const std::string_view trimmed = TrimmedView(*value); !trimmed.empty()) {
            out.assign(trimmed);
            return true;
        }
    }
    if (const std::string_view* other = Find(record, fallback)) out.assign(TrimmedView(*other));
    return false;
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
void AssignExchange(std::string& out, const Record& record, FieldName stringField, FieldName numberField) {
    if (AssignFirstOf(out, record, stringField, numberField)) return;
    if (AllDigits(out) && out.size() < 4) out.insert(0, 4 - out.size(), '0');
}

// Fills a default-made `qso` from the record.
void ReadQso(const Record& record, LogQso& qso) {
    qso.record = record.number;
    qso.line = record.line;
    AssignFirstOf(qso.call, record, kCall, kCall);
    UpperInPlace(qso.call);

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

    AssignFirstOf(qso.mode, record, kMode, kMode);
    UpperInPlace(qso.mode);
    AssignFirstOf(qso.rstSent, record, kRstSent, kRstSent);
    AssignFirstOf(qso.rstReceived, record, kRstRcvd, kRstRcvd);
    AssignExchange(qso.exchSent, record, kStxString, kStx);
    AssignExchange(qso.exchReceived, record, kSrxString, kSrx);
    AssignFirstOf(qso.ownCall, record, kStationCallsign, kOperator);
    UpperInPlace(qso.ownCall);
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

    // Reserved at once instead of moving the QSOs read at every growth: a
    // record per line, as most loggers write, and some 64 bytes a record at
    // least (a hint only; the list grows past it if need be).
    const std::string_view body = text.substr(pos);
    log.qsos.reserve(std::min(LineEnds(body) + 1, body.size() / 64));

    Record current;
    size_t records = 0;
    // A malformed record is noted and the reading goes on after its <EOR>.
    const auto skip = [&](const LogError& error, size_t from) {
        if (bad == BadRecords::stop) throw error;
        log.skipped.push_back(error.what());
        const size_t eor = FindNoCase(text, "<eor>", from);
        pos = eor == std::string_view::npos ? text.size() : eor + 5;
        current.Clear();
        ++records;
    };
    while (true) {
        // The next tag mostly follows a value after a blank or a line end.
        size_t open = pos;
        while (open < text.size() && open < pos + 4 && text[open] != '<') ++open;
        if (open >= text.size() || text[open] != '<') open = text.find('<', open);
        if (open == std::string_view::npos) break;
        try {
            if (!current.any && current.number == 0) {
                current.number = records + 1;
                current.line = lines.LineAt(open);
            }
            // Name up to ':' or '>'.
            const size_t i = EndOfName(text, open + 1);
            if (i >= text.size() || text[i] == '<')
                throw LogError(Where(current) + ": tag '" + Clip(text.substr(open, i - open), kLogTextClip) +
                               "' at line " + std::to_string(lines.LineAt(open)) + " is not closed");
            std::string_view name = text.substr(open + 1, i - open - 1);
            if (!name.empty() && (static_cast<unsigned char>(name.front()) <= ' ' ||
                                  static_cast<unsigned char>(name.back()) <= ' '))
                name = TrimmedView(name);
            if (text[i] == '>') {
                pos = i + 1;
                if (EqualsUpper(name, "EOR")) {
                    if (current.any) {
                        // Read in place at the end of the list; a bad record is taken off again.
                        try {
                            ReadQso(current, log.qsos.emplace_back());
                        } catch (const LogError& error) {
                            log.qsos.pop_back();
                            if (bad == BadRecords::stop) throw;
                            log.skipped.push_back(error.what());
                        }
                        ++records;
                    }
                    current.Clear();
                } else if (EqualsUpper(name, "EOH")) {
                    current.Clear();  // a second header end: what came before was header too
                } else {
                    throw LogError(Where(current) + ": malformed field length in '" +
                                   Clip(text.substr(open, i + 1 - open), kLogTextClip) + "' (no length)");
                }
                continue;
            }
            // The specifier ends at '>': LENGTH, then an optional ":TYPE".
            // Mostly digits and then '>': else the first '>' or '<' is looked for.
            size_t close = i + 1;
            while (close < text.size() && text[close] >= '0' && text[close] <= '9') ++close;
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
            if (name.size() <= kLongestFieldName) {
                const FieldsOfLength& candidates = kFieldsByLength[name.size()];
                const char first = char(name.front() & ~0x20);  // upper case for a letter
                for (int k = 0; k < candidates.count; ++k)
                    if (kFieldNameTexts[candidates.names[k]].front() == first &&
                        EqualsUpper(name, kFieldNameTexts[candidates.names[k]])) {
                        current.fields[candidates.names[k]] = {text.substr(valueStart, size_t(length)), true};
                        break;
                    }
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
