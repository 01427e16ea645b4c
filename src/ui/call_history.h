#pragma once
// The call-history lookup behind the exchange pre-fill of the companion
// windows: the operator's file ".\Plugins\ZOVA_RTTY_CH.hlp" holds one entry a
// line, "CALL anything XXXX", whose last four characters are the value offered
// to the host for CALL.
#include <string>
#include <vector>

// The last four characters (the whole line when shorter) of the first line
// whose text before its first blank equals `call` exactly. A line with no
// blank, or one that begins with a blank, ends the usable entries: the search
// stops there and finds nothing. Empty text when nothing matches.
std::string LookupCallHistory(const std::vector<std::string>& callHistory, const std::string& call);
