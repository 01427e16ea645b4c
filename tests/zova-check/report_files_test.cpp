// zova-check's reports end to end, with the real plug-in, on one small
// hand-made contest whose every figure is known:
//
//   DL1AA  20m 1200 K1BB   confirmed; K1BB logged DL1AB (its BUSTED_CALL)
//          20m 1210 N2CC   0990 for N2CC's 0099: BUSTED_EXCHANGE
//          20m 1230 N2CC   DUPE (of a QSO that lost its credit)
//          40m 1300 W3DD   NIL: W3DD's log lacks it
//          40m 1320 OK1EE  WRONG_BAND: OK1EE has it on 20m (its WRONG_BAND too)
//          15m 1400 9A1XY  UNIQUE: nobody else worked it; 9A2YY (two logs,
//                          on 15m then) and 9A1XX (three logs) are near
//          80m 1500 K1BB   in PSK: OUTSIDE
//   K1BB, N2CC, W3DD worked 9A1XX, which sent no log; K1BB and N2CC 9A2YY;
//   W3DD logged K1BB at 1340, which K1BB's log lacks (NIL).
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <regex>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The checker binary's path comes from the build as ZOVA_CHECK_BIN. Every run below passes it its
// options, then --out and a folder, then the logs folder.
const std::string kCheck = ZOVA_CHECK_BIN;

const char kDl1aa[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: DL1AA\n"
    "QSO: 14085 RY 2026-03-07 1200 DL1AA 599 0042 K1BB 599 0017\n"
    "QSO: 14086 RY 2026-03-07 1210 DL1AA 599 0042 N2CC 599 0990\n"
    "QSO: 14087 RY 2026-03-07 1230 DL1AA 599 0042 N2CC 599 0099\n"
    "QSO:  7040 RY 2026-03-07 1300 DL1AA 599 0042 W3DD 599 0300\n"
    "QSO:  7041 RY 2026-03-07 1320 DL1AA 599 0042 OK1EE 599 0500\n"
    "QSO: 21090 RY 2026-03-07 1400 DL1AA 599 0042 9A1XY 599 0777\n"
    "QSO:  3580 DG 2026-03-07 1500 DL1AA 599 0042 K1BB 599 0017\n"
    "END-OF-LOG:\n";
const char kK1bb[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: K1BB\n"
    "QSO: 14085 RY 2026-03-07 1201 K1BB 599 0017 DL1AB 599 0042\n"
    "QSO:  7040 RY 2026-03-07 1305 K1BB 599 0017 9A1XX 599 0555\n"
    "QSO: 14088 RY 2026-03-07 1330 K1BB 599 0017 N2CC 599 0099\n"
    "QSO: 21090 RY 2026-03-07 1355 K1BB 599 0017 9A2YY 599 0123\n"
    "END-OF-LOG:\n";
const char kN2cc[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: N2CC\n"
    "QSO: 14086 RY 2026-03-07 1210 N2CC 599 0099 DL1AA 599 0042\n"
    "QSO:  7040 RY 2026-03-07 1306 N2CC 599 0099 9A1XX 599 0555\n"
    "QSO: 14088 RY 2026-03-07 1331 N2CC 599 0099 K1BB 599 0017\n"
    "QSO: 21090 RY 2026-03-07 1358 N2CC 599 0099 9A2YY 599 0123\n"
    "END-OF-LOG:\n";
// W3DD's 1340 QSO with K1BB has no partner in K1BB's log, and DL1AA's 1300 QSO with W3DD has none
// here: one NIL each way.
const char kW3dd[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: W3DD\n"
    "QSO:  7040 RY 2026-03-07 1307 W3DD 599 0300 9A1XX 599 0555\n"
    "QSO: 14089 RY 2026-03-07 1340 W3DD 599 0300 K1BB 599 0017\n"
    "END-OF-LOG:\n";
// OK1EE logs DL1AA on 14090 (20m), where DL1AA logged 7041 (40m) at the same 1320. Both sides get
// WRONG_BAND, yet matches.csv still pairs them.
const char kOk1ee[] =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: OK1EE\n"
    "QSO: 14090 RY 2026-03-07 1320 OK1EE 599 0500 DL1AA 599 0042\n"
    "END-OF-LOG:\n";

// Each test starts from these five logs and may run the checker several times. Each run gets its
// own output folder, so the runs' files sit side by side.
class ZovaCheckReports : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories("logs");
        // Five logs are sent. 9A1XX, 9A2YY and 9A1XY appear only as worked calls, and that is what
        // the missing-logs test counts.
        for (const auto& [file, text] : {std::pair{"dl1aa.log", kDl1aa}, {"k1bb.log", kK1bb}, {"n2cc.log", kN2cc},
                                         {"w3dd.log", kW3dd}, {"ok1ee.log", kOk1ee}})
            WriteFileBytes(fs::path("logs") / file, text);
    }

    // Runs zova-check on the contest into `out`; its standard error on failure.
    void Check(const std::string& out, std::vector<std::string> options = {}) {
        // The extra options come first and "--out <folder> logs" last, so --penalty or
        // --missing-logs always precedes the logs folder.
        options.insert(options.end(), {"--out", out, "logs"});
        const Outcome run = RunProgram(kCheck, options);
        // An ASSERT in a void helper returns only from Check, not from the test. The caller goes
        // on and fails again on the files it then reads.
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // As a member it is built before SetUp writes the logs and lasts until the fixture is
    // destroyed.
    ScopedWorkDir dir;
};

TEST_F(ZovaCheckReports, UbnReportHasThePerBandTableHowOthersCopiedTheStationAndPossibleCalls) {
    // Traced: of the 5 claimed QSOs, the 40m NIL, the 40m WRONG_BAND and the 20m BUSTED_EXCHANGE
    // lose credit. That leaves 2, and an error rate of 3/5 = 60.0%. The score falls from 30 to 2 x
    // 2 = 4, a reduction of 26, which is 26/30 = 86.67 %.
    Check("out");
    const std::string dl1aa = ReadFileBytes("out/ubn/DL1AA.txt");
    // The plug-in's claimed figures: 5 QSOs (the dupe and the PSK line not
    // counted), 6 mults (the dupe's new number on 20m is one); checked: the
    // K1BB and 9A1XY QSOs.
    EXPECT_NE(dl1aa.find("                        80m        40m        20m        15m      total\n"
                         "raw QSOs                  1          2          3          1          7\n"
                         "NIL                       0   1  50.0%          0          0   1  14.3%\n"
                         "BUSTED_CALL               0          0          0          0          0\n"
                         "BUSTED_EXCHANGE           0          0   1  33.3%          0   1  14.3%\n"
                         "WRONG_BAND                0   1  50.0%          0          0   1  14.3%\n"
                         "UNIQUE                    0          0          0   1 100.0%   1  14.3%\n"
                         "DUPE                      0          0   1  33.3%          0   1  14.3%\n"
                         "OUTSIDE            1 100.0%          0          0          0   1  14.3%\n"
                         "claimed QSOs              0          2          2          1          5\n"
                         "final QSOs                0          0          1          1          2\n"
                         "error rate                -     100.0%      50.0%       0.0%      60.0%\n"
                         "claimed mults             0          2          3          1          6\n"
                         "final mults               0          0          1          1          2\n"
                         "\n"
                         "claimed score      5 points x 6 mults = 30\n"
                         "checked score      2 points x 2 mults = 4\n"
                         "penalty            none: a NIL or BUSTED_CALL loses its QSO only\n"
                         "final score        4\n"
                         "score reduction    26 (86.67 % of the claimed score)\n"),
              std::string::npos)
        << dl1aa;
    // The UNIQUE's possible calls: the one on the band then first, then by the logs that worked them.
    EXPECT_NE(dl1aa.find("\n15m\n  line 8      2026-03-07 1400  9A1XY        UNIQUE           possible: 9A2YY(2) 9A1XX(3)\n"),
              std::string::npos)
        << dl1aa;
    // How others copied it: K1BB, OK1EE and N2CC have it in their logs; K1BB miscopied the call.
    EXPECT_NE(dl1aa.find("How others copied you, in 3 QSOs of other logs with you (their loss, not yours):\n"
                         "your call miscopied, 1:\n"
                         "  K1BB         line 3      2026-03-07 1201  20m   BUSTED_CALL      logged as DL1AB\n"
                         "\nNILs you caused in other logs: their QSOs with you that your log lacks, 0\n"),
              std::string::npos)
        << dl1aa;
    // DL1AA logged N2CC twice (1210 and the 1230 DUPE) and K1BB once, yet the heading counts 2
    // QSOs with N2CC.
    const std::string n2cc = ReadFileBytes("out/ubn/N2CC.txt");
    EXPECT_NE(n2cc.find("How others copied you, in 2 QSOs of other logs with you (their loss, not yours):\n"
                        "your number miscopied, 1:\n"
                        "  DL1AA        line 4      2026-03-07 1210  20m   BUSTED_EXCHANGE  logged 0990, you sent 0099\n"),
              std::string::npos)
        << n2cc;
    // W3DD's log lacks DL1AA's QSO, K1BB's lacks W3DD's.
    EXPECT_NE(ReadFileBytes("out/ubn/W3DD.txt")
                  .find("NILs you caused in other logs: their QSOs with you that your log lacks, 1:\n"
                        "  DL1AA        line 6      2026-03-07 1300  40m   NIL\n"),
              std::string::npos);
    // K1BB's call and number were copied right wherever it was worked, but the NIL it caused is
    // listed apart from the miscopies.
    const std::string k1bb = ReadFileBytes("out/ubn/K1BB.txt");
    EXPECT_NE(k1bb.find("  every log that worked you copied your call and number right\n\n"
                        "NILs you caused in other logs: their QSOs with you that your log lacks, 1:\n"
                        "  W3DD         line 4      2026-03-07 1340  20m   NIL\n"),
              std::string::npos)
        << k1bb;
}

TEST_F(ZovaCheckReports, PenaltyTakesPointsOffTheCheckedPointsAndTheFinalScoreRanks) {
    // Checked: DL1AA 2 points x 2 mults (1 NIL), K1BB 3 x 3 (1 BUSTED_CALL),
    // W3DD 1 x 1 (1 NIL), N2CC 4 x 4, OK1EE 0 (nothing to penalize).
    struct Case {
        const char* penalty;
        const char* finals;  // call:final_score in the order of results.csv
        const char* points;  // DL1AA's penalty points
    };
    // Traced for qso: one point per NIL or BUSTED_CALL gives DL1AA (2 - 1) x 2 = 2, K1BB (3 - 1) x
    // 3 = 6 and W3DD (1 - 1) x 1 = 0. Triple takes 3 points, so DL1AA and K1BB both fall to 0.
    // Equal scores come in call order, OK1EE before W3DD.
    for (const Case& c : {Case{"none", "N2CC:16 K1BB:9 DL1AA:4 W3DD:1 OK1EE:0", "0"},
                          Case{"qso", "N2CC:16 K1BB:6 DL1AA:2 OK1EE:0 W3DD:0", "1"},
                          Case{"points", "N2CC:16 K1BB:6 DL1AA:2 OK1EE:0 W3DD:0", "1"},
                          Case{"triple", "N2CC:16 DL1AA:0 K1BB:0 OK1EE:0 W3DD:0", "3"}}) {
        SCOPED_TRACE(c.penalty);
        Check(c.penalty, {"--penalty", c.penalty});
        std::string finals, dl1aa;
        const std::string csv = ReadFileBytes(std::string(c.penalty) + "/results.csv");
        // The header is cut from "error_rate," to the first newline. This holds only while the
        // header is the first line and contains "error_rate,".
        ASSERT_EQ(csv.substr(csv.find("error_rate,"), csv.find('\n') - csv.find("error_rate,")),
                  "error_rate,penalty_points,final_score");
        // Captures each row's first cell and its last two cells, which must be digits. The
        // lookahead leaves the newline unconsumed, so the next row can start with it. The header
        // fails to match because its last cells are words. The last row matches only if the file
        // ends in a newline.
        static const std::regex row("\n([^,]+),[^\n]*,(\\d+),(\\d+)(?=\n)");
        for (std::sregex_iterator r(csv.begin(), csv.end(), row), end; r != end; ++r) {
            finals += (finals.empty() ? "" : " ") + (*r)[1].str() + ":" + (*r)[3].str();
            // The second-to-last cell is the penalty points.
            if ((*r)[1] == "DL1AA") dl1aa = (*r)[2];
        }
        EXPECT_EQ(finals, c.finals);
        EXPECT_EQ(dl1aa, c.points);
        // The plug-in's checked score stays; the report states the penalty.
        EXPECT_NE(csv.find("\nK1BB,UNKNOWN,"), std::string::npos);
        // 16 = 4 QSOs x 4 mults and 9 = 3 x 3, after K1BB's busted call. These figures must stay
        // the same whichever penalty is chosen.
        EXPECT_NE(csv.find(",16,9,4,3,4,3,"), std::string::npos) << csv;  // K1BB claimed 16, checked 9
        const std::string ubn = ReadFileBytes(std::string(c.penalty) + "/ubn/DL1AA.txt");
        // Every run, none included, names its penalty in DL1AA's report.
        EXPECT_NE(ubn.find(std::string("penalty            ") + c.penalty + ": "), std::string::npos) << ubn;
    }
    const std::string triple = ReadFileBytes("triple/ubn/DL1AA.txt");
    // Traced: one NIL costs 3 points, and 2 - 3 is floored at 0. The reduction is then the whole
    // 30 claimed, 100.00 %.
    EXPECT_NE(triple.find("                   1 QSO is NIL or BUSTED_CALL: 3 penalty points\n"
                          "final score        (2 - 3 points, not below 0) x 2 mults = 0\n"
                          "score reduction    30 (100.00 % of the claimed score)\n"),
              std::string::npos)
        << triple;
    const std::string html = ReadFileBytes("triple/results.html");
    // The penalty columns appear on the results page only when a penalty is applied; the none
    // run's page has no Final score column at all.
    EXPECT_NE(html.find("<th>Penalty points</th><th>Final score</th>"), std::string::npos);
    EXPECT_EQ(ReadFileBytes("none/results.html").find("Final score"), std::string::npos);

    // An unknown --penalty value stops with status 2 and names the accepted values. A failure to
    // write results, tested below, gives 1.
    const Outcome bad = RunProgram(kCheck, {"--penalty", "double", "--out", "bad", "logs"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--penalty double is not none, qso, points or triple"), std::string::npos) << bad.err;
}

TEST_F(ZovaCheckReports, MissingLogsListsTheCallsEnoughLogsWorkedThatSentNoLog) {
    // Busted calls (DL1AB) are not worked calls; calls that sent a log are not missing.
    for (const auto& [least, listed] : {std::pair{"", ""}, {"4", ""}, {"3", "9A1XX,3,3\n"},
                                        {"2", "9A1XX,3,3\n9A2YY,2,2\n"}, {"1", "9A1XX,3,3\n9A2YY,2,2\n9A1XY,1,1\n"}}) {
        SCOPED_TRACE(least);
        const std::string out = std::string("least") + least;
        // An empty least runs with no --missing-logs option at all, so the first case shows the
        // default, which here lists nothing, as 4 does.
        Check(out, *least ? std::vector<std::string>{"--missing-logs", least} : std::vector<std::string>{});
        EXPECT_EQ(ReadFileBytes(out + "/missing-logs.csv"), std::string("call,logs,qsos\n") + listed);
    }
    // A threshold of 0 is refused with status 2.
    EXPECT_EQ(RunProgram(kCheck, {"--missing-logs", "0", "--out", "zero", "logs"}).status, 2);
}

TEST_F(ZovaCheckReports, ContestSummaryHasItsFiguresAndTheLogsThatCausedMostInOthers) {
    // Traced: 18 QSOs = 7 + 4 + 4 + 2 + 1. The 8 checked are the matches.csv rows with a matched
    // log, and 8/18 = 44.44 %. Lost credit is 2 NIL + 1 + 1 + 2 WRONG_BAND = 6, which is 33.33 %.
    // The table is ordered by share, highest first, then by call (DL1AA before K1BB).
    Check("out");
    EXPECT_EQ(ReadFileBytes("out/contest.txt"),
              "ZOVA WW RTTY CONTEST: the contest as checked\n"
              "\n"
              "logs                                      5\n"
              "QSOs                                     18\n"
              "checked against another log               8   44.44 %\n"
              "logs whose clock was found off            0\n"
              "\n"
              "QSOs per code, and their share of all QSOs:\n"
              "NIL                                       2   11.11 %\n"
              "BUSTED_CALL                               1    5.56 %\n"
              "BUSTED_EXCHANGE                           1    5.56 %\n"
              "WRONG_BAND                                2   11.11 %\n"
              "UNIQUE                                    1    5.56 %\n"
              "DUPE                                      1    5.56 %\n"
              "OUTSIDE                                   1    5.56 %\n"
              "lost their credit                         6   33.33 %\n"
              "(NIL, BUSTED_CALL, BUSTED_EXCHANGE and WRONG_BAND lose their credit.)\n"
              "\n"
              "The logs that caused the most NILs and busts in other logs (their QSOs there that lost\n"
              "credit: NIL, the call miscopied, the number miscopied; the share of all their QSOs there):\n"
              "                          miscopied         QSOs in\n"
              "  call            NIL   call number  total  others'     share\n"
              "  W3DD              1      0      0      1        1  100.00 %\n"
              "  N2CC              0      0      1      1        2   50.00 %\n"
              "  DL1AA             0      1      0      1        3   33.33 %\n"
              "  K1BB              1      0      0      1        3   33.33 %\n");
    const std::string html = ReadFileBytes("out/results.html");
    // The results page carries the same figures as contest.txt, one table row per figure.
    EXPECT_NE(html.find("<tr><th>checked against another log</th><td>8</td><td>44.44 %</td></tr>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td class=\"call\">W3DD</td><td>1</td><td>0</td><td>0</td><td>1</td><td>1</td>"
                        "<td>100.00 %</td></tr>"),
              std::string::npos);
}

TEST_F(ZovaCheckReports, ResultsPageChartsTheErrorRatesWithNothingFetched) {
    Check("out");
    // Rates traced: K1BB 1/4 = 25 %, W3DD 1/2 = 50 %, OK1EE 1/1 = 100 %.
    const std::string html = ReadFileBytes("out/results.html");
    // N2CC lost nothing (0-1 %); DL1AA 60 %, K1BB 25 %, W3DD 50 % and OK1EE 100 % lie in the last bar.
    std::vector<int> bars;
    static const std::regex bar("<rect class=\"bar\" data-logs=\"(\\d+)\"");
    for (std::sregex_iterator r(html.begin(), html.end(), bar), end; r != end; ++r) bars.push_back(std::stoi((*r)[1]));
    // There are eleven bars in order, whose data-logs sum to the 5 logs.
    EXPECT_EQ(bars, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}));
    EXPECT_NE(html.find("<title id=\"error-rates-title\">Error rates of the 5 logs</title>"), std::string::npos);
    // Sorted rates are 0, 25, 50, 60, 100, so the median is 50. The mean is 235/5 = 47.
    EXPECT_NE(html.find("<figcaption>Median error rate 50.00 %, mean 47.00 %, highest 100.00 %.</figcaption>"),
              std::string::npos);
    // Self-contained: no script, no file or font from elsewhere.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("@font-face"), std::string::npos);
    // The first "http" must be the SVG namespace, and none may follow it. The namespace is the
    // only address the page may hold.
    EXPECT_EQ(html.find("http"), html.find("http://www.w3.org/2000/svg"));
    EXPECT_EQ(html.find("http", html.find("http") + 1), std::string::npos);
}

TEST_F(ZovaCheckReports, MatchesCsvNamesTheOtherLogsLineOfEveryQso) {
    Check("out");
    // Rows run by log, then line. DUPE, NIL, UNIQUE and OUTSIDE have no partner line, and neither
    // do QSOs with the 9A calls that sent no log. Pairs are named from both sides, as DL1AA 7 and
    // OK1EE 3.
    EXPECT_EQ(ReadFileBytes("out/matches.csv"),
              "log,line,call,band,time,code,matched_log,matched_line\n"
              "DL1AA,3,K1BB,20m,2026-03-07 1200,,K1BB,3\n"
              "DL1AA,4,N2CC,20m,2026-03-07 1210,BUSTED_EXCHANGE,N2CC,3\n"
              "DL1AA,5,N2CC,20m,2026-03-07 1230,DUPE,,\n"
              "DL1AA,6,W3DD,40m,2026-03-07 1300,NIL,,\n"
              "DL1AA,7,OK1EE,40m,2026-03-07 1320,WRONG_BAND,OK1EE,3\n"
              "DL1AA,8,9A1XY,15m,2026-03-07 1400,UNIQUE,,\n"
              "DL1AA,9,K1BB,80m,2026-03-07 1500,OUTSIDE,,\n"
              "K1BB,3,DL1AB,20m,2026-03-07 1201,BUSTED_CALL,DL1AA,3\n"
              "K1BB,4,9A1XX,40m,2026-03-07 1305,,,\n"
              "K1BB,5,N2CC,20m,2026-03-07 1330,,N2CC,5\n"
              "K1BB,6,9A2YY,15m,2026-03-07 1355,,,\n"
              "N2CC,3,DL1AA,20m,2026-03-07 1210,,DL1AA,4\n"
              "N2CC,4,9A1XX,40m,2026-03-07 1306,,,\n"
              "N2CC,5,K1BB,20m,2026-03-07 1331,,K1BB,5\n"
              "N2CC,6,9A2YY,15m,2026-03-07 1358,,,\n"
              "OK1EE,3,DL1AA,20m,2026-03-07 1320,WRONG_BAND,DL1AA,7\n"
              "W3DD,3,9A1XX,40m,2026-03-07 1307,,,\n"
              "W3DD,4,K1BB,20m,2026-03-07 1340,NIL,,\n");
}

TEST_F(ZovaCheckReports, AnOutputThatCannotBeWrittenFailsTheRunAndSaysWhy) {
    // A folder at the file's path makes writing matches.csv fail. The message quotes the system's
    // error text after the output folder and the file name.
    fs::create_directories("out/matches.csv");  // a folder where the file goes
    const Outcome run = RunProgram(kCheck, {"--out", "out", "logs"});
    // Status 1 marks a writing failure, apart from the 2 given for bad options.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write the results in "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/out: matches.csv: Is a directory"), std::string::npos) << run.err;
    // The others were written; a report that cannot be is named too.
    EXPECT_TRUE(FileExists("out/results.csv"));
    // A per-station report that cannot be written is named by its path under the output folder.
    fs::create_directories("again/ubn/W3DD.txt");
    const Outcome again = RunProgram(kCheck, {"--out", "again", "logs"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("/again: ubn/W3DD.txt: Is a directory"), std::string::npos) << again.err;
}

}  // namespace
