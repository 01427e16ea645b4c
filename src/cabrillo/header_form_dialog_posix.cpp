#include "cabrillo/header_form_dialog.h"

// No window can be shown here: the form counts as confirmed with the values
// prepared from the settings file, changed by the answers written there for it
// (zova-score writes its command line's header values so).
bool RunHeaderForm(CabrilloFormValues& values, const platform::SettingsFile& settings) {
    TakeFormAnswers(values, settings);
    return true;
}
