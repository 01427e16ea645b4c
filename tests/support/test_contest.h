#pragma once
// The contest most tests play, in the host's terms: DL1ABC (prefix DL) on
// 6 and 7 March 2021, RTTY QSOs with 599 both ways and the sent number 0042.
#include <string>

#include "host_calls.h"

// A plain reset for the whole two days (00:00 on the 6th to 23:59 on the
// 7th), with the plug-in's files in `folder` (ends with a slash).
HostReset ContestReset(const std::string& folder);

// A QSO on 14.0855 MHz at 2021-03-06 12:00 + minutes.
HostQso MakeQso(const std::string& call, const std::string& band = "20m",
                const std::string& exchReceived = "0001", int minutes = 0);

