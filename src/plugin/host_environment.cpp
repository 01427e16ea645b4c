/*
 * Fills the contest state during a reset: the host's version from a settings line, the language
 * flag from the operator's prefix, the call-history lines and the empty previous-QSO rows.
 */
#include <algorithm>

#include "platform/file_search.h"
#include "platform/text_file.h"
#include "plugin/contest_state.h"
#include "plugin/plugin_files.h"

void DetectHostVersion(ContestState& state, const std::string& searchPattern) {
    const std::vector<std::string> names = platform::FindFiles(searchPattern);
    const bool found = std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.find(kHostSettingsFile) != std::string::npos;
    });
    if (!found) {
        // A found file that cannot be read, or has no such line, leaves hostVersion as it was.
        state.hostVersion = "Dorv";
        return;
    }
    // The bare name resolves against the current directory, not the searched folder.
    const auto lines = platform::ReadTextLines(kHostSettingsFile);
    if (!lines) return;
    for (const std::string& line : *lines) {
        if (line.find("Dorv=") != std::string::npos) {
            // Everything after the first five characters: "Dorv=2.18" gives "2.18".
            state.hostVersion = line.size() > 5 ? line.substr(5) : std::string();
            return;
        }
    }
}

void ChooseLanguage(ContestState& state, const std::string& ownPrefix) {
    static const char* const kRussianSpeaking[] = {"UA", "UA2", "UA9", "CE9/KC4", "UR", "UN", "EU"};
    for (const char* prefix : kRussianSpeaking)
        if (ownPrefix == prefix) state.russianUi = 1;
}

void LoadCallHistory(ContestState& state) {
    state.callHistory.clear();
    // An unreadable file leaves the history empty.
    if (auto lines = platform::ReadTextLines(kCallHistoryFile))
        state.callHistory = std::move(*lines);
}

void ResetPrevQsoGrid(ContestState& state) {
    for (size_t row = 0; row < kBandSlots; ++row)
        state.prevQsoGrid[row] = {state.bandRules[row], "-", "-", "-", "-"};
}
