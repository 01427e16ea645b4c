#pragma once
// Which kind of log a text is, decided by its content (never by file name),
// and reading it with the matching reader.
#include <optional>
#include <string_view>

#include "log_qso.h"

// Cabrillo when the first non-blank line (after a UTF-8 byte order mark) is
// START-OF-LOG: or QSO:, ADIF when the text holds an <EOH>, <EOR> or <CALL:
// tag, else Cabrillo when a line begins with QSO:; nothing when it is neither.
std::optional<LogFormat> DetectLogFormat(std::string_view text);

// The text after a UTF-8 byte order mark, if it has one.
std::string_view WithoutByteOrderMark(std::string_view text);

// A log saved as UTF-16: with its byte order mark, or without one when its
// start is plainly UTF-16 (ASCII characters with a zero byte beside each).
// Returns the text in 8 bits as the host holds its strings: characters up to
// U+00FF as one byte (ASCII stays ASCII), any other as '?'; nothing, with
// `encoding` left alone, when the text is not UTF-16.
std::optional<std::string> FromUtf16(std::string_view text, LogEncoding& encoding);

// Detects the format and reads the log (a UTF-16 log in 8 bits, see FromUtf16;
// ParsedLog::encoding tells). Throws LogError for a text that is no
// log, for the readers' errors, and for a log without a single QSO. The own
// call defaults to the first record naming one.
ParsedLog ReadLog(std::string_view text);
// The same, with a choice for malformed records (see BadRecords): skipped ones
// are noted in ParsedLog::skipped. An empty (or blank) text is an error of its own.
ParsedLog ReadLog(std::string_view text, BadRecords bad);
