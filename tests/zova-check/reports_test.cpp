// The plug-in's summary read back, and the formats of the files zova-check writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "reports.h"
#include "summary_numbers.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(PlainSummary, TheSampleLogsSummaryReadsBack) {
    const std::string text = ReadText(std::string(ZOVA_EXAMPLES_DIR) + "/sample-summary.txt");
    ASSERT_FALSE(text.empty());
    const auto numbers = ParsePlainSummary(text);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->qsos, 295);
    EXPECT_EQ(numbers->points, 295);
    EXPECT_EQ(numbers->mults, 181);
    EXPECT_EQ(numbers->dupes, 5);
    EXPECT_EQ(numbers->bad, 3);
    EXPECT_EQ(numbers->score, 53395);
    ASSERT_EQ(numbers->bands.size(), 5u);
    EXPECT_EQ(numbers->bands[0].band, "80m");
    EXPECT_EQ(numbers->bands[0].qsos, 59);
    EXPECT_EQ(numbers->bands[0].mults, 34);
    EXPECT_EQ(numbers->bands[4].band, "10m");
}

TEST(PlainSummary, ATextWithoutTotalsOrScoreIsNoSummary) {
    EXPECT_FALSE(ParsePlainSummary(""));
    EXPECT_FALSE(ParsePlainSummary("<html>Score:</html>"));
    EXPECT_FALSE(ParsePlainSummary("Total\t 1\t  1\t    1\r\n"));  // no score line
    const auto big = ParsePlainSummary("Band\tQSOs\tPoints\tMult\r\nTotal\t 70000\t  70000\t    70000\r\n"
                                       "Score = 70000 * 70000  = 4900000000 \r\n");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->score, 4900000000LL);  // beyond 32 bits
    EXPECT_TRUE(big->bands.empty());
}

StationResult Station(const std::string& call, int64_t claimed, int64_t checked) {
    StationResult s;
    s.call = call;
    s.file = "logs/" + call + ".log";
    s.claimed.score = claimed;
    s.checked.score = checked;
    s.claimed.qsos = 100;
    s.checked.qsos = 97;
    s.claimed.bands = {{"20m", 60, 60, 50}, {"40m", 40, 40, 30}};
    s.checked.bands = {{"20m", 58, 58, 49}, {"40m", 39, 39, 30}};
    return s;
}

TEST(Reports, FindingsCsvHasOneRowPerFlaggedQsoQuotedWhereNeeded) {
    StationResult a = Station("DL1AA", 100, 90);
    a.findings = {{12, "K1BC", "20m", "2026-03-07 1200", Code::bustedCall, "K1BB"},
                  {15, "N2CC", "40m", "2026-03-07 1210", Code::bustedExchange, "0099"},
                  {20, "ODD,CALL", "40m", "2026-03-07 1211", Code::nil, ""}};
    EXPECT_EQ(FindingsCsv({a}),
              "log,line,call,band,time,code,correct\n"
              "DL1AA,12,K1BC,20m,2026-03-07 1200,BUSTED_CALL,K1BB\n"
              "DL1AA,15,N2CC,40m,2026-03-07 1210,BUSTED_EXCHANGE,0099\n"
              "DL1AA,20,\"ODD,CALL\",40m,2026-03-07 1211,NIL,\n");
}

TEST(Reports, ResultsAreRankedByCheckedScore) {
    StationResult low = Station("AA1A", 500, 100), high = Station("ZZ9Z", 300, 290);
    low.counts[size_t(Code::nil)] = 2;
    low.counts[size_t(Code::bustedCall)] = 1;
    const std::string csv = ResultsCsv({low, high});
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "call,claimed_score,checked_score,qsos,checked_qsos,mults,checked_mults,nil,busted_call,"
              "busted_exchange,unique,dupe,outside,error_rate");
    EXPECT_NE(csv.find("\nZZ9Z,300,290,100,97,0,0,0,0,0,0,0,0,0.0000\nAA1A,500,100,100,97,0,0,2,1,0,0,0,0,0.0300\n"),
              std::string::npos)
        << csv;

    const std::string html = ResultsHtml({low, high}, "Results <test>");
    EXPECT_NE(html.find("<title>Results &lt;test&gt;</title>"), std::string::npos);
    EXPECT_LT(html.find(">ZZ9Z</a>"), html.find(">AA1A</a>"));
    EXPECT_NE(html.find("<a href=\"ubn/AA1A.txt\">"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"lost\">2</td>"), std::string::npos);
}

TEST(Reports, UbnReportListsTheSummariesAndTheFlaggedQsosByBand) {
    StationResult s = Station("PA/DL1AA/P", 6000, 5655);
    s.counts[size_t(Code::nil)] = 1;
    s.counts[size_t(Code::unique)] = 1;
    s.clockOffset = -2;
    s.findings = {{30, "K1BB", "40m", "2026-03-07 1300", Code::nil, ""},
                  {12, "ZL9ZZ", "20m", "2026-03-07 1200", Code::unique, ""}};
    const std::string text = UbnReport(s, 3);
    EXPECT_NE(text.find("UBN report of PA/DL1AA/P"), std::string::npos);
    EXPECT_NE(text.find("20m           60 / 50      58 / 49\n"), std::string::npos) << text;
    EXPECT_NE(text.find("score            6000         5655\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2 minute(s) behind"), std::string::npos);
    // Bands in the summary's order: 20m before 40m.
    EXPECT_LT(text.find("\n20m\n  line 12     2026-03-07 1200  ZL9ZZ        UNIQUE\n"),
              text.find("\n40m\n  line 30     2026-03-07 1300  K1BB         NIL\n"))
        << text;
    EXPECT_EQ(UbnFileName("PA/DL1AA/P"), "PA_DL1AA_P");
    EXPECT_EQ(UbnFileName("../X"), "___X");
}

}  // namespace
