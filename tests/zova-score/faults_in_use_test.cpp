// End-to-end: what a new user met with hand-written and real published logs.
// Each test fails on the zova-score that stumbled over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "zova_score_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = ZOVA_SCORE_FIXTURES;
constexpr auto npos = std::string::npos;

// A real log (9a2cd.log, CQ WPX RTTY 2012) has two QSO lines that end after
// the received RST. They stopped the whole log; with --skip-bad they vanished.
// They are QSOs without an exchange: the plug-in rejects them, the summary
// counts them as bad, --list names them, whether or not --skip-bad is given.
TEST_F(ZovaScore, QsoLinesWithoutAReceivedNumberAreBadQsosAndListed) {
    const std::string log = kFixtures + "/9a2cd.log";
    const Outcome run = Zova({log});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Total\t 184\t  184\t    155\r\nDupe\t 1\r\nBad QSO\t 2\r\n"), npos) << run.out;

    for (const std::vector<std::string>& args : {std::vector<std::string>{"--list", log},
                                                 std::vector<std::string>{"--skip-bad", "--list", log}}) {
        const Outcome list = Zova(args);
        EXPECT_EQ(list.status, 0) << list.err;
        EXPECT_EQ(list.out,
                  "line 77: NO RX NUMBER (no received number): QSO:  28000  RTTY  2012-02-11 1314  9A2CD  599  061  "
                  "PZ5RA  599\n"
                  "line 98: NO RX NUMBER (no received number): QSO:  28000  RTTY  2012-02-11 1433  9A2CD  599  082  "
                  "K1SM  599\n"
                  "line 174: DUPE: QSO:  28000  RTTY  2012-02-12 1356  9A2CD  599  158  W2MEB  599  426\n");
        EXPECT_EQ(list.err.find("skipped"), npos) << list.err;
    }
}

// An ADIF record without CALL was counted in qsos_in_log and then nowhere. It
// is fed as it is (the plug-in stores it and never scores it) and named.
TEST_F(ZovaScore, AnAdifRecordWithoutACallIsNamed) {
    WriteFileBytes("nocall.adi", Record("AA1A", "20260307", "1200", "20m") + Record("", "20260307", "1201", "20m", "",
                                                                                    "0007"));
    const Outcome run = Zova({"--call", "DL5ZOV", "--list", "--json", "j.json", "nocall.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "record 2 (line 2): NO CALL (the plug-in stores it but scores it nowhere): 2026-03-07 1201  "
                       "20m  RTTY  0042  0007\n");
    EXPECT_NE(run.err.find("warning: nocall.adi: 1 QSO has no call (record 2 (line 2)): the plug-in stores it but "
                           "scores it nowhere, neither counted nor bad"), npos) << run.err;
    const std::string json = ReadFileBytes("j.json");
    EXPECT_NE(json.find("\"qsos_in_log\": 2,"), npos) << json;
    EXPECT_NE(json.find("\"totals\": {\"qsos\": 1,"), npos) << json;
    EXPECT_NE(json.find("\"qsos_without_call\": 1\n"), npos) << json;
}

// Many loggers export ADIF without the fixed sent number: every QSO was a Bad
// QSO and --list said NO RX NUMBER though the received number was there.
TEST_F(ZovaScore, AnAdifLogWithoutTheSentNumberSaysSoAndTakesItFromExchange) {
    WriteFileBytes("nostx.adi", Record("AA1A", "20260307", "1200", "20m", "", "0001", "RTTY", "") +
                                    Record("AA2A", "20260307", "1201", "20m", "", "0002", "RTTY", "") +
                                    Record("AA3A", "20260307", "1202", "40m", "", "0003", "RTTY", "0017"));
    const Outcome plain = Zova({"--call", "DL5ZOV", "--list", "nostx.adi"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.rfind("record 1 (line 1): NO RX NUMBER (no sent number: STX_STRING, STX): QSO:  14000  RTTY  "
                              "2026-03-07 1200  DL5ZOV  599    AA1A  599  0001\n",
                              0),
              0u)
        << plain.out;
    EXPECT_NE(plain.err.find("warning: nostx.adi: 2 QSOs give no sent number (STX_STRING or STX): the plug-in "
                             "rejects each as NO RX NUMBER; give your number with --exchange NNNN"), npos)
        << plain.err;

    const Outcome given = Zova({"--call", "DL5ZOV", "--exchange", "42", "--cabrillo", "nostx.adi"});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_NE(given.out.find("Total\t 3\t  3\t    3\r\n"), npos) << given.out;
    EXPECT_NE(given.out.find("Bad QSO\t 0\r\n"), npos) << given.out;
    EXPECT_NE(given.err.find("nostx.adi: 2 QSOs without a sent number are given 0042 (--exchange)"), npos) << given.err;
    // The log's own sent number stays.
    const std::string cbr = ReadFileBytes("DL5ZOV.cbr");
    EXPECT_NE(cbr.find("DL5ZOV        599 0042   AA1A"), npos) << cbr;
    EXPECT_NE(cbr.find("DL5ZOV        599 0017   AA3A"), npos) << cbr;
}

// --start and --end take a time as zova-check's do; a period taken from a
// log that spans many days is warned about.
TEST_F(ZovaScore, APeriodToTheMinuteAndAWarningForALongOne) {
    WriteFileBytes("edges.adi", Record("AA1A", "20260307", "1159", "20m") + Record("AA2A", "20260307", "1200", "20m") +
                                    Record("AA3A", "20260308", "1159", "20m") + Record("AA4A", "20260308", "1200", "20m"));
    const Outcome run = Zova({"--call", "DL5ZOV", "--start", "2026-03-07 1200", "--end", "2026-03-08 1200", "edges.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ZOVA WW RTTY Contest 07.03-08.03.2026"), npos) << run.out;
    EXPECT_NE(run.out.find("Total\t 2\t  2\t    1\r\n"), npos) << run.out;
    EXPECT_NE(run.err.find("edges.adi: 2 of 4 QSOs lie outside the contest period 2026-03-07 1200 to 2026-03-08 1200 "
                           "and are left out"), npos) << run.err;
    EXPECT_EQ(run.err.find("the contest period is the log's own"), npos) << run.err;

    // Without a period: the log's own dates, said; a whole-year export is warned about.
    const Outcome own = Zova({"--call", "DL5ZOV", "edges.adi"});
    EXPECT_NE(own.err.find("edges.adi: the contest period is the log's own, 2026-03-07 to 2026-03-08; --start and "
                           "--end set it"), npos) << own.err;
    WriteFileBytes("year.adi", Record("AA1A", "20260115", "1200", "20m") + Record("AA2A", "20261224", "1200", "20m"));
    const Outcome year = Zova({"--call", "DL5ZOV", "year.adi"});
    ASSERT_EQ(year.status, 0) << year.err;
    EXPECT_NE(year.err.find("warning: year.adi: its QSOs span 344 days, 2026-01-15 to 2026-12-24, all scored as one "
                            "contest; give the contest's period with --start and --end"), npos) << year.err;
}

// FREQ 14085.0 is plainly kHz: read so, with a warning, not stopped as a bad
// record. A log saved as UTF-16 is read as the same log in 8 bits.
TEST_F(ZovaScore, KilohertzFrequenciesAndUtf16LogsAreRead) {
    WriteFileBytes("khz.adi", Record("AA1A", "20260307", "1200", "", "14085.0") + Record("AA2A", "20260307", "1201", "",
                                                                                          "7.040"));
    const Outcome khz = Zova({"--call", "DL5ZOV", "--cabrillo", "khz.adi"});
    ASSERT_EQ(khz.status, 0) << khz.err;
    EXPECT_NE(khz.out.find("40m\t 1\t  1\t  1\r\n20m\t 1\t  1\t  1\r\n"), npos) << khz.out;
    EXPECT_NE(khz.err.find("warning: khz.adi: 1 QSO gives its FREQ in kHz, not MHz; read as kHz (record 1 (line 1): "
                           "14.085 MHz)"), npos) << khz.err;
    EXPECT_NE(ReadFileBytes("DL5ZOV.cbr").find("QSO: 14085 RY 2026-03-07 1200"), npos);

    const std::string cabrillo =
        "START-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\nNAME: J\xFCrgen\r\n"
        "QSO: 14085 RY 2026-03-07 1200 DL5ZOV 599 0042 AA1A 599 0001\r\n"
        "QSO:  7040 RY 2026-03-07 1201 DL5ZOV 599 0042 AA2A 599 0002\r\nEND-OF-LOG:\r\n";
    std::string wide = "\xFF\xFE";  // Latin-1 to UTF-16LE with its byte order mark
    for (const char c : cabrillo) wide += std::string{c, '\0'};
    WriteFileBytes("eight.log", cabrillo);
    WriteFileBytes("wide.log", wide);
    const Outcome eight = Zova({"eight.log"}), utf16 = Zova({"wide.log"});
    ASSERT_EQ(utf16.status, 0) << utf16.err;
    EXPECT_EQ(utf16.out, eight.out);
    EXPECT_NE(utf16.out.find("Score = 2 * 2  = 4 "), npos) << utf16.out;
    EXPECT_NE(utf16.err.find("zova-score: wide.log: read as UTF-16 (little-endian)\n"), npos) << utf16.err;
}

// The summary has no line end after its last line. With standard output and
// standard error in one file a note after it was glued to that line.
TEST_F(ZovaScore, MessagesAfterTheSummaryStartOnALineOfTheirOwn) {
    WriteFileBytes("claim.log",
                   "START-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\nCLAIMED-SCORE: 9\r\n"
                   "QSO: 14085 RY 2026-03-07 1200 DL5ZOV 599 0042 AA1A 599 0001\r\nEND-OF-LOG:\r\n");
    ASSERT_EQ(std::system((Quote(kProgram) + " --cbr out.cbr claim.log >both.txt 2>&1").c_str()), 0);
    const std::string both = ReadFileBytes("both.txt");
    EXPECT_NE(both.find("CONTEST\nzova-score: note: claim.log claims a score of 9 (CLAIMED-SCORE:), the plug-in "
                        "scores 1\n"), npos) << both;
    // --cbr: where the plug-in's file went.
    EXPECT_NE(both.find("zova-score: Cabrillo log written to " + (fs::current_path() / "out.cbr").string() +
                        " (the plug-in's DL5ZOV.cbr)\n"), npos) << both;

    // Standard output alone stays the plug-in's text, byte for byte.
    ASSERT_EQ(std::system((Quote(kProgram) + " claim.log >alone.txt 2>/dev/null").c_str()), 0);
    const std::string alone = ReadFileBytes("alone.txt");
    EXPECT_EQ(alone.substr(alone.size() - 8), " CONTEST") << alone;
}

// A claim of 0 is what loggers write when nothing was claimed: no note.
TEST_F(ZovaScore, AClaimedScoreOfZeroIsNoClaim) {
    WriteFileBytes("zero.log",
                   "START-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\nCLAIMED-SCORE: 0\r\n"
                   "QSO: 14085 RY 2026-03-07 1200 DL5ZOV 599 0042 AA1A 599 0001\r\nEND-OF-LOG:\r\n");
    const Outcome run = Zova({"--json", "z.json", "zero.log"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("note:"), npos) << run.err;
    EXPECT_NE(ReadFileBytes("z.json").find("\"claimed_score\": null"), npos);
}

// A log of another mode scores 0 with every QSO a Bad QSO; the run says so
// and where to see why, and says nothing when some QSO counts.
TEST_F(ZovaScore, ALogRejectedWholeIsNamed) {
    WriteFileBytes("cw.log",
                   "START-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\n"
                   "QSO: 14025 CW 2026-03-07 1200 DL5ZOV 599 0042 AA1A 599 0001\r\n"
                   "QSO: 14025 CW 2026-03-07 1201 DL5ZOV 599 0043 AA2A 599 0007\r\nEND-OF-LOG:\r\n");
    const Outcome cw = Zova({"cw.log"});
    ASSERT_EQ(cw.status, 0) << cw.err;
    EXPECT_NE(cw.err.find("note: the plug-in rejected every QSO of cw.log (2 Bad QSOs); --list shows why\n"), npos)
        << cw.err;
    const Outcome listed = Zova({"--list", "cw.log"});
    EXPECT_EQ(listed.err.find("rejected every QSO"), npos) << listed.err;
    EXPECT_NE(listed.out.find("WRONG MODE"), npos) << listed.out;

    WriteFileBytes("mixed.log",
                   "START-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\n"
                   "QSO: 14025 CW 2026-03-07 1200 DL5ZOV 599 0042 AA1A 599 0001\r\n"
                   "QSO: 14085 RY 2026-03-07 1201 DL5ZOV 599 0043 AA2A 599 0007\r\nEND-OF-LOG:\r\n");
    const Outcome mixed = Zova({"mixed.log"});
    EXPECT_EQ(mixed.err.find("rejected every QSO"), npos) << mixed.err;
}

// `--json mylog.adi` with the log's own name forgotten after it scored the
// bundled sample and wrote its JSON over the log. No output takes the place of
// a log; an earlier output of the same kind is still replaced.
TEST_F(ZovaScore, NoOutputIsWrittenOverALog) {
    const std::string log = "START-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\n"
                            "QSO: 14085 RY 2026-03-07 1200 DL5ZOV 599 0042 AA1A 599 0001\r\nEND-OF-LOG:\r\n";
    WriteFileBytes("mine.log", log);
    WriteFileBytes("other.log", log);
    const std::vector<std::vector<std::string>> refused = {
        {"--json", "mine.log"},                                  // the log's name taken as the option's value
        {"--html", "other.log", "mine.log"},                     // another log
        {"--report", "other.log", "mine.log"},
        {"--cbr", "mine.log", "mine.log"},                       // the log being scored
        {"--cbr", "other.log"},                                  // a log, not an earlier export
        {"--report", "page.html", "--compare", "other.log", "--json", "other.log", "mine.log"}};
    for (const auto& args : refused) {
        const Outcome run = Zova(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1] << "\n" << run.err;
        EXPECT_NE(run.err.find("name another file"), npos) << run.err;
    }
    EXPECT_EQ(ReadFileBytes("mine.log"), log);
    EXPECT_EQ(ReadFileBytes("other.log"), log);

    WriteFileBytes("out.json", "{}\n");  // an earlier run's JSON is replaced
    ASSERT_EQ(Zova({"--json", "out.json", "mine.log"}).status, 0);
    EXPECT_NE(ReadFileBytes("out.json").find("\"score\""), npos);
    // So is an earlier Cabrillo export of this contest.
    ASSERT_EQ(Zova({"--cbr", "out.cbr", "mine.log"}).status, 0);
    const Outcome again = Zova({"--cbr", "out.cbr", "mine.log"});
    EXPECT_EQ(again.status, 0) << again.err;
}

}  // namespace
