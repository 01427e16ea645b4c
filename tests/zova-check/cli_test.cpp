// zova-check end to end: the program with the real plug-in on hand-made and
// simulated contests, real files in a fresh folder per test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "call_file_name.h"
#include "contest_sim.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kCheck = ZOVA_CHECK_BIN;
const std::string kScore = ZOVA_SCORE_BIN;
const std::string kExamples = ZOVA_EXAMPLES_DIR;

std::string Quote(const std::string& arg) { return ShellQuote(arg); }

std::vector<std::vector<std::string>> Csv(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(ReadFileBytes(file));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream split(line);
        while (std::getline(split, cell, ',')) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.push_back("");
        rows.push_back(cells);
    }
    return rows;
}

// results.csv as call -> row (by column name).
std::map<std::string, std::map<std::string, std::string>> Results(const std::string& file) {
    const auto rows = Csv(file);
    std::map<std::string, std::map<std::string, std::string>> results;
    for (size_t r = 1; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c) results[rows[r][0]][rows[0][c]] = rows[r][c];
    return results;
}

// The score zova-score prints for one file.
std::string ZovaScore(const std::string& file, std::vector<std::string> options = {}) {
    options.insert(options.end(), {"--dir", "score-work", file});
    const Outcome run = RunProgram(kScore, options);
    std::smatch match;
    static const std::regex score("Score = \\d+ \\* \\d+  = (\\d+)");
    return std::regex_search(run.out, match, score) ? match[1].str() : "no score: " + run.err;
}

void WriteContest(const SimContest& contest, const fs::path& folder) {
    fs::create_directories(folder);
    for (const SimLog& log : contest.logs)
        WriteFileBytes(folder / (CallFileName(log.call) + (log.cabrillo ? ".log" : ".adi")), LogText(log));
}

std::vector<std::string> CallPool() { return ReadCallPool("/usr/share/hamradio-files/MASTER.SCP"); }

class ZovaCheck : public ::testing::Test {
protected:
    ScopedWorkDir dir;
};

// Three stations. DL1AA (Cabrillo) logged K1BB, N2CC with a wrong number,
// W3DD whose log lacks it, and ZL9ZZ that nobody else worked; K1BB (ADIF)
// miscopied DL1AA as DL1AB; N2CC logged a duplicate and a QSO in PSK.
const char kDl1aa[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: DL1AA\n"
    "QSO: 14085 RY 2026-03-07 1200 DL1AA 599 0042 K1BB 599 0017\n"
    "QSO: 14086 RY 2026-03-07 1210 DL1AA 599 0042 N2CC 599 0990\n"
    "QSO:  7040 RY 2026-03-07 1300 DL1AA 599 0042 W3DD 599 0300\n"
    "QSO: 21090 RY 2026-03-07 1400 DL1AA 599 0042 ZL9ZZ 599 0500\n"
    "QSO: 21091 RY 2026-03-08 1130 DL1AA 599 0042 N2CC 599 0099\n"
    "END-OF-LOG:\n";
const char kK1bb[] =
    "<EOH>\n"
    "<CALL:5>DL1AB <QSO_DATE:8>20260307 <TIME_ON:4>1201 <BAND:3>20m <MODE:4>RTTY <STX_STRING:4>0017 "
    "<SRX_STRING:4>0042 <STATION_CALLSIGN:4>K1BB <EOR>\n";
const char kN2cc[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: N2CC\n"
    "QSO: 14086 RY 2026-03-07 1210 N2CC 599 0099 DL1AA 599 0042\n"
    "QSO: 14086 RY 2026-03-07 1250 N2CC 599 0099 DL1AA 599 0042\n"
    "QSO: 14070 DG 2026-03-07 1255 N2CC 599 0099 W3DD 599 0300\n"
    "QSO: 21091 RY 2026-03-08 1131 N2CC 599 0099 DL1AA 599 0042\n"
    "END-OF-LOG:\n";
const char kW3dd[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: W3DD\n"
    "QSO:  7041 RY 2026-03-07 1500 W3DD 599 0300 K1BB 599 0017\n"
    "END-OF-LOG:\n";

void WriteHandMade(const fs::path& folder) {
    fs::create_directories(folder);
    WriteFileBytes(folder / "dl1aa.log", kDl1aa);
    WriteFileBytes(folder / "k1bb.adi", kK1bb);
    WriteFileBytes(folder / "n2cc.log", kN2cc);
    WriteFileBytes(folder / "w3dd.log", kW3dd);
}

TEST_F(ZovaCheck, HandMadeContestGivesItsFindingsAndThePluginsScores) {
    WriteHandMade("logs");
    // The logs named relative to the current folder (the workers work in
    // folders of their own); the temporary folder one of the test's own.
    fs::create_directories("tmp");
    const Outcome run = RunProgram(kCheck, {"--out", "out", "--jobs", "2", "logs"}, "TMPDIR=tmp ");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes("out/findings.csv"),
              "log,line,call,band,time,code,correct\n"
              "DL1AA,4,N2CC,20m,2026-03-07 1210,BUSTED_EXCHANGE,0099\n"
              "DL1AA,5,W3DD,40m,2026-03-07 1300,NIL,\n"
              "DL1AA,6,ZL9ZZ,15m,2026-03-07 1400,UNIQUE,\n"
              "K1BB,1,DL1AB,20m,2026-03-07 1201,BUSTED_CALL,DL1AA\n"
              "N2CC,4,DL1AA,20m,2026-03-07 1250,DUPE,\n"
              "N2CC,5,W3DD,20m,2026-03-07 1255,OUTSIDE,\n"
              "W3DD,3,K1BB,40m,2026-03-07 1500,NIL,\n");

    // Claimed: the plug-in over every QSO, as zova-score scores the same file.
    // Checked: the plug-in over the QSOs that kept their credit, which is what
    // zova-score gives for the log without the lost ones.
    auto results = Results("out/results.csv");
    ASSERT_EQ(results.size(), 4u);
    for (const auto& [call, file] : {std::pair{"DL1AA", "logs/dl1aa.log"}, {"K1BB", "logs/k1bb.adi"},
                                     {"N2CC", "logs/n2cc.log"}, {"W3DD", "logs/w3dd.log"}})
        EXPECT_EQ(results[call]["claimed_score"], ZovaScore(file)) << call;
    std::string credited = kDl1aa;
    for (const char* lost : {"QSO: 14086 RY 2026-03-07 1210 DL1AA 599 0042 N2CC 599 0990\n",
                             "QSO:  7040 RY 2026-03-07 1300 DL1AA 599 0042 W3DD 599 0300\n"})
        credited.erase(credited.find(lost), std::strlen(lost));
    WriteFileBytes("dl1aa-credited.log", credited);
    EXPECT_EQ(results["DL1AA"]["checked_score"], ZovaScore("dl1aa-credited.log"));
    EXPECT_EQ(results["DL1AA"]["claimed_score"], "25");  // 5 QSOs x 5 multipliers (numbers per band)
    EXPECT_EQ(results["DL1AA"]["checked_score"], "9");   // 3 x 3
    EXPECT_EQ(results["DL1AA"]["nil"], "1");
    EXPECT_EQ(results["DL1AA"]["unique"], "1");
    EXPECT_EQ(results["DL1AA"]["error_rate"], "0.4000");
    EXPECT_EQ(results["K1BB"]["checked_score"], "0");
    EXPECT_EQ(results["N2CC"]["claimed_score"], results["N2CC"]["checked_score"]);  // nothing lost
    // Ranked by checked score: DL1AA, then N2CC (2 QSOs, 2 mults).
    EXPECT_EQ(Csv("out/results.csv")[1][0], "DL1AA");
    EXPECT_EQ(Csv("out/results.csv")[2][0], "N2CC");

    const std::string ubn = ReadFileBytes("out/ubn/DL1AA.txt");
    EXPECT_NE(ubn.find("checked score      3 points x 3 mults = 9\n"), std::string::npos) << ubn;
    EXPECT_NE(ubn.find("  line 4      2026-03-07 1210  N2CC         BUSTED_EXCHANGE  correct: 0099\n"),
              std::string::npos) << ubn;
    // What other logs lost on QSOs with the station.
    EXPECT_NE(ubn.find("  K1BB         line 1      2026-03-07 1201  20m   BUSTED_CALL      logged as DL1AB\n"),
              std::string::npos) << ubn;
    const std::string w3dd = ReadFileBytes("out/ubn/W3DD.txt");
    EXPECT_NE(w3dd.find("  DL1AA        line 5      2026-03-07 1300  40m   NIL\n"), std::string::npos) << w3dd;
    EXPECT_TRUE(FileExists("out/ubn/K1BB.txt"));
    EXPECT_TRUE(FileExists("out/results.html"));
    EXPECT_FALSE(FileExists("out/.work"));  // the workers' folders are gone
    EXPECT_TRUE(fs::is_empty("tmp"));          // and so are the logs they kept
}

TEST_F(ZovaCheck, QsosOutsideTheContestPeriodLoseTheirCredit) {
    WriteHandMade("logs");
    // The period ends at 12:00 on the 8th: the 11:30 QSOs are inside; ending
    // with the 7th, they are outside.
    Outcome run = RunProgram(kCheck, {"--out", "in", "--start", "2026-03-07 1200", "--end", "2026-03-08 1200", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Results("in/results.csv")["N2CC"]["outside"], "1");
    run = RunProgram(kCheck, {"--out", "out", "--start", "2026-03-07", "--end", "2026-03-07", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto results = Results("out/results.csv");
    EXPECT_EQ(results["N2CC"]["outside"], "2");
    // The claimed score counts the QSOs of the period, as zova-score does for those days.
    EXPECT_EQ(results["N2CC"]["claimed_score"], ZovaScore("logs/n2cc.log", {"--start", "2026-03-07", "--end", "2026-03-07"}));
    EXPECT_EQ(results["N2CC"]["claimed_score"], "1");
    EXPECT_EQ(results["N2CC"]["checked_score"], "1");
    EXPECT_NE(ReadFileBytes("out/findings.csv").find("DL1AA,7,N2CC,15m,2026-03-08 1130,OUTSIDE,\n"), std::string::npos);
}

TEST_F(ZovaCheck, UnreadableLogsAreNamedAndTheOthersStillChecked) {
    WriteHandMade("logs");
    const std::string qso = "<CALL:4>K1BB <QSO_DATE:8>20260307 <TIME_ON:4>1200 <BAND:3>20m <MODE:4>RTTY "
                            "<STX_STRING:1>1 <SRX_STRING:1>2";
    WriteFileBytes("logs/broken.adi", "<EOH>\n" + qso + " <STATION_CALLSIGN:4>AB1C <EOR>\n<CALL:x>AB1C <EOR>\n");
    WriteFileBytes("logs/empty.log", "");
    WriteFileBytes("logs/notes.txt", "hello\n");
    WriteFileBytes("logs/nocall.adi", "<EOH>\n" + qso + " <EOR>\n");  // no STATION_CALLSIGN
    WriteFileBytes("logs/.hidden", "not a log");
    const Outcome run = RunProgram(kCheck, {"--out", "out", "logs"});
    EXPECT_EQ(run.status, 3) << run.err;
    for (const char* message : {"logs/broken.adi: record 2 (line 3): malformed field length in '<CALL:x>'; left out",
                                "logs/empty.log: the file is empty; left out",
                                "logs/notes.txt: neither an ADIF nor a Cabrillo log", "logs/nocall.adi: names no own call"})
        EXPECT_NE(run.err.find(message), std::string::npos) << message << "\n" << run.err;
    EXPECT_EQ(run.err.find(".hidden"), std::string::npos);
    const auto results = Results("out/results.csv");
    EXPECT_EQ(results.size(), 4u);  // DL1AA, K1BB, N2CC, W3DD
    EXPECT_TRUE(results.count("W3DD"));

    // A folder with nothing readable: status 3, empty tables.
    fs::create_directory("bad");
    WriteFileBytes("bad/x.txt", "hello");
    const Outcome none = RunProgram(kCheck, {"--out", "none", "bad"});
    EXPECT_EQ(none.status, 3) << none.err;
    EXPECT_EQ(Csv("none/results.csv").size(), 1u);
    EXPECT_EQ(ReadFileBytes("none/findings.csv"), "log,line,call,band,time,code,correct\n");
}

TEST_F(ZovaCheck, EachFileOnceAMissingOneIsAnErrorAndAHeaderOnlyLogIsListed) {
    WriteHandMade("logs");
    // Cut from ok1wc-2026-03-23: a log with its header and no QSO.
    WriteFileBytes("logs/dl0xx.log", "START-OF-LOG: 3.0\nCALLSIGN: DL0XX\nCATEGORY-OPERATOR: SINGLE-OP\nEND-OF-LOG:\n");
    // The folder and a file in it: the file is read once.
    const Outcome run = RunProgram(kCheck, {"--out", "out", "logs", "logs/dl1aa.log", "./logs/../logs/k1bb.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto results = Results("out/results.csv");
    EXPECT_EQ(results.size(), 5u);
    EXPECT_EQ(results.at("DL0XX").at("qsos"), "0");
    EXPECT_EQ(results.at("DL0XX").at("claimed_score"), "0");
    EXPECT_EQ(results.at("DL1AA").at("qsos"), "5");
    // A file or folder that is not there is a bad command line.
    for (const char* missing : {"missing.adi", "nofolder/"}) {
        const Outcome bad = RunProgram(kCheck, {"--out", "bad", "logs", missing});
        EXPECT_EQ(bad.status, 2) << missing;
        EXPECT_NE(bad.err.find(std::string(missing) + ": no such file or folder"), std::string::npos) << bad.err;
    }
    // A folder without a file is no contest to check.
    fs::create_directory("nothing");
    WriteFileBytes("nothing/.hidden", "not a log");
    const Outcome nothing = RunProgram(kCheck, {"--out", "nothing-out", "nothing"});
    EXPECT_EQ(nothing.status, 2) << nothing.err;
    EXPECT_NE(nothing.err.find("no log to check"), std::string::npos) << nothing.err;
}

// A CW log sent to this RTTY contest: the plug-in rejects each of its QSOs,
// so the log scores 0 with every line OUTSIDE, and the run says so.
TEST_F(ZovaCheck, ALogThePluginRejectsWholeIsNamed) {
    WriteHandMade("logs");
    WriteFileBytes("logs/ok1cw.log", "START-OF-LOG: 3.0\nCALLSIGN: OK1CW\n"
                                     "QSO: 14020 CW 2026-03-07 1230 OK1CW 599 0001 DL1AA 599 0042\n"
                                     "QSO: 14021 CW 2026-03-07 1231 OK1CW 599 0002 N2CC 599 0099\nEND-OF-LOG:\n");
    const Outcome run = RunProgram(kCheck, {"--out", "out", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("the plug-in rejected every QSO of 1 log (OK1CW): each line is OUTSIDE"),
              std::string::npos) << run.err;
    const auto results = Results("out/results.csv");
    EXPECT_EQ(results.at("OK1CW").at("outside"), "2");
    EXPECT_EQ(results.at("OK1CW").at("claimed_score"), "0");

    fs::remove("logs/ok1cw.log");
    const Outcome clean = RunProgram(kCheck, {"--out", "out2", "logs"});
    EXPECT_EQ(clean.err.find("rejected every QSO"), std::string::npos) << clean.err;
}

TEST_F(ZovaCheck, OfTwoLogsOfOneCallTheNewerCountsOrTheOneNamed) {
    WriteHandMade("logs");
    // A second W3DD log, made later, with one more QSO.
    WriteFileBytes("logs/again.log", std::string(kW3dd).insert(std::string(kW3dd).find("END-OF-LOG"),
                                                               "QSO:  7042 RY 2026-03-07 1510 W3DD 599 0300 N2CC 599 0099\n"));
    fs::last_write_time("logs/w3dd.log", fs::last_write_time("logs/again.log") - std::chrono::hours(1));
    Outcome run = RunProgram(kCheck, {"--out", "newer", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("logs/again.log and logs/w3dd.log are both logs of W3DD: logs/again.log counts (the newer "
                           "file), the other is left out (--prefer FILE names the one that counts)"),
              std::string::npos) << run.err;
    EXPECT_EQ(Results("newer/results.csv").at("W3DD").at("qsos"), "2");
    run = RunProgram(kCheck, {"--out", "named", "--prefer", "logs/w3dd.log", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("logs/w3dd.log counts (named by --prefer)"), std::string::npos) << run.err;
    EXPECT_EQ(Results("named/results.csv").at("W3DD").at("qsos"), "1");
}

TEST_F(ZovaCheck, CategoriesFromTheHeadersOrACsvAndAChecklogConfirmsButIsNotRanked) {
    WriteHandMade("logs");
    // W3DD sends a checklog; N2CC names its category in its header; K1BB
    // (ADIF) gets one from the CSV; DL1AA has none.
    std::string w3dd = kW3dd, n2cc = kN2cc;
    w3dd.insert(w3dd.find("QSO:"), "CATEGORY-OPERATOR: CHECKLOG\n");
    n2cc.insert(n2cc.find("QSO:"), "CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-POWER: LOW\nCATEGORY-BAND: ALL\n");
    WriteFileBytes("logs/w3dd.log", w3dd);
    WriteFileBytes("logs/n2cc.log", n2cc);
    WriteFileBytes("categories.csv", "call,category\n# K1BB sent ADIF\nk1bb, single-op all low\n");
    const Outcome run = RunProgram(kCheck, {"--out", "out", "--categories", "categories.csv", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto results = Results("out/results.csv");
    EXPECT_EQ(results["N2CC"]["category"], "SINGLE-OP ALL LOW");
    EXPECT_EQ(results["K1BB"]["category"], "SINGLE-OP ALL LOW");
    EXPECT_EQ(results["DL1AA"]["category"], "UNKNOWN");
    EXPECT_EQ(results["W3DD"]["category"], "CHECKLOG");
    EXPECT_EQ(results["W3DD"]["place"], "");
    EXPECT_EQ(Csv("out/results.csv").back()[0], "W3DD");  // listed last
    // The checklog is checked like any log (and its lines confirm the others').
    EXPECT_NE(ReadFileBytes("out/findings.csv").find("W3DD,4,K1BB,40m,2026-03-07 1500,NIL,\n"), std::string::npos);
    EXPECT_NE(ReadFileBytes("out/ubn/N2CC.txt").find("Category: SINGLE-OP ALL LOW\nPlace: "), std::string::npos);
    // A CSV that is not CALL,CATEGORY is a bad command line.
    WriteFileBytes("bad.csv", "K1BB\n");
    const Outcome bad = RunProgram(kCheck, {"--out", "bad", "--categories", "bad.csv", "logs"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.csv: line 1: expected CALL,CATEGORY"), std::string::npos) << bad.err;
}

TEST_F(ZovaCheck, BadOptionsAndAMissingPlugin) {
    WriteHandMade("logs");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"logs"}, {"--out", "o"}, {"--out", "o", "--window", "x", "logs"},
          {"--out", "o", "--jobs", "0", "logs"}, {"--out", "o", "--start", "2026-02-30", "logs"},
          {"--out", "o", "--start", "2026-03-08", "--end", "2026-03-07 1200", "logs"}, {"--out", "o", "--bogus", "logs"}}) {
        const Outcome run = RunProgram(kCheck, args);
        EXPECT_EQ(run.status, 2) << args.back() << run.err;
        EXPECT_NE(run.err.find("see zova-check --help"), std::string::npos) << run.err;
    }
    const Outcome missing = RunProgram(kCheck, {"--out", "o", "--plugin", "/nonexistent/libStats.so", "logs"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent/libStats.so"), std::string::npos) << missing.err;
    EXPECT_EQ(RunProgram(kCheck, {"--help"}).status, 0);
}

TEST_F(ZovaCheck, AProgressBarOnATerminalOnly) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to make a terminal";
    WriteHandMade("logs");
    const Outcome piped = RunProgram(kCheck, {"--out", "piped", "logs"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err.find("scoring with the plug-in"), std::string::npos) << piped.err;
    // script(1) runs it on a pseudo-terminal.
    const std::string command = "script -qec " + Quote(Quote(kCheck) + " --out tty logs") + " /dev/null >tty.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes("tty.txt");
    const std::string shown = ReadFileBytes("tty.txt");
    EXPECT_NE(shown.find("\rzova-check: scoring with the plug-in ["), std::string::npos) << shown;
    EXPECT_NE(shown.find("] 8/8"), std::string::npos) << shown;  // 4 logs, claimed and checked
    EXPECT_EQ(ReadFileBytes("tty/results.csv"), ReadFileBytes("piped/results.csv"));
}

TEST_F(ZovaCheck, ClaimedScoresEqualZovaScoresAndDoNotDependOnTheWorkers) {
    SimSettings settings;
    settings.seed = 5;
    settings.logs = 12;
    settings.qsosPerLog = 150;
    WriteContest(Simulate(settings, CallPool()), "logs");
    fs::copy_file(kExamples + "/sample.adi", "logs/sample.adi");  // rejected QSOs, dupes, a 160m QSO
    const Outcome one = RunProgram(kCheck, {"--out", "one", "--jobs", "1", "logs"});
    ASSERT_EQ(one.status, 0) << one.err;
    const Outcome three = RunProgram(kCheck, {"--out", "three", "--jobs", "3", "logs"});
    ASSERT_EQ(three.status, 0) << three.err;
    for (const char* file : {"findings.csv", "results.csv", "results.html", "ubn/DL5ZOV.txt"})
        EXPECT_EQ(ReadFileBytes(fs::path("one") / file), ReadFileBytes(fs::path("three") / file)) << file;

    auto results = Results("one/results.csv");
    ASSERT_EQ(results.size(), 13u);
    for (const auto& entry : fs::directory_iterator("logs")) {
        const std::string file = entry.path().string();
        const std::string call = entry.path().stem() == "sample" ? "DL5ZOV" : entry.path().stem().string();
        EXPECT_EQ(results[call]["claimed_score"], ZovaScore(file)) << file;
    }
    EXPECT_EQ(results["DL5ZOV"]["claimed_score"], "53395");  // examples/sample-summary.txt
}

// Precision and recall of each code against the simulator's truth.
struct Figures {
    size_t truth = 0, found = 0, right = 0;
    double Precision() const { return found ? double(right) / double(found) : 1.0; }
    double Recall() const { return truth ? double(right) / double(truth) : 1.0; }
};

std::map<std::string, Figures> Score(const std::string& truthCsv, const std::string& findingsCsv) {
    std::map<std::string, Figures> figures;
    std::map<std::string, std::string> truth;  // "log,line" -> "code,correct"
    const auto truthRows = Csv(truthCsv), foundRows = Csv(findingsCsv);
    for (size_t r = 1; r < truthRows.size(); ++r) {
        truth[truthRows[r][0] + "," + truthRows[r][1]] = truthRows[r][5] + "," + truthRows[r][6];
        ++figures[truthRows[r][5]].truth;
    }
    for (size_t r = 1; r < foundRows.size(); ++r) {
        const std::string& code = foundRows[r][5];
        ++figures[code].found;
        const auto t = truth.find(foundRows[r][0] + "," + foundRows[r][1]);
        // Right when the code and the suggested correction both match.
        if (t != truth.end() && t->second == code + "," + foundRows[r][6]) ++figures[code].right;
    }
    return figures;
}

// Simulates a contest, checks it and prints and records the figures per code.
std::map<std::string, Figures> CheckSimulated(const SimSettings& settings, const std::string& name) {
    const SimContest contest = Simulate(settings, CallPool());
    WriteContest(contest, name + "/logs");
    std::string truth = "log,line,call,band,time,code,correct\n";
    for (const SimTruth& t : contest.truth) {
        const SimLog& log = contest.logs[t.log];
        truth += log.call + "," + std::to_string(LogPosition(log, t.qso)) + ",,,," + t.code + "," + t.correct + "\n";
    }
    WriteFileBytes(name + "/truth.csv", truth);
    const Outcome run = RunProgram(kCheck, {"--out", name + "/out", name + "/logs"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Csv(name + "/out/results.csv").size(), contest.logs.size() + 1);
    const auto figures = Score(name + "/truth.csv", name + "/out/findings.csv");
    std::printf("%s\n%-16s %6s %6s %9s %7s\n", name.c_str(), "code", "truth", "found", "precision", "recall");
    for (const auto& [code, f] : figures) {
        std::printf("%-16s %6zu %6zu %9.4f %7.4f\n", code.c_str(), f.truth, f.found, f.Precision(), f.Recall());
        ::testing::Test::RecordProperty(name + "_" + code + "_precision", std::to_string(f.Precision()));
        ::testing::Test::RecordProperty(name + "_" + code + "_recall", std::to_string(f.Recall()));
    }
    return figures;
}

void ExpectAtLeast(const std::map<std::string, Figures>& figures, const std::vector<const char*>& codes,
                   double least) {
    for (const char* code : codes) {
        ASSERT_TRUE(figures.count(code)) << code;
        const Figures& f = figures.at(code);
        EXPECT_GT(f.truth, 40u) << code;  // the rates produced enough cases to measure
        EXPECT_GE(f.Precision(), least) << code;
        EXPECT_GE(f.Recall(), least) << code;
    }
}

// One simulated contest checked against its truth: the simulator's settings
// and, per group of codes, the least precision and recall each code reaches.
struct PrecisionCase {
    const char* name;    // the test's
    const char* folder;  // the run's folder and the prefix of its recorded figures
    SimSettings settings;
    std::vector<std::pair<std::vector<const char*>, double>> least;
};

void PrintTo(const PrecisionCase& c, std::ostream* out) { *out << c.name; }

const PrecisionCase kPrecisionCases[] = {
    {"SimulatedContestOf500Logs", "goal",
     {.seed = 2026, .logs = 500, .qsosPerLog = 300, .bustedCall = 0.015, .bustedExchange = 0.01, .nil = 0.005,
      .skewedClocks = 0.3, .clockOffsetMaxSeconds = 120},
     {{{"NIL", "BUSTED_CALL", "BUSTED_EXCHANGE"}, 0.99}, {{"UNIQUE", "DUPE", "OUTSIDE"}, 0.95}}},
    // Three times the errors, and every clock off by up to 5 minutes.
    {"HarsherContest", "harsh",
     {.seed = 9, .logs = 200, .qsosPerLog = 400, .bustedCall = 0.05, .bustedExchange = 0.03, .nil = 0.02,
      .dupe = 0.02, .skewedClocks = 1.0, .clockOffsetMaxSeconds = 300},
     {{{"NIL", "BUSTED_CALL", "BUSTED_EXCHANGE", "DUPE"}, 0.99}}},
    // The errors a hand audit of real contests found beside those: calls two
    // or three edits off, the other station's previous call, portable parts
    // dropped, lines without the number received, logs in local time,
    // checklogs.
    {"RealContestErrors", "real",
     {.seed = 23, .logs = 300, .qsosPerLog = 300, .bustedCall = 0.01, .bustedExchange = 0.01, .nil = 0.005,
      .farBustedCall = 0.01, .previousCall = 0.005, .portableStations = 0.1, .droppedPortable = 0.3,
      .rejectedLines = 0.005, .localTimeLogs = 0.05, .checklogs = 0.05},
     {{{"NIL", "BUSTED_CALL", "BUSTED_EXCHANGE", "DUPE", "OUTSIDE"}, 0.99}}},
};

class PrecisionAndRecall : public ZovaCheck, public ::testing::WithParamInterface<PrecisionCase> {};

TEST_P(PrecisionAndRecall, OfEachCode) {
    const PrecisionCase& c = GetParam();
    const auto figures = CheckSimulated(c.settings, c.folder);
    for (const auto& [codes, least] : c.least) ExpectAtLeast(figures, codes, least);
}

INSTANTIATE_TEST_SUITE_P(ZovaCheck, PrecisionAndRecall, ::testing::ValuesIn(kPrecisionCases),
                         [](const ::testing::TestParamInfo<PrecisionCase>& info) { return info.param.name; });

TEST_F(ZovaCheck, WithoutTheClockCorrectionSkewedClocksWouldBeNils) {
    // Every clock off by up to 2 minutes either way: two logs can be 4 apart,
    // beyond the 3-minute window, unless the offsets are taken out.
    SimSettings settings;
    settings.seed = 77;
    settings.logs = 60;
    settings.qsosPerLog = 200;
    settings.skewedClocks = 1.0;
    settings.nil = 0;
    const SimContest contest = Simulate(settings, CallPool());
    WriteContest(contest, "logs");
    const Outcome run = RunProgram(kCheck, {"--out", "out", "logs"});
    ASSERT_EQ(run.status, 0) << run.err;
    size_t nils = 0;
    for (const auto& row : Csv("out/findings.csv")) nils += row.size() > 5 && row[5] == "NIL";
    EXPECT_EQ(nils, 0u);
    // Most UBN reports say how far the log's clock was off.
    size_t told = 0;
    for (const SimLog& log : contest.logs) told += ReadFileBytes("out/ubn/" + CallFileName(log.call) + ".txt").find("clock was found") != std::string::npos;
    EXPECT_GT(told, contest.logs.size() / 3);
}

// An interrupted run leaves none of its temporary files behind: the logs it
// keeps for the checked run run to gigabytes for a large contest.
TEST_F(ZovaCheck, AnInterruptedRunRemovesItsTemporaryFiles) {
    SimSettings settings;
    settings.logs = 400;
    settings.qsosPerLog = 400;
    WriteContest(Simulate(settings, CallPool()), "logs");
    fs::create_directory("tmp");
    // SIGTERM once the kept logs' folder exists (a shell's background job
    // ignores SIGINT, so Ctrl-C is not what a script can send it).
    const std::string script = "TMPDIR=tmp " + Quote(kCheck) + " --out out logs 2>err.txt & pid=$!\n"
                               "for i in $(seq 1 500); do ls tmp | grep -q zova-check-logs && break; sleep 0.01; done\n"
                               "kill -TERM $pid; wait $pid; echo $? >status.txt\n";
    WriteFileBytes("interrupt.sh", script);
    ASSERT_EQ(std::system("sh interrupt.sh"), 0);
    EXPECT_EQ(ReadFileBytes("status.txt"), "143\n") << ReadFileBytes("err.txt");
    EXPECT_TRUE(fs::is_empty("tmp")) << fs::directory_iterator("tmp")->path();
    // Not written half: the run ended before its results.
    EXPECT_FALSE(fs::exists("out/results.csv"));
}

}  // namespace
