// The plug-in's summary read back, and the formats of the files zova-check writes.
#include <gtest/gtest.h>


#include "call_file_name.h"
#include "contest_summary.h"
#include "error_rate_chart.h"
#include "penalty.h"
#include "reports.h"
#include "results_html.h"
#include "station_details.h"
#include "ubn_report.h"

namespace {

// The summary ReadSummaryFigures parses here comes from a log with no QSOs. The Total row fills
// the totals, "Dupe" and "Bad QSO" add no band, and the figures stand only once a "Score =" line
// is found.
TEST(PlainSummary, AnEmptyLogsSummaryHasTotalsAndNoBandRows) {
    // What the plug-in answers after a reset without a QSO (a log whose every
    // QSO lost its credit is scored so).
    const auto figures = ReadSummaryFigures(
        "  ZOVA WW RTTY Contest 07.03-08.03.2026 \r\n     Contestant: K1BB\r\nBand\tQSOs\tPoints\tMult\r\n"
        "Total\t 0\t  0\t    0\r\nDupe\t 0\r\nBad QSO\t 0\r\n\r\nScore = 0 * 0  = 0 \r\n\n\r\ncredit");
    ASSERT_TRUE(figures);
    EXPECT_TRUE(figures->bands.empty());
    EXPECT_EQ(figures->score, 0);
    // With no "Score =" line, the same rows give no figures at all.
    EXPECT_FALSE(ReadSummaryFigures("Band\tQSOs\tPoints\tMult\r\nTotal\t 0\t  0\t    0\r\n"));  // no score
}

// Builds one flagged QSO for the findings lists; the possible calls are moved in and are empty
// unless given.
Finding Flagged(size_t line, const std::string& call, const std::string& band, const std::string& time, Code code,
                const std::string& correct, std::vector<PossibleCall> possible = {}) {
    Finding f;
    f.line = line;
    f.call = call;
    f.band = band;
    f.time = time;
    f.code = code;
    f.correct = correct;
    f.possibleCalls = std::move(possible);
    return f;
}

// Every station gets the same claimed 100 and checked 97 QSOs and points, and per-band triples of
// QSOs, points and mults. Total multipliers stay 0, so the CSV's mults columns read 0 unless a
// test sets them.
StationResult Station(const std::string& call, int64_t claimed, int64_t checked) {
    StationResult s;
    s.call = call;
    s.file = "logs/" + call + ".log";
    s.claimed.score = claimed;
    s.checked.score = checked;
    s.claimed.total.qsos = s.claimed.total.points = 100;
    s.checked.total.qsos = s.checked.total.points = 97;
    s.claimed.bands = {{"20m", 60, 60, 50}, {"40m", 40, 40, 30}};
    s.checked.bands = {{"20m", 58, 58, 49}, {"40m", 39, 39, 30}};
    return s;
}

// Each finding becomes one row headed by its station's call. A field holding a comma is quoted,
// and an empty correction leaves a trailing comma.
TEST(Reports, FindingsCsvHasOneRowPerFlaggedQsoQuotedWhereNeeded) {
    StationResult a = Station("DL1AA", 100, 90);
    a.findings = {Flagged(12, "K1BC", "20m", "2026-03-07 1200", Code::bustedCall, "K1BB"),
                  Flagged(15, "N2CC", "40m", "2026-03-07 1210", Code::bustedExchange, "0099"),
                  Flagged(20, "ODD,CALL", "40m", "2026-03-07 1211", Code::nil, "")};
    EXPECT_EQ(FindingsCsv({a}),
              "log,line,call,band,time,code,correct\n"
              "DL1AA,12,K1BC,20m,2026-03-07 1200,BUSTED_CALL,K1BB\n"
              "DL1AA,15,N2CC,40m,2026-03-07 1210,BUSTED_EXCHANGE,0099\n"
              "DL1AA,20,\"ODD,CALL\",40m,2026-03-07 1211,NIL,\n");
}

// Places follow the checked score, not the claimed one. ZZ9Z 290, M1M 150 and AA1A 100 take places
// 1 to 3, and AA1A is 2nd within SINGLE-OP LOW. The checklog's 900 earns no place.
TEST(Reports, ResultsAreRankedOverallAndInEachCategoryChecklogsApart) {
    StationResult low = Station("AA1A", 500, 100), high = Station("ZZ9Z", 300, 290), multi = Station("M1M", 200, 150),
                  check = Station("CH1K", 900, 900);
    low.counts[Code::nil] = 2;
    low.counts[Code::bustedCall] = 1;
    low.category = high.category = "SINGLE-OP LOW";
    multi.category = "MULTI-ONE";
    check.category = "CHECKLOG";
    check.checklog = true;
    // The input order is not the ranking; the CSV still comes out ranked, with the checklog last.
    std::vector<StationResult> all = {low, check, multi, high};
    // Gives each station the report file name that the HTML links to as ubn/<name>.txt.
    AssignUbnFiles(all);
    AssignPlaces(all);
    const std::string csv = ResultsCsv(all);
    // AA1A's error rate is (2 NIL + 1 BUSTED_CALL) / 100 claimed QSOs = 0.0300. With no penalty,
    // the final score equals the checked score.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "call,category,place,category_place,claimed_score,checked_score,qsos,checked_qsos,mults,checked_mults,nil,"
              "busted_call,busted_exchange,wrong_band,unique,dupe,outside,error_rate,penalty_points,final_score");
    // The checklog scores highest but is not ranked: it comes last, without a place.
    EXPECT_NE(csv.find("\nZZ9Z,SINGLE-OP LOW,1,1,300,290,100,97,0,0,0,0,0,0,0,0,0,0.0000,0,290\n"
                       "M1M,MULTI-ONE,2,1,200,150,100,97,0,0,0,0,0,0,0,0,0,0.0000,0,150\n"
                       "AA1A,SINGLE-OP LOW,3,2,500,100,100,97,0,0,2,1,0,0,0,0,0,0.0300,0,100\n"
                       "CH1K,CHECKLOG,,,900,900,100,97,0,0,0,0,0,0,0,0,0,0.0000,0,900\n"),
              std::string::npos)
        << csv;

    // The title text is HTML-escaped.
    const std::string html = ResultsHtml(all, "Results <test>", ContestFigures{});
    EXPECT_NE(html.find("<title>Results &lt;test&gt;</title>"), std::string::npos);
    EXPECT_LT(html.find(">ZZ9Z</a>"), html.find(">AA1A</a>"));
    EXPECT_NE(html.find("<a href=\"ubn/AA1A.txt\">"), std::string::npos);
    // A nonzero lost count, here AA1A's 2 NILs, gets the "lost" class.
    EXPECT_NE(html.find("<td class=\"lost\">2</td>"), std::string::npos);
    // The overall table, one per category (places within it), the checklogs apart.
    const size_t overall = html.find("<h3>Overall</h3>"), multiOne = html.find("<h3>MULTI-ONE</h3>"),
                 single = html.find("<h3>SINGLE-OP LOW</h3>"), checklogs = html.find("<h3>Checklogs (checked, not ranked)</h3>");
    ASSERT_NE(checklogs, std::string::npos);
    // MULTI-ONE's table comes before SINGLE-OP LOW's, even though SINGLE-OP LOW holds the top
    // score.
    EXPECT_LT(overall, multiOne);
    EXPECT_LT(multiOne, single);
    EXPECT_LT(single, checklogs);
    // The search starts at the SINGLE-OP LOW heading, so the 2 found is AA1A's place within its
    // category.
    EXPECT_NE(html.find("<tr><td>2</td><td class=\"call\"><a href=\"ubn/AA1A.txt\">AA1A</a>", single), std::string::npos);
    // CH1K's first appearance is already in the checklog table, so it is absent from the overall
    // and category tables.
    EXPECT_EQ(html.find(">CH1K</a>"), html.find(">CH1K</a>", checklogs));

    // all[0] is still AA1A after placing, and its report states both places.
    const std::string ubn = UbnReport(all[0], 3);
    EXPECT_NE(ubn.find("Category: SINGLE-OP LOW\nPlace: 3 overall, 2 in its category\n"), std::string::npos) << ubn;
    // all[1] is the checklog, whose report says why it has no place.
    EXPECT_NE(UbnReport(all[1], 3).find("A checklog: checked and used to check the others, not ranked."), std::string::npos);
}

TEST(Reports, UbnReportHasTheBandTableTheScoresAndTheFlaggedQsosByBand) {
    // A call with slashes, for the report heading and its file name.
    StationResult s = Station("PA/DL1AA/P", 6000, 5626);
    s.claimed.total.multipliers = 60;
    s.checked.total.multipliers = 58;
    s.counts[Code::nil] = 1;
    s.counts[Code::wrongBand] = 1;
    s.counts[Code::unique] = 1;
    s.counts[Code::dupe] = 1;
    s.counts[Code::outside] = 2;
    // Raw line counts per band. 160m is in no claimed summary, so it becomes a column after the
    // summary's bands.
    s.bands = {{"20m", 62, {}}, {"40m", 41, {}}, {"160m", 2, {}}};
    s.bands[0].counts[Code::wrongBand] = s.bands[0].counts[Code::unique] = s.bands[0].counts[Code::dupe] = 1;
    s.bands[1].counts[Code::nil] = 1;
    s.bands[2].counts[Code::outside] = 2;
    // A negative offset is reported as minutes behind.
    s.clockOffset = -2;
    // Findings are given out of band and line order; the report groups them by band in the table's
    // column order.
    s.findings = {Flagged(30, "K1BB", "40m", "2026-03-07 1300", Code::nil, ""),
                  Flagged(12, "ZL9ZZ", "20m", "2026-03-07 1200", Code::unique, "", {{"ZL9ZY", 3}, {"ZL9ZX", 12}}),
                  Flagged(14, "K1BB", "20m", "2026-03-07 1210", Code::wrongBand, "15m"),
                  Flagged(40, "N0CALL", "160m", "2026-03-07 1400", Code::outside, "")};
    std::vector<StationResult> one = {s};
    // Triple costs 3 points per NIL or BUSTED_CALL. The one NIL gives 3 penalty points, and the
    // final score is (97 - 3) x 58 = 5452.
    ApplyPenalty(one, Penalty::triple);
    const std::string text = UbnReport(one[0], 3, Penalty::triple);
    EXPECT_NE(text.find("UBN report of PA/DL1AA/P"), std::string::npos);
    // Columns: the claimed summary's bands, then those only the lines have;
    // each code's share of the band's lines; the error rate over the claimed
    // QSOs ("-" where the plug-in counted none).
    EXPECT_NE(text.find("                        20m        40m       160m      total\n"
                        "raw QSOs                 62         41          2        105\n"
                        "NIL                       0   1   2.4%          0   1   1.0%\n"
                        "BUSTED_CALL               0          0          0          0\n"
                        "BUSTED_EXCHANGE           0          0          0          0\n"
                        "WRONG_BAND         1   1.6%          0          0   1   1.0%\n"
                        "UNIQUE             1   1.6%          0          0   1   1.0%\n"
                        "DUPE               1   1.6%          0          0   1   1.0%\n"
                        "OUTSIDE                   0          0   2 100.0%   2   1.9%\n"
                        "claimed QSOs             60         40          0        100\n"
                        "final QSOs               58         39          0         97\n"
                        "error rate             1.7%       2.5%          -       2.0%\n"
                        "claimed mults            50         30          0         60\n"
                        "final mults              49         30          0         58\n"),
              std::string::npos)
        << text;
    // The reduction is 6000 - 5452 = 548, and 548 / 6000 gives 9.13 %.
    EXPECT_NE(text.find("claimed score      100 points x 60 mults = 6000\n"
                        "checked score      97 points x 58 mults = 5626\n"
                        "penalty            triple: each NIL and BUSTED_CALL also costs three times the QSO's points, 3 points\n"
                        "                   1 QSO is NIL or BUSTED_CALL: 3 penalty points\n"
                        "final score        (97 - 3 points) x 58 mults = 5452\n"
                        "score reduction    548 (9.13 % of the claimed score)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2 minutes behind"), std::string::npos);
    // Findings by band in the table's order; a UNIQUE with its possible calls.
    EXPECT_NE(text.find("  line 14     2026-03-07 1210  K1BB         WRONG_BAND       correct: 15m\n"), std::string::npos)
        << text;
    // Each band name heads its own line. A UNIQUE lists its possible calls as call(logs).
    const size_t band20 = text.find("\n20m\n  line 12     2026-03-07 1200  ZL9ZZ        UNIQUE           possible: ZL9ZY(3) ZL9ZX(12)\n"),
                 band40 = text.find("\n40m\n  line 30     2026-03-07 1300  K1BB         NIL\n"),
                 band160 = text.find("\n160m\n  line 40     2026-03-07 1400  N0CALL       OUTSIDE\n");
    EXPECT_LT(band20, band40) << text;
    EXPECT_LT(band40, band160) << text;
    EXPECT_NE(band160, std::string::npos) << text;
    // With only one log, nobody else holds a QSO with this station, so both counts are 0.
    EXPECT_NE(text.find("How others copied you, in 0 QSOs of other logs with you (their loss, not yours):\n"
                        "  no other log holds a QSO with you\n\n"
                        "NILs you caused in other logs: their QSOs with you that your log lacks, 0\n"),
              std::string::npos)
        << text;
    // Slashes become underscores. In "../X" the dots are replaced too, so the name holds no path
    // part.
    EXPECT_EQ(CallFileName("PA/DL1AA/P"), "PA_DL1AA_P");
    EXPECT_EQ(CallFileName("../X"), "___X");
    // Two calls that would share a file name do not overwrite each other's report.
    std::vector<StationResult> clash = {Station("PA/K1A", 1, 1), Station("PA_K1A", 1, 1), Station("PA:K1A", 1, 1)};
    // All three calls map to PA_K1A. The first keeps it, and the later ones get -2 and -3 in input
    // order.
    AssignUbnFiles(clash);
    EXPECT_EQ(clash[0].ubnFile, "PA_K1A");
    EXPECT_EQ(clash[1].ubnFile, "PA_K1A-2");
    EXPECT_EQ(clash[2].ubnFile, "PA_K1A-3");
}

// Here there are 10 checked points and 7 mults. qso and points take 1 point each: 4 cost 4, giving
// (10 - 4) x 7 = 42. Triple with 2 costs 6, giving 4 x 7 = 28. With 4, triple costs 12, which is
// more than 10, so the score stops at 0.
TEST(Penalty, TakesItsPointsPerNilAndBustedCallOffTheCheckedPointsNeverBelowZero) {
    SummaryFigures checked;
    checked.total.points = 10;
    checked.total.multipliers = 7;
    // 71 rather than 10 x 7 = 70, so the cases show the plug-in's figure surviving when no points
    // are taken.
    checked.score = 71;  // the plug-in's own figure stands when nothing is taken
    struct Case {
        const char* name;
        long long nilAndBusted, expected;
    };
    for (const Case& c : {Case{"none", 4, 71}, Case{"qso", 0, 71}, Case{"qso", 4, 42}, Case{"points", 4, 42},
                          Case{"triple", 2, 28}, Case{"triple", 4, 0}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.nilAndBusted));
        const std::optional<Penalty> penalty = ParsePenalty(c.name);
        ASSERT_TRUE(penalty);
        EXPECT_EQ(PenaltyName(*penalty), std::string(c.name));
        EXPECT_EQ(FinalScore(checked, PenaltyPerQso(*penalty) * c.nilAndBusted), c.expected);
    }
    // Names must match exactly, including case.
    EXPECT_FALSE(ParsePenalty("Triple"));
    EXPECT_FALSE(ParsePenalty(""));
    // Only NIL and BUSTED_CALL are penalized: a wrong number or band loses the QSO only.
    std::vector<StationResult> stations(1);
    // With every listed code counted once, only NIL and BUSTED_CALL are penalized: 2 x 3 = 6.
    for (Code code : kListedCodes) stations[0].counts[code] = 1;
    ApplyPenalty(stations, Penalty::triple);
    EXPECT_EQ(stations[0].penaltyPoints, 6);
}

TEST(ErrorRateChart, EachLogFallsIntoTheBarOfItsWholePercent) {
    // lost of claimed QSOs -> bar: the edges are exact, 10 % and more share the last bar.
    struct Case {
        size_t lost;
        long long qsos;
        size_t bar;
    };
    std::vector<StationResult> stations;
    std::array<size_t, kErrorRateBins> expected{};
    // The bar is the whole percent of lost over claimed QSOs, with everything from 10 % up in bar
    // 10. 1/101 = 0.99 % falls in bar 0, 1/100 in bar 1, 95/1000 = 9.5 % in bar 9, and 30/30 in
    // bar 10. The zero-QSO case uses kErrorRateBins as a bar no log can fill.
    for (const Case& c : {Case{0, 50, 0}, Case{1, 101, 0}, Case{1, 100, 1}, Case{95, 1000, 9}, Case{1, 10, 10},
                          Case{30, 30, 10}, Case{5, 0, kErrorRateBins}}) {
        StationResult& s = stations.emplace_back();
        s.counts[Code::nil] = c.lost;
        s.claimed.total.qsos = c.qsos;
        if (c.bar < kErrorRateBins) ++expected[c.bar];  // a log without a counted QSO has no rate
    }
    EXPECT_EQ(ErrorRateHistogram(stations), expected);
    const std::string chart = ErrorRateChart(stations);
    // Seven stations but 6 logs, since the one without claimed QSOs has no rate.
    EXPECT_NE(chart.find("Error rates of the 6 logs"), std::string::npos);
    EXPECT_NE(chart.find("<rect class=\"bar\" data-logs=\"2\""), std::string::npos);
    // The sorted rates are 0, 0.99, 1, 9.5, 10 and 100. The median is (1 + 9.5) / 2 = 5.25, and
    // the mean is 121.49 / 6 = 20.25.
    EXPECT_NE(chart.find("Median error rate 5.25 %, mean 20.25 %, highest 100.00 %."), std::string::npos) << chart;
    EXPECT_NE(ErrorRateChart({}).find("No log has a counted QSO."), std::string::npos);
}

TEST(PossibleCalls, NearestWorkedCallsFirstThenMostLogsAfterTheCheckersPick) {
    Contest contest;
    std::vector<WorkedCall> worked;
    // Registers the call text for its id and grows worked to cover every id, so worked[id] is
    // valid. Logs and QSOs get the same count.
    const auto call = [&](const std::string& text, uint32_t logs) {
        const uint32_t id = contest.calls.Id(text);
        worked.resize(contest.calls.size());
        worked[id].logs = worked[id].qsos = logs;
        return id;
    };
    const uint32_t unique = call("W0KEB", 1);
    call("W0KEA", 134);       // one edit
    call("W0KE", 12);         // one lost
    call("WB0KEB", 12);       // one added, same count: by call
    const uint32_t portable = call("LZ/W0KEB/P", 2);  // a portable part
    call("K0KEA", 40);        // two edits
    call("N0XYZ", 500);       // far
    // A known call with 0 logs is never offered.
    call("W0KEC", 0);         // known, but nobody worked it
    const uint32_t busy = call("W0KED", 3);
    const auto text = [](const std::vector<PossibleCall>& list) {
        std::string out;
        for (const PossibleCall& p : list) out += p.call + "(" + std::to_string(p.logs) + ") ";
        return out;
    };
    // A portable part, then one edit (by logs, then call), then two.
    EXPECT_EQ(text(PossibleCalls(contest, worked, unique)), "LZ/W0KEB/P(2) W0KEA(134) W0KE(12) WB0KEB(12) W0KED(3) ");
    // The call passed as the checker's pick leads the list, and the last argument cuts the list to
    // three.
    EXPECT_EQ(text(PossibleCalls(contest, worked, unique, busy, 3)), "W0KED(3) LZ/W0KEB/P(2) W0KEA(134) ");
    // With kNoText as the pick and room for 10, the two-edit K0KEA follows all the one-edit calls.
    EXPECT_EQ(text(PossibleCalls(contest, worked, unique, kNoText, 10)),
              "LZ/W0KEB/P(2) W0KEA(134) W0KE(12) WB0KEB(12) W0KED(3) K0KEA(40) ");
    // From a portable call, the bare call inside it is offered.
    EXPECT_EQ(text(PossibleCalls(contest, worked, portable)), "W0KEB(1) ");
}

}  // namespace
