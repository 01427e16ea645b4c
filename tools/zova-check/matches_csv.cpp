#include "matches_csv.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "calendar.h"
#include "reports.h"  // CsvField

namespace {

// Each text of an interner as a CSV field, made once.
std::vector<std::string> CsvFields(const Interner& texts) {
    std::vector<std::string> fields(texts.size());
    for (uint32_t id = 0; id < texts.size(); ++id) fields[id] = CsvField(texts.Text(id));
    return fields;
}

void AppendNumber(std::string& out, uint64_t number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

}  // namespace

void MatchesCsv(const SubmittedLogs& in, const CheckOutcome& outcome,
                const std::function<void(std::string_view)>& write) {
    constexpr size_t kPiece = 1 << 20;
    const Contest& contest = in.contest;
    // Millions of rows of a few thousand calls, bands and minutes: each text made once.
    const std::vector<std::string> calls = CsvFields(contest.calls), bands = CsvFields(contest.bands);
    std::vector<std::string> owns;
    for (const SubmittedLog& log : in.logs) owns.push_back(CsvField(log.ownCall));
    std::unordered_map<int64_t, std::string> times;
    int64_t lastMinute = INT64_MIN;
    const std::string* time = nullptr;
    std::string out = "log,line,call,band,time,code,matched_log,matched_line\n";
    out.reserve(kPiece + 4096);
    for (size_t l = 0; l < contest.logs.size(); ++l) {
        const std::vector<CheckQso>& qsos = contest.logs[l].qsos;
        for (size_t q = 0; q < qsos.size(); ++q) {
            const CheckQso& qso = qsos[q];
            if (qso.minute != lastMinute) {  // a log's lines mostly follow each other in time
                lastMinute = qso.minute;
                auto found = times.find(qso.minute);
                if (found == times.end())
                    found = times.emplace(qso.minute, MinuteText(TimeOfSeconds(qso.minute * 60))).first;
                time = &found->second;
            }
            out += owns[l];
            out += ',';
            AppendNumber(out, in.logs[l].fed[q].position);
            out += ',';
            out += calls[qso.call];
            out += ',';
            out += bands[qso.band];
            out += ',';
            out += *time;
            out += ',';
            out += CodeName(outcome.verdicts[l][q].code);
            out += ',';
            if (const QsoRef match = outcome.matches[l][q]; match.exists()) {
                out += owns[match.log];
                out += ',';
                AppendNumber(out, in.logs[match.log].fed[match.qso].position);
            } else {
                out += ',';
            }
            out += '\n';
            if (out.size() >= kPiece) {
                write(out);
                out.clear();
            }
        }
    }
    write(out);
}

bool WriteMatchesCsv(const std::filesystem::path& file, const SubmittedLogs& in, const CheckOutcome& outcome,
                     std::string& why) {
    errno = 0;
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) {
        why = std::strerror(errno ? errno : EACCES);
        return false;
    }
    bool written = true;
    int reason = 0;
    MatchesCsv(in, outcome, [&](std::string_view piece) {
        errno = 0;
        if (written && std::fwrite(piece.data(), 1, piece.size(), out) != piece.size()) {
            written = false;
            reason = errno;
        }
    });
    errno = 0;
    if (written && std::fflush(out) != 0) {
        written = false;
        reason = errno;
    }
    const bool closed = std::fclose(out) == 0;
    if (!reason) reason = errno;
    if (written && closed) return true;
    why = std::strerror(reason ? reason : EIO);
    return false;
}
