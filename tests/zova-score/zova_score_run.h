#pragma once
// What the end-to-end tests of zova-score share: running the program in the
// test's own folder, the sample log, ADIF records written by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

inline const std::string kProgram = ZOVA_SCORE_BIN;
inline const std::string kExamples = ZOVA_EXAMPLES_DIR;

inline std::string Quote(const std::string& arg) { return ShellQuote(arg); }

// Runs zova-score in the current directory (each test's own).
inline Outcome Zova(const std::vector<std::string>& args, const std::string& prefix = "") {
    return RunProgram(kProgram, args, prefix);
}

inline std::string Golden() { return ReadFileBytes(std::filesystem::path(kExamples) / "sample-summary.txt"); }
inline std::string Sample() { return (std::filesystem::path(kExamples) / "sample.adi").string(); }

// One ADIF record; an empty field is left out of the record.
inline std::string Record(const std::string& call, const std::string& date, const std::string& time,
                          const std::string& band, const std::string& freq = "", const std::string& srx = "0001",
                          const std::string& mode = "RTTY", const std::string& stx = "0042") {
    auto field = [](const char* name, const std::string& value) {
        return value.empty() ? std::string() : "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + value + " ";
    };
    return field("CALL", call) + field("QSO_DATE", date) + field("TIME_ON", time) + field("BAND", band) +
           field("FREQ", freq) + field("MODE", mode) + field("RST_SENT", "599") + field("RST_RCVD", "599") +
           field("STX_STRING", stx) + field("SRX_STRING", srx) + "<EOR>\n";
}

class ZovaScore : public ::testing::Test {
protected:
    // A user's plain folder: no Plugins/ prepared in it.
    ZovaScore() { std::filesystem::remove_all(dir.path() / "Plugins"); }
    ScopedWorkDir dir;
};
