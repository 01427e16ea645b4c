#pragma once
// The submitted files: every file named, every file in a folder named, each
// file once however it is reached. One log per call: of two logs of one call
// the newer file counts, unless the command line names the one that does.
// The files are read by the scoring workers (plugin_scoring.h), each with
// ReadSubmittedLog.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "contest_input.h"

// A missing file or folder is a LogFilesError (a bad command line).
struct LogFilesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The files to read, each once: a folder gives its files (not its
// subfolders, not hidden ones) in name order. A folder that cannot be listed
// is said on standard error and counted in `leftOut`.
std::vector<std::string> ListLogFiles(const std::vector<std::string>& inputs, size_t& leftOut);

// A file's log, or nothing with `why` set when it is no log to check (not a
// log, a malformed record, no own call).
std::optional<ParsedLog> ReadSubmittedLog(const std::string& file, std::string& why);

// Says on standard error that a file is left out, and why.
void SayLeftOut(const std::string& file, const std::string& why);

// Keeps one log per call: the file named by `preferred`, else the newest
// (the later named on a tie); each log left out is said on standard error.
void KeepOneLogPerCall(SubmittedLogs& logs, const std::vector<std::string>& preferred);

// A Cabrillo log with its header and no QSO: the header's call, claimed
// score and categories, no QSO; nothing when the text is not such a log.
std::optional<ParsedLog> HeaderOnlyCabrillo(std::string_view text);
