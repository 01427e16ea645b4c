// zova-sim: writes a simulated contest (one log file per station that sends
// one) and the truth a log checker should find, for zova-check's tests and
// for trying zova-check out.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "call_file_name.h"
#include "command_line.h"
#include "contest_sim.h"
#include "exit_status.h"
#include "tool_version.h"
#include "whole_file.h"

namespace fs = std::filesystem;

namespace {

// The "line" column is LogPosition's number: a Cabrillo line or an ADIF record, depending on the
// log's format.
const char kAbout[] = R"(Simulates a ZOVA WW RTTY contest and writes DIR/logs/CALL.log (Cabrillo) or
DIR/logs/CALL.adi (ADIF), one per station that sends a log, and
DIR/truth.csv: what a log checker should find, in the columns of zova-check's
findings.csv (log,line,call,band,time,code,correct). The same seed and
options give the same files.
)";

// The out field stays empty until --out is given, and Run's check refuses it empty.
struct Options {
    SimSettings settings;
    std::string out;
    std::string scp = kDefaultCallPool;
};

// Each option is bound by reference to a field of `options`, so parsing writes straight into them
// and the line must not outlive them. The defaults in the help texts repeat SimSettings' values by
// hand, so changing a default there means changing its text here too.
cli::CommandLine ZovaSimCommandLine(Options& options) {
    SimSettings& s = options.settings;
    cli::CommandLine line;
    line.program = "zova-sim";
    line.usage = "[options] --out DIR";
    line.about = kAbout;
    line.groups = {{"Options:", {
        {"--out", "DIR", "where the contest goes (created when missing)", cli::Text(options.out)},
        {"--seed", "N", "random seed (default 1)", cli::Number(s.seed)},
        {"--logs", "N", "stations that send a log (default 50)", cli::Number(s.logs)},
        {"--qsos", "N", "QSOs per log on average (default 200)", cli::Number(s.qsosPerLog)},
        {"--casual", "N", "stations without a log worked by several (default logs/5)", cli::Number(s.casualStations)},
        {"--uniques", "N", "stations without a log worked once (default logs/10)", cli::Number(s.uniques)},
        {"--busted-call", "R", "share of QSOs with a miscopied call (default 0.015)", cli::Number(s.bustedCall)},
        {"--busted-exchange", "R", "share with a miscopied number (default 0.01)", cli::Number(s.bustedExchange)},
        {"--nil", "R", "share the other station did not log (default 0.005)", cli::Number(s.nil)},
        {"--dupe", "R", "share logged again later on the band (default 0.005)", cli::Number(s.dupe)},
        {"--off-contest", "R", "share made in another mode (default 0.001)", cli::Number(s.offContest)},
        {"--far-busted-call", "R", "share with the call miscopied two or three edits away (default 0.002)",
         cli::Number(s.farBustedCall)},
        {"--previous-call", "R", "share with the other station's previous call logged instead (default 0.001)",
         cli::Number(s.previousCall)},
        {"--portable", "R", "share of stations signing portable, LZ/CALL or CALL/P (default 0.03)",
         cli::Number(s.portableStations)},
        {"--dropped-portable", "R", "share of a portable station's QSOs logged without it (default 0.2)",
         cli::Number(s.droppedPortable)},
        {"--rejected", "R", "share logged without the number received (default 0.001)", cli::Number(s.rejectedLines)},
        {"--local-time", "R", "share of logs kept in local time, 1 to 3 hours off (default 0.01)",
         cli::Number(s.localTimeLogs)},
        {"--checklogs", "R", "share of logs sent as checklogs (default 0.02)", cli::Number(s.checklogs)},
        {"--skewed-clocks", "R", "share of stations whose clock runs off (default 0.1)", cli::Number(s.skewedClocks)},
        {"--clock-offset", "S", "largest clock offset in seconds (default 120)", cli::Number(s.clockOffsetMaxSeconds)},
        {"--hours", "N", "contest length from 2026-03-07 12:00 UTC (default 24)", cli::Number(s.hours)},
        {"--cabrillo-share", "R", "share of logs written as Cabrillo (default 0.5)", cli::Number(s.cabrilloShare)},
        {"--scp", "FILE",
         std::string("calls to draw from (default ") + kDefaultCallPool + "; generated calls when missing)",
         cli::Text(options.scp)},
    }, ""}};
    line.version = std::string("zova-sim ") + kToolsVersion + " (simulated ZOVA WW RTTY CONTEST logs)";
    return line;
}

// The truth as zova-check's findings.csv would list it.
std::string TruthCsv(const SimContest& contest) {
    // The header row and the field order below must match zova-check's findings.csv for the two to
    // be compared.
    std::string csv = "log,line,call,band,time,code,correct\n";
    // Rows come out in the truth's own order, by log and then by QSO.
    for (const SimTruth& t : contest.truth) {
        const SimLog& log = contest.logs[t.log];
        const SimQso& q = log.qsos[t.qso];
        // The time is the station's logged time, clock skew and local time included, in
        // MinuteText's "YYYY-MM-DD HHMM" form, as the checker reads it from the log.
        csv += log.call + ',' + std::to_string(LogPosition(log, t.qso)) + ',' + q.call + ',' + q.band + ',' +
               MinuteText(q.loggedSeconds) + ',' + t.code + ',' + t.correct + '\n';
    }
    return csv;
}

// Parses the options, simulates, writes every log and then truth.csv, and returns the process exit
// status.
int Run(int argc, char** argv) {
    Options options;
    const cli::CommandLine line = ZovaSimCommandLine(options);
    // Given to ParseOrAnswer, which runs it on the parsed options; a missing --out becomes a usage
    // error.
    const auto check = [&] {
        if (options.out.empty()) throw cli::UsageError("--out DIR is needed");
    };
    // A value ends the run with that status; an empty result means go on.
    if (const std::optional<int> status = cli::ParseOrAnswer(line, argc, argv, check)) return *status;

    // ReadCallPool gives an empty list for an unreadable file, and Simulate then generates all
    // calls.
    const SimContest contest = Simulate(options.settings, ReadCallPool(options.scp));
    const fs::path out = options.out;
    std::error_code error;
    // The error_code form keeps this from throwing; if the folder could not be made, the first log
    // write below fails and is reported with its reason.
    fs::create_directories(out / "logs", error);
    size_t qsos = 0;
    std::string why;
    for (const SimLog& log : contest.logs) {
        // Portable calls such as LZ/CALL hold '/', so the name goes through CallFileName; the
        // extension follows the log's format.
        const fs::path file = out / "logs" / (CallFileName(log.call) + (log.cabrillo ? ".log" : ".adi"));
        // The first failed write stops the run: logs already written stay, and truth.csv is not
        // written.
        if (!WriteWholeFile(file, LogText(log), why)) {
            std::fprintf(stderr, "zova-sim: cannot write %s: %s\n", file.string().c_str(), why.c_str());
            return kExitFailure;
        }
        // Counted only for the summary line.
        qsos += log.qsos.size();
    }
    if (!WriteWholeFile(out / "truth.csv", TruthCsv(contest), why)) {
        std::fprintf(stderr, "zova-sim: cannot write %s/truth.csv: %s\n", options.out.c_str(), why.c_str());
        return kExitFailure;
    }
    // The summary goes to stderr like the errors above.
    std::fprintf(stderr, "zova-sim: %zu logs, %zu QSOs, %zu truth rows in %s\n", contest.logs.size(), qsos,
                 contest.truth.size(), options.out.c_str());
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
