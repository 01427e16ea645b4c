#pragma once
// What the companion windows read from and write to the contest. The plug-in
// implements it over its state: every member takes the state's lock for a
// copy or a store and nothing else, so the companion thread never holds the
// lock across a window message or a call into the host.
#include <array>
#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "ui/companion_texts.h"
#include "ui/prev_qso_grid.h"

// What one refresh needs from the contest, copied in one go.
struct RefreshData {
    ContestTexts texts;
    std::array<size_t, kGridRows> multCounts{};  // entries of each band's multiplier list
    std::string callHistoryValue;                // the call-history answer for the call
};

class ContestLink {
public:
    virtual ~ContestLink() = default;
    virtual ContestTexts Texts() = 0;
    // The plug-in's settings file, where the windows keep their keys.
    virtual platform::SettingsFile Settings() = 0;
    // Rebuilds the previous-QSO grid for `call` (an empty call leaves every
    // row without a QSO) from the log's records on each of `windowBands`, and
    // copies what the rest of the refresh needs.
    virtual RefreshData Refresh(const std::string& call, const std::vector<std::string>& windowBands) = 0;
    virtual PrevQsoGrid Grid() = 0;
    virtual std::vector<std::string> MultList(int bandIndex) = 0;
    // The refresh has ended: the call check may post the next one.
    virtual void RefreshDone() = 0;
};
