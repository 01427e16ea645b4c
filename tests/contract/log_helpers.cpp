/*
 * Builds the journal line the tests expect for a QSO, turns golden file names into openable paths,
 * and cuts a field out of summary text.
 */
#include "contract/log_helpers.h"

#include "support/host_path.h"

std::string JournalLineOf(const HostQso& qso, const char* marker) {
    // The frequency is cut to whole kHz, so 7049999 Hz gives 7049; the marker follows the received
    // exchange directly.
    return "QSO:  " + std::to_string(qso.freqHz / 1000) + "  " + qso.mode + "  " +
           qso.time.Format("%Y-%m-%d %H%M") + "  " + qso.ownCall + "  " + qso.rstSent + "  " +
           qso.exchSent + "  " + qso.call + "  " + qso.rstReceived + "  " + qso.exchReceived +
           marker + "\r\n";
}

std::string GoldenPath(const std::string& name) {
    return HostPath(std::string(STATS_GOLDEN_DIR) + "/" + name).string();
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    if (start == std::string::npos) return "";
    const size_t end = text.find(to, start + from.size());
    if (end == std::string::npos) return "";
    return text.substr(start + from.size(), end - start - from.size());
}
