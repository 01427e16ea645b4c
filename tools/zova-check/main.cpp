// zova-check: cross-checks every submitted log of a ZOVA WW RTTY contest
// against the others and scores each log twice with the contest plug-in
// itself: as claimed (every QSO) and as checked (the QSOs that kept their
// credit). Writes findings.csv, results.csv, results.html, contest.txt,
// missing-logs.csv, matches.csv and ubn/CALL.txt.
// A run reads the logs, scores them and checks them against each other, and
// writes its outputs, in that order.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calendar.h"
#include "command_line.h"
#include "categories.h"
#include "contest_input.h"
#include "cross_check.h"
#include "cty_prefix.h"
#include "exit_status.h"
#include "log_files.h"
#include "log_format.h"
#include "matches_csv.h"
#include "messages.h"
#include "missing_logs.h"
#include "penalty.h"
#include "plugin_library.h"
#include "plugin_scoring.h"
#include "reports.h"
#include "results_html.h"
#include "station_details.h"
#include "text.h"
#include "tool_platform.h"
#include "tool_version.h"
#include "ubn_report.h"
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
    std::vector<std::string> preferred;       // --prefer
    std::optional<std::string> categoryFile;  // --categories
    Penalty penalty = Penalty::none;
    int missingLogs = 10;  // --missing-logs: the fewest logs that worked a call missing-logs.csv lists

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
others and scores each log with the contest plug-in itself (libStats.so /
Stats.dll), as claimed and as checked. A LOG that is a folder means every
file in it; a file reached twice is read once. Each log is Cabrillo 3.0 or
ADIF, told apart by content; its own call is its CALLSIGN: header or
STATION_CALLSIGN. Of two logs of one call the newer file counts.
)";

const char kClosing[] = R"(Exit status: 0 every log was read and checked; 3 some file could not be
read as a log (each is named with its line and reason on standard error) and
the others were checked; 2 a bad option, a LOG that does not exist, or no
file to read at all; 1 the plug-in could not be run or an output file could
not be written.
)";

cli::CommandLine ZovaCheckCommandLine(Options& options) {
    cli::CommandLine line;
    line.program = kProgram;
    line.usage = "[options] --out DIR [--] LOG...";
    line.about = kAbout;
    line.groups = {{"Options:", {
        {"--out", "DIR",
         "where the results go (created when missing): findings.csv, results.csv, results.html, contest.txt, "
         "missing-logs.csv, matches.csv, ubn/CALL.txt",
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
        {"--prefer", "FILE",
         "of two logs of one call, FILE counts (default: the newer file); may be given for several calls",
         [&options](const std::string&, const std::string& value) { options.preferred.push_back(value); }},
        {"--categories", "FILE",
         "a CSV of CALL,CATEGORY lines: each station's category, over its Cabrillo CATEGORY-* headers (ADIF "
         "logs have none); a station with neither is UNKNOWN",
         cli::Text(options.categoryFile)},
        {"--penalty", "KIND",
         "what a NIL or BUSTED_CALL costs beyond its QSO: none (default), qso (one QSO more), points (the QSO's "
         "points), triple (three times them); every QSO is one point here. The final score, which ranks, is "
         "(checked points - penalty points, not below 0) x checked mults",
         [&options](const std::string& option, const std::string& value) {
             const std::optional<Penalty> penalty = ParsePenalty(value);
             if (!penalty) throw UsageError(option + " " + Clip(value) + " is not none, qso, points or triple");
             options.penalty = *penalty;
         }},
        {"--missing-logs", "N",
         "missing-logs.csv lists the calls that N logs or more worked and that sent no log (default 10)",
         cli::WholeNumber(options.missingLogs, 1)},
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

// ---- Read: every file named, every file in a folder named.

struct LogsRead {
    SubmittedLogs logs;
    size_t leftOut = 0;  // files that are no log to check (each said on standard error)
};

std::vector<std::string> ListSubmittedFiles(const Options& options, size_t& leftOut) {
    try {
        return ListLogFiles(options.inputs, leftOut);
    } catch (const LogFilesError& error) {
        Fail(kExitBadInput, error.what());
    }
}

std::map<std::string, std::string> ReadCategories(const Options& options) {
    if (!options.categoryFile) return {};
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(*options.categoryFile, why);
    std::optional<std::map<std::string, std::string>> table;
    if (text) table = ParseCategoryCsv(*text, why);
    if (!table) Fail(kExitBadInput, *options.categoryFile + ": " + why);
    return *table;
}

// The country file for the own DXCC prefixes, as zova-score finds them,
// checked here and read by each worker; "" when the default one is missing.
std::string CtyPath(const Options& options) {
    const std::string path = options.cty.value_or(kDefaultCtyFile);
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(path, why);
    if (!text) {
        if (options.cty) Fail(kExitBadInput, path + ": " + why);
        return {};
    }
    try {
        ParseCtyDat(*text);
    } catch (const CtyError& error) {
        Fail(kExitBadInput, path + ": " + error.what());
    }
    return path;
}

// ---- Score and check.

// A progress bar on standard error while the plug-in scores, when it is a terminal.
class ProgressBar {
public:
    ProgressBar(size_t total, bool shown) : total_(total), shown_(shown) {}
    void SetTotal(size_t total) { total_ = total; }
    void Show(size_t done) {
        if (!shown_ || total_ == 0 || done == last_) return;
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
std::vector<std::vector<bool>> CreditedQsos(const CheckOutcome& outcome) {
    std::vector<std::vector<bool>> credited(outcome.verdicts.size());
    for (size_t i = 0; i < outcome.verdicts.size(); ++i)
        for (const Verdict& v : outcome.verdicts[i]) credited[i].push_back(v.credited);
    return credited;
}

// The claimed run feeds a log's QSOs inside the contest period, as zova-score
// does with the same period.
std::vector<bool> QsosInPeriod(const CheckLog& log, const CheckPeriod& period) {
    std::vector<bool> inside;
    for (const CheckQso& q : log.qsos) inside.push_back(period.Holds(q.minute));
    return inside;
}

// Every file read and scored as claimed by the workers (the QSOs in the
// period), in the files' order; one log per call. A log without QSOs is
// scored with the days of all logs, once they are known. Throws when the
// plug-in cannot be run.
LogsRead ReadAndScore(const std::vector<std::string>& files, const Options& options, ScoringWorkers& workers,
                      ProgressBar& bar) {
    LogsRead read;
    std::vector<ScoreJob> jobs(files.size());
    for (size_t i = 0; i < files.size(); ++i) jobs[i].file = files[i];
    workers.Run(
        jobs,
        [&](size_t job, ScoreReply& reply) {
            if (!reply.why.empty()) {
                SayLeftOut(files[job], reply.why);
                ++read.leftOut;
                return;
            }
            AddLog(read.logs, reply.log, files[job], options.period);
            read.logs.logs.back().worker = reply.worker;
            if (reply.scored) read.logs.logs.back().claimed = reply.figures;
        },
        [&](size_t done) { bar.Show(done); });
    KeepOneLogPerCall(read.logs, options.preferred);

    int64_t first = INT64_MAX, last = INT64_MIN;
    for (size_t i = 0; i < read.logs.logs.size(); ++i)
        if (!read.logs.contest.logs[i].qsos.empty()) {
            first = std::min(first, read.logs.logs[i].firstDay);
            last = std::max(last, read.logs.logs[i].lastDay);
        }
    if (first > last) first = last = DaysSinceEpoch(2026, 1, 1);
    std::vector<ScoreJob> empty;
    std::vector<size_t> emptyLogs;
    for (size_t i = 0; i < read.logs.logs.size(); ++i)
        if (!read.logs.logs[i].claimed) {
            ScoreJob& job = empty.emplace_back();
            job.file = read.logs.logs[i].file;
            job.firstRun = false;
            job.firstDay = first;
            job.lastDay = last;
            job.worker = read.logs.logs[i].worker;
            emptyLogs.push_back(i);
        }
    workers.Run(
        empty, [&](size_t job, ScoreReply& reply) { read.logs.logs[emptyLogs[job]].claimed = reply.figures; }, {});
    return read;
}

// matches.csv needs only the cross-check's outcome: it is written on a
// thread of its own while the plug-in scores the checked logs.
class MatchesWriter {
public:
    MatchesWriter() = default;
    MatchesWriter(const MatchesWriter&) = delete;
    MatchesWriter& operator=(const MatchesWriter&) = delete;
    ~MatchesWriter() {
        if (thread_.joinable()) thread_.join();
    }
    void Start(const fs::path& file, const SubmittedLogs& in, const CheckOutcome& outcome) {
        thread_ = std::thread([this, file, &in, &outcome] { written_ = WriteMatchesCsv(file, in, outcome, why_); });
    }
    // Waits for it; false with the reason when it could not be written.
    bool Finish(std::string& why) {
        if (thread_.joinable()) thread_.join();
        why = why_;
        return written_;
    }

private:
    std::thread thread_;
    bool written_ = false;
    std::string why_;
};

// One station's figures, counts per code and flagged QSOs.
StationResult Station(const SubmittedLogs& in, size_t index, const SummaryFigures& checked,
                      const CheckOutcome& outcome, const std::map<std::string, std::string>& categories) {
    const SubmittedLog& log = in.logs[index];
    const Contest& contest = in.contest;
    StationResult s;
    s.call = log.ownCall;
    s.file = log.file;
    s.category = CategoryOf(log.ownCall, log.categories, categories);
    s.checklog = IsChecklog(s.category);
    s.claimed = *log.claimed;
    s.checked = checked;
    s.clockOffset = outcome.clockOffsets[index];
    const std::vector<CheckQso>& qsos = contest.logs[index].qsos;
    for (size_t q = 0; q < qsos.size(); ++q) {
        const Verdict& v = outcome.verdicts[index][q];
        ++s.counts[v.code];
        if (v.code == Code::none) continue;
        Finding f;
        f.line = log.fed[q].position;
        f.call = contest.calls.Text(qsos[q].call);
        f.band = contest.bands.Text(qsos[q].band);
        f.time = MinuteText(TimeOfSeconds(qsos[q].minute * 60));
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

// The cross-check over the claimed run's intake verdicts, then the checked
// run (the QSOs that kept their credit; a log that lost nothing keeps its
// claimed figures). Throws when the plug-in cannot be run.
std::vector<StationResult> CheckAndScore(const SubmittedLogs& in, const Options& options, ScoringWorkers& workers,
                                         ProgressBar& bar, const std::map<std::string, std::string>& categories,
                                         CheckOutcome& outcome, MatchesWriter& matches, const fs::path& out) {
    const size_t logs = in.logs.size();
    CheckRules rules;
    rules.windowMinutes = options.window;
    rules.threads = options.Jobs();
    outcome = CrossCheck(in.contest, rules);
    matches.Start(out / "matches.csv", in, outcome);

    std::vector<std::vector<bool>> credited = CreditedQsos(outcome);
    std::vector<ScoreJob> losing;
    std::vector<size_t> losingLogs;
    for (size_t i = 0; i < logs; ++i)
        if (credited[i] != QsosInPeriod(in.contest.logs[i], options.period)) {
            ScoreJob& job = losing.emplace_back();
            job.file = in.logs[i].file;
            job.firstRun = false;
            job.feed = std::move(credited[i]);
            job.worker = in.logs[i].worker;
            losingLogs.push_back(i);
        }
    credited = {};
    std::vector<SummaryFigures> checked(logs);
    for (size_t i = 0; i < logs; ++i) checked[i] = *in.logs[i].claimed;
    bar.SetTotal(2 * logs);
    workers.Run(
        losing, [&](size_t job, ScoreReply& reply) { checked[losingLogs[job]] = reply.figures; },
        [&](size_t done) { bar.Show(2 * logs - losing.size() + done); });
    bar.Show(2 * logs);

    // Each station apart: half of them on a thread of its own.
    std::vector<StationResult> stations(logs);
    const auto make = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) stations[i] = Station(in, i, checked[i], outcome, categories);
    };
    std::thread half;
    if (logs >= 100 && options.Jobs() > 1) half = std::thread(make, 0, logs / 2);
    make(half.joinable() ? logs / 2 : 0, logs);
    if (half.joinable()) half.join();
    return stations;
}

// ---- Write.

void WriteOutputs(const fs::path& out, std::vector<StationResult>& stations, const SubmittedLogs& in,
                  const CheckOutcome& outcome, const Options& options, MatchesWriter& matches) {
    AssignUbnFiles(stations);
    ApplyPenalty(stations, options.penalty);
    AssignPlaces(stations);
    AddStationDetails(stations, in, outcome);
    const ContestFigures contest = SummarizeContest(stations, outcome);
    const std::vector<MissingLog> missing =
        MissingLogs(in.contest, WorkedCalls(in.contest, outcome), size_t(options.missingLogs));
    // Each file named in the message of the first that cannot be written.
    std::string why;
    const auto put = [&](const std::string& name, const std::string& text) {
        std::string reason;
        if (WriteWholeFile(out / name, text, reason)) return true;
        why = name + ": " + reason;
        return false;
    };
    bool written = put("findings.csv", FindingsCsv(stations)) && put("results.csv", ResultsCsv(stations)) &&
                   put("results.html", ResultsHtml(stations, "ZOVA WW RTTY CONTEST: checked results", contest,
                                                   options.penalty)) &&
                   put("contest.txt", ContestText(contest)) && put("missing-logs.csv", MissingLogsCsv(missing));
    if (written) {
        // A report per station, thousands of them: two threads write half each.
        const size_t shares = stations.size() >= 100 && options.Jobs() > 1 ? 2 : 1;
        std::vector<std::string> failed(shares);
        const auto writeShare = [&](size_t k) {
            for (size_t i = stations.size() * k / shares; i < stations.size() * (k + 1) / shares; ++i) {
                const StationResult& s = stations[i];
                const std::string name = "ubn/" + s.ubnFile + ".txt";
                std::string reason;
                if (!WriteWholeFile(out / name, UbnReport(s, options.window, options.penalty), reason)) {
                    failed[k] = name + ": " + reason;
                    return;
                }
            }
        };
        std::thread other;
        if (shares > 1) other = std::thread(writeShare, 0);
        writeShare(shares - 1);
        if (other.joinable()) other.join();
        for (const std::string& failure : failed)
            if (written && !failure.empty()) {
                written = false;
                why = failure;
            }
    }
    std::string matchesWhy;
    if (!matches.Finish(matchesWhy) && written) {
        written = false;
        why = "matches.csv: " + matchesWhy;
    }
    if (!written) Fail(kExitFailure, "cannot write the results in " + out.string() + ": " + why);
}

int Run(int argc, char** argv) {
    Options options;
    const cli::CommandLine line = ZovaCheckCommandLine(options);
    if (const std::optional<int> status = cli::ParseOrAnswer(line, argc, argv, [&] { CheckOptions(options); }))
        return *status;
    try {
        size_t leftOut = 0;
        const std::vector<std::string> files = ListSubmittedFiles(options, leftOut);
        if (files.empty()) Fail(kExitBadInput, "no log to check: the folders given hold no file");
        const std::string cty = CtyPath(options);
        const std::map<std::string, std::string> categories = ReadCategories(options);

        const fs::path out = fs::absolute(options.out);
        std::error_code error;
        fs::create_directories(out / "ubn", error);
        if (error) Fail(kExitFailure, "cannot create " + (out / "ubn").string() + ": " + error.message());
        ScoringSetup setup;
        setup.program = tool::ExecutablePath(argv[0]);
        setup.pluginPath = fs::absolute(options.plugin.empty() ? DefaultPluginPath(setup.program) : options.plugin).string();
        setup.ctyPath = cty.empty() ? cty : fs::absolute(cty).string();
        setup.period = options.period;
        if (options.firstDay) setup.firstDay = DaysSinceEpoch(options.firstDay->year, options.firstDay->month, options.firstDay->day);
        if (options.lastDay) setup.lastDay = DaysSinceEpoch(options.lastDay->year, options.lastDay->month, options.lastDay->day);
        // The workers' folders hold the plug-in's settings and journal, which
        // it rewrites for every log: in memory where the system allows.
        std::string why;
        setup.workFolder = tool::MakeScratchFolder("zova-check-", why);
        if (setup.workFolder.empty()) Fail(kExitFailure, "cannot make a working folder: " + why);
        tool::RemoveOnInterrupt(setup.workFolder);
        setup.jobs = options.Jobs();
        ProgressBar bar(2 * files.size(), tool::StderrIsTerminal());
        LogsRead read;
        std::vector<StationResult> stations;
        CheckOutcome outcome;
        MatchesWriter matches;  // after what it writes from: ends before they do
        try {
            ScoringWorkers workers(setup);
            read = ReadAndScore(files, options, workers, bar);
            read.leftOut += leftOut;
            stations = CheckAndScore(read.logs, options, workers, bar, categories, outcome, matches, out);
        } catch (const std::exception& failure) {
            bar.Interrupt();
            fs::remove_all(setup.workFolder, error);
            Fail(kExitFailure, "cannot score with the plug-in " + setup.pluginPath + ": " + failure.what());
        }
        fs::remove_all(setup.workFolder, error);

        WriteOutputs(out, stations, read.logs, outcome, options, matches);
        size_t qsos = 0, flagged = 0;
        std::vector<std::string> rejectedWhole;  // logs of which the plug-in counts no QSO
        for (const StationResult& s : stations) {
            qsos += s.counts.Total();
            flagged += s.findings.size();
            if (s.claimed.total.qsos == 0 && s.claimed.badQsos > 0) rejectedWhole.push_back(s.call);
        }
        // A CW log sent to this RTTY contest scores 0 with every line OUTSIDE:
        // say so, rather than leave it to be found in the results.
        if (!rejectedWhole.empty()) {
            std::string named;
            for (size_t i = 0; i < rejectedWhole.size() && i < 5; ++i) named += (i ? ", " : "") + rejectedWhole[i];
            if (rejectedWhole.size() > 5) named += ", ...";
            std::fprintf(stderr,
                         "zova-check: the plug-in rejected every QSO of %zu log%s (%s): each line is OUTSIDE; "
                         "zova-score --list LOG shows why (another mode or band?)\n",
                         rejectedWhole.size(), rejectedWhole.size() == 1 ? "" : "s", named.c_str());
        }
        std::fprintf(stderr, "zova-check: %zu log%s, %zu QSO%s checked, %zu finding%s; results in %s\n",
                     stations.size(), stations.size() == 1 ? "" : "s", qsos, qsos == 1 ? "" : "s", flagged,
                     flagged == 1 ? "" : "s", out.string().c_str());
        return read.leftOut ? kExitPartly : kExitDone;
    } catch (const RunStopped& stop) {
        return stop.status;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The same program started by itself as a scoring worker (not an option a user gives).
    if (argc == 2 && std::string(argv[1]) == kWorkerModeArgument) return RunScoringWorker();
    return Run(argc, argv);
}
