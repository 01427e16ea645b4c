// zova-check: cross-checks every submitted log of a ZOVA WW RTTY contest
// against the others and scores each log twice with the contest plug-in
// itself: as claimed (every QSO) and as checked (the QSOs that kept their
// credit). Writes findings.csv, results.csv, results.html and ubn/CALL.txt.
// A run reads the logs, scores them and checks them against each other, and
// writes its outputs, in that order.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calendar.h"
#include "command_line.h"
#include "contest_input.h"
#include "cross_check.h"
#include "cty_prefix.h"
#include "exit_status.h"
#include "feeding.h"
#include "log_format.h"
#include "messages.h"
#include "plugin_scoring.h"
#include "reports.h"
#include "text.h"
#include "tool_platform.h"
#include "tool_version.h"
#include "whole_file.h"

namespace fs = std::filesystem;
using cli::UsageError;

namespace {

const char kProgram[] = "zova-check";

[[noreturn]] void Fail(int status, const std::string& message) { ::Fail(kProgram, status, message); }

struct Options {
    std::string out;
    std::vector<std::string> inputs;
    CheckPeriod period;
    std::optional<CivilTime> firstDay, lastDay;  // the period's days, for the plug-in's reset
    int window = 3;
    int jobs = 0;  // 0: the machine's processors
    std::optional<std::string> cty;
    std::string plugin;

    int Jobs() const { return jobs ? jobs : tool::ProcessorCount(); }
};

// --start and --end: a day or a day and a time (UTC). An end day is the whole
// day; an end time is the first minute after the contest.
cli::Setter PeriodEdge(Options& options, bool end) {
    return [&options, end](const std::string& option, const std::string& value) {
        bool hadTime = false;
        const std::optional<CivilTime> when = ParseDateTime(value, true, &hadTime);
        if (!when) throw UsageError(option + " " + Clip(value) + " is not YYYY-MM-DD or \"YYYY-MM-DD HHMM\"");
        const int64_t minute = MinutesSinceEpoch(*when);
        if (end) {
            options.period.end = hadTime ? minute : minute + 1440;
            options.lastDay = when;
        } else {
            options.period.start = minute;
            options.firstDay = when;
        }
    };
}

const char kAbout[] = R"(Cross-checks every submitted log of a ZOVA WW RTTY CONTEST against the
others and scores each log with the contest plug-in itself (libStats.so), as
claimed and as checked. A LOG that is a folder means every file in it. Each
log is Cabrillo 3.0 or ADIF, told apart by content; its own call is its
CALLSIGN: header or STATION_CALLSIGN.
)";

const char kClosing[] = R"(Exit status: 0 every log was read and checked; 3 some log could not be read
(each is named with its line and reason on standard error) and the others
were checked; 2 a bad option; 1 the plug-in could not be run or an output
file could not be written.
)";

cli::CommandLine ZovaCheckCommandLine(Options& options) {
    cli::CommandLine line;
    line.program = kProgram;
    line.usage = "[options] --out DIR [--] LOG...";
    line.about = kAbout;
    line.groups = {{"Options:", {
        {"--out", "DIR",
         "where the results go (created when missing): findings.csv, results.csv, results.html, ubn/CALL.txt",
         cli::Text(options.out)},
        {"--start", "WHEN", "contest start, YYYY-MM-DD or \"YYYY-MM-DD HHMM\" (UTC)", PeriodEdge(options, false)},
        {"--end", "WHEN",
         "contest end: YYYY-MM-DD is the whole day, a time is the first minute after the contest. QSOs outside "
         "the period are OUTSIDE. Without them every QSO is inside.",
         PeriodEdge(options, true)},
        {"--window", "MIN", "time tolerance in minutes between two logs (default 3)",
         cli::WholeNumber(options.window, 0)},
        {"--jobs", "N", "worker processes that run the plug-in (default: the machine's processors)",
         cli::WholeNumber(options.jobs, 1)},
        {"--cty", "FILE", std::string("country file for the own DXCC prefixes (default ") + kDefaultCtyFile + ")",
         cli::Text(options.cty)},
        {"--plugin", "PATH", "the plug-in library (default: the one beside zova-check)", cli::Text(options.plugin)},
    }, ""}};
    line.closing = kClosing;
    line.version = std::string("zova-check ") + kToolsVersion +
                   " (cross-checks ZOVA WW RTTY CONTEST logs, scored with the Stats plug-in)";
    line.operandNoun = "a log";
    line.operand = [&options](const std::string& log) { options.inputs.push_back(log); };
    return line;
}

void CheckOptions(const Options& options) {
    if (options.out.empty()) throw UsageError("--out DIR is needed");
    if (options.inputs.empty()) throw UsageError("no LOG given");
    if (options.period.start && options.period.end && *options.period.start >= *options.period.end)
        throw UsageError("the contest period ends before it starts (see --start, --end)");
}

// ---- Read: every file named, every file in a folder named; one log per call.

struct SubmittedLogs {
    std::vector<ParsedLog> logs;
    std::vector<std::string> files;  // each log's file, as named
    size_t leftOut = 0;              // files that are no log to check
};

void LeaveOut(SubmittedLogs& in, const std::string& file, const std::string& why) {
    std::fprintf(stderr, "zova-check: %s: %s; left out\n", file.c_str(), why.c_str());
    ++in.leftOut;
}

// The files to read: a folder gives its files (not its subfolders, not hidden
// ones) in name order.
std::vector<fs::path> ListLogFiles(const std::vector<std::string>& inputs, SubmittedLogs& in) {
    std::vector<fs::path> files;
    for (const std::string& input : inputs) {
        std::error_code error;
        if (!fs::is_directory(input, error)) {
            files.push_back(input);
            continue;
        }
        std::vector<fs::path> inside;
        for (const auto& entry : fs::directory_iterator(input, error))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inside.push_back(entry.path());
        if (error) LeaveOut(in, input, "cannot list the folder: " + error.message());
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

// Reads and parses the files, several at once (the readers are pure
// functions); a file that is no log gets the reason in `why`.
std::vector<std::optional<ParsedLog>> ReadLogFiles(const std::vector<fs::path>& files, int threads,
                                                   std::vector<std::string>& why) {
    std::vector<std::optional<ParsedLog>> read(files.size());
    why.assign(files.size(), "");
    std::atomic<size_t> next{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < std::max(1, std::min(threads, int(files.size()))); ++t)
        readers.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < files.size();) {
                const std::optional<std::string> text = ReadWholeFile(files[i], why[i]);
                if (!text) continue;
                try {
                    read[i] = ReadLog(*text);
                } catch (const std::exception& error) {  // LogError, or out of memory
                    why[i] = error.what();
                }
            }
        });
    for (std::thread& reader : readers) reader.join();
    return read;
}

SubmittedLogs ReadSubmittedLogs(const Options& options) {
    SubmittedLogs in;
    const std::vector<fs::path> files = ListLogFiles(options.inputs, in);
    std::vector<std::string> why;
    std::vector<std::optional<ParsedLog>> read = ReadLogFiles(files, options.Jobs(), why);
    std::map<std::string, std::string> fileOfCall;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string file = files[i].string();
        if (!read[i]) {
            LeaveOut(in, file, why[i]);
            continue;
        }
        const std::string& call = read[i]->ownCall;
        if (call.empty()) {
            LeaveOut(in, file, "names no own call (no CALLSIGN: header or STATION_CALLSIGN)");
            continue;
        }
        const auto [first, fresh] = fileOfCall.emplace(call, file);
        if (!fresh) {
            LeaveOut(in, file, "a second log of " + call + " (the first is " + first->second + ")");
            continue;
        }
        in.logs.push_back(std::move(*read[i]));
        in.files.push_back(file);
    }
    return in;
}

// Own DXCC prefixes, as zova-score finds them; none when the default country
// file is missing.
std::optional<CtyDatabase> ReadCty(const Options& options) {
    const std::string path = options.cty.value_or(kDefaultCtyFile);
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(path, why);
    if (!text) {
        if (options.cty) Fail(kExitBadInput, path + ": " + why);
        return std::nullopt;
    }
    try {
        return ParseCtyDat(*text);
    } catch (const CtyError& error) {
        Fail(kExitBadInput, path + ": " + error.what());
    }
}

// What the plug-in's reset gets for each log: its own prefix and the period's
// days (the log's first and last QSO date where the command line gives none).
std::vector<LogToScore> LogsToScore(const SubmittedLogs& in, const Options& options,
                                    const std::optional<CtyDatabase>& cty) {
    const auto day = [](const CivilTime& t) { return COleDateTime::FromParts(t.year, t.month, t.day); };
    std::vector<LogToScore> toScore(in.logs.size());
    for (size_t i = 0; i < in.logs.size(); ++i) {
        toScore[i].log = &in.logs[i];
        if (cty) toScore[i].ownPrefix = DxccPrefix(*cty, in.logs[i].ownCall);
        LogPeriod(in.logs[i], toScore[i].start, toScore[i].end);
        if (options.firstDay) toScore[i].start = day(*options.firstDay);
        if (options.lastDay) toScore[i].end = day(*options.lastDay);
    }
    return toScore;
}

// ---- Score and check.

// A progress bar on standard error while the plug-in scores, when it is a terminal.
class ProgressBar {
public:
    ProgressBar(size_t total, bool shown) : total_(total), shown_(shown && total > 0) {}
    void Show(size_t done) {
        if (!shown_ || done == last_) return;
        last_ = done;
        const int width = 30, filled = int(width * done / total_);
        std::fprintf(stderr, "\rzova-check: scoring with the plug-in [%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total_);
        if (done == total_) std::fprintf(stderr, "\r%80s\r", "");
        std::fflush(stderr);
    }

    // Ends the bar's line before a message, when the bar is on the screen.
    void Interrupt() {
        if (shown_ && last_ != size_t(-1) && last_ != total_) std::fputc('\n', stderr);
    }

private:
    size_t total_;
    bool shown_;
    size_t last_ = size_t(-1);
};

// The QSOs that keep their credit, fed to the plug-in for the checked score.
std::vector<std::vector<bool>> CreditedQsos(const Contest& contest, const CheckOutcome& outcome) {
    std::vector<std::vector<bool>> credited(contest.logs.size());
    for (size_t i = 0; i < contest.logs.size(); ++i) {
        const std::vector<CheckQso>& qsos = contest.logs[i].qsos;
        credited[i].resize(qsos.size());
        for (size_t q = 0; q < qsos.size(); ++q)
            credited[i][q] = outcome.verdicts[i][q].credited;
    }
    return credited;
}

// One station's figures, counts per code and flagged QSOs.
StationResult Station(const ParsedLog& log, const std::string& file, const ScoredLog& claimed,
                      const ScoredLog& checked, const Contest& contest, const CheckOutcome& outcome, size_t index) {
    StationResult s;
    s.call = log.ownCall;
    s.file = file;
    s.claimed = claimed.figures;
    s.checked = checked.figures;
    s.clockOffset = outcome.clockOffsets[index];
    for (size_t q = 0; q < log.qsos.size(); ++q) {
        const Verdict& v = outcome.verdicts[index][q];
        ++s.counts[v.code];
        if (v.code == Code::none) continue;
        const LogQso& qso = log.qsos[q];
        Finding f;
        f.line = log.format == LogFormat::cabrillo ? qso.line : qso.record;
        f.call = qso.call;
        f.band = qso.band;
        f.time = MinuteText({qso.year, qso.month, qso.day, qso.hour, qso.minute});
        f.code = v.code;
        if (v.correct != kNoText)
            f.correct = v.code == Code::bustedCall  ? contest.calls.Text(v.correct)
                        : v.code == Code::wrongBand ? contest.bands.Text(v.correct)
                                                    : contest.exchanges.Text(v.correct);
        if (v.possible != kNoText) f.possible = contest.calls.Text(v.possible);
        s.findings.push_back(std::move(f));
    }
    return s;
}

// The claimed run (every QSO, as the station scored its own log), the
// cross-check over its intake verdicts, the checked run (the QSOs that kept
// their credit). Throws when the plug-in cannot be run.
std::vector<StationResult> ScoreAndCheck(const SubmittedLogs& in, const std::vector<LogToScore>& toScore,
                                         const Options& options, ScoringSetup& setup, ProgressBar& bar) {
    const size_t logs = in.logs.size();
    setup.progress = [&](size_t done) { bar.Show(done); };
    std::vector<ScoredLog> claimed = ScoreLogs(toScore, nullptr, setup);

    std::vector<std::vector<Intake>> intake;
    for (ScoredLog& scored : claimed) intake.push_back(std::move(scored.intake));
    const Contest contest = BuildContest(in.logs, intake, options.period);
    CheckRules rules;
    rules.windowMinutes = options.window;
    const CheckOutcome outcome = CrossCheck(contest, rules);

    const std::vector<std::vector<bool>> credited = CreditedQsos(contest, outcome);
    setup.progress = [&](size_t done) { bar.Show(logs + done); };
    const std::vector<ScoredLog> checked = ScoreLogs(toScore, &credited, setup);

    std::vector<StationResult> stations;
    for (size_t i = 0; i < logs; ++i)
        stations.push_back(Station(in.logs[i], in.files[i], claimed[i], checked[i], contest, outcome, i));
    return stations;
}

// ---- Write.

void WriteOutputs(const fs::path& out, std::vector<StationResult>& stations, int window) {
    AssignUbnFiles(stations);
    CollectSeenByOthers(stations);
    std::string why;
    bool written = WriteWholeFile(out / "findings.csv", FindingsCsv(stations), why) &&
                   WriteWholeFile(out / "results.csv", ResultsCsv(stations), why) &&
                   WriteWholeFile(out / "results.html",
                                  ResultsHtml(stations, "ZOVA WW RTTY CONTEST: checked results"), why);
    for (const StationResult& s : stations)
        written = written && WriteWholeFile(out / "ubn" / (s.ubnFile + ".txt"), UbnReport(s, window), why);
    if (!written) Fail(kExitFailure, "cannot write the results in " + out.string());
}

int Run(int argc, char** argv) {
    Options options;
    const cli::CommandLine line = ZovaCheckCommandLine(options);
    if (const std::optional<int> status = cli::ParseOrAnswer(line, argc, argv, [&] { CheckOptions(options); }))
        return *status;
    try {
        const SubmittedLogs in = ReadSubmittedLogs(options);
        const std::vector<LogToScore> toScore = LogsToScore(in, options, ReadCty(options));

        const fs::path out = fs::absolute(options.out);
        std::error_code error;
        fs::create_directories(out / "ubn", error);
        if (error) Fail(kExitFailure, "cannot create " + (out / "ubn").string() + ": " + error.message());
        ScoringSetup setup;
        const std::string exe = tool::ExecutablePath(argv[0]);
        setup.pluginPath = fs::absolute(options.plugin.empty() ? DefaultPluginPath(exe) : options.plugin).string();
        setup.workFolder = (out / ".work").string();
        setup.jobs = options.Jobs();
        ProgressBar bar(2 * in.logs.size(), tool::StderrIsTerminal());
        std::vector<StationResult> stations;
        try {
            stations = ScoreAndCheck(in, toScore, options, setup, bar);
        } catch (const std::exception& failure) {
            bar.Interrupt();
            fs::remove_all(setup.workFolder, error);
            Fail(kExitFailure, "cannot score with the plug-in " + setup.pluginPath + ": " + failure.what());
        }
        fs::remove_all(setup.workFolder, error);

        WriteOutputs(out, stations, options.window);
        size_t qsos = 0, flagged = 0;
        for (const StationResult& s : stations) {
            qsos += s.counts.Total();
            flagged += s.findings.size();
        }
        std::fprintf(stderr, "zova-check: %zu log%s, %zu QSOs checked, %zu findings; results in %s\n",
                     stations.size(), stations.size() == 1 ? "" : "s", qsos, flagged, out.string().c_str());
        return in.leftOut ? kExitPartly : kExitDone;
    } catch (const RunStopped& stop) {
        return stop.status;
    }
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
