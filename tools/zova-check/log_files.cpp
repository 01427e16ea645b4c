#include "log_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "log_format.h"
#include "text.h"
#include "whole_file.h"

namespace fs = std::filesystem;

namespace {

// Files read at once: enough to keep the threads busy, few enough that the
// logs as read (some hundred bytes per QSO) never pile up.
constexpr size_t kBatch = 64;

void LeaveOut(LogFilesRead& read, const std::string& file, const std::string& why) {
    std::fprintf(stderr, "zova-check: %s: %s; left out\n", file.c_str(), why.c_str());
    ++read.leftOut;
}

// The same file however named: its canonical path, or the path as given.
std::string Identity(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return (error ? path : canonical).string();
}

// The files to read, each once: a folder gives its files (not its subfolders,
// not hidden ones) in name order.
std::vector<fs::path> ListFiles(const std::vector<std::string>& inputs, LogFilesRead& read) {
    std::vector<fs::path> files;
    std::set<std::string> seen;
    const auto add = [&](const fs::path& file) {
        if (seen.insert(Identity(file)).second) files.push_back(file);
    };
    for (const std::string& input : inputs) {
        std::error_code error;
        const fs::file_status status = fs::status(input, error);
        if (!fs::exists(status)) throw LogFilesError(input + ": no such file or folder");
        if (!fs::is_directory(status)) {
            add(input);
            continue;
        }
        std::vector<fs::path> inside;
        for (const auto& entry : fs::directory_iterator(input, error))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inside.push_back(entry.path());
        if (error) LeaveOut(read, input, "cannot list the folder: " + error.message());
        std::sort(inside.begin(), inside.end());
        for (const fs::path& file : inside) add(file);
    }
    return files;
}

struct OneFile {
    std::optional<ParsedLog> log;
    std::string why;  // when it is no log
};

OneFile ReadOne(const fs::path& file) {
    OneFile one;
    const std::optional<std::string> text = ReadWholeFile(file, one.why);
    if (!text) return one;
    try {
        one.log = ReadLog(*text);
    } catch (const LogError& error) {
        one.log = HeaderOnlyCabrillo(*text);
        if (!one.log) one.why = error.what();
    } catch (const std::exception& error) {  // out of memory
        one.why = error.what();
    }
    return one;
}

std::vector<OneFile> ReadBatch(const std::vector<fs::path>& files, size_t from, size_t to, int threads) {
    std::vector<OneFile> batch(to - from);
    std::atomic<size_t> next{from};
    std::vector<std::thread> readers;
    for (int t = 0; t < std::max(1, std::min(threads, int(to - from))); ++t)
        readers.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < to;) batch[i - from] = ReadOne(files[i]);
        });
    for (std::thread& reader : readers) reader.join();
    return batch;
}

// One log per call: the preferred file, else the newest (the later named on a tie).
void KeepOneLogPerCall(LogFilesRead& read, const std::vector<fs::file_time_type>& written,
                       const std::vector<std::string>& preferred) {
    std::set<std::string> preferredFiles;
    for (const std::string& file : preferred) preferredFiles.insert(Identity(file));
    const std::vector<SubmittedLog>& logs = read.logs.logs;
    std::map<std::string, size_t> counting;  // call -> the log that counts so far
    std::vector<bool> keep(logs.size(), true);
    for (size_t i = 0; i < logs.size(); ++i) {
        const auto [found, fresh] = counting.emplace(logs[i].ownCall, i);
        if (fresh) continue;
        const size_t other = found->second;
        const bool iPreferred = preferredFiles.count(Identity(logs[i].file)) > 0;
        const bool otherPreferred = preferredFiles.count(Identity(logs[other].file)) > 0;
        const bool iWins = iPreferred != otherPreferred ? iPreferred : written[i] >= written[other];
        const size_t winner = iWins ? i : other, loser = iWins ? other : i;
        keep[loser] = false;
        found->second = winner;
        std::fprintf(stderr, "zova-check: %s and %s are both logs of %s: %s counts (%s), the other is left out%s\n",
                     logs[other].file.c_str(), logs[i].file.c_str(), logs[i].ownCall.c_str(),
                     logs[winner].file.c_str(), iPreferred != otherPreferred ? "named by --prefer" : "the newer file",
                     iPreferred != otherPreferred ? "" : " (--prefer FILE names the one that counts)");
    }
    KeepLogs(read.logs, keep);
}

}  // namespace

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
    if (hasQsos) return std::nullopt;
    if (log.ownCall.empty()) return std::nullopt;
    return log;
}

LogFilesRead ReadLogFiles(const LogFilesRequest& request) {
    LogFilesRead read;
    const std::vector<fs::path> files = ListFiles(request.inputs, read);
    std::vector<fs::file_time_type> written;
    // The next batch is read while this one is added.
    const auto readFrom = [&](size_t from) {
        return std::async(std::launch::async, [&files, from, &request] {
            return ReadBatch(files, from, std::min(files.size(), from + kBatch), request.threads);
        });
    };
    std::future<std::vector<OneFile>> next = readFrom(0);
    for (size_t from = 0; from < files.size(); from += kBatch) {
        const size_t to = std::min(files.size(), from + kBatch);
        std::vector<OneFile> batch = next.get();
        if (to < files.size()) next = readFrom(to);
        for (size_t i = from; i < to; ++i) {
            OneFile& one = batch[i - from];
            const std::string file = files[i].string();
            if (!one.log) {
                LeaveOut(read, file, one.why);
                continue;
            }
            if (one.log->ownCall.empty()) {
                LeaveOut(read, file, "names no own call (no CALLSIGN: header or STATION_CALLSIGN)");
                continue;
            }
            AddLog(read.logs, *one.log, file);
            one.log.reset();
            std::error_code error;
            written.push_back(fs::last_write_time(files[i], error));
        }
    }
    KeepOneLogPerCall(read, written, request.preferred);
    return read;
}
