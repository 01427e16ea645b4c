#pragma once
// matches.csv: every QSO of every log beside the QSO of the other log it was
// matched with, so that an organizer can audit any verdict. Header
// "log,line,call,band,time,code,matched_log,matched_line": the log's own
// call, the QSO's line (Cabrillo) or record number (ADIF), its call, band
// and time as logged and its code (empty when confirmed), then the other
// log's own call and the line of the matched QSO there (on another band for
// a WRONG_BAND), both empty when nothing matched. Logs in the order read,
// QSOs in log order.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "contest_input.h"
#include "cross_check.h"

// Hands the file's text to `write` a piece at a time (a contest of millions
// of QSOs is never held whole).
void MatchesCsv(const SubmittedLogs& in, const CheckOutcome& outcome,
                const std::function<void(std::string_view)>& write);

// Writes it to `file`; false with the system's reason in `why` when it cannot.
bool WriteMatchesCsv(const std::filesystem::path& file, const SubmittedLogs& in, const CheckOutcome& outcome,
                     std::string& why);
