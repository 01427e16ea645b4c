#pragma once
// The submitted files: every file named, every file in a folder named, each
// file once however it is reached; read a few at a time on several threads
// and kept in the compact form of SubmittedLogs. One log per call: of two
// logs of one call the newer file counts, unless the command line names the
// one that does.
#include <string>
#include <vector>

#include "contest_input.h"

struct LogFilesRequest {
    std::vector<std::string> inputs;     // files and folders, as named
    std::vector<std::string> preferred;  // files that count over another log of their call
    int threads = 1;
};

struct LogFilesRead {
    SubmittedLogs logs;
    size_t leftOut = 0;  // files that are no log to check (each said on standard error)
};

// A missing file or folder is a LogFilesError (a bad command line); a file
// that is no log is said on standard error and left out.
struct LogFilesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

LogFilesRead ReadLogFiles(const LogFilesRequest& request);

// A Cabrillo log with its header and no QSO: the header's call, claimed
// score and categories, no QSO; nothing when the text is not such a log.
std::optional<ParsedLog> HeaderOnlyCabrillo(std::string_view text);
