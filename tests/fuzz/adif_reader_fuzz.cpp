// zova-score's ADIF reader on any bytes: it either reads QSOs or throws its
// LogError; nothing else may escape. What it reads has existing dates and
// times, records in order and lines inside the text.
#include <cstdint>
#include <string_view>

#include "adif_reader.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsedLog log;
    try {
        log = ReadAdif(text);
    } catch (const LogError&) {
        return 0;
    }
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
    return 0;
}
