/*
 * Checks that QSOs are trimmed to a contest period, both by whole days and to the minute, and that
 * summary figures and journal reasons are read from a stats plug-in's output. The trimming
 * functions change the vector in place and keep the remaining QSOs in log order. The summary
 * reader takes either the plain-text table or the HTML table and must give the same figures from
 * each.
 */
#include <gtest/gtest.h>

#include "feeding.h"
#include "plugin_summary.h"

namespace {

// Sets only the date and time, so each QSO differs from the others by its moment alone.
LogQso At(int year, int month, int day, int hour, int minute) {
    LogQso qso;
    qso.year = year, qso.month = month, qso.day = day, qso.hour = hour, qso.minute = minute;
    return qso;
}

TEST(Feeding, ThePeriodKeepsWholeDaysFromFirstToLast) {
    // The period from the 7th to the 8th keeps every minute of both days: 23:59 on the 6th, 00:00
    // on the 9th and the same day a year earlier are dropped. That leaves the 7th 00:00, the 8th
    // 23:59 and the 7th 12:00, in that log order.
    std::vector<LogQso> qsos = {At(2026, 3, 6, 23, 59), At(2026, 3, 7, 0, 0), At(2026, 3, 8, 23, 59),
                                At(2026, 3, 9, 0, 0), At(2025, 3, 7, 12, 0), At(2026, 3, 7, 12, 0)};
    // Returns the number kept, and the vector shrinks to match.
    EXPECT_EQ(KeepQsosInPeriod(qsos, COleDateTime::FromParts(2026, 3, 7),
                               COleDateTime::FromParts(2026, 3, 8)), 3u);
    ASSERT_EQ(qsos.size(), 3u);
    EXPECT_EQ(qsos[0].day, 7);
    EXPECT_EQ(qsos[1].day, 8);
    EXPECT_EQ(qsos[2].hour, 12);
}

// A period to the minute: from its start up to, not including, its end.
TEST(Feeding, QsosOutsideAPeriodOfMinutesAreTakenOutInLogOrder) {
    // The start at the 7th 12:00 is inside and the end at the 8th 12:00 is outside. So 11:59 on
    // the 7th, 12:00 on the 8th and the 6th 12:30 are taken out, in the order they appear in the
    // log.
    std::vector<LogQso> qsos = {At(2026, 3, 7, 11, 59), At(2026, 3, 7, 12, 0), At(2026, 3, 8, 11, 59),
                                At(2026, 3, 8, 12, 0), At(2026, 3, 6, 12, 30)};
    // Marks the first QSO so the order of the returned QSOs can be checked.
    qsos[0].call = "EARLY";
    const std::vector<LogQso> outside = TakeQsosOutsidePeriod(
        qsos, MinutesSinceEpoch(2026, 3, 7, 12, 0), MinutesSinceEpoch(2026, 3, 8, 12, 0));
    ASSERT_EQ(outside.size(), 3u);
    EXPECT_EQ(outside[0].call, "EARLY");
    EXPECT_EQ(outside[1].hour * 100 + outside[1].minute, 1200);
    EXPECT_EQ(outside[2].day, 6);
    ASSERT_EQ(qsos.size(), 2u);
    // QsoMinute of a kept QSO must equal MinutesSinceEpoch of its own date and time.
    EXPECT_EQ(QsoMinute(qsos[1]), MinutesSinceEpoch(2026, 3, 8, 11, 59));
}

// The plain table pads its tab-separated cells with spaces, while the HTML table wraps each cell
// in center tags; both must yield five band rows with the Total row kept apart.
TEST(PluginSummary, PlainAndHtmlSummariesGiveTheSameFigures) {
    const char plain[] =
        "  ZOVA WW RTTY Contest 06.03-07.03.2021 \r\n     Contestant: DL1ABC\r\nBand\tQSOs\tPoints\tMult\r\n"
        "80m\t 1\t  1\t  1\r\n40m\t 2\t  2\t  2\r\n20m\t 2\t  2\t  2\r\n15m\t 0\t  0\t  0\r\n"
        "10m\t 1\t  1\t  1\r\nTotal\t 6\t  6\t    6\r\nDupe\t 1\r\nBad QSO\t 3\r\n\r\n"
        "Score = 6 * 6  = 36 \r\n\n\r\nScored by the Stats plug-in for the ZOVA WW RTTY CONTEST";
    const char html[] =
        "<html><body><table><tr><th>Band</th><th>QSOs</th><th>Points</th><th>Mult</th></tr>"
        "<tr><th><center>80m</center></th><td><center>1</center></td><td><center>1</center></td><td><center>1</center></td></tr>"
        "<tr><th><center>40m</center></th><td><center>2</center></td><td><center>2</center></td><td><center>2</center></td></tr>"
        "<tr><th><center>20m</center></th><td><center>2</center></td><td><center>2</center></td><td><center>2</center></td></tr>"
        "<tr><th><center>15m</center></th><td><center>0</center></td><td><center>0</center></td><td><center>0</center></td></tr>"
        "<tr><th><center>10m</center></th><td><center>1</center></td><td><center>1</center></td><td><center>1</center></td></tr>"
        "<tr><th><center>Total</center></th><td><center>6</center></td><td><center>6</center></td><td><center>6</center></td></tr>"
        "<tr><th><center>Dupe</center></th><td><center>1</center></td><td colspan=7> </td></tr>"
        "<tr><th><center>Bad QSO</center></th><td><center>3</center></td><td colspan=7> </td></tr>"
        "<tr><th>Score:</th><td colspan=8><center>6 * 6  = 36</center></td></tr>"
        "<tr><th>Last QSO points:</th><td colspan=5><center>    1</center> </td></tr></table></body></html>";
    for (const char* text : {plain, html}) {
        const auto figures = ReadSummaryFigures(text);
        ASSERT_TRUE(figures) << text;
        ASSERT_EQ(figures->bands.size(), 5u);
        EXPECT_EQ(figures->bands[1].band, "40m");
        EXPECT_EQ(figures->bands[1].qsos, 2);
        // bands[4] is 10m, the fifth band row.
        EXPECT_EQ(figures->bands[4].multipliers, 1);
        EXPECT_EQ(figures->total.points, 6);
        EXPECT_EQ(figures->dupes, 1);
        EXPECT_EQ(figures->badQsos, 3);
        EXPECT_EQ(figures->score, 36);
    }
    // Without a summary, or without a score line, nothing is returned.
    EXPECT_FALSE(ReadSummaryFigures("no summary at all"));
    EXPECT_FALSE(ReadSummaryFigures("80m\t1\t1\t1\r\nTotal\t1\t1\t1\r\n"));  // no score
}

TEST(PluginSummary, JournalReasons) {
    // The reason is the text between the run of spaces and "!!!". A trailing carriage return is
    // dropped, and a line without the marker gives an empty reason.
    EXPECT_EQ(JournalReason("QSO:  14085 RTTY 2026-03-07 1200 DL5ZOV 599 0001 AB1C 599 0002   DUPE !!!"), "DUPE");
    EXPECT_EQ(JournalReason("QSO: 1838 RTTY ...   WRONG BAND !!!\r"), "WRONG BAND");
    EXPECT_EQ(JournalReason("QSO: ...   NO RX NUMBER !!!"), "NO RX NUMBER");
    EXPECT_EQ(JournalReason("ZOVA WW RTTY CONTEST UBN file "), "");
}

}  // namespace
