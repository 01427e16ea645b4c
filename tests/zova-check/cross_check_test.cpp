// The cross-check rules on small hand-made contests of a few logs each.
#include <gtest/gtest.h>

#include <map>

#include "contest_input.h"
#include "cross_check.h"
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
            text += " " + (v.code == Code::bustedCall ? contest.calls.Text(v.correct) : contest.exchanges.Text(v.correct));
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

TEST(OneEdit, KindsOfMiscopy) {
    const struct {
        const char* a;
        const char* b;
        bool oneEdit;
    } cases[] = {
        {"DL1ABC", "DL1ABD", true},    // changed
        {"DL1ABC", "DL1AABC", true},   // added
        {"DL1ABC", "DL1AB", true},     // lost at the end
        {"DL1ABC", "L1ABC", true},     // lost at the start
        {"DL1ABC", "DL1BAC", true},    // neighbours swapped
        {"DL1ABC", "LD1ABC", true},
        {"DL1ABC", "DL1ABC", false},   // the same call
        {"DL1ABC", "DL1CBA", false},   // a swap of non-neighbours is two edits
        {"DL1ABC", "DL2ABD", false},   // two changes
        {"DL1ABC", "DL1A", false},     // two lost
        {"DL1ABC", "XDL1ABCX", false}, // two added
        {"", "K", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOneEdit(c.a, c.b), c.oneEdit) << c.a << " / " << c.b;
        EXPECT_EQ(IsOneEdit(c.b, c.a), c.oneEdit) << c.b << " / " << c.a;
    }
}

TEST(NearCalls, FindsEveryCallOneEditAwayAndNothingElse) {
    NearCallIndex index;
    const char* calls[] = {"DL1ABC", "DL1ABD", "DL1BAC", "K1ABC", "DL1ABCD", "W1AW"};
    for (uint32_t i = 0; i < std::size(calls); ++i) index.Add(calls[i], i);
    std::vector<uint32_t> found = index.Find("DL1ABC");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<uint32_t>{1, 2, 4}));  // not itself, not K1ABC (two edits)
    found = index.Find("DL1AC");  // a B lost from DL1ABC or from DL1BAC
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<uint32_t>{0, 2}));
    EXPECT_TRUE(index.Find("JA1XYZ").empty());
}

TEST(CrossCheck, BothSidesLoggedWithinTheWindowAreConfirmed) {
    for (const auto& [otherTime, window, expected] :
         {std::tuple{"1203", 3, ""}, {"1157", 3, ""}, {"1204", 3, "NIL"}, {"1204", 4, ""}, {"1200", 0, ""}}) {
        const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1200"}}},
                                      {"K1BB", {{"DL1AA", "20m", otherTime}}}});
        const CheckOutcome outcome = Check(contest, window, false);
        EXPECT_EQ(Codes(contest, outcome, 0), Codes_{expected}) << otherTime << " window " << window;
        EXPECT_EQ(Codes(contest, outcome, 1), Codes_{expected}) << otherTime << " window " << window;
    }
}

TEST(CrossCheck, NotInTheOtherLogIsNil) {
    // K1BB's log lacks DL1AA at 1200; a QSO on another band or far away in time does not confirm it.
    const Contest contest = Make({{"DL1AA", {{"K1BB", "20m", "1200"}, {"K1BB", "40m", "1800"}}},
                                  {"K1BB", {{"DL1AA", "40m", "1801"}, {"DL1AA", "15m", "1200"}}}});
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
    // 0713 for 0731: busted; 099 for 0099 is the same number; 17A for 17a is not.
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"BUSTED_EXCHANGE 0731", "", "BUSTED_EXCHANGE 17a"}));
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
    EXPECT_EQ(Codes(far, outcome, 1), Codes_{"UNIQUE"});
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

TEST(CrossCheck, DuplicatesAndQsosOutsideTheContestAreNotCrossChecked) {
    const Contest contest =
        Make({{"DL1AA", {{"K1BB", "20m", "1200", "0001", "0001", Intake::dupe},
                         {"K1BB", "160m", "0300", "0001", "0001", Intake::rejected},
                         {"K1BB", "40m", "081100", "0001", "0001", Intake::counted, true}}},
              {"K1BB", {{"DL1AA", "40m", "081100", "0001", "0001", Intake::counted, false}}}});
    const CheckOutcome outcome = Check(contest);
    EXPECT_EQ(Codes(contest, outcome, 0), (Codes_{"DUPE", "OUTSIDE", "OUTSIDE"}));
    // A QSO outside the period confirms nothing: K1BB's QSO with DL1AA is not in its log.
    EXPECT_EQ(Codes(contest, outcome, 1), Codes_{"NIL"});
}

TEST(CrossCheck, ALogWhoseClockRunsOffIsComparedWithItsOffsetTakenOut) {
    // DL1AA's clock is 5 minutes ahead: all ten QSOs are off by 5 (4 to 6).
    std::vector<Station> stations = {{"DL1AA", {}}};
    for (int i = 0; i < 10; ++i) {
        const std::string call = "K" + std::to_string(i) + "BB";
        char own[8], other[8];
        std::snprintf(own, sizeof own, "%02d%02d", 12 + i, 5 + (i % 3) - 1);
        std::snprintf(other, sizeof other, "%02d00", 12 + i);
        stations[0].qsos.push_back({call, "20m", own});
        stations.push_back({call, {{"DL1AA", "20m", other}}});
    }
    const Contest contest = Make(stations);
    const CheckOutcome corrected = Check(contest, 3, true);
    EXPECT_EQ(corrected.clockOffsets[0], 5);
    EXPECT_EQ(Codes(contest, corrected, 0), Codes_(10, ""));
    const CheckOutcome raw = Check(contest, 3, false);
    EXPECT_EQ(Codes(contest, raw, 0), Codes_(10, "NIL"));
}

TEST(CrossCheck, MinutesSinceEpochCountsCalendarDays) {
    EXPECT_EQ(MinutesSinceEpoch(1970, 1, 1, 0, 0), 0);
    EXPECT_EQ(MinutesSinceEpoch(2026, 3, 7, 12, 0), 1772884800 / 60);
    EXPECT_EQ(MinutesSinceEpoch(2024, 3, 1, 0, 0) - MinutesSinceEpoch(2024, 2, 28, 0, 0), 2 * 1440);  // leap day
    EXPECT_EQ(MinutesSinceEpoch(2027, 1, 1, 0, 0) - MinutesSinceEpoch(2026, 12, 31, 23, 59), 1);
}

}  // namespace
