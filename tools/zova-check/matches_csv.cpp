#include "matches_csv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "calendar.h"
#include "reports.h"  // CsvField

void MatchesCsv(const SubmittedLogs& in, const CheckOutcome& outcome,
                const std::function<void(std::string_view)>& write) {
    constexpr size_t kPiece = 1 << 20;
    const Contest& contest = in.contest;
    std::string out = "log,line,call,band,time,code,matched_log,matched_line\n";
    for (size_t l = 0; l < contest.logs.size(); ++l) {
        const std::string own = CsvField(in.logs[l].ownCall);
        const std::vector<CheckQso>& qsos = contest.logs[l].qsos;
        for (size_t q = 0; q < qsos.size(); ++q) {
            const QsoRef match = outcome.matches[l][q];
            out += own + ',' + std::to_string(in.logs[l].fed[q].position) + ',' + CsvField(contest.calls.Text(qsos[q].call)) +
                   ',' + CsvField(contest.bands.Text(qsos[q].band)) + ',' +
                   MinuteText(TimeOfSeconds(qsos[q].minute * 60)) + ',' + CodeName(outcome.verdicts[l][q].code) + ',';
            if (match.exists())
                out += CsvField(in.logs[match.log].ownCall) + ',' +
                       std::to_string(in.logs[match.log].fed[match.qso].position);
            else
                out += ',';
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
