/*
 * Checks how a log's format and text encoding are detected, which errors ReadLog raises for texts
 * with nothing to read, how claimed scores and own calls are taken, how bad records are skipped or
 * stopped on, and how QSOs with empty fields are summed up. Most tests run a table of cases
 * through one call and name the failing input in the message.
 */
#include <gtest/gtest.h>

#include "log_format.h"

namespace {

// Leading blank lines are passed over, and the first line with text decides. A lower-case
// START-OF-LOG is still Cabrillo even when the next line holds an ADIF tag, and text before an
// ADIF header does not prevent ADIF. A QSO: line at a line's start counts as Cabrillo, but not one
// in the middle of a line.
TEST(LogFormat, DetectedByContentNotName) {
    const struct {
        const char* text;
        std::optional<LogFormat> format;
    } cases[] = {
        {"\n\n  START-OF-LOG: 3.0\nCALLSIGN: X\n", LogFormat::cabrillo},
        {"start-of-log: 3.0\n<CALL:4>AB1C <EOR>\n", LogFormat::cabrillo},  // first line decides
        {"my log\n<adif_ver:5>3.1.4<eoh>", LogFormat::adif},
        {"<call:4>AB1C <qso_date:8>20260307 <eor>", LogFormat::adif},
        {"<CALL:4>AB1C", LogFormat::adif},
        {"CALLSIGN: X\nQSO: 7040 RY 2026-03-07 1200 X 599 1 Y 599 2\n", LogFormat::cabrillo},
        {"just some text\nwith QSO: in the middle\n", std::nullopt},
        {"", std::nullopt},
        {"\xff\xfe\x00garbage", std::nullopt},
        // After a byte order mark the first meaningful line still decides:
        // a soapbox quoting an ADIF tag does not make a Cabrillo log ADIF.
        {"\xEF\xBB\xBFSTART-OF-LOG: 3.0\r\nSOAPBOX: exported with <eor> tags\r\n", LogFormat::cabrillo},
        {"\xEF\xBB\xBF\r\n  QSO: 7040 RY 2026-03-07 1200 X 599 1 Y 599 2 <eor>\n", LogFormat::cabrillo},
        {"\xEF\xBB\xBF<CALL:4>AB1C <EOR>", LogFormat::adif},
    };
    for (const auto& c : cases) EXPECT_EQ(DetectLogFormat(c.text), c.format) << c.text;
}

TEST(LogFormat, ReadLogRefusesTextsWithoutQsos) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "the file is empty"},
        {"\xEF\xBB\xBF", "the file is empty"},
        {" \r\n\t\n", "the file holds only blank lines"},
        {"hello\n", "neither an ADIF nor a Cabrillo log (no ADIF tags, no QSO: lines)"},
        {"exported\n<PROGRAMID:3>abc <EOH>\n", "the ADIF log holds no QSO"},
        {"START-OF-LOG: 3.0\nCALLSIGN: DL5ZOV\nEND-OF-LOG:\n", "the Cabrillo log holds no QSO"},
    };
    // A call that returns is a failure; a throw of any type other than LogError escapes and fails
    // the test.
    for (const auto& c : cases) {
        try {
            ReadLog(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const LogError& error) {
            // The messages must match exactly, so a file that is empty after its mark and one of
            // blank lines only are told apart.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(LogFormat, CabrilloLogWithByteOrderMarkIsReadAsCabrillo) {
    // The soapbox's <eor> leaves the log Cabrillo, and the claimed score's comma is dropped,
    // giving 1234.
    const ParsedLog log = ReadLog(
        "\xEF\xBB\xBFSTART-OF-LOG: 3.0\r\n"
        "CALLSIGN: DL5ZOV\r\n"
        "CLAIMED-SCORE: 1,234\r\n"
        "SOAPBOX: my logger writes <eor> after every record\r\n"
        "QSO:  7040 RY 2026-03-07 1200 DL5ZOV 599 0042 OK1AB 599 0005\r\n"
        "END-OF-LOG:\r\n");
    EXPECT_EQ(log.format, LogFormat::cabrillo);
    EXPECT_EQ(log.ownCall, "DL5ZOV");
    EXPECT_EQ(log.claimedScore, 1234);
    ASSERT_EQ(log.qsos.size(), 1u);
    // Lines count from 1 in the file, and the mark adds no line.
    EXPECT_EQ(log.qsos[0].line, 5u);
}

// Loggers write "CLAIMED-SCORE: 0" (or nothing) when no score was claimed.
TEST(LogFormat, AClaimedScoreOfZeroIsNoClaim) {
    // None of these texts counts as a claim, whether zero, empty, zeros or not a number.
    for (const char* claim : {"0", "", "000", "x"}) {
        const ParsedLog log = ReadLog(std::string("START-OF-LOG: 3.0\nCLAIMED-SCORE: ") + claim +
                                      "\nQSO: 7040 RY 2026-03-07 1200 A 599 1 B 599 2\n");
        EXPECT_FALSE(log.claimedScore) << claim;
    }
}

// Some Windows loggers save UTF-16: read with or without a byte order mark,
// in 8 bits as the host's strings are.
TEST(LogFormat, Utf16LogsAreRead) {
    const std::string text = "START-OF-LOG: 3.0\r\nCALLSIGN: DL5ZOV\r\nNAME: J\xC3\xBCrgen \xE2\x82\xAC\r\n"
                             "QSO:  7040 RY 2026-03-07 1200 DL5ZOV 599 0042 OK1AB 599 0005\r\n";
    // UTF-16 of the text above (its UTF-8 decoded by hand: u-umlaut U+00FC, euro U+20AC).
    std::u16string wide;
    // Only the two non-ASCII characters in the text are handled. A lead byte 0xC3 takes the low
    // six bits of the next byte: 0xBC & 0x3F = 0x3C, and 0xC0 | 0x3C = 0xFC. A lead byte 0xE2
    // gives the euro and skips its two trailing bytes.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3) wide += char16_t(0xC0 | (text[++i] & 0x3F)), void();
        else if (c == 0xE2) wide += char16_t(0x20AC), i += 2;
        else wide += char16_t(c);
    }
    // Writes each unit in the chosen byte order, with the matching mark in front if asked; 'S' in
    // little-endian order becomes 0x53 then 0x00.
    const auto bytes = [&](bool little, bool mark) {
        std::string out = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
        for (char16_t unit : wide) {
            const char low = char(unit & 0xFF), high = char(unit >> 8);
            out += little ? std::string{low, high} : std::string{high, low};
        }
        return out;
    };
    // Both byte orders must be recognised with and without a mark, and reported in the log's
    // encoding.
    const struct {
        bool little, mark;
        LogEncoding encoding;
    } cases[] = {{true, true, LogEncoding::utf16le},
                 {false, true, LogEncoding::utf16be},
                 {true, false, LogEncoding::utf16le},
                 {false, false, LogEncoding::utf16be}};
    for (const auto& c : cases) {
        const ParsedLog log = ReadLog(bytes(c.little, c.mark));
        EXPECT_EQ(log.encoding, c.encoding);
        EXPECT_EQ(log.format, LogFormat::cabrillo);
        EXPECT_EQ(log.ownCall, "DL5ZOV");
        ASSERT_EQ(log.qsos.size(), 1u);
        EXPECT_EQ(log.qsos[0].call, "OK1AB");
        EXPECT_EQ(log.qsos[0].line, 4u);
    }
    // FromUtf16 returns the 8-bit text and sets the encoding it found. U+00FC fits in one byte as
    // 0xFC, while the euro does not and becomes '?'.
    LogEncoding encoding = LogEncoding::eightBit;
    const std::string eightBit = *FromUtf16(bytes(true, true), encoding);
    EXPECT_NE(eightBit.find("NAME: J\xFCrgen ?\r\n"), std::string::npos) << eightBit;
    // 8-bit text, UTF-8 with its mark included, is left alone.
    EXPECT_FALSE(FromUtf16(text, encoding));
    EXPECT_FALSE(FromUtf16("\xEF\xBB\xBF" + text, encoding));
    EXPECT_EQ(ReadLog(text).encoding, LogEncoding::eightBit);

    // Cut anywhere (an odd byte, half a surrogate pair): a log or a LogError.
    const std::string wideText = bytes(true, true) + std::string("\x3D\xD8\x00\xDE\x3D\xD8", 6);
    // Every prefix is tried, odd lengths included: each must either give a log or throw LogError,
    // and anything else fails the test.
    for (size_t cut = 0; cut <= wideText.size(); ++cut) {
        try {
            ReadLog(wideText.substr(0, cut));
        } catch (const LogError&) {
        }
    }
}

TEST(LogFormat, SkippingBadRecordsKeepsTheGoodOnesAndSaysWhy) {
    const std::string good = "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <EOR>\n";
    // Record 1 is good, record 2 has a non-numeric length, record 3 has February 31, record 4 is
    // good again, and record 5 ends without <EOR>.
    const ParsedLog adif = ReadLog(good + "<CALL:x>AB2C <QSO_DATE:8>20260307 <EOR>\n" +
                                       "<CALL:4>AB3C <QSO_DATE:8>20260231 <TIME_ON:4>1200 <EOR>\n" + good +
                                       "<CALL:4>AB4C <QSO_DATE:8>20260307",
                                   BadRecords::skip);
    ASSERT_EQ(adif.qsos.size(), 2u);
    EXPECT_EQ(adif.qsos[1].record, 4u);  // numbers stay the log's own
    EXPECT_EQ(adif.qsos[1].line, 4u);
    ASSERT_EQ(adif.skipped.size(), 3u);
    EXPECT_EQ(adif.skipped[0], "record 2 (line 2): malformed field length in '<CALL:x>'");
    EXPECT_EQ(adif.skipped[1], "record 3 (line 3): QSO_DATE 20260231 TIME_ON 1200 is not a valid date and time");
    EXPECT_EQ(adif.skipped[2], "record 5 (line 5) has no <EOR>: the file ends inside it");

    // Record numbers count QSO lines, the bad one included, while skipped messages name the file
    // line.
    const ParsedLog cabrillo = ReadLog(
        "START-OF-LOG: 3.0\nQSO: 7040 RY 2026-03-07 1200 A 599 1 B 599 2\n"
        "QSO: 7040 RY 2026-03-07 12:00 A 599 1 C 599 2\nQSO: 7040 RY 2026-03-07 1201 A 599 1 D 599 2\n",
        BadRecords::skip);
    ASSERT_EQ(cabrillo.qsos.size(), 2u);
    EXPECT_EQ(cabrillo.qsos[1].record, 3u);
    EXPECT_EQ(cabrillo.skipped, std::vector<std::string>{"line 3: QSO line does not parse: time '12:00' is not hhmm"});

    // Stopping is the default; nothing readable at all is still an error.
    EXPECT_THROW(ReadLog(good + "<CALL:x>AB2C <EOR>\n"), LogError);
    try {
        ReadLog("<CALL:x>AB2C <EOR>\n", BadRecords::skip);
        ADD_FAILURE() << "a log of bad records only was read";
    } catch (const LogError& error) {
        // The message differs from that of an ADIF log with no QSO at all.
        EXPECT_STREQ(error.what(), "the ADIF log holds no QSO that could be read");
    }
}

TEST(LogFormat, OwnCallFromFirstRecordThatNamesOne) {
    // The first record has no OPERATOR, so the second's operator is taken, in upper case.
    const ParsedLog log = ReadLog(
        "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <EOR>\n"
        "<CALL:4>AB2C <QSO_DATE:8>20260307 <TIME_ON:4>1201 <OPERATOR:5>ok1ab <EOR>\n");
    EXPECT_EQ(log.format, LogFormat::adif);
    EXPECT_EQ(log.ownCall, "OK1AB");
}

// Each QSO with any empty field counts once, and each field then counts per QSO. The fields are
// listed in a fixed order, the noun follows the count, and no empty fields gives an empty text.
TEST(LogFormat, EmptyFieldsAreCountedPerField) {
    LogQso full;
    full.call = "AB1C";
    full.band = "20m";
    full.mode = "RTTY";
    full.rstSent = full.rstReceived = "599";
    full.exchSent = full.exchReceived = "0001";
    LogQso noExchange = full;
    noExchange.exchReceived.clear();
    LogQso bare;
    bare.call = "AB2C";
    EXPECT_EQ(DescribeEmptyFields({full, full}), "");
    EXPECT_EQ(DescribeEmptyFields({full, noExchange}),
              "1 QSO lacks fields passed as empty text (exchange received 1)");
    EXPECT_EQ(DescribeEmptyFields({noExchange, bare, full}),
              "2 QSOs lack fields passed as empty text (band 1, mode 1, RST sent 1, "
              "RST received 1, exchange sent 1, exchange received 2)");
}

}  // namespace
