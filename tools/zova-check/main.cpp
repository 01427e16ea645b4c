// zova-check: cross-checks every submitted log of a ZOVA WW RTTY contest
// against the others and scores each log twice with the contest plug-in
// itself: as claimed (every QSO) and as checked (the QSOs that kept their
// credit). Writes findings.csv, results.csv, results.html and ubn/CALL.txt.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cross_check.h"
#include "cty_prefix.h"
#include "feeding.h"
#include "log_format.h"
#include "plugin_scoring.h"
#include "reports.h"
#include "tool_platform.h"
#include "worker_pool.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailure = 1;    // the plug-in or an output file failed us
constexpr int kBadUsage = 2;   // a bad option
constexpr int kUnreadLog = 3;  // some log could not be read; the others were checked

const char kDefaultCty[] = "/usr/share/hamradio-files/cty.dat";

const char kHelp[] = R"(Usage: zova-check [options] --out DIR LOG...

Cross-checks every submitted log of a ZOVA WW RTTY CONTEST against the
others and scores each log with the contest plug-in itself (libStats.so), as
claimed and as checked. A LOG that is a folder means every file in it. Each
log is Cabrillo 3.0 or ADIF, told apart by content; its own call is its
CALLSIGN: header or STATION_CALLSIGN.

Options:
  --out DIR          where the results go (created when missing):
                     findings.csv, results.csv, results.html, ubn/CALL.txt
  --start WHEN       contest start, YYYY-MM-DD or "YYYY-MM-DD HHMM" (UTC)
  --end WHEN         contest end: YYYY-MM-DD is the whole day, a time is the
                     first minute after the contest. QSOs outside the period
                     are OUTSIDE. Without them every QSO is inside.
  --window MIN       time tolerance in minutes between two logs (default 3)
  --jobs N           worker processes that run the plug-in (default: the
                     machine's processors)
  --cty FILE         country file for the own DXCC prefixes (default
                     /usr/share/hamradio-files/cty.dat)
  --plugin PATH      the plug-in library (default: the one beside zova-check)
  -h, --help         this text

Exit status: 0 every log was read and checked; 3 some log could not be read
(each is named with its line and reason on standard error) and the others
were checked; 2 a bad option; 1 the plug-in could not be run or an output
file could not be written.
)";

struct UsageError {
    std::string message;
};

struct Options {
    std::string out;
    std::vector<std::string> inputs;
    std::optional<int64_t> start, end;  // minutes since 1970; end is the first minute after
    std::optional<std::string> startDay, endDay;
    int window = 3;
    int jobs = 0;
    std::string cty = kDefaultCty;
    bool ctyGiven = false;
    std::string plugin;
    bool help = false;
};

struct When {
    int64_t minute;
    bool dayOnly;
    int year, month, day;
};

When ParseWhen(const std::string& text, const char* option) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    char tail = 0;
    bool ok = false, dayOnly = false;
    if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) == 3) {
        ok = dayOnly = true;
    } else if (text.size() == 15 && (text[10] == ' ' || text[10] == 'T') &&
               std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &mo, &d) == 3 &&
               std::sscanf(text.c_str() + 11, "%2d%2d%c", &h, &mi, &tail) == 2) {
        ok = true;
    }
    if (!ok || text[4] != '-' || text[7] != '-' || !IsValidDateTime(y, mo, d, h, mi, 0))
        throw UsageError{std::string(option) + " " + text + " is not YYYY-MM-DD or \"YYYY-MM-DD HHMM\""};
    return {MinutesSinceEpoch(y, mo, d, h, mi), dayOnly, y, mo, d};
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg.erase(arg.find('='));
        }
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
            return argv[++i];
        };
        auto number = [&](int low) {
            const std::string text = value();
            size_t used = 0;
            int n = 0;
            try {
                n = std::stoi(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || text.empty() || n < low)
                throw UsageError{arg + " " + text + " is not a whole number of at least " + std::to_string(low)};
            return n;
        };
        if (arg == "-h" || arg == "--help") o.help = true;
        else if (arg == "--out") o.out = value();
        else if (arg == "--start") {
            const When w = ParseWhen(value(), "--start");
            o.start = w.minute;
            char day[16];
            std::snprintf(day, sizeof day, "%04d-%02d-%02d", w.year, w.month, w.day);
            o.startDay = day;
        } else if (arg == "--end") {
            const When w = ParseWhen(value(), "--end");
            o.end = w.dayOnly ? w.minute + 1440 : w.minute;
            char day[16];
            std::snprintf(day, sizeof day, "%04d-%02d-%02d", w.year, w.month, w.day);
            o.endDay = day;
        } else if (arg == "--window") o.window = number(0);
        else if (arg == "--jobs") o.jobs = number(1);
        else if (arg == "--cty") {
            o.cty = value();
            o.ctyGiven = true;
        } else if (arg == "--plugin") o.plugin = value();
        else if (arg.size() > 1 && arg[0] == '-') throw UsageError{"unknown option " + arg};
        else o.inputs.push_back(arg);
    }
    return o;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        why = fs::exists(file, error) ? "cannot be read" : "no such file";
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return bytes.str();
}

bool WriteWholeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return bool(out);
}

struct InputLog {
    std::string file;
    ParsedLog log;
};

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

std::string TimeText(const LogQso& q) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d", q.year, q.month, q.day, q.hour, q.minute);
    return text;
}

int Run(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
        if (options.help) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (options.out.empty()) throw UsageError{"--out DIR is needed"};
        if (options.inputs.empty()) throw UsageError{"no LOG given"};
        if (options.start && options.end && *options.start >= *options.end)
            throw UsageError{"the contest period ends before it starts (see --start, --end)"};
    } catch (const UsageError& error) {
        std::fprintf(stderr, "zova-check: %s (see zova-check --help)\n", error.message.c_str());
        return kBadUsage;
    }

    // The logs: every file named, every file in a folder named.
    std::vector<fs::path> files;
    size_t unread = 0;
    auto problem = [&](const std::string& file, const std::string& why) {
        std::fprintf(stderr, "zova-check: %s: %s; left out\n", file.c_str(), why.c_str());
        ++unread;
    };
    for (const std::string& input : options.inputs) {
        std::error_code error;
        if (fs::is_directory(input, error)) {
            std::vector<fs::path> inside;
            for (const auto& entry : fs::directory_iterator(input, error))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inside.push_back(entry.path());
            if (error) problem(input, "cannot list the folder: " + error.message());
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.push_back(input);
        }
    }

    // Read them, several at once: the readers are pure functions.
    std::vector<std::optional<InputLog>> read(files.size());
    std::vector<std::string> why(files.size());
    {
        const int threads = std::max(1, std::min<int>(options.jobs ? options.jobs : ProcessorCount(), int(files.size())));
        std::atomic<size_t> next{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < threads; ++t)
            readers.emplace_back([&] {
                for (size_t i; (i = next.fetch_add(1)) < files.size();) {
                    const std::optional<std::string> text = ReadWholeFile(files[i], why[i]);
                    if (!text) continue;
                    try {
                        read[i] = InputLog{files[i].string(), ReadLog(*text)};
                    } catch (const std::exception& error) {  // LogError, or out of memory
                        why[i] = error.what();
                    }
                }
            });
        for (std::thread& t : readers) t.join();
    }
    std::vector<InputLog> logs;
    std::map<std::string, std::string> fileOfCall;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!read[i]) {
            problem(files[i].string(), why[i]);
            continue;
        }
        InputLog& in = *read[i];
        if (in.log.ownCall.empty()) {
            problem(in.file, "names no own call (no CALLSIGN: header or STATION_CALLSIGN)");
            continue;
        }
        const auto [at, fresh] = fileOfCall.emplace(in.log.ownCall, in.file);
        if (!fresh) {
            problem(in.file, "a second log of " + in.log.ownCall + " (the first is " + at->second + ")");
            continue;
        }
        logs.push_back(std::move(in));
    }
    read.clear();

    // Own DXCC prefixes, as zova-score finds them.
    std::optional<CtyDatabase> cty;
    {
        std::string reason;
        if (const auto text = ReadWholeFile(options.cty, reason)) {
            try {
                cty = ParseCtyDat(*text);
            } catch (const CtyError& error) {
                std::fprintf(stderr, "zova-check: %s: %s\n", options.cty.c_str(), error.what());
                return kBadUsage;
            }
        } else if (options.ctyGiven) {
            std::fprintf(stderr, "zova-check: %s: %s\n", options.cty.c_str(), reason.c_str());
            return kBadUsage;
        }
    }
    auto day = [](const std::string& text) {
        int y = 0, m = 0, d = 0;
        std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d);
        return COleDateTime::FromParts(y, m, d);
    };
    std::vector<LogToScore> toScore(logs.size());
    for (size_t i = 0; i < logs.size(); ++i) {
        toScore[i].log = &logs[i].log;
        if (cty) toScore[i].ownPrefix = DxccPrefix(*cty, logs[i].log.ownCall);
        LogPeriod(logs[i].log, toScore[i].start, toScore[i].end);
        if (options.startDay) toScore[i].start = day(*options.startDay);
        if (options.endDay) toScore[i].end = day(*options.endDay);
    }

    const std::string exe = tool::ExecutablePath(argv[0]);
    const fs::path out = fs::absolute(options.out);
    std::error_code error;
    fs::create_directories(out / "ubn", error);
    if (error) {
        std::fprintf(stderr, "zova-check: cannot create %s: %s\n", (out / "ubn").string().c_str(),
                     error.message().c_str());
        return kFailure;
    }
    ScoringSetup setup;
    setup.pluginPath = fs::absolute(options.plugin.empty() ? DefaultPluginPath(exe) : options.plugin).string();
    setup.workFolder = (out / ".work").string();
    setup.jobs = options.jobs ? options.jobs : ProcessorCount();
    ProgressBar bar(2 * logs.size(), tool::StderrIsTerminal());

    std::vector<StationResult> stations(logs.size());
    try {
        // Claimed: every QSO, as the station scored its own log.
        setup.progress = [&](size_t done) { bar.Show(done); };
        const std::vector<ScoredLog> claimed = ScoreLogs(toScore, nullptr, setup);

        // The cross-check over the plug-in's intake verdicts.
        Contest contest;
        for (size_t i = 0; i < logs.size(); ++i) {
            CheckLog check;
            check.ownCall = contest.calls.Id(logs[i].log.ownCall);
            check.qsos.reserve(logs[i].log.qsos.size());
            for (size_t q = 0; q < logs[i].log.qsos.size(); ++q) {
                const LogQso& qso = logs[i].log.qsos[q];
                CheckQso c;
                c.call = contest.calls.Id(qso.call);
                c.band = contest.bands.Id(qso.band);
                c.sent = contest.exchanges.Id(qso.exchSent);
                c.received = contest.exchanges.Id(qso.exchReceived);
                c.minute = MinutesSinceEpoch(qso.year, qso.month, qso.day, qso.hour, qso.minute);
                c.intake = claimed[i].intake[q];
                c.outsidePeriod = (options.start && c.minute < *options.start) || (options.end && c.minute >= *options.end);
                check.qsos.push_back(c);
            }
            contest.logs.push_back(std::move(check));
        }
        CheckRules rules;
        rules.windowMinutes = options.window;
        const CheckOutcome outcome = CrossCheck(contest, rules);

        // Checked: the QSOs that kept their credit.
        std::vector<std::vector<bool>> feed(logs.size());
        for (size_t i = 0; i < logs.size(); ++i) {
            feed[i].resize(logs[i].log.qsos.size());
            for (size_t q = 0; q < feed[i].size(); ++q)
                feed[i][q] = !LosesCredit(outcome.verdicts[i][q].code) && !contest.logs[i].qsos[q].outsidePeriod;
        }
        setup.progress = [&](size_t done) { bar.Show(logs.size() + done); };
        const std::vector<ScoredLog> checked = ScoreLogs(toScore, &feed, setup);

        for (size_t i = 0; i < logs.size(); ++i) {
            StationResult& s = stations[i];
            s.call = logs[i].log.ownCall;
            s.file = logs[i].file;
            s.claimed = claimed[i].figures;
            s.checked = checked[i].figures;
            s.clockOffset = outcome.clockOffsets[i];
            const bool cabrillo = logs[i].log.format == LogFormat::cabrillo;
            for (size_t q = 0; q < logs[i].log.qsos.size(); ++q) {
                const Verdict& v = outcome.verdicts[i][q];
                ++s.counts[size_t(v.code)];
                if (v.code == Code::none) continue;
                const LogQso& qso = logs[i].log.qsos[q];
                Finding f;
                f.line = cabrillo ? qso.line : qso.record;
                f.call = qso.call;
                f.band = qso.band;
                f.time = TimeText(qso);
                f.code = v.code;
                if (v.correct != kNoText)
                    f.correct = v.code == Code::bustedCall ? contest.calls.Text(v.correct) : contest.exchanges.Text(v.correct);
                s.findings.push_back(std::move(f));
            }
        }
    } catch (const std::exception& failure) {
        bar.Interrupt();
        std::fprintf(stderr, "zova-check: cannot score with the plug-in %s: %s\n", setup.pluginPath.c_str(),
                     failure.what());
        fs::remove_all(setup.workFolder, error);
        return kFailure;
    }
    fs::remove_all(setup.workFolder, error);

    AssignUbnFiles(stations);
    CollectSeenByOthers(stations);
    bool written = WriteWholeFile(out / "findings.csv", FindingsCsv(stations)) &&
                   WriteWholeFile(out / "results.csv", ResultsCsv(stations)) &&
                   WriteWholeFile(out / "results.html", ResultsHtml(stations, "ZOVA WW RTTY CONTEST: checked results"));
    for (const StationResult& s : stations)
        written = written && WriteWholeFile(out / "ubn" / (s.ubnFile + ".txt"), UbnReport(s, options.window));
    if (!written) {
        std::fprintf(stderr, "zova-check: cannot write the results in %s\n", out.string().c_str());
        return kFailure;
    }
    size_t qsos = 0, flagged = 0;
    for (const StationResult& s : stations) {
        for (size_t n : s.counts) qsos += n;
        flagged += s.findings.size();
    }
    std::fprintf(stderr, "zova-check: %zu log%s, %zu QSOs checked, %zu findings; results in %s\n", stations.size(),
                 stations.size() == 1 ? "" : "s", qsos, flagged, out.string().c_str());
    return unread ? kUnreadLog : 0;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
