#pragma once
// Everything the plug-in keeps between calls, in one process-wide record.
// One mutex guards it: the host's thread holds it for the body of each export,
// the companion thread only to copy what it reads or store what it writes.
// Nobody holds it across a window message send, a modal dialog, a message box
// or a wait.
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "cabrillo/cabrillo_log.h"
#include "log/cinfo.h"
#include "log/contest_log.h"
#include "log/contest_rules.h"
#include "ui/companion.h"
#include "platform/settings_file.h"
#include "plugin/plugin_files.h"

struct WindowPosition {
    int x = 0;
    int y = 0;
};

// The log's members (qsoLog, workedBands, multLists and their indexes) come
// from ContestLog.
struct ContestState : ContestLog {
    std::mutex lock;

    std::string ownCall;
    std::string periodStartText;  // start "%d.%m"
    std::string periodEndText;    // end "%d.%m.%Y"
    std::string contestYear;      // start "%Y"
    std::string hostVersion;
    int russianUi = 0;      // only ever set to 1
    int htmlResult = 0;     // only ever set to 1
    int cabrilloExport = 0;
    std::string badQsoJournalName;

    const CContestRules bandRules = MakeBandRules();
    const CContestRules modeRules = MakeModeRules();
    // Written by the companion thread's refresh and by a reset, under the lock.
    PrevQsoGrid prevQsoGrid;
    std::vector<std::string> callHistory;

    long long claimedScore = 0;
    int badQsoCount = 0;
    std::string resultText;

    const std::string settingsSection = kPluginSettingsSection;
    const std::string settingsFile = kPluginSettingsFile;

    CCabrilloLog cabrillo;

    // The companion windows' thread: `setupWindow`, `refreshReady`, start,
    // refresh requests and the bounded close.
    CompanionThread companion;

    // How many times a reset asked for the companion thread (observable in tests
    // on platforms where the thread cannot exist).
    int companionStartRequests = 0;

    platform::SettingsFile Settings() const { return {settingsFile, settingsSection}; }
};

// The companion windows' view of the contest: copies and stores under the lock.
ContestLink& CompanionContestLink();

// The one instance, created at load. It is destroyed at unload only when no
// companion thread is left (EndState); otherwise it stays, with the library's
// pinned code, for a thread that still runs.
ContestState& State();
void EndState();

// Host settings file, language and call history (run inside a reset).
void DetectHostVersion(ContestState& state, const std::string& searchPattern);
void ChooseLanguage(ContestState& state, const std::string& ownPrefix);
void LoadCallHistory(ContestState& state);

// Rows of prevQsoGrid after a reset: band row title, then "-" four times.
void ResetPrevQsoGrid(ContestState& state);

// A null text pointer from the host reads as empty text.
inline const char* TextOrEmpty(const char* text) { return text ? text : ""; }
