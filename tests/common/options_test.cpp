// The option rules every tool shares (one option table each, one parser),
// through the three programs as a user runs them: both forms of a value, the
// flags, "--", --help and --version, and an error that names the option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kScore = ZOVA_SCORE_BIN;
const std::string kCheck = ZOVA_CHECK_BIN;
const std::string kSim = ZOVA_SIM_BIN;

struct Case {
    std::string program;
    std::vector<std::string> args;
    int status;
    std::string err;  // a part of standard error ("" for none asked)
    std::string out;  // a part of standard output
};

TEST(ToolOptions, EveryToolFollowsTheSameRules) {
    ScopedWorkDir dir;
    const Case cases[] = {
        // Unknown options and values: the option is named, the help pointed to, status 2.
        {kScore, {"--frobnicate"}, 2, "zova-score: unknown option --frobnicate (see zova-score --help)\n", ""},
        {kCheck, {"--frobnicate=1"}, 2, "zova-check: unknown option --frobnicate (see zova-check --help)\n", ""},
        {kSim, {"-x"}, 2, "zova-sim: unknown option -x (see zova-sim --help)\n", ""},
        {kScore, {"--end"}, 2, "zova-score: --end needs a value", ""},
        {kCheck, {"--out", "o", "--plugin"}, 2, "zova-check: --plugin needs a value", ""},
        {kSim, {"--seed"}, 2, "zova-sim: --seed needs a value", ""},
        // A flag takes no value, the built-in ones too.
        {kScore, {"--cabrillo=yes"}, 2, "--cabrillo takes no value", ""},
        {kCheck, {"--help=all"}, 2, "--help takes no value", ""},
        {kSim, {"--version=2"}, 2, "--version takes no value", ""},
        // A value checked by its kind, in either form.
        {kScore, {"--start=2026-02-30"}, 2, "--start 2026-02-30 is not YYYY-MM-DD or \"YYYY-MM-DD HHMM\"", ""},
        {kScore, {"--html=", "x.adi"}, 2, "--html needs a file name", ""},
        {kCheck, {"--out=o", "--jobs=0", "logs"}, 2, "--jobs 0 is not a whole number of at least 1", ""},
        {kCheck, {"--out", "o", "--window", "x", "logs"}, 2, "--window x is not a whole number of at least 0", ""},
        {kCheck, {"--out", "o", "--end", "2026-03-07 25:00", "logs"}, 2,
         "--end 2026-03-07 25:00 is not YYYY-MM-DD or \"YYYY-MM-DD HHMM\"", ""},
        {kSim, {"--nil=x", "--out", "o"}, 2, "zova-sim: --nil x is not a number (see zova-sim --help)", ""},
        {kSim, {"--logs", "-3", "--out", "o"}, 2, "--logs -3 is not a number", ""},
        {kSim, {"--seed", "1e30", "--out", "o"}, 2, "--seed 1e30 is too large", ""},
        // What each tool needs besides.
        {kCheck, {"logs"}, 2, "zova-check: --out DIR is needed (see zova-check --help)", ""},
        {kCheck, {"--out", "o"}, 2, "zova-check: no LOG given", ""},
        {kSim, {}, 2, "zova-sim: --out DIR is needed", ""},
        {kSim, {"stray"}, 2, "zova-sim: unexpected argument stray (not an option)", ""},
        {kScore, {"a.adi", "b.adi"}, 2, "more than one log given (a.adi, b.adi)", ""},
        // "--" ends the options: what follows is an operand.
        {kScore, {"--", "--list"}, 2, "zova-score: --list: no such file\n", ""},
        {kCheck, {"--out", "o", "--", "--help"}, 2, "zova-check: --help: no such file or folder\n", ""},
        // --help and --version, on standard output.
        {kScore, {"-h"}, 0, "", "Usage: zova-score [options] [--] [LOG]\n"},
        {kCheck, {"--help"}, 0, "", "Usage: zova-check [options] --out DIR [--] LOG...\n"},
        {kSim, {"-h"}, 0, "", "Usage: zova-sim [options] --out DIR\n"},
        {kScore, {"--version"}, 0, "", "zova-score 1."},
        {kCheck, {"--version"}, 0, "", "zova-check 1."},
        {kSim, {"--version"}, 0, "", "zova-sim 1."},
        // Values in both forms reach the run.
        {kSim, {"--out=sim", "--logs=3", "--qsos", "20", "--seed=9"}, 0, "zova-sim: 3 logs, ", ""},
    };
    for (const Case& c : cases) {
        std::string shown = c.program.substr(c.program.rfind('/') + 1);
        for (const std::string& arg : c.args) shown += " " + arg;
        const Outcome run = RunProgram(c.program, c.args);
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << shown << "\n" << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << shown << "\n" << run.out;
        if (c.status == 2) {
            EXPECT_EQ(run.out, "") << shown;
        }
        if (!c.out.empty()) {
            EXPECT_EQ(run.err, "") << shown;
        }
    }
}

}  // namespace
