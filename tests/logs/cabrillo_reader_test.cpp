/*
 * Checks ReadCabrillo on Cabrillo text. It covers the own call taken from the header or from the
 * first QSO, the fields of each QSO line, and the CATEGORY headers in file order. It also covers
 * the LogError, numbered by line, for each malformed QSO line, and requires truncated or randomly
 * damaged logs to end in QSOs or a LogError only. kLog serves both the field test and the damage
 * test.
 */
#include <gtest/gtest.h>

#include <random>

#include "cabrillo_reader.h"

namespace {

// Lines end in CR LF. The X-QSO line and the QSO line after END-OF-LOG must not be read, and the
// 144 in the last QSO names a band rather than a kHz value.
const char kLog[] =
    "START-OF-LOG: 3.0\r\n"
    "CONTEST: ZOVA RTTY CONTEST\r\n"
    "CALLSIGN: dl5zov\r\n"
    "QSO:  3580 RY 2026-03-07 2242 DL5ZOV        599 0042   PY5TE         599 0081\r\n"
    "QSO: 14085 PH 2026-03-08 0001 DL5ZOV        59  0042   JA1XYZ        59  17 1\r\n"
    "X-QSO: 14085 RY 2026-03-08 0002 DL5ZOV      599 0042   K1ABC         599 0001\r\n"
    "QSO: 144 RY 2026-03-08 0003 DL5ZOV 599 0042 OK1AB 599 0005\r\n"
    "END-OF-LOG:\r\n"
    "QSO: this line follows the end and is not read\r\n";

TEST(CabrilloReader, ReadsHeaderCallAndQsoLines) {
    const ParsedLog log = ReadCabrillo(kLog);
    // The lower-case CALLSIGN header comes back upper-cased.
    EXPECT_EQ(log.ownCall, "DL5ZOV");
    ASSERT_EQ(log.qsos.size(), 3u);  // X-QSO left out, nothing after END-OF-LOG
    const LogQso& a = log.qsos[0];
    EXPECT_EQ(a.line, 4u);
    // 3580 kHz times 1000 gives 3 580 000 Hz.
    EXPECT_EQ(a.freqHz, 3580000u);
    EXPECT_EQ(a.band, "80m");
    EXPECT_EQ(a.mode, "RTTY");
    EXPECT_EQ((std::vector<int>{a.year, a.month, a.day, a.hour, a.minute}),
              (std::vector<int>{2026, 3, 7, 22, 42}));
    EXPECT_EQ(a.ownCall, "DL5ZOV");
    EXPECT_EQ(a.rstSent, "599");
    EXPECT_EQ(a.exchSent, "0042");
    EXPECT_EQ(a.call, "PY5TE");
    EXPECT_EQ(a.rstReceived, "599");
    EXPECT_EQ(a.exchReceived, "0081");

    const LogQso& b = log.qsos[1];  // with a transmitter number at the end
    // PH maps to SSB just as RY maps to RTTY. The eleventh field, a transmitter number, stays out
    // of the received exchange.
    EXPECT_EQ(b.mode, "SSB");
    EXPECT_EQ(b.band, "20m");
    EXPECT_EQ(b.exchReceived, "17");

    EXPECT_EQ(log.qsos[2].band, "2m");  // above 30 MHz Cabrillo names the band
    // When a band name stands where the kHz value would be, no frequency is set.
    EXPECT_EQ(log.qsos[2].freqHz, 0u);
}

TEST(CabrilloReader, OwnCallFromFirstQsoWithoutHeader) {
    // With no CALLSIGN header, the sent call of the first QSO line becomes the own call.
    const ParsedLog log = ReadCabrillo("QSO: 7040 RY 2026-03-07 1200 OK1ABC 599 0001 DL1AB 599 0002\n");
    EXPECT_EQ(log.ownCall, "OK1ABC");
    EXPECT_TRUE(ReadCabrillo("START-OF-LOG: 3.0\nCALLSIGN: X\nEND-OF-LOG:\n").qsos.empty());
}

// Real logs hold QSOs whose received columns are blank (9a2cd.log of CQ WPX
// RTTY 2012, line 77: "QSO: 28000 RY 2012-02-11 1314 9A2CD 599 061 PZ5RA 599").
// They are QSOs without an exchange, which the plug-in rejects, not bad lines.
TEST(CabrilloReader, ALineEndingAfterTheCallIsAQsoWithoutWhatWasReceived) {
    const ParsedLog log = ReadCabrillo(
        "START-OF-LOG: 3.0\nCALLSIGN: 9A2CD\n"
        "QSO: 28000 RY 2012-02-11 1314 9A2CD 599 061 PZ5RA 599\n"
        "QSO:  3500 RY 2026-03-23 1709 SD6F          599 57         SF6J          599           \n"
        "QSO: 7040 RY 2026-03-07 1200 DL5ZOV 599 0042 DL1AB\n"
        "QSO: 7040 RY 2026-03-07 1201 DL5ZOV 599 0042 DL1AC 599 0007\n");
    ASSERT_EQ(log.qsos.size(), 4u);
    EXPECT_TRUE(log.skipped.empty());
    EXPECT_EQ(log.qsos[0].call, "PZ5RA");
    EXPECT_EQ(log.qsos[0].rstReceived, "599");
    EXPECT_EQ(log.qsos[0].exchReceived, "");
    EXPECT_EQ(log.qsos[0].exchSent, "061");
    EXPECT_EQ(log.qsos[1].call, "SF6J");
    EXPECT_EQ(log.qsos[1].exchReceived, "");
    EXPECT_EQ(log.qsos[2].call, "DL1AB");
    EXPECT_EQ(log.qsos[2].rstReceived, "");
    EXPECT_EQ(log.qsos[2].exchReceived, "");
    EXPECT_EQ(log.qsos[3].exchReceived, "0007");
    // Three QSOs lack a field. All three lack the received exchange, and only the line that ends
    // right after the call also lacks the received RST.
    EXPECT_EQ(DescribeEmptyFields(log.qsos), "3 QSOs lack fields passed as empty text (RST received 1, exchange received 3)");
}

TEST(CabrilloReader, KeepsTheCategoryHeadersInFileOrder) {
    // Header names match in any case and values are trimmed. An empty value is kept, while
    // CATEGORIES and a line without a colon are not category headers.
    const ParsedLog log = ReadCabrillo(
        "START-OF-LOG: 3.0\nCALLSIGN: DF4PD\ncategory: CHK-ALL-MIXED-LOW\n"
        "CATEGORY-OPERATOR:   SINGLE-OP  \nCATEGORY-POWER:LOW\nCATEGORY-ASSISTED:\n"
        "CATEGORIES: not a category\nCATEGORY no colon\n"
        "QSO: 7040 RY 2026-03-07 1200 DF4PD 599 0042 DL1AB 599 0001\n");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CATEGORY", "CHK-ALL-MIXED-LOW"},
        {"CATEGORY-OPERATOR", "SINGLE-OP"},
        {"CATEGORY-POWER", "LOW"},
        {"CATEGORY-ASSISTED", ""},
    };
    EXPECT_EQ(log.categories, expected);
    EXPECT_EQ(log.qsos.size(), 1u);
}

TEST(CabrilloReader, BadQsoLinesNameTheirLine) {
    const std::string head = "START-OF-LOG: 3.0\nCALLSIGN: DL5ZOV\n";
    const struct {
        std::string qso;
        std::string message;
    } cases[] = {
        {"QSO: 7040 RY 2026-03-07 1200 DL5ZOV 599 0042", "found 7 fields"},
        {"QSO: 7040 RY 2026-03-07 1200 DL5ZOV 599 0042 DL1AB 599 0001 1 x", "found 12 fields"},
        {"QSO:", "found 0 fields"},
        {"QSO: 7.04 RY 2026-03-07 1200 DL5ZOV 599 0042 DL1AB 599 0001", "frequency '7.04' is not in kHz"},
        {"QSO: 99999999 RY 2026-03-07 1200 DL5ZOV 599 0042 DL1AB 599 0001", "is not in kHz"},
        {"QSO: 4294968 RY 2026-03-07 1200 DL5ZOV 599 0042 DL1AB 599 0001", "'4294968' kHz is out of range"},
        {"QSO: 7040 RY 07.03.2026 1200 DL5ZOV 599 0042 DL1AB 599 0001", "date '07.03.2026' is not yyyy-mm-dd"},
        {"QSO: 7040 RY 2026-03-07 12:00 DL5ZOV 599 0042 DL1AB 599 0001", "time '12:00' is not hhmm"},
        {"QSO: 7040 RY 2026-02-29 1200 DL5ZOV 599 0042 DL1AB 599 0001", "2026-02-29 1200 is not a valid date"},
        {"QSO: 7040 RY 2026-03-07 1260 DL5ZOV 599 0042 DL1AB 599 0001", "is not a valid date"},
    };
    // Seven fields are too few and twelve too many. 4294968 kHz is 4 294 968 000 Hz, just past 4
    // 294 967 295. 2026 has no 29 February, and 1260 has minute 60.
    for (const auto& c : cases) {
        try {
            ReadCabrillo(head + "\n" + c.qso + "\nEND-OF-LOG:\n");
            ADD_FAILURE() << "no error for: " << c.qso;
        } catch (const LogError& error) {
            const std::string what = error.what();
            // rfind from position 0 can only match at the start, so the message must begin with
            // this prefix.
            EXPECT_EQ(what.rfind("line 4: QSO line does not parse: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what << "\nwanted: " << c.message;
        }
    }
}

TEST(CabrilloReader, SurvivesTruncationsAndRandomDamage) {
    const std::string text = kLog;
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        try {
            ReadCabrillo(text.substr(0, cut));
        } catch (const LogError&) {
        }
    }
    // The seed 11 makes the 3000 rounds repeatable. Each round overwrites three bytes with
    // QSO-line characters, tab, line ends, NUL or 0xFF, and only LogError may escape.
    std::mt19937 random(11);
    const char bytes[] = "QSO: 0123456789-RY\t\n\r\x00\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        for (int n = 0; n < 3; ++n)
            damaged[random() % damaged.size()] = bytes[random() % (sizeof bytes - 1)];
        try {
            ReadCabrillo(damaged);
        } catch (const LogError&) {
        }
    }
}

}  // namespace
