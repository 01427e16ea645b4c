#pragma once
// What every log reader must give for any text it accepts: records in order,
// lines inside the text, and dates and times that exist.
#include <string_view>

#include "fuzz_check.h"
#include "log_qso.h"

inline void CheckParsedLog(std::string_view text, const ParsedLog& log) {
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    size_t previous = 0;
    for (const LogQso& qso : log.qsos) {
        FUZZ_CHECK(qso.record > previous, "record %zu after %zu", qso.record, previous);
        FUZZ_CHECK(qso.line >= 1 && qso.line <= lines, "line %zu of %zu", qso.line, lines);
        FUZZ_CHECK(IsValidDateTime(qso.year, qso.month, qso.day, qso.hour, qso.minute, qso.second),
                   "record %zu: %d-%d-%d %d:%d:%d", qso.record, qso.year, qso.month, qso.day,
                   qso.hour, qso.minute, qso.second);
        previous = qso.record;
    }
}
