/*
 * Turns zova-score's results into text. ScoreJson writes a ScoreReport as a JSON object with its
 * keys in a fixed order, passing every string through Quoted. CountJournalReasons adds the
 * plug-in's journal reasons into that report's counters. QsoPlace, ListLine and NoCallLine write
 * the --list lines that say where each QSO sits in an ADIF or Cabrillo log.
 */
#include "report.h"

#include <cstdio>

#include "utf8.h"

namespace {

// A JSON string. Log texts are 8-bit in any code page: a byte that is not
// part of valid UTF-8 is written as the character of the same number.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // The index moves past a whole UTF-8 sequence when one starts here and by one byte otherwise,
    // so multi-byte characters are copied intact.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char escape[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (const size_t length = Utf8SequenceLength(text, i); length > 0) {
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
    // A log without a claimed score writes JSON null, not 0.
    json += "  \"claimed_score\": " + (r.claimedScore ? std::to_string(*r.claimedScore) : "null") + ",\n";
    json += "  \"qsos_in_log\": " + std::to_string(r.qsosRead) + ",\n";
    json += "  \"qsos_left_out_by_period\": " + std::to_string(r.leftOutByPeriod) + ",\n";
    json += "  \"records_skipped\": " + std::to_string(r.recordsSkipped) + ",\n";
    json += "  \"qsos_without_call\": " + std::to_string(r.withoutCall) + "\n";
    return json + "}\n";
}

// The counts are added to those already in the report and never reset. Any reason other than the
// three named here is not counted.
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

namespace {

// Which number a QSO that the plug-in journaled as NO RX NUMBER lacks.
std::string MissingNumbers(const LogQso& qso, LogFormat format) {
    const bool sent = qso.exchSent.empty(), received = qso.exchReceived.empty();
    // A Cabrillo log only names a missing received number, while an ADIF log names the fields it
    // read for each number. When both numbers are present the answer is empty and ListLine adds no
    // detail.
    if (format == LogFormat::cabrillo) return received ? "no received number" : "";
    if (sent && received) return "no sent and no received number";
    if (sent) return "no sent number: STX_STRING, STX";
    if (received) return "no received number: SRX_STRING, SRX";
    return {};
}

}  // namespace

std::string ListLine(const LogQso& qso, LogFormat format, const std::string& journalLine) {
    const std::string where = QsoPlace(qso, format);
    std::string reason = JournalReason(journalLine);
    // With no reason found, the line shows "?" where the reason would be.
    if (reason.empty()) reason = "?";
    std::string line = journalLine;
    // The journal line without its marker, which the reason already says.
    if (const size_t marker = line.rfind(reason + " !!!"); marker != std::string::npos) line.erase(marker);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::string out = where + ": " + reason;
    // The plug-in's NO RX NUMBER stands for either number: which one is missing.
    if (const std::string detail = reason == "NO RX NUMBER" ? MissingNumbers(qso, format) : ""; !detail.empty())
        out += " (" + detail + ")";
    return out + ": " + line;
}

std::string NoCallLine(const LogQso& qso, LogFormat format) {
    char when[24];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d", qso.year, qso.month, qso.day, qso.hour, qso.minute);
    // The fields are joined by two spaces and written as read, so an empty band or number leaves
    // only the spaces.
    return QsoPlace(qso, format) + ": NO CALL (the plug-in stores it but scores it nowhere): " + when + "  " +
           qso.band + "  " + qso.mode + "  " + qso.exchSent + "  " + qso.exchReceived;
}
