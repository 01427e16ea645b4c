// End-to-end: the analysis page (--report) and the pre-submission check
// (--check) on small logs whose figures are known by hand.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "zova_score_run.h"

namespace {

constexpr auto npos = std::string::npos;

// The values of one attribute throughout the page, in page order.
std::vector<long long> Values(const std::string& page, const std::string& attribute) {
    std::vector<long long> values;
    const std::regex pattern(attribute + "=\"(-?[0-9]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), pattern); it != std::sregex_iterator(); ++it)
        values.push_back(std::stoll((*it)[1].str()));
    return values;
}

// Three hours of a contest, worked out by hand:
//   12:00 20m AA1A 0001, 12:05 20m AA1B 0002, 12:10 20m AA1A 0001 (dupe),
//   12:20 40m AA1A 0001, 13:10 40m AA1C 0001, 13:15 160m AA1D (wrong band),
//   14:30 20m AA1E 0003, 14:31 15m AA1F 0004.
// Hour 12: 3 QSOs, multipliers 0001 0002 on 20m and 0001 on 40m: 3 x 3 = 9.
// Hour 13: 1 QSO, no new multiplier: 4 x 3 = 12. Hour 14: 2 QSOs, 2 new: 6 x 5 = 30.
std::string ThreeHours() {
    return Record("AA1A", "20260307", "1200", "20m", "", "0001") + Record("AA1B", "20260307", "1205", "20m", "", "0002") +
           Record("AA1A", "20260307", "1210", "20m", "", "0001") + Record("AA1A", "20260307", "1220", "40m", "", "0001") +
           Record("AA1C", "20260307", "1310", "40m", "", "0001") + Record("AA1D", "20260307", "1315", "160m", "", "0009") +
           Record("AA1E", "20260307", "1430", "20m", "", "0003") + Record("AA1F", "20260307", "1431", "15m", "", "0004");
}

TEST_F(ZovaScore, ReportPageFiguresAreThePluginsAndAddUpToTheSummary) {
    WriteFileBytes("three.adi", ThreeHours());
    const Outcome plain = Zova({"--call", "DL5ZOV", "three.adi"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_NE(plain.out.find("Total\t 6\t  6\t    5\r\nDupe\t 1\r\nBad QSO\t 1\r\n\r\nScore = 6 * 5  = 30 "), npos)
        << plain.out;

    const Outcome run = Zova({"--call", "DL5ZOV", "--report", "page.html", "three.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, plain.out);  // the page comes beside the summary, which is unchanged
    EXPECT_NE(run.err.find("analysis page written to "), npos) << run.err;
    const std::string page = ReadFileBytes("page.html");
    EXPECT_EQ(Values(page, "data-slot-qsos"), (std::vector<long long>{3, 1, 2}));
    EXPECT_EQ(Values(page, "data-slot-points"), (std::vector<long long>{3, 1, 2}));
    EXPECT_EQ(Values(page, "data-slot-mults"), (std::vector<long long>{3, 0, 2}));
    EXPECT_EQ(Values(page, "data-slot-score"), (std::vector<long long>{9, 12, 30}));
    for (const char* part : {"<td id=\"total-qsos\">6</td>", "<td id=\"total-mults\">5</td>", "<b id=\"score\">30</b>",
                             "<td id=\"dupes\" colspan=\"3\">1</td>", "<td id=\"bad-qsos\" colspan=\"3\">1</td>"})
        EXPECT_NE(page.find(part), npos) << part;

    // Best rates over 10, 30, 60 minutes (counted QSOs only), the earliest when equal.
    EXPECT_EQ(Values(page, "data-rate-qsos"), (std::vector<long long>{2, 3, 3}));
    EXPECT_NE(page.find("2026-03-07 12:00 to 12:09"), npos);
    // Off: 12:21-13:09 (49 min) and 13:16-14:29 (74 min); on: 152 - 123 minutes.
    EXPECT_NE(page.find("<b id=\"on-time\">0 h 29 min</b>"), npos);
    EXPECT_NE(page.find("<b id=\"off-time\">2 h 03 min</b> off in 2 breaks"), npos);
    // 20m 20m 20m 40m 40m (160m is no band of the contest) 20m 15m.
    EXPECT_NE(page.find("<b id=\"band-changes\">3</b>"), npos);

    // One file that needs nothing else: no script, nothing fetched.
    for (const char* outside : {"<script", "http:", "https:", "url(", "@import", "@font-face", "<img", "<link"})
        EXPECT_EQ(page.find(outside), npos) << outside;
    EXPECT_NE(page.find("<svg "), npos);

    const Outcome longer = Zova({"--call", "DL5ZOV", "--report", "page60.html", "--off-time", "60", "three.adi"});
    ASSERT_EQ(longer.status, 0) << longer.err;
    EXPECT_NE(ReadFileBytes("page60.html").find("<b id=\"off-time\">1 h 14 min</b> off in 1 break"), npos);
}

// A log in reverse time order (as real logs are, now and then) is fed to the
// plug-in as logged for the page: the hours still add up to the summary.
TEST_F(ZovaScore, ReportOfALogInReverseOrderStillAddsUp) {
    std::string reversed;
    const std::string text = ThreeHours();
    for (size_t end = text.size(); end > 0;) {
        const size_t start = text.rfind('\n', end - 2);
        const size_t from = start == npos ? 0 : start + 1;
        reversed += text.substr(from, end - from);
        end = from;
    }
    WriteFileBytes("reversed.adi", reversed);
    const Outcome run = Zova({"--call", "DL5ZOV", "--report", "page.html", "reversed.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Score = 6 * 5  = 30 "), npos) << run.out;
    const std::string page = ReadFileBytes("page.html");
    EXPECT_EQ(Values(page, "data-slot-qsos"), (std::vector<long long>{3, 1, 2}));
    EXPECT_EQ(Values(page, "data-slot-score"), (std::vector<long long>{9, 12, 30}));
}

// --compare: a second log beside the first, with the multipliers each one
// worked and the other did not.
TEST_F(ZovaScore, ReportComparesTwoLogs) {
    WriteFileBytes("three.adi", ThreeHours());
    WriteFileBytes("other.log",
                   "START-OF-LOG: 3.0\nCALLSIGN: DL9ZZ\n"
                   "QSO: 14085 RY 2026-03-07 1200 DL9ZZ 599 0077 AA1A 599 0001\n"
                   "QSO: 14086 RY 2026-03-07 1201 DL9ZZ 599 0077 AA1Z 599 0009\n"
                   "QSO: 28080 RY 2026-03-07 1202 DL9ZZ 599 0077 AA2Z 599 0010\nEND-OF-LOG:\n");
    const Outcome run = Zova({"--call", "DL5ZOV", "--dir", "work", "--report", "page.html", "--compare", "other.log",
                              "three.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = ReadFileBytes("page.html");
    EXPECT_NE(page.find("<h2>Beside DL9ZZ</h2>"), npos);
    EXPECT_NE(page.find("<tr><th>Score</th><td>30</td><td>9</td></tr>"), npos);
    EXPECT_NE(page.find("<tr><th>20m</th><td class=\"text\"><b>2</b>: 0002, 0003</td><td class=\"text\"><b>1</b>: "
                        "0009</td></tr>"), npos) << page;
    EXPECT_NE(page.find("<tr><th>10m</th><td class=\"text\"><b>0</b></td><td class=\"text\"><b>1</b>: 0010</td></tr>"),
              npos);
    // The working folder holds the scored log's files, not the compared log's.
    EXPECT_NE(ReadFileBytes("work/Plugins/ZOVA-RTTY.ini").find("Claimed=30"), npos);
}

// --check: what a log checker would find, and the log untouched.
TEST_F(ZovaScore, CheckReportsWhatALogCheckerWouldFind) {
    const std::string log =
        Record("AA1A", "20260307", "1200", "20m", "", "0001") +    // all well
        Record("AA1B", "20260307", "1205", "20m", "", "0002") +    // the call history has 0099
        Record("AA1X", "20260307", "1206", "20m", "", "0005") +    // not in the master file
        Record("DL1ABC/P", "20260307", "1207", "40m", "", "0006") +  // known by its home call
        Record("AA1C", "20260307", "1207", "15m", "", "YTI") +     // no number, and the call history has 0008
        Record("AA1C", "20260307", "1207", "10m", "", "0008") +    // the same minute on 10m
        Record("AA1A", "20260308", "0010", "40m", "", "0001") +    // after the period
        Record("AA1B", "20260307", "1230", "40m", "", "") +        // nothing received
        Record("AA1D", "20260307", "1231", "40m", "", "000");      // zero
    WriteFileBytes("check.adi", log);
    WriteFileBytes("MASTER.SCP", "# calls\nAA1A\nAA1B\nAA1C\nAA1D\nAA1XY\nDL1ABC\n");
    WriteFileBytes("history.hlp", "AA1A anything 0001\r\nAA1B x 0099\r\nAA1C x 0008\r\n");
    const Outcome run = Zova({"--call", "DL5ZOV", "--end", "2026-03-07", "--check", "--master", "MASTER.SCP",
                              "--call-history", "history.hlp", "check.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Check of check.adi (DL5ZOV, 8 QSOs in the period 2026-03-07 to 2026-03-07): 8 findings\n"
              "\n"
              "Calls not in MASTER.SCP: 1 of 6 calls (MASTER.SCP, 6 calls)\n"
              "  record 3 (line 3): 2026-03-07 1206 20m AA1X: close calls in it: AA1A, AA1B, AA1C, AA1D, AA1XY\n"
              "\n"
              "Received numbers that differ from history.hlp: 2\n"
              "  record 2 (line 2): 2026-03-07 1205 20m AA1B: received 0002, the call-history file has 0099\n"
              "  record 5 (line 5): 2026-03-07 1207 15m AA1C: received YTI, the call-history file has 0008\n"
              "\n"
              "QSOs outside the contest period 2026-03-07 to 2026-03-07: 1\n"
              "  record 7 (line 7): 2026-03-08 0010 40m AA1A\n"
              "\n"
              "QSOs without a sent or received number, or with one that is no number: 3\n"
              "  record 5 (line 5): 2026-03-07 1207 15m AA1C: received 'YTI' is not a number\n"
              "  record 8 (line 8): 2026-03-07 1230 40m AA1B: no received number\n"
              "  record 9 (line 9): 2026-03-07 1231 40m AA1D: received 000 is zero\n"
              "\n"
              "One call in the same minute on two bands: 1\n"
              "  record 5 (line 5): 2026-03-07 1207 15m AA1C; record 6 (line 6): 10m\n");
    EXPECT_EQ(ReadFileBytes("check.adi"), log);

    // Without the files: said, not guessed.
    const Outcome bare = Zova({"--call", "DL5ZOV", "--check", "--master", "MASTER.SCP", "check.adi"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.out.find("Received numbers that differ from the call-history file: not checked (give "
                            "--call-history FILE, the plug-in's ZOVA_RTTY_CH.hlp)\n"), npos) << bare.out;
    EXPECT_NE(bare.out.find("QSOs outside the contest period 2026-03-07 to 2026-03-08: none (the period is the log's "
                            "own first to last QSO date: give --start and --end to check it)\n"), npos) << bare.out;
    // The plug-in's own file in a --dir folder is found there.
    std::filesystem::create_directories("kept/Plugins");
    WriteFileBytes("kept/Plugins/ZOVA_RTTY_CH.hlp", "AA1B x 0099\n");
    const Outcome kept = Zova({"--call", "DL5ZOV", "--dir", "kept", "--check", "--master", "MASTER.SCP", "check.adi"});
    EXPECT_NE(kept.out.find("Received numbers that differ from kept/Plugins/ZOVA_RTTY_CH.hlp: 1\n"), npos) << kept.out;
}

}  // namespace
