#pragma once
// Cabrillo 3.0 logs: "TAG: value" header lines and QSO lines
//   QSO: freq mo yyyy-mm-dd hhmm own-call rst-sent exch-sent call rst-rcvd exch-rcvd [t]
#include <string_view>

#include "log_qso.h"

// Reads the CALLSIGN, CLAIMED-SCORE and CATEGORY headers and every QSO line
// (X-QSO lines are left out, as the log checker leaves them out; nothing after
// END-OF-LOG is read). A QSO line that ends after the call is a QSO without
// the received RST and exchange (empty texts). Throws LogError naming the line
// for a QSO line that does not parse. Mode RY is the host's RTTY, PH its SSB.
// A pure function of the text: safe on any bytes.
ParsedLog ReadCabrillo(std::string_view text);
// The same; with BadRecords::skip a QSO line that does not parse is left out
// and noted in ParsedLog::skipped instead. The CLAIMED-SCORE: header is kept
// in ParsedLog::claimedScore either way.
ParsedLog ReadCabrillo(std::string_view text, BadRecords bad);
