// zova-sim: writes a simulated contest (one log file per station that sends
// one) and the truth a log checker should find, for zova-check's tests and
// for trying zova-check out.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "contest_sim.h"

namespace fs = std::filesystem;

namespace {

const char kHelp[] = R"(Usage: zova-sim [options] --out DIR

Simulates a ZOVA WW RTTY contest and writes DIR/logs/CALL.log (Cabrillo) or
DIR/logs/CALL.adi (ADIF), one per station that sends a log, and
DIR/truth.csv: what a log checker should find, in the columns of zova-check's
findings.csv (log,line,call,band,time,code,correct). The same seed and
options give the same files.

Options:
  --seed N            random seed (default 1)
  --logs N            stations that send a log (default 50)
  --qsos N            QSOs per log on average (default 200)
  --casual N          stations without a log worked by several (default logs/5)
  --uniques N         stations without a log worked once (default logs/10)
  --busted-call R     share of QSOs with a miscopied call (default 0.015)
  --busted-exchange R share with a miscopied number (default 0.01)
  --nil R             share the other station did not log (default 0.005)
  --dupe R            share logged again later on the band (default 0.005)
  --off-contest R     share made in another mode (default 0.001)
  --skewed-clocks R   share of stations whose clock runs off (default 0.1)
  --clock-offset S    largest clock offset in seconds (default 120)
  --hours N           contest length from 2026-03-07 12:00 UTC (default 24)
  --cabrillo-share R  share of logs written as Cabrillo (default 0.5)
  --scp FILE          calls to draw from (default
                      /usr/share/hamradio-files/MASTER.SCP; generated calls
                      when missing)
)";

std::string FileName(const std::string& call) {
    std::string name = call;
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    SimSettings settings;
    std::string out, scp = "/usr/share/hamradio-files/MASTER.SCP";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zova-sim: %s needs a value (see --help)\n", arg.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        const bool numeric = end && *end == 0 && !value.empty() && number >= 0;
        auto need = [&]() {
            if (!numeric) {
                std::fprintf(stderr, "zova-sim: %s %s is not a number\n", arg.c_str(), value.c_str());
                std::exit(2);
            }
            return number;
        };
        if (arg == "--out") out = value;
        else if (arg == "--scp") scp = value;
        else if (arg == "--seed") settings.seed = uint32_t(need());
        else if (arg == "--logs") settings.logs = int(need());
        else if (arg == "--qsos") settings.qsosPerLog = int(need());
        else if (arg == "--casual") settings.casualStations = int(need());
        else if (arg == "--uniques") settings.uniques = int(need());
        else if (arg == "--busted-call") settings.bustedCall = need();
        else if (arg == "--busted-exchange") settings.bustedExchange = need();
        else if (arg == "--nil") settings.nil = need();
        else if (arg == "--dupe") settings.dupe = need();
        else if (arg == "--off-contest") settings.offContest = need();
        else if (arg == "--skewed-clocks") settings.skewedClocks = need();
        else if (arg == "--clock-offset") settings.clockOffsetMaxSeconds = int(need());
        else if (arg == "--hours") settings.hours = int(need());
        else if (arg == "--cabrillo-share") settings.cabrilloShare = need();
        else {
            std::fprintf(stderr, "zova-sim: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "zova-sim: --out DIR is needed (see --help)\n");
        return 2;
    }

    const SimContest contest = Simulate(settings, ReadCallPool(scp));
    std::error_code error;
    fs::create_directories(fs::path(out) / "logs", error);
    size_t qsos = 0;
    for (const SimLog& log : contest.logs) {
        const fs::path file = fs::path(out) / "logs" / (FileName(log.call) + (log.cabrillo ? ".log" : ".adi"));
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << LogText(log);
        if (!stream) {
            std::fprintf(stderr, "zova-sim: cannot write %s\n", file.string().c_str());
            return 1;
        }
        qsos += log.qsos.size();
    }
    std::ofstream truth(fs::path(out) / "truth.csv", std::ios::binary | std::ios::trunc);
    truth << "log,line,call,band,time,code,correct\n";
    for (const SimTruth& t : contest.truth) {
        const SimLog& log = contest.logs[t.log];
        const SimQso& q = log.qsos[t.qso];
        truth << log.call << ',' << LogPosition(log, t.qso) << ',' << q.call << ',' << q.band << ','
              << MinuteText(q.loggedSeconds) << ',' << t.code << ',' << t.correct << '\n';
    }
    if (!truth) {
        std::fprintf(stderr, "zova-sim: cannot write %s/truth.csv\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "zova-sim: %zu logs, %zu QSOs, %zu truth rows in %s\n", contest.logs.size(), qsos,
                 contest.truth.size(), out.c_str());
    return 0;
}
