// The Cabrillo reader the command-line tools share (tools/logs) on any bytes:
// it either reads QSOs or throws its LogError; nothing else may escape. What
// it reads has existing dates and times, records in order, lines inside the
// text, and the frequency of its line (in Hz, whole).
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "cabrillo_reader.h"
#include "parsed_log_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsedLog log;
    try {
        log = ReadCabrillo(text);
    } catch (const LogError&) {
        return 0;
    }
    CheckParsedLog(text, log);
    for (const LogQso& qso : log.qsos) {
        // The line's first field after "QSO:": a frequency in kHz, or a band name.
        size_t start = 0;
        for (size_t n = 1; n < qso.line; ++n) start = text.find('\n', start) + 1;
        std::string_view line = text.substr(start, text.find('\n', start) - start);
        line.remove_prefix(std::min(line.size(), line.find(':') + 1));
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        const std::string_view freq = line.substr(0, line.find_first_of(" \t\r"));
        // The VHF band tokens (50, 70, 144, ...) name a band: no frequency.
        const bool bandToken = freq == "50" || freq == "70" || freq == "144" || freq == "222" ||
                               freq == "432" || freq == "902";
        if (!bandToken && !freq.empty() &&
            freq.find_first_not_of("0123456789") == std::string_view::npos) {
            unsigned long long kHz = 0;
            for (char c : freq) kHz = kHz * 10 + unsigned(c - '0');
            FUZZ_CHECK(kHz * 1000 == qso.freqHz, "line %zu: %llu kHz read as %u Hz", qso.line, kHz,
                       qso.freqHz);
        }
    }
    return 0;
}
