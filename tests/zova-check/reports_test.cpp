// The plug-in's summary read back, and the formats of the files zova-check writes.
#include <gtest/gtest.h>


#include "call_file_name.h"
#include "reports.h"

namespace {

TEST(PlainSummary, AnEmptyLogsSummaryHasTotalsAndNoBandRows) {
    // What the plug-in answers after a reset without a QSO (a log whose every
    // QSO lost its credit is scored so).
    const auto figures = ReadSummaryFigures(
        "  ZOVA WW RTTY Contest 07.03-08.03.2026 \r\n     Contestant: K1BB\r\nBand\tQSOs\tPoints\tMult\r\n"
        "Total\t 0\t  0\t    0\r\nDupe\t 0\r\nBad QSO\t 0\r\n\r\nScore = 0 * 0  = 0 \r\n\n\r\ncredit");
    ASSERT_TRUE(figures);
    EXPECT_TRUE(figures->bands.empty());
    EXPECT_EQ(figures->score, 0);
    EXPECT_FALSE(ReadSummaryFigures("Band\tQSOs\tPoints\tMult\r\nTotal\t 0\t  0\t    0\r\n"));  // no score
}

StationResult Station(const std::string& call, int64_t claimed, int64_t checked) {
    StationResult s;
    s.call = call;
    s.file = "logs/" + call + ".log";
    s.claimed.score = claimed;
    s.checked.score = checked;
    s.claimed.total.qsos = 100;
    s.checked.total.qsos = 97;
    s.claimed.bands = {{"20m", 60, 60, 50}, {"40m", 40, 40, 30}};
    s.checked.bands = {{"20m", 58, 58, 49}, {"40m", 39, 39, 30}};
    return s;
}

TEST(Reports, FindingsCsvHasOneRowPerFlaggedQsoQuotedWhereNeeded) {
    StationResult a = Station("DL1AA", 100, 90);
    a.findings = {{12, "K1BC", "20m", "2026-03-07 1200", Code::bustedCall, "K1BB", ""},
                  {15, "N2CC", "40m", "2026-03-07 1210", Code::bustedExchange, "0099", ""},
                  {20, "ODD,CALL", "40m", "2026-03-07 1211", Code::nil, "", ""}};
    EXPECT_EQ(FindingsCsv({a}),
              "log,line,call,band,time,code,correct\n"
              "DL1AA,12,K1BC,20m,2026-03-07 1200,BUSTED_CALL,K1BB\n"
              "DL1AA,15,N2CC,40m,2026-03-07 1210,BUSTED_EXCHANGE,0099\n"
              "DL1AA,20,\"ODD,CALL\",40m,2026-03-07 1211,NIL,\n");
}

TEST(Reports, ResultsAreRankedOverallAndInEachCategoryChecklogsApart) {
    StationResult low = Station("AA1A", 500, 100), high = Station("ZZ9Z", 300, 290), multi = Station("M1M", 200, 150),
                  check = Station("CH1K", 900, 900);
    low.counts[Code::nil] = 2;
    low.counts[Code::bustedCall] = 1;
    low.category = high.category = "SINGLE-OP LOW";
    multi.category = "MULTI-ONE";
    check.category = "CHECKLOG";
    check.checklog = true;
    std::vector<StationResult> all = {low, check, multi, high};
    AssignUbnFiles(all);
    AssignPlaces(all);
    const std::string csv = ResultsCsv(all);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "call,category,place,category_place,claimed_score,checked_score,qsos,checked_qsos,mults,checked_mults,nil,"
              "busted_call,busted_exchange,wrong_band,unique,dupe,outside,error_rate");
    // The checklog scores highest but is not ranked: it comes last, without a place.
    EXPECT_NE(csv.find("\nZZ9Z,SINGLE-OP LOW,1,1,300,290,100,97,0,0,0,0,0,0,0,0,0,0.0000\n"
                       "M1M,MULTI-ONE,2,1,200,150,100,97,0,0,0,0,0,0,0,0,0,0.0000\n"
                       "AA1A,SINGLE-OP LOW,3,2,500,100,100,97,0,0,2,1,0,0,0,0,0,0.0300\n"
                       "CH1K,CHECKLOG,,,900,900,100,97,0,0,0,0,0,0,0,0,0,0.0000\n"),
              std::string::npos)
        << csv;

    const std::string html = ResultsHtml(all, "Results <test>");
    EXPECT_NE(html.find("<title>Results &lt;test&gt;</title>"), std::string::npos);
    EXPECT_LT(html.find(">ZZ9Z</a>"), html.find(">AA1A</a>"));
    EXPECT_NE(html.find("<a href=\"ubn/AA1A.txt\">"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"lost\">2</td>"), std::string::npos);
    // The overall table, one per category (places within it), the checklogs apart.
    const size_t overall = html.find("<h3>Overall</h3>"), multiOne = html.find("<h3>MULTI-ONE</h3>"),
                 single = html.find("<h3>SINGLE-OP LOW</h3>"), checklogs = html.find("<h3>Checklogs (checked, not ranked)</h3>");
    ASSERT_NE(checklogs, std::string::npos);
    EXPECT_LT(overall, multiOne);
    EXPECT_LT(multiOne, single);
    EXPECT_LT(single, checklogs);
    EXPECT_NE(html.find("<tr><td>2</td><td class=\"call\"><a href=\"ubn/AA1A.txt\">AA1A</a>", single), std::string::npos);
    EXPECT_EQ(html.find(">CH1K</a>"), html.find(">CH1K</a>", checklogs));

    const std::string ubn = UbnReport(all[0], 3);
    EXPECT_NE(ubn.find("Category: SINGLE-OP LOW\nPlace: 3 overall, 2 in its category\n"), std::string::npos) << ubn;
    EXPECT_NE(UbnReport(all[1], 3).find("A checklog: checked and used to check the others, not ranked."), std::string::npos);
}

TEST(Reports, UbnReportListsTheSummariesAndTheFlaggedQsosByBand) {
    StationResult s = Station("PA/DL1AA/P", 6000, 5655);
    s.counts[Code::nil] = 1;
    s.counts[Code::unique] = 1;
    s.clockOffset = -2;
    s.findings = {{30, "K1BB", "40m", "2026-03-07 1300", Code::nil, "", ""},
                  {12, "ZL9ZZ", "20m", "2026-03-07 1200", Code::unique, "", "ZL9ZY"},
                  {14, "K1BB", "20m", "2026-03-07 1210", Code::wrongBand, "15m", ""}};
    const std::string text = UbnReport(s, 3);
    EXPECT_NE(text.find("UBN report of PA/DL1AA/P"), std::string::npos);
    EXPECT_NE(text.find("20m           60 / 50      58 / 49\n"), std::string::npos) << text;
    EXPECT_NE(text.find("score            6000         5655\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2 minutes behind"), std::string::npos);
    // Bands in the summary's order: 20m before 40m.
    EXPECT_NE(text.find("  line 14     2026-03-07 1210  K1BB         WRONG_BAND       correct: 15m\n"), std::string::npos)
        << text;
    EXPECT_LT(text.find("\n20m\n  line 12     2026-03-07 1200  ZL9ZZ        UNIQUE           possible: ZL9ZY\n"),
              text.find("\n40m\n  line 30     2026-03-07 1300  K1BB         NIL\n"))
        << text;
    EXPECT_EQ(CallFileName("PA/DL1AA/P"), "PA_DL1AA_P");
    EXPECT_EQ(CallFileName("../X"), "___X");
    // Two calls that would share a file name do not overwrite each other's report.
    std::vector<StationResult> clash = {Station("PA/K1A", 1, 1), Station("PA_K1A", 1, 1), Station("PA:K1A", 1, 1)};
    AssignUbnFiles(clash);
    EXPECT_EQ(clash[0].ubnFile, "PA_K1A");
    EXPECT_EQ(clash[1].ubnFile, "PA_K1A-2");
    EXPECT_EQ(clash[2].ubnFile, "PA_K1A-3");
}

}  // namespace
