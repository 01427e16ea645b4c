#pragma once
// The Cabrillo header form as the platform shows it. On Windows a modal
// dialog (template 101 in the plug-in's resources) on the calling thread;
// where no window can exist the form is confirmed with the prepared values
// and the answers given in the settings file (TakeFormAnswers).
#include "cabrillo/header_form.h"
#include "platform/settings_file.h"

// Shows the form with `values` and blocks until it is closed. true: confirmed,
// `values` hold what the form shows; false: cancelled or not shown, `values`
// unchanged. `settings` is the plug-in's settings file.
bool RunHeaderForm(CabrilloFormValues& values, const platform::SettingsFile& settings);
