// End-to-end: the zova-score program with the real plug-in, real files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <regex>
#include <sstream>

#include "zova_score_run.h"

namespace fs = std::filesystem;

namespace {

// "Total", "Dupe", "Score" lines of a plain summary: what both log forms must agree on.
std::string Counts(const std::string& summary) {
    // Keeps only the lines that start with "Total", "Dupe" or "Score", each followed by "\n". Two
    // summaries compare equal here even when their headers differ, for example the contestant or
    // the title.
    std::string kept;
    std::istringstream lines(summary);
    // getline splits on "\n" alone, so a line ending in "\r\n" keeps its "\r". That "\r" is copied
    // into the kept line and still has to match.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Total", 0) == 0 || line.rfind("Dupe", 0) == 0 || line.rfind("Score", 0) == 0)
            kept += line + "\n";
    // An empty result means no line started with any of the three words. Two such summaries would
    // compare equal, so callers also check that "Score" is present.
    return kept;
}

// The value of a "TAG: value" line of a Cabrillo text ("" when absent).
std::string Tag(const std::string& cabrillo, const std::string& tag) {
    // The tag must follow a CRLF and be followed by ": ". A tag on the very first line is
    // therefore never found. Searching for "CATEGORY" does not stop at "CATEGORY-POWER: " because
    // the ": " must come straight after the tag. Only the first matching line is found, so a
    // repeated tag such as ADDRESS yields its first value.
    const size_t at = cabrillo.find("\r\n" + tag + ": ");
    // A missing tag gives the marker "(absent)", which the last checks of the header test expect
    // for CATEGORY-TRANSMITTER.
    if (at == std::string::npos) return "(absent)";
    // The 4 skips the two CRLF bytes in front of the tag and the ": " after it. For "\r\nNAME:
    // Hans" found at position p, the value starts at p + 4 + 4 = p + 8.
    const size_t from = at + tag.size() + 4;
    // With no later CRLF, find returns npos and the count becomes huge, so substr takes the rest
    // of the text.
    return cabrillo.substr(from, cabrillo.find("\r\n", from) - from);
}

// The plain summary of the sample log must match the golden file byte for byte, both in a
// throwaway working folder and in a kept one. Running without a log must fall back to the bundled
// sample.
TEST_F(ZovaScore, SampleLogGivesTheGoldenSummary) {
    const std::string golden = Golden();
    ASSERT_FALSE(golden.empty()) << "examples/sample-summary.txt is missing";
    const Outcome run = Zova({Sample()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, golden);
    // The sample holds one QSO without a received exchange: warned, and scored as bad.
    EXPECT_NE(run.err.find("1 QSO lacks fields passed as empty text (exchange received 1)"),
              std::string::npos) << run.err;
    // The run's working folder is its own and gone: nothing is left where it was started.
    EXPECT_TRUE(fs::is_empty(fs::current_path())) << "files left behind";

    // In a kept folder: the plug-in's journal and the claimed score.
    ASSERT_EQ(Zova({"--dir", "kept", Sample()}).out, golden);
    // The capture group takes the final product after the two-space gap, so that product can be
    // looked up as the "Claimed=" value in the plug-in's settings file.
    const std::regex score("Score = \\d+ \\* \\d+  = (\\d+)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.out, match, score));
    // The number compared is taken from the first run's output. This works because the kept run's
    // output was just asserted equal to the same golden text.
    EXPECT_NE(ReadFileBytes("kept/Plugins/ZOVA-RTTY.ini").find("Claimed=" + match[1].str()), std::string::npos);
    // The journal's name carries 08_03_2026, the day the sample's contest period ends.
    EXPECT_NE(ReadFileBytes("kept/BadQSO_StatsZOVARTTY_08_03_2026.txt").find("NO RX NUMBER"), std::string::npos);

    // Without a log: the bundled sample, the same summary, and it says so.
    const Outcome bundled = Zova({});
    EXPECT_EQ(bundled.out, golden);
    // rfind with position 0 is a prefix test. The message must open stderr, and the path of the
    // bundled log that follows it is not checked.
    EXPECT_EQ(bundled.err.rfind("zova-score: no log given: scoring the bundled sample log ", 0), 0u) << bundled.err;
}

// Covers both "--end=VALUE" and "--end VALUE" spellings, a lower-case callsign, and a nested --dir
// that does not exist yet.
TEST_F(ZovaScore, OptionsReachTheReset) {
    const Outcome run = Zova({"--call", "ok1abc", "--start", "2026-03-01", "--end=2026-03-09",
                          "--dir", "work/here", Sample()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The title shows the period as dd.mm-dd.mm.yyyy, built from --start and --end rather than
    // from the log's dates.
    EXPECT_NE(run.out.find("ZOVA WW RTTY Contest 01.03-09.03.2026"), std::string::npos) << run.out;
    // The callsign given as ok1abc comes out upper-cased.
    EXPECT_NE(run.out.find("Contestant: OK1ABC\r\n"), std::string::npos) << run.out;
    // --dir is created with its Plugins folder; the journal is named after --end.
    EXPECT_TRUE(FileExists("work/here/BadQSO_StatsZOVARTTY_09_03_2026.txt"));
    EXPECT_TRUE(FileExists("work/here/Plugins/ZOVA-RTTY.ini"));
    // The journal must land only under --dir, not in the folder the run started in.
    EXPECT_FALSE(FileExists("BadQSO_StatsZOVARTTY_09_03_2026.txt"));
}

// A round trip: ADIF is scored with a Cabrillo export, then that export is scored on its own. Only
// the totals, dupes and score lines must agree, because headers and the bad-QSO count may differ.
TEST_F(ZovaScore, AdifAndThePluginsCabrilloFileScoreTheSame) {
    const Outcome adif = Zova({"--cabrillo", "--dir", "a", Sample()});
    ASSERT_EQ(adif.status, 0) << adif.err;
    EXPECT_EQ(adif.out, Golden());  // the export changes nothing in the plain summary
    EXPECT_NE(adif.err.find("File produced: DL5ZOV.cbr"), std::string::npos) << adif.err;
    ASSERT_TRUE(FileExists("a/DL5ZOV.cbr"));
    const std::string cabrillo = ReadFileBytes("a/DL5ZOV.cbr");
    EXPECT_NE(cabrillo.find("QSO: "), std::string::npos) << "no QSO lines in the Cabrillo file";

    // The export is read from a/, the first run's --dir, which is where the plug-in wrote it. The
    // second run uses its own folder b/ so the two runs share no files.
    const Outcome again = Zova({"--dir", "b", "a/DL5ZOV.cbr"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Counts(again.out), Counts(adif.out));
    // Without this, two outputs with no matching lines would pass the comparison above as equal
    // empty strings.
    EXPECT_NE(Counts(adif.out).find("Score"), std::string::npos);
    EXPECT_NE(again.out.find("Contestant: DL5ZOV\r\n"), std::string::npos);
    EXPECT_NE(again.out.find("Bad QSO\t 0\r\n"), std::string::npos);  // rejected QSOs never reach it
}

// With --html, standard output stays empty and the summary goes to the named file. The file name
// is resolved against the folder the run started in, not against --dir.
TEST_F(ZovaScore, HtmlSummaryGoesToTheFile) {
    const Outcome run = Zova({"--html", "summary.html", "--dir", "w", Sample()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string html = ReadFileBytes("summary.html");  // relative to where it was started
    EXPECT_EQ(html.rfind("<html>", 0), 0u);
    EXPECT_NE(html.find("<th>Band</th>"), std::string::npos);
    EXPECT_NE(html.find("Contestant:  <b>DL5ZOV"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

// Every unusable log must stop with status 2 before the plug-in is called. Each error names the
// file, and for ADIF also the record and its line.
TEST_F(ZovaScore, BadInputIsNamedAndExitsWithStatus2) {
    const std::string qso = "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <BAND:3>20m "
                            "<MODE:4>RTTY <STX_STRING:4>0001 <SRX_STRING:4>0002 <EOR>\n";
    // A folder with a log's name, for the "is a folder" case. Its content stays empty, so the loop
    // never tries to write it.
    fs::create_directory("folder.adi");
    // Holds the file name, the text written to it (skipped when empty, so missing.adi never
    // exists), and the expected start of stderr.
    const struct {
        const char* file;
        std::string content;  // not written when empty
        std::string message;
    } cases[] = {
        {"missing.adi", "", "zova-score: missing.adi: no such file\n"},
        {"folder.adi", "", "zova-score: folder.adi: is a folder, not a file\n"},
        {"length.adi", qso + "<CALL:x>AB1C <EOR>\n",
         "zova-score: length.adi: record 2 (line 2): malformed field length in '<CALL:x>'\n"},
        {"past.adi", qso + "<CALL:99>AB1C <EOR>\n",
         "zova-score: past.adi: record 2 (line 2): field '<CALL:99>' runs past the end of the file\n"},
        {"noeor.adi", qso + qso.substr(0, qso.size() - 7),
         "zova-score: noeor.adi: record 2 (line 2) has no <EOR>: the file ends inside it\n"},
        {"line.log", "START-OF-LOG: 3.0\nCALLSIGN: DL5ZOV\nQSO: 7040 RY 2026-03-07 1200 DL5ZOV 599\n",
         "zova-score: line.log: line 3: QSO line does not parse: expected frequency, mode, date, time, "
         "own call, RST sent, exchange sent, call, RST received, exchange received (and an optional "
         "transmitter), found 6 fields\n"},
        {"empty.adi", "written by nobody <EOH>\n", "zova-score: empty.adi: the ADIF log holds no QSO\n"},
        {"empty.log", "START-OF-LOG: 3.0\nEND-OF-LOG:\n", "zova-score: empty.log: the Cabrillo log holds no QSO\n"},
        {"nothing.txt", "hello\n", "zova-score: nothing.txt: neither an ADIF nor a Cabrillo log (no ADIF tags, no QSO: lines)\n"},
        {"blank.adi", " \r\n\r\n", "zova-score: blank.adi: the file holds only blank lines\n"},
        {"binary.adi", std::string("\x7f" "ELF\x01\x00<\xff:>\xfe<EOR>", 16),
         "zova-score: binary.adi: record 1 (line 1): malformed field length"},
    };
    // Written before the loop because an empty content string means "do not write" there. Its own
    // check follows after the loop.
    WriteFileBytes("empty.txt", "");
    // All cases share one --dir. The work folder must still be absent after every case, which
    // shows the run stopped before any plug-in setup.
    for (const auto& c : cases) {
        if (!c.content.empty()) WriteFileBytes(c.file, c.content);
        const Outcome run = Zova({"--dir", "work", c.file});
        EXPECT_EQ(run.status, 2) << c.file;
        // Only a prefix of stderr is compared. The binary.adi message has no trailing newline, so
        // whatever follows "malformed field length" is not checked.
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
        EXPECT_FALSE(FileExists("work")) << c.file << ": the plug-in was called";
    }
    // An empty file says so; a file that cannot be read says why.
    EXPECT_EQ(Zova({"empty.txt"}).err, "zova-score: empty.txt: the file is empty\n");
    // On Linux this file opens, but reading from offset 0 fails with EIO. That exercises the
    // read-error path, which differs from the open-error path.
    const Outcome unreadable = Zova({"/proc/self/mem"});  // opens, but reading fails
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err, "zova-score: /proc/self/mem: cannot be read: Input/output error\n");
    // The permission check only holds for a non-root user, since root can read the file anyway.
    if (geteuid() != 0) {  // root reads any file
        WriteFileBytes("locked.adi", qso);
        fs::permissions("locked.adi", fs::perms::none);
        const Outcome run = Zova({"locked.adi"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "zova-score: locked.adi: cannot be read: Permission denied\n");
    }
}

// Option errors give status 2 and a failed plug-in load gives status 1. Standard output stays
// empty in every case. Each message is matched as a substring, so any prefix in front of it is not
// checked.
TEST_F(ZovaScore, BadOptionsExitWithStatus2AndPluginFailureWith1) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--start", "2026-02-30", Sample()}, 2, "--start 2026-02-30 is not YYYY-MM-DD or \"YYYY-MM-DD HHMM\""},
        {{"--start", "2026-03-07 1260", Sample()}, 2, "is not YYYY-MM-DD or \"YYYY-MM-DD HHMM\""},
        {{"--start", "2026-03-08 1200", "--end", "2026-03-08 1200", Sample()}, 2,
         "the contest period ends before it starts"},
        {{"--exchange", "12345", Sample()}, 2, "--exchange 12345 is not a number of at most four digits"},
        {{"--exchange", "4a", Sample()}, 2, "--exchange 4a is not a number of at most four digits"},
        {{"--compare", Sample(), Sample()}, 2, "--compare needs --report FILE"},
        {{"--list", "--check", Sample()}, 2, "--list and --check each print instead of the summary: give one"},
        {{"--master", "M.SCP", Sample()}, 2, "--master is for --check"},
        {{"--off-time", "0", "--report", "r.html", Sample()}, 2, "--off-time 0 is not a whole number of at least 1"},
        {{"--check", "--master", "no-such.scp", Sample()}, 2, "zova-score: no-such.scp: no such file"},
        {{"--check", "--call-history", "no-such.hlp", Sample()}, 2, "zova-score: no-such.hlp: no such file"},
        {{"--end"}, 2, "--end needs a value"},
        {{"--start", "2026-03-09", Sample()}, 2,
         "the contest period would start on 2026-03-09, after its end on 2026-03-08"},
        {{"--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"--html=", Sample()}, 2, "--html needs a file name"},
        {{"--cabrillo=yes", Sample()}, 2, "--cabrillo takes no value"},
        {{Sample(), Sample()}, 2, "more than one log given"},
        {{"--call", "", Sample()}, 2, "--call needs a callsign"},
        {{"--category-power", "lwo", Sample()}, 2,
         "--category-power lwo is not a category of the form (HIGH, LOW, QRP)"},
        {{"--name", "A", "--name", "B", Sample()}, 2, "--name given twice"},
        {{"--soapbox", std::string(5000, 's'), Sample()}, 2, "--soapbox is longer than 4095 characters"},
        {{"--json", "", Sample()}, 2, "--json needs a file name"},
        {{"--cty", "no-such-cty.dat", Sample()}, 2, "zova-score: no-such-cty.dat: no such file"},
        {{"--plugin", "no-such-plugin.so", Sample()}, 1, "cannot load the plug-in"},
    };
    // The cases run in order in one folder. None of them reaches scoring, because the sample log
    // is named but never scored.
    for (const auto& c : cases) {
        const Outcome run = Zova(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The help text must name every option, plus the "Exit status" section.
    const Outcome help = Zova({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--call", "--start", "--end", "--exchange", "--cty", "--html", "--json", "--list",
                               "--report", "--compare", "--off-time", "--check", "--master", "--call-history",
                               "--cabrillo", "--cbr", "--category-power", "--soapbox", "--skip-bad", "--dir",
                               "--keep", "--plugin", "--version", "Exit status"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const Outcome version = Zova({"--version"});
    EXPECT_EQ(version.status, 0);
    // Only the "zova-score 1." prefix is fixed, so any 1.x version passes.
    EXPECT_EQ(version.out.rfind("zova-score 1.", 0), 0u) << version.out;

    // An overlong value (one argument may hold 128 KiB) is cut to a readable message.
    const Outcome huge = Zova({"--start", std::string(100000, '7'), Sample()});
    EXPECT_EQ(huge.status, 2);
    EXPECT_LT(huge.err.size(), 300u);
    EXPECT_NE(huge.err.find("(100000 characters) is not YYYY-MM-DD"), std::string::npos) << huge.err;

    // "--" ends the options: a log whose name starts with a dash.
    fs::copy_file(Sample(), "-log.adi");
    const Outcome dashed = Zova({"--", "-log.adi"});
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(dashed.out, Golden());
}

// The first record has FREQ but no BAND, so its band comes from 14.085 MHz. The second record
// lacks the band, frequency, both RSTs, both exchanges and the station call, so it feeds every
// "empty" count in the warning.
TEST_F(ZovaScore, FieldsTheLogLacksArePassedEmptyAndCounted) {
    WriteFileBytes("gaps.adi",
                   "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <FREQ:6>14.085 <MODE:4>RTTY "
                   "<RST_SENT:3>599 <RST_RCVD:3>599 <STX_STRING:4>0001 <SRX_STRING:4>0002 "
                   "<STATION_CALLSIGN:6>DL5ZOV <EOR>\n"
                   "<CALL:4>AB2C <QSO_DATE:8>20260307 <TIME_ON:4>1201 <MODE:4>RTTY <EOR>\n");
    const Outcome run = Zova({"gaps.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole stderr is compared, so the order is fixed. The period note comes first, then the
    // missing-sent-number warning, then the empty-fields warning.
    EXPECT_EQ(run.err,
              "zova-score: gaps.adi: the contest period is the log's own, 2026-03-07 to 2026-03-07 (one day); "
              "--start and --end set it\n"
              "zova-score: warning: gaps.adi: 1 QSO gives no sent number (STX_STRING or STX): the plug-in rejects it "
              "as NO RX NUMBER; give your number with --exchange NNNN\n"
              "zova-score: warning: gaps.adi: 1 QSO lacks fields passed as empty text (band 1, "
              "RST sent 1, RST received 1, exchange sent 1, exchange received 1)\n");
    // The first record is scored on 20m, which it can only get from its 14.085 MHz frequency.
    EXPECT_NE(run.out.find("20m\t 1\t  1\t  1\r\n"), std::string::npos) << run.out;  // band from FREQ
    // The QSO passed with an empty band ends up as one bad QSO.
    EXPECT_NE(run.out.find("Bad QSO\t 1\r\n"), std::string::npos) << run.out;  // the empty band
}

// A big log: the progress line shows on a terminal only.
TEST_F(ZovaScore, ProgressLineOnlyOnATerminal) {
    // Builds 10001 valid records with unique calls K00000 to K10000. Times wrap with i / 60 % 24,
    // so they repeat after 1440 records.
    std::string big;
    for (int i = 0; i < 10001; ++i) {
        // Each record is about 150 bytes, which fits the 200-byte buffer.
        char record[200];
        std::snprintf(record, sizeof record,
                      "<CALL:6>K%05d <QSO_DATE:8>20260307 <TIME_ON:4>%02d%02d <BAND:3>20m <MODE:4>RTTY "
                      "<STX_STRING:4>0001 <SRX_STRING:4>%04d <STATION_CALLSIGN:6>DL5ZOV <EOR>\n",
                      i, i / 60 % 24, i % 60, i % 100);
        big += record;
    }
    WriteFileBytes("big.adi", big);
    const Outcome piped = Zova({"big.adi"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    // Piped stderr is not a terminal, so no "fed N of M" progress lines appear.
    EXPECT_EQ(piped.err.find("fed"), std::string::npos) << piped.err;
    // The third figure, 100, matches the 100 distinct received numbers that i % 100 produces (0000
    // to 0099).
    EXPECT_NE(piped.out.find("Total\t 10001\t  10001\t    100\r\n"), std::string::npos) << piped.out;

    // Skipped when script(1) is missing, because a pseudo-terminal cannot be obtained without it.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
    // script(1) gives the program a terminal; its standard output goes to a file of its own.
    const std::string command = "script -qec " +
                                Quote(Quote(kProgram) + " big.adi >summary.txt") +
                                " /dev/null >terminal.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string terminal = ReadFileBytes("terminal.txt");
    // Progress is reported at least at 500 QSOs and at the final count.
    EXPECT_NE(terminal.find("zova-score: fed 500 of 10001 QSOs to the plug-in"), std::string::npos);
    EXPECT_NE(terminal.find("fed 10001 of 10001"), std::string::npos);
    // Standard output must be unchanged by the terminal, which means progress goes to stderr only.
    EXPECT_EQ(ReadFileBytes("summary.txt"), piped.out);
}

// A whole-year export scored for the contest weekend: only the weekend's QSOs
// (first day 00:00 to last day 23:59:59) reach the plug-in.
TEST_F(ZovaScore, TheContestPeriodLeavesOutTheRestOfTheYear) {
    // Six records, with two on each side of the weekend and two inside it. AA3A at 0000 on the
    // first day and AA4A at 2359 on the last day are inside. AA2A at 2359 the evening before and
    // AA5A at 0000 the morning after are just outside.
    std::string year;
    year += Record("AA1A", "20260115", "1200", "20m");
    year += Record("AA2A", "20260306", "2359", "20m");  // the evening before
    year += Record("AA3A", "20260307", "0000", "20m", "", "0002");
    year += Record("AA4A", "20260308", "2359", "40m", "", "0003");
    year += Record("AA5A", "20260309", "0000", "40m");  // the morning after
    year += Record("AA6A", "20261224", "1800", "80m");
    WriteFileBytes("year.adi", year);
    const Outcome weekend = Zova({"--call", "DL5ZOV", "--start", "2026-03-07", "--end", "2026-03-08", "year.adi"});
    ASSERT_EQ(weekend.status, 0) << weekend.err;
    // Only AA3A and AA4A are scored, so 2 QSOs, 2 points and 2 in the third figure. The other 4 of
    // 6 are left out and reported.
    EXPECT_NE(weekend.out.find("Total\t 2\t  2\t    2\r\n"), std::string::npos) << weekend.out;
    EXPECT_NE(weekend.err.find("year.adi: 4 of 6 QSOs lie outside the contest period 2026-03-07 to 2026-03-08 "
                               "and are left out"), std::string::npos) << weekend.err;

    // A period that holds none of the log's QSOs is an error, not a zero score.
    const Outcome none = Zova({"--start", "2020-01-01", "--end", "2020-01-02", Sample()});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("none of its 303 QSOs lie in the contest period 2020-01-01 to 2020-01-02"),
              std::string::npos) << none.err;
}

// Every value of the header form reaches the Cabrillo file from the command line.
TEST_F(ZovaScore, CabrilloHeaderValuesComeFromTheCommandLine) {
    // Passes every header option. --cbr points into out/, which does not exist yet, so this first
    // run must fail with status 1.
    const Outcome run = Zova({"--category-operator", "multi-op", "--category-assisted", "ASSISTED",
                              "--category-band", "40m", "--category-power", "low", "--category-transmitter", "two",
                              "--category-mode", "RTTY", "--operators", "DL5ZOV DL1ABC", "--name", "Hans Meier",
                              "--address", "Hauptstr. 1", "--address", "Hinterhaus", "--address-city", "Berlin",
                              "--address-postalcode", "10115", "--address-country", "Germany", "--club", "RTTY Club",
                              "--email", "dl5zov@example.org", "--soapbox", "Great fun", "--soapbox", "73!",
                              "--cbr", "out/entry.cbr", "--dir", "work", Sample()});
    // Status 1, not 2: the options are valid and the failure is in writing the output.
    ASSERT_EQ(run.status, 1) << "out/ does not exist: " << run.err;
    fs::create_directory("out");
    // Same options, but without --dir or --category-mode. CATEGORY-MODE is still expected to be
    // RTTY.
    const Outcome again = Zova({"--category-operator", "multi-op", "--category-assisted", "ASSISTED",
                                "--category-band", "40m", "--category-power", "low", "--category-transmitter", "two",
                                "--operators", "DL5ZOV DL1ABC", "--name", "Hans Meier", "--address", "Hauptstr. 1",
                                "--address", "Hinterhaus", "--address-city", "Berlin", "--address-postalcode", "10115",
                                "--address-country", "Germany", "--club", "RTTY Club", "--email", "dl5zov@example.org",
                                "--soapbox", "Great fun", "--soapbox", "73!", "--cbr", "out/entry.cbr", Sample()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, Golden());
    // The message gives the absolute path, built here from the starting folder.
    EXPECT_NE(again.err.find("Cabrillo log written to " + (fs::current_path() / "out/entry.cbr").string()),
              std::string::npos) << again.err;
    const std::string cbr = ReadFileBytes("out/entry.cbr");
    // Expected values show lower-case input upper-cased for the category tags, such as multi-op to
    // MULTI-OP, 40m to 40M, and low to LOW. Free text such as NAME and ADDRESS keeps its case.
    const struct {
        const char* tag;
        const char* value;
    } lines[] = {{"CALLSIGN", "DL5ZOV"},          {"CATEGORY", "MULTI-OP"},
                 {"CATEGORY-ASSISTED", "ASSISTED"}, {"CATEGORY-BAND", "40M"},
                 {"CATEGORY-MODE", "RTTY"},        {"CATEGORY-POWER", "LOW"},
                 {"CATEGORY-TRANSMITTER", "TWO"},  {"OPERATORS", "DL5ZOV DL1ABC"},
                 {"NAME", "Hans Meier"},           {"ADDRESS", "Hauptstr. 1"},
                 {"ADDRESS-CITY", "Berlin"},       {"ADDRESS-POSTALCODE", "10115"},
                 {"ADDRESS-COUNTRY", "Germany"},   {"CLUB", "RTTY Club"},
                 {"EMAIL", "dl5zov@example.org"},  {"SOAPBOX", "Great fun"}};
    // Tag returns the first match only, so ADDRESS and SOAPBOX are checked for their first value
    // here, and their repeats just below.
    for (const auto& line : lines) EXPECT_EQ(Tag(cbr, line.tag), line.value) << cbr;
    // A repeated option gives one line per value, in command-line order.
    EXPECT_NE(cbr.find("ADDRESS: Hauptstr. 1\r\nADDRESS: Hinterhaus\r\n"), std::string::npos) << cbr;
    EXPECT_NE(cbr.find("SOAPBOX: Great fun\r\nSOAPBOX: 73!\r\n"), std::string::npos) << cbr;

    // Without header options the form's defaults, as before.
    ASSERT_EQ(Zova({"--cabrillo", Sample()}).status, 0);
    const std::string plain = ReadFileBytes("DL5ZOV.cbr");
    EXPECT_EQ(Tag(plain, "CATEGORY"), "SINGLE-OP");
    EXPECT_EQ(Tag(plain, "CATEGORY-POWER"), "HIGH");
    // With no --category-transmitter option, no CATEGORY-TRANSMITTER line is written at all.
    EXPECT_EQ(Tag(plain, "CATEGORY-TRANSMITTER"), "(absent)");
}

// Runs in one folder for two calls: nothing of the first reaches the second.
TEST_F(ZovaScore, NothingLeaksFromOneRunIntoTheNext) {
    // Two runs in the same folder with different calls. The second file's CALLSIGN and OPERATORS
    // must both be DL2ZZ, with nothing carried over from DL1ZZ.
    ASSERT_EQ(Zova({"--call", "DL1ZZ", "--cabrillo", Sample()}).status, 0);
    const Outcome second = Zova({"--call", "DL2ZZ", "--cabrillo", Sample()});
    ASSERT_EQ(second.status, 0) << second.err;
    const std::string cbr = ReadFileBytes("DL2ZZ.cbr");
    EXPECT_EQ(Tag(cbr, "CALLSIGN"), "DL2ZZ");
    EXPECT_EQ(Tag(cbr, "OPERATORS"), "DL2ZZ");
    // Only the two Cabrillo files, no Plugins/ or journal.
    std::vector<std::string> left;
    // directory_iterator gives no fixed order, hence the sort before comparing.
    for (const auto& entry : fs::directory_iterator(fs::current_path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"DL1ZZ.cbr", "DL2ZZ.cbr"}));

    // --keep keeps the fresh folder and says where.
    const Outcome kept = Zova({"--keep", Sample()});
    // A lambda lets the const match be filled by regex_search. The match points into kept.err,
    // which stays alive until the end of the test.
    const std::smatch where = [&] {
        std::smatch m;
        std::regex_search(kept.err, m, std::regex("kept in (.*)\n"));
        return m;
    }();
    // Size 2 (whole match plus one group) means the "kept in" line was found. With no match the
    // size is 0 and the test stops here.
    ASSERT_EQ(where.size(), 2u) << kept.err;
    EXPECT_TRUE(FileExists(fs::path(where[1].str()) / "BadQSO_StatsZOVARTTY_08_03_2026.txt"));
    // The kept folder lies outside the test folder, so it is removed by hand.
    fs::remove_all(where[1].str());
}

// Several runs at once in one folder: each its own journal and bad-QSO count.
TEST_F(ZovaScore, ParallelRunsKeepTheirOwnCounts) {
    // Each run's log has 8000 QSOs. A QSO is bad when i % (8000 / (r + 1)) == 7. For r = 0 that
    // happens only at i = 7. For r = 5 the step is 1333, giving i = 7, 1340, …, 6672: six bad
    // QSOs.
    constexpr int kRuns = 6;
    for (int run = 0; run < kRuns; ++run) {
        std::string log;
        for (int i = 0; i < 8000; ++i) {
            char call[16], time[8];
            std::snprintf(call, sizeof call, "K%dX%04d", run, i);
            std::snprintf(time, sizeof time, "%02d%02d", i / 60 % 24, i % 60);
            // run r has r + 1 bad QSOs (wrong band), spread over the log
            const bool bad = i % (8000 / (run + 1)) == 7;
            log += Record(call, "20260307", time, bad ? "160m" : "20m", "", "0001");
        }
        WriteFileBytes("log" + std::to_string(run) + ".adi", log);
    }
    std::string command;
    for (int run = 0; run < kRuns; ++run)
        command += Quote(kProgram) + " --call DL5ZOV log" + std::to_string(run) + ".adi >out" +
                   std::to_string(run) + ".txt 2>/dev/null & ";
    // All six runs start in the background at once, and "wait" collects them before any output is
    // read. Their stderr is discarded.
    ASSERT_EQ(std::system((command + "wait").c_str()), 0);
    for (int run = 0; run < kRuns; ++run) {
        const std::string out = ReadFileBytes("out" + std::to_string(run) + ".txt");
        // Each run must report exactly its own bad count. Bad counts mixed up between runs would
        // show up as wrong numbers here.
        EXPECT_NE(out.find("Bad QSO\t " + std::to_string(run + 1) + "\r\n"), std::string::npos)
            << "run " << run << ":\n" << out;
    }
}

// A working folder where the plug-in cannot keep its files stops the run
// before scoring; so does a Cabrillo file that cannot be written.
TEST_F(ZovaScore, UnwritableFilesAreExitStatus1WithTheReason) {
    // A folder sits where the journal file must go, so the plug-in cannot create the journal.
    fs::create_directories("journal/BadQSO_StatsZOVARTTY_08_03_2026.txt");  // a folder in the journal's place
    const Outcome journal = Zova({"--dir", "journal", Sample()});
    EXPECT_EQ(journal.status, 1);
    EXPECT_EQ(journal.out, "");
    EXPECT_NE(journal.err.find("the plug-in could not write its journal BadQSO_StatsZOVARTTY_08_03_2026.txt in "
                               "the working folder"), std::string::npos) << journal.err;

    fs::create_directory("settings");
    // A plain file sits where the Plugins folder must be made.
    WriteFileBytes("settings/Plugins", "a file where the folder belongs");
    const Outcome settings = Zova({"--dir", "settings", Sample()});
    EXPECT_EQ(settings.status, 1);
    EXPECT_EQ(settings.out, "");
    EXPECT_NE(settings.err.find("cannot make the plug-in's Plugins folder"), std::string::npos) << settings.err;

    // No --dir, so the run writes DL5ZOV.cbr into the current folder, where a directory blocks it.
    // The OS reason "Is a directory" is appended.
    fs::create_directory("DL5ZOV.cbr");  // the Cabrillo file's place is taken
    const Outcome cabrillo = Zova({"--cabrillo", Sample()});
    EXPECT_EQ(cabrillo.status, 1);
    EXPECT_NE(cabrillo.err.find("cannot write the Cabrillo file " + (fs::current_path() / "DL5ZOV.cbr").string() +
                                ": Is a directory"), std::string::npos) << cabrillo.err;

    // In a kept folder the plug-in itself cannot write it: its reason, then ours.
    fs::create_directories("kept/DL5ZOV.cbr");
    const Outcome plugin = Zova({"--cabrillo", "--dir", "kept", "--cbr", "elsewhere.cbr", Sample()});
    EXPECT_EQ(plugin.status, 1);
    EXPECT_NE(plugin.err.find("Output: Could not create the file DL5ZOV.cbr: Is a directory"), std::string::npos)
        << plugin.err;
    EXPECT_NE(plugin.err.find("zova-score: the plug-in could not write the Cabrillo file"), std::string::npos)
        << plugin.err;

    // The HTML file's folder does not exist, so the open fails with ENOENT and status 1.
    const Outcome html = Zova({"--html", "no/such/folder/summary.html", Sample()});
    EXPECT_EQ(html.status, 1);
    EXPECT_NE(html.err.find("summary.html: No such file or directory"), std::string::npos) << html.err;
}

// QSOs with a band and no frequency: the band's lower edge, counted in a
// warning; a frequency outside its band is warned about.
TEST_F(ZovaScore, BandOnlyQsosAreWrittenAtTheBandEdge) {
    // AA1A gives 20m and AA2A gives "80M" (upper case), both without a frequency. AA3A has 21.080
    // MHz on 15m, which agrees. AA4A has 14.085 MHz on 40m, which does not.
    WriteFileBytes("bands.adi", Record("AA1A", "20260307", "1200", "20m") + Record("AA2A", "20260307", "1201", "80M") +
                                    Record("AA3A", "20260307", "1202", "15m", "21.080") +
                                    Record("AA4A", "20260307", "1203", "40m", "14.085"));
    const Outcome run = Zova({"--call", "DL5ZOV", "--cabrillo", "bands.adi"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string cbr = ReadFileBytes("DL5ZOV.cbr");
    // 20m with no frequency is written at 14000 kHz, its lower edge.
    EXPECT_NE(cbr.find("QSO: 14000 RY 2026-03-07 1200 DL5ZOV        599 0042   AA1A "), std::string::npos) << cbr;
    // 80M, read regardless of case, gives 3500 kHz, right-aligned with a leading space in the
    // five-wide frequency column.
    EXPECT_NE(cbr.find("QSO:  3500 RY 2026-03-07 1201"), std::string::npos) << cbr;
    EXPECT_NE(cbr.find("QSO: 21080 RY"), std::string::npos) << cbr;
    // No QSO may be written with frequency 0.
    EXPECT_EQ(cbr.find("QSO:     0"), std::string::npos) << cbr;
    EXPECT_NE(run.err.find("bands.adi: 2 QSOs give a band but no frequency; the band's lower edge is used "
                           "(record 1 (line 1): 20m at 14000 kHz)"), std::string::npos) << run.err;
    // The out-of-band QSO is only warned about, and the QSO is still scored.
    EXPECT_NE(run.err.find("bands.adi: 1 QSO gives a frequency outside the band it is scored on "
                           "(record 4 (line 4): 14.085 MHz on 40m)"), std::string::npos) << run.err;
}

// A Cabrillo log with a byte order mark and "<eor>" in its soapbox is still
// Cabrillo; its claimed score is compared with the plug-in's.
TEST_F(ZovaScore, CabrilloLogWithByteOrderMarkAndClaimedScore) {
    // The file starts with a UTF-8 byte order mark and has "<eor>" in the soapbox. It must still
    // be read as Cabrillo, not ADIF. Its two QSOs score 2 * 2 = 4 against the claimed 9.
    WriteFileBytes("bom.log",
                   "\xEF\xBB\xBFSTART-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\nCLAIMED-SCORE: 9\r\n"
                   "SOAPBOX: exported as ADIF first, <eor> and all\r\n"
                   "QSO: 14085 RY 2026-03-07 1200 DL5ZOV 599 0042 AA1A 599 0001\r\n"
                   "QSO:  7040 RY 2026-03-07 1201 DL5ZOV 599 0042 AA2A 599 0002\r\nEND-OF-LOG:\r\n");
    const Outcome run = Zova({"bom.log"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Score = 2 * 2  = 4 "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("note: bom.log claims a score of 9 (CLAIMED-SCORE:), the plug-in scores 4"),
              std::string::npos) << run.err;
    // No note when they agree.
    std::string agreeing = ReadFileBytes("bom.log");
    // The first "SCORE: 9" is in the CLAIMED-SCORE line. Replacing those 8 characters makes the
    // claim 4, equal to the plug-in's score.
    agreeing.replace(agreeing.find("SCORE: 9"), 8, "SCORE: 4");
    WriteFileBytes("agree.log", agreeing);
    EXPECT_EQ(Zova({"agree.log"}).err.find("note:"), std::string::npos);
}

// --list: the rejected and duplicate QSOs from the plug-in's journal, by the
// log's record; --json: the figures in a form a program reads.
TEST_F(ZovaScore, ListAndJsonReportTheJournalAndTheFigures) {
    // --list replaces the summary, so stdout holds only the listed QSOs. The sample gives 5 dupes
    // and 3 bad QSOs, which is 8 lines.
    const Outcome list = Zova({"--list", "--json", "score.json", Sample()});
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::string> lines;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u) << list.out;  // 5 dupes, 3 bad QSOs
    EXPECT_EQ(lines[1], "record 94 (line 97): WRONG BAND: QSO:  1838  RTTY  2026-03-07 1853  DL5ZOV  599  0042  "
                        "DH3JQ  599  0022");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(": DUPE: QSO:") != std::string::npos; }), 5);
    EXPECT_EQ(lines[6], "record 217 (line 220): NO RX NUMBER (no received number: SRX_STRING, SRX): QSO:  7038  "
                        "RTTY  2026-03-08 0450  DL5ZOV  599  0042  JA0FVA  599");

    const std::string json = ReadFileBytes("score.json");
    // In the JSON, score 53395 is totals points times multipliers: 295 * 181 = 53395.
    for (const char* part : {"\"format\": \"adif\"", "\"call\": \"DL5ZOV\"",
                             "\"period\": {\"start\": \"2026-03-07\", \"end\": \"2026-03-08\"}",
                             "{\"band\": \"80m\", \"qsos\": 59, \"points\": 59, \"multipliers\": 34}",
                             "\"totals\": {\"qsos\": 295, \"points\": 295, \"multipliers\": 181}",
                             "\"dupes\": 5",
                             "\"bad_qsos\": {\"total\": 3, \"wrong_band\": 1, \"wrong_mode\": 1, \"no_rx_number\": 1}",
                             "\"score\": 53395", "\"qsos_left_out_by_period\": 0", "\"records_skipped\": 0",
                             "\"qsos_without_call\": 0"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    // Checks that the file parses as JSON, but only when python3 is installed.
    if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system("python3 -c 'import json,sys; json.load(open(\"score.json\"))'"), 0) << json;
    }

    // A Cabrillo log's QSOs are named by their line.
    ASSERT_EQ(Zova({"--dir", "a", "--cabrillo", Sample()}).status, 0);
    // --list on the Cabrillo export from the line above, which was written to the current folder.
    const Outcome cabrillo = Zova({"--list", "DL5ZOV.cbr"});
    // Cabrillo entries start with "line N:", not "record".
    EXPECT_EQ(cabrillo.out.rfind("line ", 0), 0u) << cabrillo.out;
    EXPECT_NE(cabrillo.out.find(": DUPE: QSO:"), std::string::npos) << cabrillo.out;
}

// --skip-bad: malformed records are reported and left out; exit status 3.
TEST_F(ZovaScore, SkipBadScoresTheRestWithStatus3) {
    WriteFileBytes("damaged.adi", Record("AA1A", "20260307", "1200", "20m") +
                                      "<CALL:x>AA2A <QSO_DATE:8>20260307 <EOR>\n" +
                                      Record("AA3A", "20260307", "1202", "40m", "", "0002"));
    // Without --skip-bad the whole run stops with status 2.
    const Outcome stop = Zova({"--call", "DL5ZOV", "damaged.adi"});
    EXPECT_EQ(stop.status, 2);
    const Outcome skip = Zova({"--call", "DL5ZOV", "--skip-bad", "--json", "s.json", "damaged.adi"});
    EXPECT_EQ(skip.status, 3) << skip.err;
    // With --skip-bad the two valid QSOs are scored, and status 3 marks that a record was left
    // out.
    EXPECT_NE(skip.out.find("Total\t 2\t  2\t    2\r\n"), std::string::npos) << skip.out;
    EXPECT_NE(skip.err.find("damaged.adi: skipped record 2 (line 2): malformed field length in '<CALL:x>'"),
              std::string::npos) << skip.err;
    // The JSON counts the one skipped record.
    EXPECT_NE(ReadFileBytes("s.json").find("\"records_skipped\": 1"), std::string::npos);
}

}  // namespace
