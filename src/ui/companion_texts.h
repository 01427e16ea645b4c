#pragma once
// Captions and labels of the companion windows in English and Russian.
// Values are put in by concatenation, never through a printf format, so a
// callsign holding "%" cannot garble a caption.
#include <cstddef>
#include <string>

#include "ui/window_text.h"

// What the contest tells the windows: the year in the captions and the language.
struct ContestTexts {
    std::string contestYear;
    bool russianUi = false;
};

namespace captions {

WindowText SetupWindow(const ContestTexts& contest);
// Opened by the Setup window's check boxes.
WindowText MultiplierByCheckBox(const ContestTexts& contest);
WindowText PrevQsoByCheckBox(const ContestTexts& contest);
// Opened by a refresh; the previous-QSO caption is also the one with no call typed.
WindowText MultiplierByRefresh(const ContestTexts& contest);
WindowText PrevQso(const ContestTexts& contest);
WindowText PrevQsoWithCall(const ContestTexts& contest, const std::string& call);
WindowText MultipliersWorked(const ContestTexts& contest, size_t count, const std::string& band);
// The one report of a host that stopped answering, shown in the Setup window;
// `reason` (UTF-8) ends it.
WindowText HostNotAnswering(const ContestTexts& contest, const std::string& reason);

}  // namespace captions

// Labels of the Setup window's controls (English texts are the template's own).
struct SetupLabels {
    WindowText toDisplay;    // static 1025
    WindowText multiplier;   // check box 1014
    WindowText prevQso;      // check box 1015
    WindowText windowOnTop;  // check box 1016
};
SetupLabels SetupWindowLabels(bool russianUi);
