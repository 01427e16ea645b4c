/*
 * Turns the command-line inputs into a list of distinct files, reads each file as a log, and
 * narrows the logs to one per call. Identity gives the comparison key for both jobs: it removes
 * duplicate files in ListLogFiles and matches --prefer names in KeepOneLogPerCall.
 * ReadSubmittedLog falls back on HeaderOnlyCabrillo when the full reader refuses a text.
 */
#include "log_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "log_format.h"
#include "text.h"
#include "whole_file.h"

namespace fs = std::filesystem;

namespace {

// The same file however named: its canonical path, or the path as given.
std::string Identity(const fs::path& path) {
    // Resolves the path as far as it exists; on failure the path as given is used, so two
    // spellings of one file may then count as two files.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return (error ? path : canonical).string();
}

}  // namespace

void SayLeftOut(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "zova-check: %s: %s; left out\n", file.c_str(), why.c_str());
}

std::vector<std::string> ListLogFiles(const std::vector<std::string>& inputs, size_t& leftOut) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    // A file reached twice, once by name and once through its folder, is kept at its first place
    // only.
    const auto add = [&](const fs::path& file) {
        // As the system spells paths: on Windows Z:\logs\x.log, not Z:/logs\x.log.
        if (seen.insert(Identity(file)).second) files.push_back(fs::path(file).make_preferred().string());
    };
    for (const std::string& input : inputs) {
        std::error_code error;
        // The status is taken with an error code, so a path that cannot be examined shows as not
        // existing and becomes a LogFilesError.
        const fs::file_status status = fs::status(input, error);
        if (!fs::exists(status)) throw LogFilesError(input + ": no such file or folder");
        if (!fs::is_directory(status)) {
            add(input);
            continue;
        }
        std::vector<fs::path> inside;
        // Takes regular files only, and none whose name starts with a dot; subfolders are not
        // entered.
        for (const auto& entry : fs::directory_iterator(input, error))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inside.push_back(entry.path());
        if (error) {
            SayLeftOut(input, "cannot list the folder: " + error.message());
            ++leftOut;
        }
        // Sorting puts a folder's files in name order, whatever order the system lists them in.
        std::sort(inside.begin(), inside.end());
        for (const fs::path& file : inside) add(file);
    }
    return files;
}

std::optional<ParsedLog> ReadSubmittedLog(const std::string& file, std::string& why) {
    const std::optional<std::string> text = ReadWholeFile(file, why);
    if (!text) return std::nullopt;
    std::optional<ParsedLog> log;
    try {
        log = ReadLog(*text);
    } catch (const LogError& error) {
        // When the reader refuses the text, a Cabrillo header without QSOs can still give a log;
        // otherwise the reader's error becomes the reason.
        log = HeaderOnlyCabrillo(*text);
        if (!log) why = error.what();
    } catch (const std::exception& error) {  // out of memory
        why = error.what();
    }
    // A log must name its own call whether it was read in full or from the header only, because
    // logs are kept one per call.
    if (log && log->ownCall.empty()) {
        why = "names no own call (no CALLSIGN: header or STATION_CALLSIGN)";
        log.reset();
    }
    return log;
}

void KeepOneLogPerCall(SubmittedLogs& in, const std::vector<std::string>& preferred) {
    std::set<std::string> preferredFiles;
    for (const std::string& file : preferred) preferredFiles.insert(Identity(file));
    const std::vector<SubmittedLog>& logs = in.logs;
    const auto written = [&](size_t i) {
        std::error_code error;
        // The non-throwing overload returns the earliest possible time on error, so a file whose
        // time cannot be read loses to one whose time can.
        return fs::last_write_time(logs[i].file, error);
    };
    std::map<std::string, size_t> counting;  // call -> the log that counts so far
    std::vector<bool> keep(logs.size(), true);
    for (size_t i = 0; i < logs.size(); ++i) {
        // The first log of a call simply takes its place; each later log competes with the current
        // winner.
        const auto [found, fresh] = counting.emplace(logs[i].ownCall, i);
        if (fresh) continue;
        const size_t other = found->second;
        const bool iPreferred = preferredFiles.count(Identity(logs[i].file)) > 0;
        const bool otherPreferred = preferredFiles.count(Identity(logs[other].file)) > 0;
        // Being named by --prefer decides the contest when only one of the two is named. Otherwise
        // the newer write time wins, and >= gives a tie to the later log in the list.
        const bool iWins = iPreferred != otherPreferred ? iPreferred : written(i) >= written(other);
        const size_t winner = iWins ? i : other, loser = iWins ? other : i;
        keep[loser] = false;
        found->second = winner;
        std::fprintf(stderr, "zova-check: %s and %s are both logs of %s: %s counts (%s), the other is left out%s\n",
                     logs[other].file.c_str(), logs[i].file.c_str(), logs[i].ownCall.c_str(),
                     logs[winner].file.c_str(), iPreferred != otherPreferred ? "named by --prefer" : "the newer file",
                     iPreferred != otherPreferred ? "" : " (--prefer FILE names the one that counts)");
    }
    // The loop only marks logs, because `logs` refers into `in`; the marks are handed to KeepLogs
    // once, after all comparisons.
    KeepLogs(in, keep);
}

std::optional<ParsedLog> HeaderOnlyCabrillo(std::string_view text) {
    if (DetectLogFormat(text) != LogFormat::cabrillo) return std::nullopt;
    ParsedLog log;
    log.format = LogFormat::cabrillo;
    bool hasQsos = false;
    ForEachTrimmedLine(text, [&](const std::string& line, size_t) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return;
        const std::string tag = Upper(Trim(line.substr(0, colon)));
        const std::string value = Trim(line.substr(colon + 1));
        if (tag == "QSO" || tag == "X-QSO") hasQsos = true;  // a log with QSOs the reader refused
        else if (tag == "CALLSIGN") log.ownCall = Upper(value);
        else if (tag == "CATEGORY" || tag.rfind("CATEGORY-", 0) == 0) log.categories.push_back({tag, value});
        else if (tag == "CLAIMED-SCORE" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
            log.claimedScore = std::stoll(value.substr(0, 18));
    });
    // A header whose QSO lines the reader refused is not passed off as an empty log; the reader's
    // error stands.
    if (hasQsos) return std::nullopt;
    if (log.ownCall.empty()) return std::nullopt;
    return log;
}
