// The Cabrillo file: QSO line columns, the file's layout and how writing fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "cabrillo/cabrillo_log.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include "support/full_disk.h"
#endif

namespace {

// The fixed QSO time, 2021-03-06 09:05:00, is written into the time columns as "2021-03-06 0905",
// with the seconds dropped.
const COleDateTime kTime = COleDateTime::FromParts(2021, 3, 6, 9, 5, 0);

// Builds a fresh log with every header category field filled. Each case and test gets its own
// store, so QSO lines never carry over. The file name comes from CabrilloFileBase(call), which
// turns "DL1ABC/P" into "DL1ABC_P" in the write test.
CCabrilloLog StoreFor(const std::string& call) {
    CCabrilloLog store;
    store.header.callsign = call;
    store.fileBase = CabrilloFileBase(call);
    store.header.location = "DX";
    store.header.categoryOperator = "SINGLE-OP";
    store.header.categoryAssisted = "NON-ASSISTED";
    store.header.categoryBand = "ALL";
    store.header.categoryMode = "RTTY";
    store.header.categoryPower = "HIGH";
    store.header.categoryTransmitter = "ONE";
    return store;
}

}  // namespace

// A value shorter than its column is padded with blanks. A longer value is not cut; it moves
// everything after it right by its overflow. The 14-character call takes one column more than the
// 13 in 56-68, so its RST starts one column later. The six-digit frequency 123456 shifts the whole
// rest of the line right by one.
TEST(CabrilloQsoLine, FixedColumnsAndWiderValuesPushRight) {
    const struct {
        int freqKHz;
        const char* call;
        const char* line;
    } cases[] = {
        // 1-5 "QSO: ", 6-10 frequency, 12-13 mode, 15-29 time, 31-43 own call,
        // 45-47 RST, 49-54 exchange, 56-68 call, 70-72 RST, 74- exchange.
        {3580, "UA3ABC", "QSO:  3580 RY 2021-03-06 0905 DL1ABC        599 0042   UA3ABC        599 0017\r\n"},
        {28080, "K1ABC", "QSO: 28080 RY 2021-03-06 0905 DL1ABC        599 0042   K1ABC         599 0017\r\n"},
        {14085, "VE3ABCDEFGHIJK", "QSO: 14085 RY 2021-03-06 0905 DL1ABC        599 0042   VE3ABCDEFGHIJK 599 0017\r\n"},
        {123456, "K1ABC", "QSO: 123456 RY 2021-03-06 0905 DL1ABC        599 0042   K1ABC         599 0017\r\n"},
    };
    // A new store for each case, so qsoLines holds exactly this case's single line.
    for (const auto& c : cases) {
        CCabrilloLog store = StoreFor("DL1ABC");
        store.AddQsoLine(c.call, c.freqKHz, "RY", kTime, "599", "0042", "599", "0017");
        ASSERT_EQ(store.qsoLines.size(), 1u);
        EXPECT_EQ(store.qsoLines[0], c.line);
    }
    // Columns with values of their widths.
    CCabrilloLog store = StoreFor("DL1ABC");
    // The received RST is 579, not 599, so the two RST checks below can only pass in their own
    // columns. The substr offsets are zero-based: column 6 is index 5.
    store.AddQsoLine("UA3ABC", 3580, "RY", kTime, "599", "0042", "579", "0017");
    const std::string& line = store.qsoLines[0];
    // The frequency is right-aligned in five columns, so 3580 gets one leading blank.
    EXPECT_EQ(line.substr(5, 5), " 3580");
    EXPECT_EQ(line.substr(11, 2), "RY");
    EXPECT_EQ(line.substr(14, 15), "2021-03-06 0905");
    EXPECT_EQ(line.substr(30, 13), "DL1ABC       ");
    EXPECT_EQ(line.substr(44, 3), "599");
    // The exchange is left-aligned in six columns: four digits plus two blanks.
    EXPECT_EQ(line.substr(48, 6), "0042  ");
    EXPECT_EQ(line.substr(55, 13), "UA3ABC       ");
    EXPECT_EQ(line.substr(69, 3), "579");
    // The received exchange has no fixed width. It runs straight into the CRLF.
    EXPECT_EQ(line.substr(73), "0017\r\n");
}

// The mode must be exactly "RY". A lower-case form, a trailing blank, an empty mode or another
// mode name all add no line.
TEST(CabrilloQsoLine, OnlyModeRyAddsALine) {
    CCabrilloLog store = StoreFor("DL1ABC");
    for (const char* mode : {"RTTY", "ry", "RY ", "", "CW"})
        store.AddQsoLine("K1ABC", 14085, mode, kTime, "599", "0042", "599", "0017");
    EXPECT_TRUE(store.qsoLines.empty());
}

// Bad dates and control characters are rendered, not rejected. An invalid date writes the text
// "Invalid DateTime" where the time goes. A null date writes nothing there. CR, LF and tab in any
// field become single blanks, so one QSO always stays on one line.
TEST(CabrilloQsoLine, DatesThatAreNotValidAndControlCharacters) {
    CCabrilloLog store = StoreFor("DL1ABC");
    store.AddQsoLine("K1ABC", 14085, "RY", COleDateTime(0.0, COleDateTime::invalid), "599", "0042",
                     "599", "0017");
    store.AddQsoLine("K1ABC", 14085, "RY", COleDateTime(0.0, COleDateTime::null), "599", "0042",
                     "599", "0017");
    store.AddQsoLine("K1\r\nQSO: X", 14085, "RY", kTime, "5\t9", "0042", "599", "0017\n");
    ASSERT_EQ(store.qsoLines.size(), 3u);
    // "Invalid DateTime" is 16 characters, one more than the 15 time columns, so the rest of this
    // line is shifted right by one.
    EXPECT_EQ(store.qsoLines[0].substr(14, 16), "Invalid DateTime");
    // The null date's empty text is not padded to 15 columns: after one blank the own call starts
    // at index 15 instead of 30.
    EXPECT_EQ(store.qsoLines[1].substr(0, 16), "QSO: 14085 RY  D");  // empty time, then own call
    // "K1\r\nQSO: X" becomes "K1  QSO: X", padded to 13 columns. "5\t9" becomes "5 9". The
    // trailing LF of "0017\n" becomes a blank before the CRLF.
    EXPECT_EQ(store.qsoLines[2],
              "QSO: 14085 RY 2021-03-06 0905 DL1ABC        5 9 0042   K1  QSO: X    599 0017 \r\n");
}

// The header keys come in a fixed order, and empty fields still get their "KEY: " line. The first
// FileText argument becomes CLAIMED-SCORE. The second follows the program name on CREATED-BY.
TEST(CabrilloFile, HeaderLinesInOrderAndTransmitterOnlyForMultiOp) {
    CCabrilloLog store = StoreFor("DL1ABC");
    store.header.club = "";
    store.header.name = "Hans";
    store.header.categoryOperator = "MULTI-OP";
    store.header.categoryTransmitter = "TWO";
    store.AddQsoLine("K1ABC", 14085, "RY", kTime, "599", "0042", "599", "0017");
    const std::string text = store.FileText(7, "2.19");
    EXPECT_EQ(text,
              "START-OF-LOG: 3.0\r\nARRL-SECTION: DX\r\nCALLSIGN: DL1ABC\r\nCATEGORY: MULTI-OP\r\n"
              "CATEGORY-ASSISTED: NON-ASSISTED\r\nCATEGORY-BAND: ALL\r\nCATEGORY-MODE: RTTY\r\n"
              "CATEGORY-POWER: HIGH\r\nCATEGORY-TRANSMITTER: TWO\r\nCLAIMED-SCORE: 7\r\nCLUB: \r\n"
              "CONTEST: ZOVA RTTY CONTEST\r\nOPERATORS: \r\nNAME: Hans\r\nADDRESS: \r\n"
              "ADDRESS-CITY: \r\nADDRESS-POSTALCODE: \r\nADDRESS-COUNTRY: \r\n"
              "CREATED-BY: Dorv 2.19\r\nEMAIL: \r\nSOAPBOX: \r\n"
              "QSO: 14085 RY 2021-03-06 0905 DL1ABC        599 0042   K1ABC         599 0017\r\n"
              "END-OF-LOG:\r\n");
    // The MULTI-OP check is exact: lower case or a trailing blank counts as not multi-op, and then
    // the CATEGORY-TRANSMITTER line is left out.
    for (const char* category : {"multi-op", "SINGLE-OP", "CHECKLOG", "MULTI-OP "}) {
        store.header.categoryOperator = category;
        EXPECT_EQ(store.FileText(7, "2.19").find("CATEGORY-TRANSMITTER"), std::string::npos)
            << category;
    }
}

TEST(CabrilloFile, ContinuationLinesAreTheOnlyLineBreaks) {
    CCabrilloLog store = StoreFor("DL1ABC");
    store.header.soapbox = "line one\r\nline two\r\n";
    store.header.address = "Main St 1<CR><LF>Apt 2";
    // PrepareForOutput splits soapbox and address at CRLF or at the literal "<CR><LF>" marker.
    // Each piece becomes a continuation line with the same key. The trailing break in the soapbox
    // leaves an empty last piece, which gives the final "SOAPBOX: " line.
    store.PrepareForOutput();
    // Set after preparation, so the CRLF here is flattened to blanks and cannot add a
    // CLAIMED-SCORE header line.
    store.header.name = "Evil\r\nCLAIMED-SCORE: 999999";
    store.header.email = "a@b\tc";
    const std::string text = store.FileText(0, "");
    EXPECT_NE(text.find("\r\nSOAPBOX: line one\r\nSOAPBOX: line two\r\nSOAPBOX: \r\nEND-OF-LOG:"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nADDRESS: Main St 1\r\nADDRESS: Apt 2\r\nADDRESS-CITY: "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nNAME: Evil  CLAIMED-SCORE: 999999\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nEMAIL: a@b c\r\n"), std::string::npos);
    // Every CR is followed by LF and every LF preceded by CR.
    for (size_t i = 0; i < text.size(); ++i) {
        // Checks that the whole file uses only CRLF pairs: no lone CR or LF from any field reaches
        // the output.
        if (text[i] == '\r') {
            EXPECT_EQ(text[i + 1], '\n') << i;
        }
        if (text[i] == '\n') {
            EXPECT_EQ(text[i - 1], '\r') << i;
        }
    }
    // A raw line break put into the prepared soapbox is a blank, not a line.
    store.header.soapbox = "a\nb\r\nSOAPBOX: c";
    // The CRLF in the assigned value stays a break, so "SOAPBOX: c" ends up on a line of its own.
    // Only the lone LF turns into a blank.
    EXPECT_NE(store.FileText(0, "").find("\r\nSOAPBOX: a b\r\nSOAPBOX: c\r\n"), std::string::npos);
}

// WriteCabrilloFile writes exactly FileText's bytes to fileBase plus ".cbr", returns a report
// string and empties qsoLines. A second write therefore has only the header and END-OF-LOG.
TEST(CabrilloFile, WritesTheFileAndEmptiesTheQsoLines) {
    ScopedWorkDir dir;
    CCabrilloLog store = StoreFor("DL1ABC/P");
    store.AddQsoLine("K1ABC", 14085, "RY", kTime, "599", "0042", "599", "0017");
    // Taken before the write, because the write empties qsoLines.
    const std::string expected = store.FileText(3, "2.19");
    EXPECT_EQ(store.WriteCabrilloFile(3, "2.19"), "File produced: DL1ABC_P.cbr");
    EXPECT_EQ(ReadFileBytes("DL1ABC_P.cbr"), expected);
    EXPECT_TRUE(store.qsoLines.empty());
    // An empty log: the header, then the end line directly.
    EXPECT_EQ(store.WriteCabrilloFile(3, "2.19"), "File produced: DL1ABC_P.cbr");
    const std::string empty = ReadFileBytes("DL1ABC_P.cbr");
    EXPECT_NE(empty.find("SOAPBOX: \r\nEND-OF-LOG:\r\n"), std::string::npos);
    EXPECT_EQ(empty.find("QSO:"), std::string::npos);
}

TEST(CabrilloFile, AFileThatCannotBeCreatedIsReportedAsSuch) {
    ScopedWorkDir dir;
    std::filesystem::create_directory("DL1ABC.cbr");  // a folder where the file should go
    CCabrilloLog store = StoreFor("DL1ABC");
    store.AddQsoLine("K1ABC", 14085, "RY", kTime, "599", "0042", "599", "0017");
    const std::string report = store.WriteCabrilloFile(3, "2.19");
    // rfind with position 0 returning 0 is a prefix check. The next line requires a reason text
    // after that prefix.
    EXPECT_EQ(report.rfind("Could not create the file DL1ABC.cbr: ", 0), 0u) << report;
    EXPECT_GT(report.size(), std::string("Could not create the file DL1ABC.cbr: ").size());
    // qsoLines is emptied even when the write fails.
    EXPECT_TRUE(store.qsoLines.empty());  // the next request does not list them twice
}

#ifndef _WIN32
TEST(CabrilloFile, AFullDiskIsReportedAndKeepsTheEarlierFile) {
    ScopedWorkDir dir;
    FullDisk disk(dir.path() / "disk");
    CCabrilloLog store = StoreFor("DL1ABC");
    // The first write, with no QSOs, gives the file that the failed write must leave untouched.
    ASSERT_EQ(store.WriteCabrilloFile(3, "2.19"), "File produced: DL1ABC.cbr");
    const std::string before = ReadFileBytes("DL1ABC.cbr");

    disk.Fill();
    store.AddQsoLine("K1ABC", 14085, "RY", kTime, "599", "0042", "599", "0017");
    const std::string report = store.WriteCabrilloFile(3, "2.19");
    // Space is freed before the checks, so reading the file back does not depend on the full disk.
    disk.Free();
    EXPECT_EQ(report.rfind("Could not write the file DL1ABC.cbr: ", 0), 0u) << report;
    EXPECT_NE(report.find(disk.Mounted() ? "No space left on device" : "File too large"),
              std::string::npos)
        << report;
    EXPECT_EQ(ReadFileBytes("DL1ABC.cbr"), before);
    EXPECT_FALSE(FileExists("DL1ABC.cbr.tmp"));
}
#endif
