/*
 * Checks ReadAdif on ADIF text: the QSO fields it puts into a ParsedLog, how it reads field names,
 * byte-counted values, numeric serials and kHz frequencies, and the LogError message for each kind
 * of malformed record. kTwoRecords is used twice: for the field checks, and, cut short or with
 * bytes overwritten, for the robustness test. In that test any outcome other than a QSO list or a
 * LogError fails. The skip mode of BadRecords is expected never to throw.
 */
#include <gtest/gtest.h>

#include <random>

#include "adif_reader.h"

namespace {

// The header before <EOH> holds angle brackets that must not be read as fields. The second record
// uses lower-case names and type letters after the length, has a four-digit TIME_ON, and has no
// BAND, STX or STATION_CALLSIGN, so it exercises the fallbacks.
const char kTwoRecords[] =
    "Exported by a logger <with angle brackets> in its header\n"
    "<ADIF_VER:5>3.1.4 <EOH>\n"
    "<CALL:5>DL1AB <QSO_DATE:8>20260307 <TIME_ON:6>120256 <BAND:3>20M <FREQ:7>14.0855\n"
    "<MODE:4>rtty <RST_SENT:3>599 <RST_RCVD:3>579 <STX:2>42 <STX_STRING:4>0042 <SRX:1>7\n"
    "<STATION_CALLSIGN:6>dl5zov <EOR>\n"
    "<call:6:S>ja1xyz <qso_date:8:D>20260308 <time_on:4>0131 <freq:8>7.031202 <mode:4>RTTY\n"
    "<srx_string:4>0017 <operator:5>DL5ZO <eor>\n";

TEST(AdifReader, ReadsTheHostFieldsOfEveryRecord) {
    const ParsedLog log = ReadAdif(kTwoRecords);
    ASSERT_EQ(log.qsos.size(), 2u);
    const LogQso& a = log.qsos[0];
    EXPECT_EQ(a.record, 1u);
    EXPECT_EQ(a.line, 3u);
    EXPECT_EQ(a.call, "DL1AB");
    EXPECT_EQ(a.band, "20m");  // the host's spelling
    // 14.0855 MHz must come out as exactly 14 085 500 Hz.
    EXPECT_EQ(a.freqHz, 14085500u);
    EXPECT_EQ(a.mode, "RTTY");
    EXPECT_EQ(a.rstSent, "599");
    EXPECT_EQ(a.rstReceived, "579");
    EXPECT_EQ(a.exchSent, "0042");  // STX_STRING wins over STX
    EXPECT_EQ(a.exchReceived, "0007");  // SRX when there is no SRX_STRING, four digits
    EXPECT_EQ(a.ownCall, "DL5ZOV");
    // A six-digit TIME_ON carries seconds: 120256 is 12:02:56.
    EXPECT_EQ((std::vector<int>{a.year, a.month, a.day, a.hour, a.minute, a.second}),
              (std::vector<int>{2026, 3, 7, 12, 2, 56}));

    const LogQso& b = log.qsos[1];
    EXPECT_EQ(b.record, 2u);
    EXPECT_EQ(b.line, 6u);
    EXPECT_EQ(b.call, "JA1XYZ");
    EXPECT_EQ(b.band, "40m");  // no BAND: from FREQ
    EXPECT_EQ(b.freqHz, 7031202u);
    // A four-digit TIME_ON of 0131 reads as 01:31, with the seconds left at zero.
    EXPECT_EQ(b.hour * 100 + b.minute, 131);
    EXPECT_EQ(b.second, 0);
    EXPECT_EQ(b.exchSent, "");  // absent: passed as empty text
    EXPECT_EQ(b.rstSent, "");
    EXPECT_EQ(b.exchReceived, "0017");
    EXPECT_EQ(b.ownCall, "DL5ZO");  // OPERATOR when there is no STATION_CALLSIGN
}

// A field counts by its whole name in any case, blanks around it ignored; a
// name that only starts like a known one, or differs from it in its last
// letter, is another field.
TEST(AdifReader, FieldNamesMatchWholeInAnyCase) {
    // CALX, CALLSIGN and CALL_ must not fill the call, but "< Call :5>" does despite its blanks.
    // In the same way SRX_STRINX, STATION_CALLSIGX and RST_RCVX lose to the real names written in
    // mixed case.
    const ParsedLog log = ReadAdif(
        "<CALX:5>XX1XX <CALLSIGN:5>XX2XX <CALL_:5>XX3XX < Call :5>DL1AB <QSO_DATE:8>20260307\n"
        "<TIME_ON:4>1200 <SRX_STRINX:4>9999 <srx_strinG:4>0012 <STATION_callsign:6>dl5zov\n"
        "<STATION_CALLSIGX:6>XX4XXX <APP_N1MM_EXCHANGE1_LONGER_THAN_ANY:4>9998 <RST_RCVX:3>111\n"
        "<rSt_RcVd:3>559 <EOR>");
    ASSERT_EQ(log.qsos.size(), 1u);
    const LogQso& q = log.qsos[0];
    EXPECT_EQ(q.call, "DL1AB");
    EXPECT_EQ(q.exchReceived, "0012");
    EXPECT_EQ(q.ownCall, "DL5ZOV");
    EXPECT_EQ(q.rstReceived, "559");
    // No STX or STX_STRING field appears under any matching name, so the sent exchange stays
    // empty.
    EXPECT_EQ(q.exchSent, "");
}

TEST(AdifReader, ValuesAreTakenByTheirByteLength) {
    // The value may hold '<', '>' and line breaks; a record with no header at all.
    const ParsedLog log = ReadAdif(
        "<CALL:4>AB1C<COMMENT:12>a <EOR> b>\r\nc<QSO_DATE:8>20260307<TIME_ON:4>2359"
        "<SRX_STRING:5> 0001<EOR><EOR>\n<EOR>");
    // The two <EOR> after the first one, and the last <EOR> on its own line, each close a record
    // with no fields.
    ASSERT_EQ(log.qsos.size(), 1u);  // empty records are no QSOs
    // COMMENT:12 takes exactly the twelve bytes from "a" through the line break. So the <EOR>
    // inside it does not end the record, and the stray "c" after it is not a field.
    EXPECT_EQ(log.qsos[0].call, "AB1C");
    // The five-byte value " 0001" loses its leading blank.
    EXPECT_EQ(log.qsos[0].exchReceived, "0001");
    EXPECT_EQ(log.qsos[0].band, "");  // neither BAND nor FREQ
}

TEST(AdifReader, NumericSerialsAreFourDigitExchanges) {
    const ParsedLog log = ReadAdif(
        "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <STX:1:N>7 <SRX:3>123 <EOR>\n"
        "<CALL:4>AB2C <QSO_DATE:8>20260307 <TIME_ON:4>1201 <STX:5>12345 <SRX:2>7A <EOR>\n"
        "<CALL:4>AB3C <QSO_DATE:8>20260307 <TIME_ON:4>1202 <STX_STRING:1>7 <STX:1>8 <SRX:1> <EOR>\n");
    ASSERT_EQ(log.qsos.size(), 3u);
    // STX 7, typed N, becomes 0007, and SRX 123 becomes 0123.
    EXPECT_EQ(log.qsos[0].exchSent, "0007");
    EXPECT_EQ(log.qsos[0].exchReceived, "0123");
    EXPECT_EQ(log.qsos[1].exchSent, "12345");  // longer: as logged
    EXPECT_EQ(log.qsos[1].exchReceived, "7A");  // not a number: as logged
    EXPECT_EQ(log.qsos[2].exchSent, "7");       // the string field is taken as logged
    // An SRX of length zero yields empty text, not 0000.
    EXPECT_EQ(log.qsos[2].exchReceived, "");
}

// A FREQ in kHz is read as kHz (and said so), not stopped as a bad record.
TEST(AdifReader, FrequencyPlainlyInKilohertz) {
    // 14085.0 read as MHz lies in no band, but read as kHz it is 14.085 MHz, which is in 20m, so
    // the flag is set. 14.085 is already a band frequency in MHz. Both records end at 14 085 000
    // Hz and differ only in the flag.
    const ParsedLog log = ReadAdif(
        "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <FREQ:7>14085.0 <EOR>\n"
        "<CALL:4>AB2C <QSO_DATE:8>20260307 <TIME_ON:4>1201 <FREQ:6>14.085 <EOR>\n");
    ASSERT_EQ(log.qsos.size(), 2u);
    EXPECT_EQ(log.qsos[0].freqHz, 14085000u);
    EXPECT_EQ(log.qsos[0].band, "20m");
    EXPECT_TRUE(log.qsos[0].freqInKilohertz);
    EXPECT_EQ(log.qsos[1].freqHz, 14085000u);
    EXPECT_FALSE(log.qsos[1].freqInKilohertz);
}

TEST(AdifReader, HeaderOnlyGivesNoQsos) {
    EXPECT_TRUE(ReadAdif("header\n<PROGRAMID:3>abc<EOH>\n\n").qsos.empty());
    EXPECT_TRUE(ReadAdif("").qsos.empty());
}

TEST(AdifReader, MalformedInputNamesRecordAndLine) {
    const std::string ok = "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <EOR>\n";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {ok + "<CALL:x>AB1C <EOR>\n", "record 2 (line 2): malformed field length in '<CALL:x>'"},
        {ok + "<CALL>AB1C <EOR>\n", "record 2 (line 2): malformed field length in '<CALL>' (no length)"},
        {ok + "<CALL:>AB1C <EOR>\n", "record 2 (line 2): malformed field length"},
        {ok + "<:4>AB1C <EOR>\n", "record 2 (line 2): malformed field length"},
        {ok + "<CALL:4:S AB1C <EOR>\n", "record 2 (line 2): tag '<CALL:4:S AB1C ' at line 2 is not closed"},
        {ok + "\n<CALL:40>AB1C <EOR>\n", "record 2 (line 3): field '<CALL:40>' runs past the end of the file"},
        {ok + "<CALL:99999999999999999999999>A<EOR>", "record 2 (line 2): field"},
        {ok + "<CALL:4", "record 2 (line 2): tag '<CALL:4' at line 2 is not closed"},
        {ok + "<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200\n",
         "record 2 (line 2) has no <EOR>: the file ends inside it"},
        {"<CALL:4>AB1C <TIME_ON:4>1200 <EOR>", "record 1 (line 1): no QSO_DATE field"},
        {"<CALL:4>AB1C <QSO_DATE:8>20260307 <EOR>", "record 1 (line 1): no TIME_ON field"},
        {"<CALL:4>AB1C <QSO_DATE:7>2026037 <TIME_ON:4>1200 <EOR>",
         "record 1 (line 1): QSO_DATE '2026037' is not a date (YYYYMMDD)"},
        {"<CALL:4>AB1C <QSO_DATE:8>20260230 <TIME_ON:4>1200 <EOR>",
         "record 1 (line 1): QSO_DATE 20260230 TIME_ON 1200 is not a valid date and time"},
        {"<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>2460 <EOR>", "is not a valid date and time"},
        {"<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:3>120 <EOR>", "TIME_ON '120' is not a time"},
        {"<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <FREQ:4>14,1 <EOR>",
         "record 1 (line 1): FREQ '14,1' is not a frequency in MHz"},
        {"<CALL:4>AB1C <QSO_DATE:8>20260307 <TIME_ON:4>1200 <FREQ:8>99999999 <EOR>",
         "record 1 (line 1): FREQ '99999999' is not a frequency in MHz"},
    };
    for (const auto& c : cases) {
        try {
            ReadAdif(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const LogError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got: " << error.what() << "\nwanted: " << c.message;
        }
    }
}

// Any bytes: a list of QSOs or a LogError, never anything else.
TEST(AdifReader, SurvivesTruncationsAndRandomDamage) {
    // Every prefix of the sample, from empty to whole, must either parse or throw LogError. Only
    // LogError is caught, so any other exception fails the test.
    const std::string text = kTwoRecords;
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        try {
            ReadAdif(text.substr(0, cut));
        } catch (const LogError&) {
        }
    }
    // The fixed seed 7 makes all 3000 rounds the same on every run.
    std::mt19937 random(7);
    const char bytes[] = "<>:0123456789EORHabc \n\r\x00\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        for (int n = 0; n < 3; ++n)
            damaged[random() % damaged.size()] = bytes[random() % (sizeof bytes - 1)];
        try {
            ReadAdif(damaged);
        } catch (const LogError&) {
        }
        // The same damaged text is read again in skip mode outside any try, so a throw here fails
        // the test.
        ReadAdif(damaged, BadRecords::skip);  // skipping never throws
    }
}

}  // namespace
