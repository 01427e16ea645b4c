// The ADIF reader the command-line tools share (tools/logs) on any bytes: it
// either reads QSOs or throws its LogError; nothing else may escape. What it
// reads has existing dates and times, records in order and lines inside the
// text.
#include <cstdint>
#include <string_view>

#include "adif_reader.h"
#include "parsed_log_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsedLog log;
    try {
        log = ReadAdif(text);
    } catch (const LogError&) {
        return 0;
    }
    CheckParsedLog(text, log);
    return 0;
}
