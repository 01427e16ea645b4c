// The call-history file as the operator may leave it: any bytes (NUL bytes,
// no line end, CR without LF, huge lines). Loaded as the reset loads it, the
// lines must give back the file (less one CR before each LF), and the lookup
// must answer each entry's call with its last four characters.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "plugin/contest_state.h"
#include "scratch_dir.h"
#include "support/temp_dir.h"
#include "ui/call_history.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchDir("call_history");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const std::string typed = in.Text();
    std::string bytes = in.Rest();
    // A first byte 0xFF stretches the file to a 64 kB line (the 1 MB line is a
    // test of its own: here it would only slow the fuzzer down).
    if (!bytes.empty() && std::uint8_t(bytes[0]) == 0xFF) bytes.resize(1 << 16, bytes.back());

    EmptyScratchDir();
    std::filesystem::create_directory("Plugins");
    FUZZ_CHECK(WriteFileBytes("Plugins/ZOVA_RTTY_CH.hlp", bytes), "cannot write the file");

    ContestState& state = State();
    LoadCallHistory(state);
    const std::vector<std::string>& lines = state.callHistory;

    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].find('\n') == std::string::npos, "line %zu holds a line feed", i);
        joined += lines[i];
        joined += '\n';
    }
    std::string expected;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool crBeforeLf = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] == '\n');
        if (!crBeforeLf) expected += bytes[i];
    }
    // A last line without a line end is a line too (even a lone CR).
    if (!bytes.empty() && bytes.back() != '\n') expected += '\n';
    FUZZ_CHECK(joined == expected, "%zu lines do not give back the file of %zu bytes", lines.size(),
               bytes.size());

    // Every entry up to the first line without a blank (or starting with one)
    // answers for its call, unless an earlier entry has the same call.
    std::vector<std::string> seen;
    for (const std::string& line : lines) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || blank == 0) break;
        const std::string call = line.substr(0, blank);
        const std::string answer = LookupCallHistory(lines, call);
        bool earlier = false;
        for (const std::string& other : seen) earlier = earlier || other == call;
        if (!earlier)
            FUZZ_CHECK(answer == (line.size() > 4 ? line.substr(line.size() - 4) : line), "call '%s' gave '%s'", call.c_str(),
                       answer.c_str());
        seen.push_back(call);
    }
    const std::string answer = LookupCallHistory(lines, typed);
    FUZZ_CHECK(answer.size() <= 4, "an answer of %zu characters", answer.size());
    return 0;
}
