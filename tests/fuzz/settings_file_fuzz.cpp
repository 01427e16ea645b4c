// The POSIX settings file on any file contents: read a key, write a key, read
// it back. The written value must read back (trimmed, cut to the buffer),
// and every other key of the file must read as it did before the write.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/settings_file.h"
#include "scratch_dir.h"
#include "support/temp_dir.h"

namespace {

const char kFile[] = "Plugins\\ZOVA-RTTY.ini";
const char* const kKeys[] = {"Start", "Claimed", "SoapBox", "setup_x", "Name", "start", " Start "};
const char* const kSections[] = {"Settings", "settings", "Other", ""};

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// (section, key) pairs that the file may hold: a rough reading of the lines,
// good enough to find the keys whose values must survive a write.
std::vector<std::pair<std::string, std::string>> CandidateKeys(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    size_t start = 0;
    while (start <= bytes.size() && keys.size() < 64) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = Trim(bytes.substr(start, end - start));
        const size_t close = line.rfind(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos && close > 0)
            section = Trim(line.substr(1, close - 1));
        else if (line.find('=') != std::string::npos)
            keys.emplace_back(section, Trim(line.substr(0, line.find('='))));
        start = end + 1;
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchDir("settings_file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const std::string section = kSections[in.Pick(std::size(kSections))];
    const std::string key = kKeys[in.Pick(std::size(kKeys))];
    // Keys and values reach the settings as C strings: nothing after a NUL.
    const std::string value = in.Text().c_str();
    const bool ownKeyText = in.Byte() & 1;
    const std::string freeKey = in.Text().c_str();
    std::string bytes = in.Rest();
    // A first byte 0xFF stretches the file to a 64 kB line (the 1 MB line is a
    // test of its own: here it would only slow the fuzzer down).
    if (!bytes.empty() && std::uint8_t(bytes[0]) == 0xFF) bytes.resize(1 << 16, 'x');

    EmptyScratchDir();
    std::filesystem::create_directory("Plugins");
    FUZZ_CHECK(WriteFileBytes("Plugins/ZOVA-RTTY.ini", bytes), "cannot write the file");

    const std::string writtenKey = ownKeyText ? freeKey : key;
    const auto candidates = CandidateKeys(bytes);
    std::vector<std::string> before;
    for (const auto& [s, k] : candidates) before.push_back(platform::ReadProfileString(kFile, s, k, "?"));
    platform::ReadProfileString(kFile, section, writtenKey, value);

    // The plug-in's keys are its own constants: one that could not stand as a
    // key line (no line break, no "=", not a section head, something left
    // after trimming) is never written.
    const std::string trimmedKey = Trim(writtenKey);
    const bool storableKey = !trimmedKey.empty() && trimmedKey[0] != '[' &&
                             trimmedKey.find_first_of("=\r\n") == std::string::npos;
    const platform::SettingsFile settings{kFile, section};
    if (storableKey) {
        FUZZ_CHECK(settings.Write(writtenKey, value), "the write of key '%s' failed",
                   writtenKey.c_str());
        std::string expected = value;
        for (char& c : expected)
            if (c == '\r' || c == '\n') c = ' ';
        expected = Trim(expected);
        if (expected.size() >= 2 && (expected[0] == '"' || expected[0] == '\'') &&
            expected.back() == expected[0])
            expected = expected.substr(1, expected.size() - 2);
        if (expected.size() > 99) expected.resize(99);
        const std::string back = settings.Read(writtenKey, "?");
        FUZZ_CHECK(back == expected, "key '%s' wrote '%s', read back '%s'", writtenKey.c_str(),
                   expected.c_str(), back.c_str());
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        const auto& [s, k] = candidates[i];
        if (SameName(s, Trim(section)) && SameName(k, trimmedKey)) continue;
        const std::string after = platform::ReadProfileString(kFile, s, k, "?");
        FUZZ_CHECK(after == before[i], "[%s] %s was '%s', is '%s' after writing %s", s.c_str(),
                   k.c_str(), before[i].c_str(), after.c_str(), writtenKey.c_str());
    }
    return 0;
}
