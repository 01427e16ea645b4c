#include "report.h"

#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence at text[i], 0 when there is none.
size_t Utf8Length(const std::string& text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return 0;
    return length;
}

// A JSON string. Log texts are 8-bit in any code page: a byte that is not
// part of valid UTF-8 is written as the character of the same number.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char escape[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (const size_t length = Utf8Length(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
            continue;
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
        ++i;
    }
    return out + "\"";
}

std::string Band(const BandFigures& band) {
    return "{\"band\": " + Quoted(band.band) + ", \"qsos\": " + std::to_string(band.qsos) +
           ", \"points\": " + std::to_string(band.points) +
           ", \"multipliers\": " + std::to_string(band.multipliers) + "}";
}

}  // namespace

std::string ScoreJson(const ScoreReport& r) {
    std::string json = "{\n";
    json += "  \"log\": " + Quoted(r.log) + ",\n";
    json += "  \"format\": " + Quoted(r.format) + ",\n";
    json += "  \"call\": " + Quoted(r.call) + ",\n";
    json += "  \"period\": {\"start\": " + Quoted(r.start) + ", \"end\": " + Quoted(r.end) + "},\n";
    json += "  \"bands\": [\n";
    for (size_t i = 0; i < r.figures.bands.size(); ++i)
        json += "    " + Band(r.figures.bands[i]) + (i + 1 < r.figures.bands.size() ? ",\n" : "\n");
    json += "  ],\n";
    json += "  \"totals\": {\"qsos\": " + std::to_string(r.figures.total.qsos) +
            ", \"points\": " + std::to_string(r.figures.total.points) +
            ", \"multipliers\": " + std::to_string(r.figures.total.multipliers) + "},\n";
    json += "  \"dupes\": " + std::to_string(r.figures.dupes) + ",\n";
    json += "  \"bad_qsos\": {\"total\": " + std::to_string(r.figures.badQsos) +
            ", \"wrong_band\": " + std::to_string(r.wrongBand) +
            ", \"wrong_mode\": " + std::to_string(r.wrongMode) +
            ", \"no_rx_number\": " + std::to_string(r.noRxNumber) + "},\n";
    json += "  \"score\": " + std::to_string(r.figures.score) + ",\n";
    json += "  \"claimed_score\": " + (r.claimedScore ? std::to_string(*r.claimedScore) : "null") + ",\n";
    json += "  \"qsos_in_log\": " + std::to_string(r.qsosRead) + ",\n";
    json += "  \"qsos_left_out_by_period\": " + std::to_string(r.leftOutByPeriod) + ",\n";
    json += "  \"records_skipped\": " + std::to_string(r.recordsSkipped) + "\n";
    return json + "}\n";
}

void CountJournalReasons(const std::vector<JournalNote>& journal, ScoreReport& report) {
    for (const JournalNote& note : journal) {
        const std::string reason = JournalReason(note.line);
        if (reason == "WRONG BAND") ++report.wrongBand;
        else if (reason == "WRONG MODE") ++report.wrongMode;
        else if (reason == "NO RX NUMBER") ++report.noRxNumber;
    }
}

std::string QsoPlace(const LogQso& qso, LogFormat format) {
    if (format == LogFormat::cabrillo) return "line " + std::to_string(qso.line);
    return "record " + std::to_string(qso.record) + " (line " + std::to_string(qso.line) + ")";
}

std::string ListLine(const LogQso& qso, LogFormat format, const std::string& journalLine) {
    const std::string where = QsoPlace(qso, format);
    std::string reason = JournalReason(journalLine);
    if (reason.empty()) reason = "?";
    std::string line = journalLine;
    // The journal line without its marker, which the reason already says.
    if (const size_t marker = line.rfind(reason + " !!!"); marker != std::string::npos) line.erase(marker);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return where + ": " + reason + ": " + line;
}
