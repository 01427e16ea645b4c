// The cross-check rules on small hand-made contests of a few logs each, and
// the same outcome on any number of threads on a simulated contest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "contest_input.h"
#include "contest_sim.h"
#include "cross_check.h"
#include "log_format.h"
#include "near_calls.h"

namespace {

struct Q {
    std::string call;
    std::string band;
    std::string time;  // "HHMM" on 2026-03-07, or "DDHHMM" for another day of March
    std::string sent = "0001";
    std::string received = "0001";
    Intake intake = Intake::counted;
    bool outsidePeriod = false;
};

struct Station {
    std::string call;
    std::vector<Q> qsos;
};

Contest Make(const std::vector<Station>& stations) {
    std::vector<ParsedLog> logs;
    std::vector<std::vector<Intake>> intake;
    for (const Station& s : stations) {
        ParsedLog& log = logs.emplace_back();
        log.ownCall = s.call;
        intake.emplace_back();
        for (const Q& q : s.qsos) {
            LogQso& qso = log.qsos.emplace_back();
            qso.call = q.call;
            qso.band = q.band;
            qso.exchSent = q.sent;
            qso.exchReceived = q.received;
            const std::string hhmm = q.time.substr(q.time.size() - 4);
            qso.year = 2026;
            qso.month = 3;
            qso.day = q.time.size() == 6 ? std::stoi(q.time.substr(0, 2)) : 7;
            qso.hour = std::stoi(hhmm.substr(0, 2));
            qso.minute = std::stoi(hhmm.substr(2));
            intake.back().push_back(q.intake);
        }
    }
    Contest contest = BuildContest(logs, intake);
    for (size_t l = 0; l < stations.size(); ++l)
        for (size_t i = 0; i < stations[l].qsos.size(); ++i)
            contest.logs[l].qsos[i].outsidePeriod = stations[l].qsos[i].outsidePeriod;
    return contest;
}

// "CODE" or "CODE correct" per QSO of one log.
std::vector<std::string> Codes(const Contest& contest, const CheckOutcome& outcome, size_t log) {
    std::vector<std::string> codes;
    for (const Verdict& v : outcome.verdicts[log]) {
        std::string text = CodeName(v.code);
        if (v.correct != kNoText)
            text += " " + (v.code == Code::bustedCall  ? contest.calls.Text(v.correct)
                           : v.code == Code::wrongBand ? contest.bands.Text(v.correct)
                                                       : contest.exchanges.Text(v.correct));
        if (v.possible != kNoText) text += " possible " + contest.calls.Text(v.possible);
        codes.push_back(text);
    }
    return codes;
}

using Codes_ = std::vector<std::string>;

CheckOutcome Check(const Contest& contest, int window = 3, bool clocks = true) {
    CheckRules rules;
    rules.windowMinutes = window;
    rules.correctClocks = clocks;
    return CrossCheck(contest, rules);
}

TEST(NearCalls, EditsPortablePartsAndEvidence) {
    const struct {
        const char* logged;
        const char* station;
        size_t edits;
        int evidence;
    } cases[] = {
        {"DL1ABC", "DL1ABC", 0, 3},
        {"DL1ABC", "DL1ABD", 1, 1},      // changed
        {"DL1ABC", "DL1AABC", 1, 1},     // added
        {"DL1ABC", "L1ABC", 1, 1},       // lost
        {"DL1ABC", "DL1BAC", 2, 1},      // neighbours swapped
        {"DL1ABC", "DF1ABE", 2, 1},      // two changes
        {"OK1XYZ", "9A1XYZ", 2, 1},
        {"DL1ABC", "K1ABD", 3, 0},       // three or more: capped at 3
        {"SM0OEK", "DR2C", 3, 0},
        {"OK1ABC", "LZ/OK1ABC", 3, 2},   // a portable prefix
        {"OK1ABC/P", "OK1ABC", 2, 2},    // a portable suffix
        {"LZ/OK1ABC", "OK1ABC/P", 3, 2},
        {"", "K", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditDistance(c.logged, c.station), c.edits) << c.logged << " / " << c.station;
        EXPECT_EQ(EditDistance(c.station, c.logged), c.edits) << c.station << " / " << c.logged;
        EXPECT_EQ(CallEvidence(c.logged, c.station), c.evidence) << c.logged << " / " << c.station;
    }
    // The capped distance agrees with the plain table on calls alike and not.
    const auto plain = [](const std::string& a, const std::string& b) {
        std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
        for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
        for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
        for (size_t i = 1; i <= a.size(); ++i)
            for (size_t j = 1; j <= b.size(); ++j)
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
        return d[a.size()][b.size()];
    };
    uint32_t seed = 7;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int n = 0; n < 2000; ++n) {
        std::string a, b;
        for (size_t k = 3 + next() % 5; k > 0; --k) a += "AB1/K"[next() % 5];
        b = a;
        for (size_t edits = next() % 5; edits > 0; --edits) {
            const size_t at = next() % (b.size() + 1);
            if (next() % 3 == 0) b.insert(at, 1, "AB1/K"[next() % 5]);
            else if (at < b.size() && next() % 2) b.erase(at, 1);
            else if (at < b.size()) b[at] = "AB1/K"[next() % 5];
        }
        EXPECT_EQ(EditDistance(a, b), std::min<size_t>(plain(a, b), 3)) << a << " / " << b;
    }
    EXPECT_EQ(PortableBase("LZ/OK1ABC/P"), "OK1ABC");
    EXPECT_EQ(PortableBase("ON/DL1EGR"), "DL1EGR");
    EXPECT_EQ(PortableBase("PJ2/W9WI"), "W9WI");
    EXPECT_EQ(PortableBase("K1A"), "K1A");
}

TEST(CrossCheck, NumbersAreReadByTheirLeadingDigits) {
    EXPECT_EQ(LeadingNumber("0042"), 42);
    EXPECT_EQ(LeadingNumber("168MEP"), 168);
    EXPECT_EQ(LeadingNumber("YTI"), kNoNumber);
    EXPECT_EQ(LeadingNumber(""), kNoNumber);
    EXPECT_EQ(LeadingNumber("99999999999999"), INT32_MAX);
}

TEST(CrossCheck, BothSidesLoggedWithinTheWindowAreConfirmed) {
    // DL1AA copied 0002 for K1BB's 0001: within the window the QSO is
    // matched (a busted number); full agreement may lie 15 minutes apart.
    const struct {
        const char* otherTime;
        int window;
        const char* received;
        const char* dl1aa;
        const char* k1bb;
    } cases[] = {
        {"1203", 3, "0002", "BUSTED_EXCHANGE 0001", ""},
        {"1157", 3, "0002", "BUSTED_EXCHANGE 0001", ""},
        {"1204", 3, "0002", "NIL", "NIL"},
        {"1204", 4, "0002", "BUSTED_EXCHANGE 0001", ""},
        {"1200", 0, "0002", "BUSTED_EXCHANGE 0001", ""},
        {"1215", 3, "0001", "", ""},
        {"1216", 3, "0001", "NIL", "NIL"},
    };
    for (const auto& c : cases) {
        const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1200", "0001", c.received}}},
                                      {"K1BB", {{"DL1AA", "20m", c.otherTime}}}});
        const CheckOutcome outcome = Check(contest, c.window, false);
        EXPECT_EQ(Codes(contest, outcome, 0), Codes_{c.dl1aa}) << c.otherTime << " window " << c.window;
        EXPECT_EQ(Codes(contest, outcome, 1), Codes_{c.k1bb}) << c.otherTime << " window " << c.window;
    }
}

TEST(CrossCheck, NotInTheOtherLogIsNil) {
    // K1BB's log lacks DL1AA at 1200; a QSO on another band far away in time does not confirm it.
    const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1200"}, {"K1BB", "40m", "1800"}}},
                                  {"K1BB", {{"DL1AA", "40m", "1801"}, {"DL1AA", "15m", "1230"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"NIL", ""}));
    EXPECT_EQ(Codes(contest, outcome, 1), (Codes_{"", "NIL"}));
}

TEST(CrossCheck, EachQsoConfirmsOneQsoTheNearestAndADuplicateComesLast) {
    // K1BB logged DL1AA twice on 20m (the second a duplicate), DL1AA once:
    // the counted QSO takes the confirmation although the duplicate is nearer.
    const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1202"}}},
                                  {"K1BB", {{"DL1AA", "20m", "1200"}, {"DL1AA", "20m", "1202", "0001", "0001", Intake::dupe}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), Codes_{""});
    EXPECT_EQ(Codes(contest, outcome, 1), (Codes_{"", "DUPE"}));

    // Two counted QSOs of DL1AA with K1BB on two bands, K1BB logged one of them
    // only: the one on the band it logged is confirmed.
    const Contest bands = Make({{"DL1AA", {{"K1BB", "20m", "1200"}, {"K1BB", "40m", "1201"}}},
                                {"K1BB", {{"DL1AA", "40m", "1200"}}}});
    EXPECT_EQ(Codes(bands, Check(bands), 0), (Codes_{"NIL", ""}));
}

TEST(CrossCheck, AnotherNumberThanTheOneSentIsABustedExchange) {
    const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1200", "0042", "0713"},
                                             {"N2CC", "20m", "1210", "0042", "099"},
                                             {"W3DD", "20m", "1220", "0042", "17A"}}},
                                  {"K1BB", {{"DL1AA", "20m", "1200", "0731", "0042"}}},
                                  {"N2CC", {{"DL1AA", "20m", "1210", "0099", "42"}}},
                                  {"W3DD", {{"DL1AA", "20m", "1220", "17a", "0042"}}}});
    const CheckOutcome outcome = Check(contest);
    // 0713 for 0731: busted; 099 for 0099 and 17A for 17a are the same numbers.
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"BUSTED_EXCHANGE 0731", "", ""}));
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{""});  // "42" received for "0042" sent
    EXPECT_EQ(Codes(contest, outcome, 2), Codes_{""});
}

TEST(CrossCheck, TheOtherStationMiscopiedOurCall) {
    // K1BB logged DL1AB for DL1AA: its QSO is busted, DL1AA keeps its credit;
    // also when DL1AB sent a log of its own (without K1BB in it).
    for (bool dl1abSentALog : {false, true}) {
        std::vector<Station> stations = {{"DL1AA", {{"K1BB", "20m", "1200"}}},
                                         {"K1BB", {{"DL1AB", "20m", "1201"}}}};
        if (dl1abSentALog) stations.push_back({"DL1AB", {{"JA1ZZ", "20m", "1201"}}});
        const Contest contest = Make(stations);
        const CheckOutcome outcome = Check(contest);
        EXPECT_EQ(Codes(contest, outcome, 0), Codes_{""}) << dl1abSentALog;
        EXPECT_EQ(Codes(contest, outcome, 1), Codes_{"BUSTED_CALL DL1AA"}) << dl1abSentALog;
    }
    // Outside the window it stays a NIL on both sides.
    const Contest far = Make({{"DL1AA", {{"K1BB", "20m", "1200"}}}, {"K1BB", {{"DL1AB", "20m", "1204"}}}});
    const CheckOutcome outcome = Check(far);
    EXPECT_EQ(Codes(far, outcome, 0), Codes_{"NIL"});
    EXPECT_EQ(Codes(far, outcome, 1), Codes_{"UNIQUE possible DL1AA"});
}

TEST(CrossCheck, AMiscopiedCallGoesToTheNearestOfTwoStationsItCouldBe) {
    // K1BB logged DL1AB at 1201; DL1AC (2 minutes off) and DL1AA (1 minute
    // off) both logged K1BB. Whichever log comes first, DL1AA gets the credit.
    for (bool dl1acFirst : {true, false}) {
        std::vector<Station> stations = {{"DL1AA", {{"K1BB", "20m", "1200"}}}, {"K1BB", {{"DL1AB", "20m", "1201"}}}};
        stations.insert(dl1acFirst ? stations.begin() : stations.end(), Station{"DL1AC", {{"K1BB", "20m", "1203"}}});
        const Contest contest = Make(stations);
        const CheckOutcome outcome = Check(contest);
        const size_t ac = dl1acFirst ? 0 : 2, aa = dl1acFirst ? 1 : 0, bb = dl1acFirst ? 2 : 1;
        EXPECT_EQ(Codes(contest, outcome, aa), Codes_{""}) << dl1acFirst;
        EXPECT_EQ(Codes(contest, outcome, ac), Codes_{"NIL"}) << dl1acFirst;
        EXPECT_EQ(Codes(contest, outcome, bb), Codes_{"BUSTED_CALL DL1AA"}) << dl1acFirst;
    }
}

TEST(CrossCheck, ACallWithoutALogOneEditFromALogThatWorkedUsIsBusted) {
    // DL1AA logged K1BC; K1BB sent a log with DL1AA at that time: busted.
    const Contest contest = Make({{"DL1AA", {{"K1BC", "20m", "1200"}, {"K1BBB", "40m", "1300"}}},
                                  {"K1BB", {{"DL1AA", "20m", "1202"}, {"DL1AA", "40m", "1300"}}}});
    const CheckOutcome outcome = Check(contest);
    // K1BBB (a letter added) on 40m is busted too.
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"BUSTED_CALL K1BB", "BUSTED_CALL K1BB"}));
    EXPECT_EQ(Codes(contest, outcome, 1), (Codes_{"", ""}));
}

TEST(CrossCheck, OfTwoPossibleMiscopiesTheCallNobodyElseLoggedIsBusted) {
    // DL1AA worked W4HM (a real station two logs hold) and logged 4WHS for W4HS
    // in the same minute; both calls are one edit from W4HS.
    const Contest contest = Make({{"DL1AA", {{"W4HM", "20m", "1731"}, {"4WHS", "20m", "1731"}}},
                                  {"W4HS", {{"DL1AA", "20m", "1731"}}},
                                  {"JA1ZZ", {{"W4HM", "20m", "1500"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"", "BUSTED_CALL W4HS"}));
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{""});
}

TEST(CrossCheck, ACallWithoutALogIsUniqueWhenNoOtherLogHoldsIt) {
    const Contest contest = Make({{"DL1AA", {{"ZL9ZZ", "20m", "1200"}, {"VK0XX", "15m", "0100"}}},
                                  {"K1BB", {{"VK0XX", "10m", "2300"}}}});
    const CheckOutcome outcome = Check(contest);
    // ZL9ZZ: unique (credit kept); VK0XX: another log holds it, credited unchecked.
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"UNIQUE", ""}));
    EXPECT_FALSE(LosesCredit(Code::unique));
}

TEST(CrossCheck, DuplicatesAndQsosOutsideTheContestAreNotJudgedButConfirm) {
    const Contest contest =
        Make({{"DL1AA", {{"K1BB", "20m", "1200", "0001", "0001", Intake::dupe},
                         {"K1BB", "160m", "0300", "0001", "0001", Intake::rejected},
                         {"K1BB", "40m", "081100", "0001", "0001", Intake::counted, true}}},
              {"K1BB", {{"DL1AA", "40m", "081100", "0001", "0001", Intake::counted, false}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"DUPE", "OUTSIDE", "OUTSIDE"}));
    // The QSO happened, outside the period or not: DL1AA's line confirms K1BB's.
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{""});
}

TEST(CrossCheck, ALogWhoseClockRunsOffIsComparedWithItsOffsetTakenOut) {
    // DL1AA's clock is 5 minutes ahead: all ten QSOs are off by 5 (4 to 6).
    std::vector<Station> stations = {{"DL1AA", {}}};
    for (int i = 0; i < 10; ++i) {
        const std::string call = "K" + std::to_string(i) + "BB";
        char own[8], other[8];
        std::snprintf(own, sizeof own, "%02d%02d", 12 + i, 5 + (i % 3) - 1);
        std::snprintf(other, sizeof other, "%02d00", 12 + i);
        // A number miscopied each time: only the window, not full agreement, can match them.
        stations[0].qsos.push_back({call, "20m", own, "0001", "0009"});
        stations.push_back({call, {{"DL1AA", "20m", other}}});
    }
    const Contest contest = Make(stations);
    const CheckOutcome corrected = Check(contest, 3, true);
    EXPECT_EQ(corrected.clockOffsets[0], 5);
    EXPECT_EQ(Codes(contest, corrected, 0), Codes_(10, "BUSTED_EXCHANGE 0001"));
    const CheckOutcome raw = Check(contest, 3, false);
    EXPECT_EQ(Codes(contest, raw, 0), Codes_(10, "NIL"));
}

// The patterns a hand audit of a whole real sprint found (serial numbers;
// lines cut from the OK1WC round of 2026-03-23 where they name one).

TEST(CrossCheck, AMiscopyOfAnySizeIsMatchedWhenBothNumbersAgree) {
    // OK2QA:20 logged RV6VX for RV6HV (two edits); HB9HTF's call shortened to
    // HB9H; DG1YBN logged SM0OEK (nothing like DR2C) in the minute of DR2C's QSO.
    const Contest contest = Make({{"OK2QA", {{"RV6VX", "40m", "1634", "7", "7"}}},
                                  {"RV6HV", {{"OK2QA", "40m", "1634", "7", "7"}}},
                                  {"OK8SMS", {{"HB9H", "40m", "1653", "33", "38"}}},
                                  {"HB9HTF", {{"OK8SMS", "40m", "1653", "38", "33"}}},
                                  {"DG1YBN", {{"SM0OEK", "40m", "1635", "3", "14"}}},
                                  {"DR2C", {{"DG1YBN", "40m", "1635", "14", "3"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), Codes_{"BUSTED_CALL RV6HV"});
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{""});
    EXPECT_EQ(Codes(contest, outcome, 2), Codes_{"BUSTED_CALL HB9HTF"});
    EXPECT_EQ(Codes(contest, outcome, 3), Codes_{""});
    EXPECT_EQ(Codes(contest, outcome, 4), Codes_{"BUSTED_CALL DR2C"});
    EXPECT_EQ(Codes(contest, outcome, 5), Codes_{""});
}

TEST(CrossCheck, AWrongCallThatCanStandAsWrittenIsNotTakenForTheQso) {
    // OK2BFN logged OM3CPF 32/32; DL8QS's line mirrors the numbers but OM3CPF
    // (no log) was on the air then and 32 fits what others received from it:
    // OK2BFN's line stands, DL8QS's QSO is not in OK2BFN's log.
    const Contest contest = Make({{"DL8QS", {{"OK2BFN", "40m", "1646", "32", "32"}}},
                                  {"OK2BFN", {{"OM3CPF", "40m", "1646", "32", "32"}}},
                                  {"OK1AA", {{"OM3CPF", "40m", "1645", "10", "31"}}},
                                  {"OK1BB", {{"OM3CPF", "40m", "1647", "10", "34"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), Codes_{"NIL"});
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{""});
    // Had OM3CPF been heard with other numbers then, the line could not stand.
    const Contest busted = Make({{"DL8QS", {{"OK2BFN", "40m", "1646", "32", "32"}}},
                                 {"OK2BFN", {{"OM3CPF", "40m", "1646", "32", "32"}}},
                                 {"OK1AA", {{"OM3CPF", "40m", "1645", "10", "51"}}},
                                 {"OK1BB", {{"OM3CPF", "40m", "1647", "10", "54"}}}});
    const CheckOutcome bustedOutcome = Check(busted);
    EXPECT_EQ(Codes(busted, bustedOutcome, 0), Codes_{""});
    EXPECT_EQ(Codes(busted, bustedOutcome, 1), Codes_{"BUSTED_CALL DL8QS"});
}

TEST(CrossCheck, APortableCallDroppedOrAddedIsABustedCall) {
    const Contest contest = Make({{"LZ/OK1ABC", {{"DL1AA", "20m", "1200", "5", "9"}, {"K1BB", "20m", "1210", "6", "3"}}},
                                  {"DL1AA", {{"OK1ABC", "20m", "1200", "9", "5"}}},
                                  {"K1BB", {{"LZ/OK1ABC/P", "20m", "1211", "3", "6"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"", ""}));
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{"BUSTED_CALL LZ/OK1ABC"});
    EXPECT_EQ(Codes(contest, outcome, 2), Codes_{"BUSTED_CALL LZ/OK1ABC"});
}

TEST(CrossCheck, OfTwoEntriesForOneStationTheOneWhoseNumbersMatchIsPaired) {
    // IK5MEL:41 and :47 (a dupe) both log OK2BFN; OK2BFN:52 is the QSO of :47.
    // The first line is a NIL, the confirmed dupe takes its place.
    const Contest contest = Make({{"IK5MEL", {{"OK2BFN", "40m", "1648", "28", "35"},
                                              {"OK2BFN", "40m", "1650", "34", "39", Intake::dupe}}},
                                  {"OK2BFN", {{"IK5MEL", "40m", "1650", "39", "34"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"NIL", ""}));
    EXPECT_TRUE(outcome.verdicts[0][1].credited);
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{""});
}

TEST(CrossCheck, ADupeNeverInheritsTheCreditItsFirstQsoLost) {
    // K1AB's NIL at 1200 and its dupe at 1330: neither is in DL1ABC's log.
    const Contest contest = Make({{"K1AB", {{"DL1ABC", "20m", "1200", "5", "9"},
                                            {"DL1ABC", "20m", "1330", "8", "9", Intake::dupe}}},
                                  {"DL1ABC", {{"JA1ZZ", "20m", "1200", "9", "1"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"NIL", "DUPE"}));
    EXPECT_FALSE(outcome.verdicts[0][0].credited);
    EXPECT_FALSE(outcome.verdicts[0][1].credited);
    // A dupe of a credited QSO is fed again (the plug-in counts it as a dupe).
    const Contest fine = Make({{"K1AB", {{"DL1ABC", "20m", "1200", "5", "9"},
                                         {"DL1ABC", "20m", "1330", "8", "9", Intake::dupe}}},
                               {"DL1ABC", {{"K1AB", "20m", "1200", "9", "5"}}}});
    const CheckOutcome fineOutcome = Check(fine);
    EXPECT_EQ(Codes(fine, fineOutcome, 0), (Codes_{"", "DUPE"}));
    EXPECT_TRUE(fineOutcome.verdicts[0][1].credited);
}

TEST(CrossCheck, ARejectedLineStillConfirmsItsPartner) {
    // SM5DXR:51 lacks its received number (the plug-in rejects it) but it is
    // DL4ME's QSO: only SM5DXR's own line loses credit.
    const Contest contest = Make({{"SM5DXR", {{"DL4ME", "40m", "1706", "38", "", Intake::rejected}}},
                                  {"DL4ME", {{"SM5DXR", "40m", "1706", "59", "38"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), Codes_{"OUTSIDE"});
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{""});
}

TEST(CrossCheck, ALogKeptInLocalTimeOrADayOffIsShiftedByWholeHours) {
    for (const int hoursOff : {1, -2, 24}) {
        std::vector<Station> stations = {{"OK1RZ", {}}};
        for (int i = 0; i < 8; ++i) {
            const std::string call = "K" + std::to_string(i) + "BB";
            const int minute = 12 * 60 + 7 * i, shifted = minute + 60 * hoursOff;
            char own[16], other[16];
            std::snprintf(own, sizeof own, "%02d%02d%02d", 7 + shifted / 1440, (shifted % 1440) / 60, shifted % 60);
            std::snprintf(other, sizeof other, "%02d%02d", minute / 60, minute % 60);
            stations[0].qsos.push_back({call, "40m", own, std::to_string(i + 1), std::to_string(50 + i)});
            stations.push_back({call, {{"OK1RZ", "40m", other, std::to_string(50 + i), std::to_string(i + 1)}}});
        }
        const Contest contest = Make(stations);
        const CheckOutcome outcome = Check(contest);
        EXPECT_EQ(outcome.clockOffsets[0], 60 * hoursOff) << hoursOff;
        EXPECT_EQ(Codes(contest, outcome, 0), Codes_(8, "")) << hoursOff;
        for (size_t l = 1; l < stations.size(); ++l) EXPECT_EQ(Codes(contest, outcome, l), Codes_{""}) << hoursOff;
    }
}

TEST(CrossCheck, TheQsoInTheOtherLogOnAnotherBandIsAWrongBand) {
    const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1200", "5", "9"}}},
                                  {"K1BB", {{"DL1AA", "40m", "1201", "9", "5"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), Codes_{"WRONG_BAND 40m"});
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{"WRONG_BAND 20m"});
    EXPECT_TRUE(LosesCredit(Code::wrongBand));
}

// What each QSO was matched with, so that an organizer can audit a verdict:
// the same QSO on the same band, a miscopy's other side, a WRONG_BAND's
// other band; none for a NIL.
TEST(CrossCheck, EveryQsoNamesTheQsoOfTheOtherLogItWasMatchedWith) {
    const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1200", "5", "9"},
                                             {"K1BX", "40m", "1210", "6", "10"},
                                             {"K1BB", "15m", "1220", "7", "11"},
                                             {"K1BB", "10m", "1230", "8", "12"}}},
                                  {"K1BB", {{"DL1AA", "20m", "1201", "9", "5"},
                                            {"DL1AA", "40m", "1210", "10", "6"},
                                            {"DL1AA", "80m", "1220", "11", "7"}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"", "BUSTED_CALL K1BB", "WRONG_BAND 80m", "NIL"}));
    auto match = [&](size_t log, size_t qso) {
        const QsoRef ref = outcome.matches[log][qso];
        return ref.exists() ? std::to_string(ref.log) + ":" + std::to_string(ref.qso) : std::string("none");
    };
    EXPECT_EQ((Codes_{match(0, 0), match(0, 1), match(0, 2), match(0, 3)}), (Codes_{"1:0", "1:1", "1:2", "none"}));
    EXPECT_EQ((Codes_{match(1, 0), match(1, 1), match(1, 2)}), (Codes_{"0:0", "0:1", "0:2"}));
}

TEST(CrossCheck, AUniqueCallIsBustedWhenItsNumberFillsTheGapOfAStationOneEditAway) {
    // HA6NL logged HB9CWM 41; HB9CMW (no log) gave 40 at 1722 and 42 at 1724.
    const auto contest = [](const char* got1722, const char* got1724) {
        return Make({{"HA6NL", {{"HB9CWM", "80m", "1723", "31", "41"}}},
                     {"OK1AA", {{"HB9CMW", "80m", "1722", "12", got1722}}},
                     {"OK1BB", {{"HB9CMW", "80m", "1724", "13", got1724}}}});
    };
    const Contest fits = contest("40", "42");
    EXPECT_EQ(Codes(fits, Check(fits), 0), Codes_{"BUSTED_CALL HB9CMW"});
    // 41 went to somebody else: it stays UNIQUE, with the possible call named.
    const Contest taken = contest("41", "42");
    EXPECT_EQ(Codes(taken, Check(taken), 0), Codes_{"UNIQUE possible HB9CMW"});
    // A fixed number fits when it is the one everybody got.
    const Contest fixed = contest("41", "41");
    EXPECT_EQ(Codes(fixed, Check(fixed), 0), Codes_{"BUSTED_CALL HB9CMW"});
}

TEST(CrossCheck, AnEntryRetypedAtOnceIsADupeOfTheCorrectedOne) {
    // M7T logged DJ2HE, then at once DJ2YE with the same number received.
    const Contest contest = Make({{"M7T", {{"DJ2HE", "80m", "2126", "160", "314"},
                                           {"DJ2YE", "80m", "2126", "161", "314"},
                                           {"OK1YM", "80m", "2158", "162", "97"},
                                           {"OK1CRM", "80m", "2159", "163", "97"}}},
                                  {"DL9FB", {{"OK1YM", "80m", "2159", "5", "99"}}}});
    const CheckOutcome outcome = Check(contest);
    // OK1YM is held by another log: two QSOs, not a correction.
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"DUPE", "UNIQUE", "", "UNIQUE possible OK1YM"}));
    EXPECT_FALSE(outcome.verdicts[0][0].credited);
}

TEST(CrossCheck, MinutesSinceEpochCountsCalendarDays) {
    EXPECT_EQ(MinutesSinceEpoch(1970, 1, 1, 0, 0), 0);
    EXPECT_EQ(MinutesSinceEpoch(2026, 3, 7, 12, 0), 1772884800 / 60);
    EXPECT_EQ(MinutesSinceEpoch(2024, 3, 1, 0, 0) - MinutesSinceEpoch(2024, 2, 28, 0, 0), 2 * 1440);  // leap day
    EXPECT_EQ(MinutesSinceEpoch(2027, 1, 1, 0, 0) - MinutesSinceEpoch(2026, 12, 31, 23, 59), 1);
}

}  // namespace

// The threads only share the work: a simulated contest large enough for every
// step to split (the clocks, the candidate pairs, the sorts, the verdicts)
// gets the same verdicts, matches and clock offsets on 1, 2 and 3 threads.
TEST(CrossCheck, TheOutcomeDoesNotDependOnTheThreads) {
    SimSettings settings;
    settings.seed = 77;
    settings.logs = 250;
    settings.qsosPerLog = 400;
    const SimContest sim = Simulate(settings, ReadCallPool(kDefaultCallPool));
    std::vector<ParsedLog> logs;
    std::vector<std::vector<Intake>> intake;
    size_t qsos = 0;
    for (const SimLog& log : sim.logs) {
        logs.push_back(ReadLog(LogText(log)));
        intake.emplace_back();
        for (const LogQso& q : logs.back().qsos)
            intake.back().push_back(q.mode == "RTTY" ? Intake::counted : Intake::rejected);
        qsos += logs.back().qsos.size();
    }
    ASSERT_GT(qsos, 60000u);  // a share takes 10,000 lines at least
    const Contest contest = BuildContest(logs, intake);
    const auto describe = [&](const CheckOutcome& outcome) {
        std::string text;
        for (size_t l = 0; l < outcome.verdicts.size(); ++l) {
            text += std::to_string(outcome.clockOffsets[l]) + "\n";
            for (size_t q = 0; q < outcome.verdicts[l].size(); ++q) {
                const Verdict& v = outcome.verdicts[l][q];
                const QsoRef m = outcome.matches[l][q];
                text += std::string(CodeName(v.code)) + (v.credited ? "+" : "-") + std::to_string(v.correct) + " " +
                        std::to_string(v.possible) + " " + (m.exists() ? std::to_string(m.log) + ":" + std::to_string(m.qso) : "") +
                        "\n";
            }
        }
        return text;
    };
    CheckRules rules;
    const std::string one = describe(CrossCheck(contest, rules));
    size_t findings = 0;
    for (size_t at = 0; (at = one.find("\n", at)) != std::string::npos; ++at)
        if (at + 1 < one.size() && std::isupper(static_cast<unsigned char>(one[at + 1]))) ++findings;
    EXPECT_GT(findings, 1000u);  // errors of every kind were simulated
    for (int threads : {2, 3}) {
        rules.threads = threads;
        EXPECT_TRUE(describe(CrossCheck(contest, rules)) == one) << threads << " threads";
    }
}
