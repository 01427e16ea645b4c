/*
 * Formats journal lines for rejected and duplicate QSOs, writes the journal file, and counts the
 * rejection lines in it. JournalLine joins the QSO fields and the text MarkerText picks.
 * StartJournal truncates the file and writes the header, AppendJournalLine adds one line per call,
 * and RewriteJournal replaces the whole file from in-memory entries. CountBadQsos counts either
 * the lines read from the file or those entries.
 */
#include "log/journal.h"

#include <charconv>

#include "platform/file_replace.h"
#include "platform/text_file.h"

namespace {

// Kept in the enum's order. Only these three texts count as bad, so DUPE lines are never counted.
constexpr std::string_view kRejectionMarkers[] = {"   WRONG BAND !!!", "   WRONG MODE !!!",
                                                  "   NO RX NUMBER !!!"};

// Every field gets two leading blanks, which is why a QSO line begins with "QSO:  ".
void AppendField(std::string& line, std::string_view text) {
    line.append("  ");
    for (char c : text) line.push_back(c == '\r' || c == '\n' ? ' ' : c);
}

}  // namespace

std::string_view MarkerText(JournalMarker marker) {
    switch (marker) {
        case JournalMarker::wrongBand: return kRejectionMarkers[0];
        case JournalMarker::wrongMode: return kRejectionMarkers[1];
        case JournalMarker::noRxNumber: return kRejectionMarkers[2];
        case JournalMarker::dupe: break;
    }
    // The dupe case, and any value outside the enum, ends here.
    return "   DUPE !!!";
}

std::string JournalLine(const QsoArgs& qso, JournalMarker marker) {
    char kHz[16];
    // Integer division truncates to whole kHz: 14085900 Hz is written as "14085".
    const auto end = std::to_chars(kHz, kHz + sizeof kHz, qso.freqHz / 1000u).ptr;
    std::string line = "QSO:";
    AppendField(line, std::string_view(kHz, size_t(end - kHz)));
    AppendField(line, qso.mode);
    AppendField(line, qso.qsoTime.Format("%Y-%m-%d %H%M"));
    AppendField(line, qso.ownCall);
    AppendField(line, qso.rstSent);
    AppendField(line, qso.exchSent);
    AppendField(line, qso.call);
    AppendField(line, qso.rstReceived);
    AppendField(line, qso.exchReceived);
    line.append(MarkerText(marker));
    return line;
}

bool StartJournal(const std::string& journalName) {
    platform::TextFileWriter journal(journalName, platform::TextFileWriter::Mode::truncate);
    journal.WriteLine(kJournalHeader);
    return journal.Close();
}

void AppendJournalLine(const std::string& journalName, const std::string& line) {
    if (journalName.empty()) return;
    platform::TextFileWriter journal(journalName, platform::TextFileWriter::Mode::append);
    journal.WriteLine(line);
}

bool RewriteJournal(const std::string& journalName, const std::vector<JournalEntry>& entries) {
    // An empty name gives false, while AppendJournalLine with an empty name quietly does nothing.
    if (journalName.empty()) return false;
    std::string bytes = kRewrittenJournalHeader;
    bytes.append("\r\n");
    for (const JournalEntry& entry : entries) bytes.append(entry.line).append("\r\n");

    return platform::ReplaceFile(journalName, bytes);
}

bool IsBadQsoLine(std::string_view line) {
    if (!line.starts_with("QSO:  ")) return false;
    for (std::string_view marker : kRejectionMarkers)
        if (line.ends_with(marker)) return true;
    return false;
}

// nullopt, not 0, so an unreadable file is not taken for a journal with no rejections.
std::optional<int> CountBadQsos(const std::string& journalName) {
    if (journalName.empty()) return std::nullopt;
    const auto lines = platform::ReadTextLines(journalName);
    if (!lines) return std::nullopt;
    int count = 0;
    for (const std::string& line : *lines)
        if (IsBadQsoLine(line)) ++count;
    return count;
}

int CountBadQsos(const std::vector<JournalEntry>& entries) {
    int count = 0;
    // The bool comparison adds 1 for each entry whose marker is not dupe.
    for (const JournalEntry& entry : entries) count += entry.marker != JournalMarker::dupe;
    return count;
}
