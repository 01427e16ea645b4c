// The companion windows' decisions, driven natively: a fake host, a recording
// window sink, and the plug-in's real contest state behind the real link.
#include <gtest/gtest.h>

#include <cmath>

#include "plugin/contest_state.h"
#include "plugin/engine.h"
#include "plugin/stats_api.h"
#include "support/fake_companion.h"
#include "support/temp_dir.h"
#include "ui/call_history.h"
#include "ui/companion_model.h"

namespace {

// Code-page-1251 Cyrillic to UTF-8, so expectations read as the operator sees them.
std::string Cp1251ToUtf8(const std::string& bytes) {
    // Maps bytes 0xC0-0xFF in order onto U+0410..U+044F, and 0xA8 and 0xB8 onto U+0401 and U+0451.
    // Any other byte keeps its value as the code point.
    std::string out;
    for (unsigned char c : bytes) {
        unsigned code = c;
        if (c >= 0xC0) code = 0x410 + (c - 0xC0);
        else if (c == 0xA8) code = 0x401;
        else if (c == 0xB8) code = 0x451;
        // Codes below 0x80 stay one byte; all others become two UTF-8 bytes. For example, byte
        // 0xC0 gives code 0x410, written as 0xC0|0x10 = 0xD0, then 0x80|0x10 = 0x90.
        if (code < 0x80) {
            out += char(code);
        } else {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Builds an RTTY QSO from DL5ZOV in which only the call, band, time and received exchange vary. It
// takes state.lock before adding. The "::" prefix is needed because this helper has the same name;
// without it the call would recurse here.
void AddQso(const char* call, const char* band, int hour, int minute, const char* exch) {
    ContestState& state = State();
    QsoArgs qso;
    qso.ownCall = "DL5ZOV";
    qso.call = call;
    qso.qsoTime = COleDateTime::FromParts(2021, 3, 6, hour, minute);
    qso.mode = "RTTY";
    qso.rstSent = "599";
    qso.rstReceived = "599";
    qso.exchSent = "0001";
    qso.exchReceived = exch;
    qso.band = band;
    std::lock_guard<std::mutex> guard(state.lock);
    ::AddQso(state, qso);
}

// Members are built in declaration order, so the work directory exists before settings is taken
// from State(). SetUp then resets the shared contest state and runs StartSetup, so each test
// starts from the default window state.
class CompanionModel : public ::testing::Test {
protected:
    void SetUp() override {
        // English texts unless a test sets russianUi itself, and such a test sets it back.
        State().russianUi = 0;
        COleDateTime start = COleDateTime::FromParts(2021, 3, 6);
        COleDateTime end = COleDateTime::FromParts(2021, 3, 7);
        const char* e = "";
        // "Start" = 1 first, so this reset starts nothing.
        settings.Write("Start", "1");
        ResetStats0("./", 0, "DL5ZOV", &start, &end, e, e, e, e, e, e, e, e, e, "DL", 0, 0, 0,
                    0.0, 0.0, e, e, e);
        // State() outlives each test, so multiplier lists filled by an earlier test are emptied
        // here.
        for (auto& list : State().multLists) list.clear();
        StartSetup(session, memory, settings, contest.Texts());
    }

    // Each helper refresh starts with refreshReady at 0. Tests that expect 1 afterwards show that
    // this ending of the refresh sets it back.
    RefreshEnd Refresh() {
        State().companion.refreshReady = 0;  // as the call check leaves it when it posts
        return RefreshWindows(session, memory, host, contest, sink, settings);
    }

    ScopedWorkDir dir;
    platform::SettingsFile settings = State().Settings();
    ContestLink& contest = CompanionContestLink();
    SetupSession session;
    CompanionMemory memory;
    FakeHost host;
    RecordingSink sink;
};

// The four cells of a grid row whose band has no QSO with the call.
const std::vector<std::string> kNoQso = {"   -", "   -", "   -", "   -"};

// Drops cell 0, the band title, leaving mode, time, exchange and the last cell.
std::vector<std::string> Cells(size_t row) {
    const std::vector<std::string>& cells = State().prevQsoGrid[row];
    return {cells.begin() + 1, cells.end()};
}

}  // namespace

// With no stored keys the window sits at {10, 400}, all flags are zero and the six bands are
// listed from 160m to 10m.
TEST_F(CompanionModel, SetupStartsFromItsKeys) {
    const SetupStart fresh = StartSetup(session, memory, settings, {"2021", false});
    EXPECT_EQ(fresh.position, (ScreenPoint{10, 400}));
    EXPECT_EQ(session.flags, SetupFlags{});
    EXPECT_EQ(fresh.caption, (WindowText{"Setup ZOVA-RTTY 2021", false, {}}));
    EXPECT_EQ(memory.windowBands, (std::vector<std::string>{"160m", "80m", "40m", "20m", "15m", "10m"}));

    settings.Write("setup_x", "0");
    settings.Write("setup_y", "250");
    settings.Write("setup_window_on_top", "1");
    settings.Write("setup_view_pref", "1");
    const SetupStart stored = StartSetup(session, memory, settings, {"2021", false});
    // A stored x of "0" still gives 10, while the stored y of 250 is used.
    EXPECT_EQ(stored.position, (ScreenPoint{10, 250}));
    // The flags are ordered on top, multiplier view, previous-QSO view. This matches the two "1"
    // keys written above, with the previous-QSO view unset.
    EXPECT_EQ(session.flags, (SetupFlags{1, 1, 0}));
    EXPECT_EQ(memory.windowsOnTop, 1);
}

// Russian texts carry cp1251 = true and are compared after conversion, so the expectations read as
// the operator sees them.
TEST_F(CompanionModel, RussianTextsAreCodePage1251) {
    const ContestTexts ru{"2021", true};
    const SetupStart start = StartSetup(session, memory, settings, ru);
    EXPECT_TRUE(start.caption.cp1251);
    EXPECT_EQ(Cp1251ToUtf8(start.caption.text), "Настройки ZOVA-RTTY 2021");
    EXPECT_EQ(Cp1251ToUtf8(start.labels.toDisplay.text), "Отображать");
    EXPECT_EQ(Cp1251ToUtf8(start.labels.multiplier.text), "Мульт");
    EXPECT_EQ(Cp1251ToUtf8(start.labels.prevQso.text), "Предыдущие QSO");
    EXPECT_EQ(Cp1251ToUtf8(start.labels.windowOnTop.text), "Поверх окон");

    const struct {
        WindowText text;
        const char* expected;
    } cases[] = {
        {captions::MultiplierByCheckBox(ru), "ZOVA-RTTY-2021 Мульт"},
        {captions::PrevQsoByCheckBox(ru), "ZOVA-RTTY-2021 Предыдущие QSO"},
        {captions::MultiplierByRefresh(ru), "ZOVA-RTTY-2021 Отработанные мульты"},
        {captions::PrevQso(ru), "ZOVA-RTTY-2021 Предыдущие QSO"},
        {captions::PrevQsoWithCall(ru, "DL1ABC"), "ZOVA-RTTY-2021 Предыдущие QSO c DL1ABC "},
        {captions::MultipliersWorked(ru, 12, "20m"), "ZOVA-RTTY-2021  отработанных мультов 12 на 20m"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.text.cp1251) << c.expected;
        EXPECT_EQ(Cp1251ToUtf8(c.text.text), c.expected);
    }
    // The "c" before the call is the Latin letter.
    EXPECT_NE(captions::PrevQsoWithCall(ru, "X").text.find(" c X "), std::string::npos);
}

// The check-box caption for previous QSOs has a comma that the refresh caption lacks. A "%s"
// inside a call is copied literally, not used as a format.
TEST_F(CompanionModel, EnglishCaptions) {
    const ContestTexts en{"2021", false};
    EXPECT_EQ(captions::MultiplierByCheckBox(en).text, "ZOVA-RTTY-2021 Mult");
    EXPECT_EQ(captions::PrevQsoByCheckBox(en).text, "ZOVA-RTTY-2021 Previous, QSO");
    EXPECT_EQ(captions::MultiplierByRefresh(en).text, "ZOVA-RTTY-2021 Working mult");
    EXPECT_EQ(captions::PrevQsoWithCall(en, "DL1%sABC").text,
              "ZOVA-RTTY-2021 Previous QSO with DL1%sABC ");
    EXPECT_EQ(captions::MultipliersWorked(en, 12, "20m").text, "ZOVA-RTTY-2021  mult worked 12 on 20m");
}

// With no host the refresh still opens both wanted windows, multiplier first. It writes their view
// keys, calls the host zero times, ends as noHost and sets refreshReady back to 1. Windows that
// are already open are not opened again.
TEST_F(CompanionModel, RefreshOpensTheWantedWindowsEvenWithoutHost) {
    session.flags.viewMult = 1;
    session.flags.viewPrevQso = 1;
    host.attached = false;
    EXPECT_EQ(Refresh(), RefreshEnd::noHost);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"open mult", "open prev"}));
    EXPECT_EQ(sink.caption[CompanionWindow::multiplier].text, "ZOVA-RTTY-2021 Working mult");
    EXPECT_EQ(sink.caption[CompanionWindow::prevQso].text, "ZOVA-RTTY-2021 Previous QSO");
    EXPECT_EQ(settings.Read("setup_view_pref"), "1");
    EXPECT_EQ(settings.Read("setup_view_prev_qso"), "1");
    EXPECT_EQ(host.calls, 0);
    EXPECT_EQ(State().companion.refreshReady.load(), 1);
    // Already open: not opened again.
    Refresh();
    EXPECT_EQ(sink.events.size(), 2u);
}

// A two-character call ends the refresh as shortCall before the grid, caption, windows or band are
// touched. The band index stays 3 although the dial moved to 7.04 MHz. Only the current call is
// stored.
TEST_F(CompanionModel, TwoCharacterCallChangesNothing) {
    session.flags.viewPrevQso = 1;
    AddQso("UA9XX", "20m", 10, 0, "0015");
    host.fields[kCallField] = "UA9XX";
    host.dialHz = 14080000;
    Refresh();
    const PrevQsoGrid before = State().prevQsoGrid;
    const auto captionBefore = sink.caption[CompanionWindow::prevQso];
    const size_t eventsBefore = sink.events.size();
    host.fields[kCallField] = "UA";
    host.dialHz = 7040000;
    EXPECT_EQ(Refresh(), RefreshEnd::shortCall);
    EXPECT_EQ(State().prevQsoGrid, before);
    EXPECT_EQ(sink.caption[CompanionWindow::prevQso], captionBefore);
    EXPECT_EQ(sink.events.size(), eventsBefore);
    EXPECT_EQ(memory.currentBandIndex, 3);
    EXPECT_EQ(memory.currentCall, "UA");
    EXPECT_EQ(host.fieldWrites.size(), 1u);  // only the first refresh's pre-fill
    EXPECT_EQ(State().companion.refreshReady.load(), 1);
}

// Each band row keeps the latest QSO with the call: 11:40 replaces 10:05 on 20 m. Calls compare
// case-sensitively, so the "dl1abc" QSO on 40 m is not shown.
TEST_F(CompanionModel, GridShowsTheLastQsoWithTheCallOnEachBand) {
    session.flags.viewPrevQso = 1;
    AddQso("DL1ABC", "20m", 10, 5, "015");
    AddQso("DL1ABC", "20m", 11, 40, "022");  // a duplicate, and the last one on 20 m
    AddQso("dl1abc", "40m", 12, 0, "030");   // another call: case matters
    AddQso("DL1ABC", "80m", 9, 1, "007");
    host.fields[kCallField] = "DL1ABC";
    // A non-empty gate field blocks the exchange pre-fill.
    host.fields[kPrefillGate] = "x";
    host.dialHz = 14080000;
    EXPECT_EQ(Refresh(), RefreshEnd::done);
    EXPECT_EQ(Cells(3), (std::vector<std::string>{"RTTY", "11:40", "022", "   -"}));
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"RTTY", "09:01", "007", "   -"}));
    for (size_t row : {0, 2, 4, 5}) EXPECT_EQ(Cells(row), kNoQso) << row;
    EXPECT_EQ(State().prevQsoGrid[0][0], "80m") << "band titles stay";
    EXPECT_EQ(sink.caption[CompanionWindow::prevQso].text, "ZOVA-RTTY-2021 Previous QSO with DL1ABC ");
    EXPECT_TRUE(host.fieldWrites.empty()) << "field 9 filled: no pre-fill";

    // An empty call clears every row and drops "with <call>" from the caption.
    host.fields[kCallField] = "";
    EXPECT_EQ(Refresh(), RefreshEnd::done);
    for (size_t row = 0; row < kGridRows; ++row) EXPECT_EQ(Cells(row), kNoQso);
    EXPECT_EQ(sink.caption[CompanionWindow::prevQso].text, "ZOVA-RTTY-2021 Previous QSO");
}

// A pre-fill is written only when the gate field is empty and there is a call. It writes whatever
// the lookup returns, even an empty result. An empty line, a line with no blank or a line starting
// with a blank, met before the matching line, ends the lookup with an empty result. A line like
// "UA3XYZ 17" gives its last four characters, "Z 17".
TEST_F(CompanionModel, ExchangePrefillFromTheCallHistory) {
    const struct {
        std::vector<std::string> history;
        std::string call, gate;
        std::optional<std::string> written;
    } cases[] = {
        {{"DL1ABC HANS 0042", "UA3XYZ IVAN 0117"}, "UA3XYZ", "", "0117"},
        {{"DL1ABC HANS 0042", "UA3XYZ IVAN 0117"}, "UA3XYZ", "599", std::nullopt},
        {{"DL1ABC HANS 0042"}, "UA3XYZ", "", ""},
        {{"NOBLANK", "UA3XYZ IVAN 0117"}, "UA3XYZ", "", ""},
        {{" UA3XYZ IVAN 0117", "UA3XYZ IVAN 0117"}, "UA3XYZ", "", ""},
        {{"", "UA3XYZ IVAN 0117"}, "UA3XYZ", "", ""},
        {{"UA3XYZ 17"}, "UA3XYZ", "", "Z 17"},
        {{"UA3XYZ IVAN 0117"}, "ua3xyz", "", ""},
        {{"UA3XYZ IVAN 0117"}, "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        State().callHistory = c.history;
        host.fieldWrites.clear();
        host.fields[kCallField] = c.call;
        host.fields[kPrefillGate] = c.gate;
        Refresh();
        if (c.written) {
            ASSERT_EQ(host.fieldWrites.size(), 1u) << c.call;
            EXPECT_EQ(host.fieldWrites[0], (std::pair<int, std::string>{kExchangeField, *c.written}));
        } else {
            EXPECT_TRUE(host.fieldWrites.empty()) << c.call << " / " << c.gate;
        }
    }
}

// A line matches only if its text up to the first blank equals the call, so "K1X" is skipped. The
// result is the line's last four characters, or the whole line when it is shorter than five.
TEST(CallHistory, ShortLinesAndExactKeys) {
    EXPECT_EQ(LookupCallHistory({"K1 AB"}, "K1"), "1 AB");
    EXPECT_EQ(LookupCallHistory({"K1 A"}, "K1"), "K1 A") << "shorter than five: the whole line";
    EXPECT_EQ(LookupCallHistory({"K1X A 0001", "K1 B 0002"}, "K1"), "0002");
    EXPECT_EQ(LookupCallHistory({}, "K1"), "");
}

TEST_F(CompanionModel, SpotMacroRunsWhenTheDialMovedMoreThan300Hz) {
    const struct {
        double dial;
        bool spot;
    } steps[] = {{14080000, true}, {14080250, false}, {14080301, true}, {14080301, false},
                 {14080001, false}, {14080000, true}, {29600000, true}};
    for (const auto& step : steps) {
        host.macros.clear();
        host.dialHz = step.dial;
        Refresh();
        EXPECT_EQ(host.macros, step.spot ? std::vector<std::string>{"<SP1>"} : std::vector<std::string>{})
            << std::fixed << step.dial;
    }
    EXPECT_EQ(memory.lastSpotFrequency, 29600000);
}

// The caption count is the size of the band's multiplier list: 12 entries at index 3 give "12 on
// 20m". 29.6 MHz ends as noBand and changes nothing.
TEST_F(CompanionModel, MultiplierWindowFollowsTheDialsBand) {
    session.flags.viewMult = 1;
    State().multLists[3].assign(12, "0001");
    State().multLists[0] = {"0001", "0002"};
    host.dialHz = 14080000;
    EXPECT_EQ(Refresh(), RefreshEnd::done);
    EXPECT_EQ(memory.currentBandIndex, 3);
    EXPECT_EQ(sink.caption[CompanionWindow::multiplier].text, "ZOVA-RTTY-2021  mult worked 12 on 20m");
    EXPECT_EQ(sink.events.back(), "repaint mult");

    // 29 MHz is no band: index, caption and picture stay.
    sink.events.clear();
    host.dialHz = 29600000;
    EXPECT_EQ(Refresh(), RefreshEnd::noBand);
    EXPECT_EQ(memory.currentBandIndex, 3);
    EXPECT_EQ(sink.caption[CompanionWindow::multiplier].text, "ZOVA-RTTY-2021  mult worked 12 on 20m");
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(State().companion.refreshReady.load(), 1);

    host.dialHz = 1840000;
    Refresh();
    EXPECT_EQ(memory.currentBandIndex, 0);
    EXPECT_EQ(sink.caption[CompanionWindow::multiplier].text, "ZOVA-RTTY-2021  mult worked 2 on 160m");
}

// The index comes from the whole megahertz: 1, 3, 7, 14, 21 and 28 give 0 to 5. So 1999999 is
// still band 0, but 2000000 is no band. NaN, infinities, negatives and huge values give no band.
TEST(CompanionDial, BandByWholeMegahertz) {
    const struct {
        double hz;
        std::optional<int> band;
    } cases[] = {{1840000, 0},   {1999999, 0},  {3500000, 1},   {7000000, 2},  {14350000, 3},
                 {21000000, 4},  {28999999, 5}, {29600000, {}}, {2000000, {}}, {999999, {}},
                 {0, {}},        {-14e6, {}},   {NAN, {}},      {INFINITY, {}}, {4294967295.0, {}},
                 {1e300, {}}};
    for (const auto& c : cases) EXPECT_EQ(BandIndexOfDial(c.hz), c.band) << c.hz;
}

TEST_F(CompanionModel, AFailedHostCallEndsTheRefreshAndIsReportedOnce) {
    session.flags.viewPrevQso = 1;
    host.fields[kCallField] = "DL1ABC";
    host.dialHz = 14080000;
    // A refresh makes five host calls here: the four reads plus the spot macro. Resetting
    // lastSpotFrequency to 0 makes the spot run each time.
    for (int failing = 1; failing <= 5; ++failing) {  // each of the refresh's host calls
        SCOPED_TRACE(failing);
        host.calls = 0;
        host.failFromCall = failing;
        host.macros.clear();
        memory.lastSpotFrequency = 0;
        EXPECT_EQ(Refresh(), RefreshEnd::hostFailed);
        EXPECT_EQ(State().companion.refreshReady.load(), 1) << "the next call check may post again";
    }
    // Only the first failure of this Setup run is reported.
    ASSERT_EQ(sink.reports.size(), 1u) << "one report per run of the Setup window";
    EXPECT_EQ(sink.reports[0], (WindowText{"Dorv is not answering: ", false, "the host has gone"}));

    host.failFromCall = 0;
    // The first answering refresh sends an empty WindowText, which clears the report. A later
    // failure in the same run adds none.
    EXPECT_EQ(Refresh(), RefreshEnd::done);
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_EQ(sink.reports[1], WindowText{}) << "the report goes once the host answers";
    host.failFromCall = 1;
    host.calls = 0;
    Refresh();
    EXPECT_EQ(sink.reports.size(), 2u) << "still once per run";
}

// Ticking a box opens its window with the check-box caption, posts a refresh and writes its view
// key. Unticking only closes it. ToggleOnTop closes both windows and posts, and the refresh
// reopens the wanted ones.
TEST_F(CompanionModel, CheckBoxesOpenAndCloseTheWindows) {
    ToggleWindow(CompanionWindow::multiplier, session, sink, settings, contest.Texts());
    EXPECT_EQ(sink.events, (std::vector<std::string>{"open mult", "post"}));
    EXPECT_EQ(sink.caption[CompanionWindow::multiplier].text, "ZOVA-RTTY-2021 Mult");
    EXPECT_EQ(session.flags.viewMult, 1);
    EXPECT_EQ(settings.Read("setup_view_pref"), "1");

    ToggleWindow(CompanionWindow::prevQso, session, sink, settings, contest.Texts());
    EXPECT_EQ(sink.caption[CompanionWindow::prevQso].text, "ZOVA-RTTY-2021 Previous, QSO");

    sink.events.clear();
    ToggleWindow(CompanionWindow::multiplier, session, sink, settings, contest.Texts());
    EXPECT_EQ(sink.events, (std::vector<std::string>{"close mult"}));
    EXPECT_EQ(session.flags.viewMult, 0);
    EXPECT_EQ(settings.Read("setup_view_pref"), "0");
    Refresh();
    EXPECT_FALSE(sink.IsOpen(CompanionWindow::multiplier)) << "unticked: the refresh leaves it closed";

    // Window on top: both windows close, the refresh reopens the wanted ones.
    ToggleWindow(CompanionWindow::multiplier, session, sink, settings, contest.Texts());
    sink.events.clear();
    ToggleOnTop(session, memory, sink, settings);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"close mult", "close prev", "post"}));
    EXPECT_EQ(memory.windowsOnTop, 1);
    EXPECT_EQ(sink.shownFlags, (SetupFlags{1, 1, 1}));
    EXPECT_EQ(settings.Read("setup_window_on_top"), "1");
    Refresh();
    EXPECT_TRUE(sink.IsOpen(CompanionWindow::multiplier));
    EXPECT_TRUE(sink.IsOpen(CompanionWindow::prevQso));
    ToggleOnTop(session, memory, sink, settings);
    EXPECT_EQ(settings.Read("setup_window_on_top"), "0");
    EXPECT_EQ(session.flags, (SetupFlags{0, 1, 1})) << "view flags stay";
}

// With no keys both windows default to {10, 400}, and a stored dxcc_x of 300 moves only x.
TEST_F(CompanionModel, PositionMemoryWritesOnlyWhatMoved) {
    settings.Write("dxcc_x", "300");
    EXPECT_EQ(CompanionWindowPosition(CompanionWindow::multiplier, memory, settings), (ScreenPoint{300, 400}));
    EXPECT_EQ(CompanionWindowPosition(CompanionWindow::prevQso, memory, settings), (ScreenPoint{10, 400}));

    // The position equals memory.lastWindowPos, so no key is written.
    RememberPosition(PositionedWindow::prevQso, {10, 400}, memory, settings);
    EXPECT_EQ(settings.Read("prev_x"), "") << "unmoved: nothing written";
    // Only y differs from the remembered position, so only prev_y is written.
    RememberPosition(PositionedWindow::prevQso, {10, 520}, memory, settings);
    EXPECT_EQ(settings.Read("prev_x"), "");
    EXPECT_EQ(settings.Read("prev_y"), "520");
    // The position is shared: the mouse moving to another window writes its keys.
    RememberPosition(PositionedWindow::setup, {-1200, 80}, memory, settings);
    EXPECT_EQ(settings.Read("setup_x"), "-1200");
    EXPECT_EQ(settings.Read("setup_y"), "80");
    EXPECT_EQ(memory.lastWindowPos, (ScreenPoint{-1200, 80}));
}

// The fixed prefix is code page 1251, while the host's own message stays in utf8Tail untouched.
TEST_F(CompanionModel, RussianReportKeepsTheHostsWordsApart) {
    host.failFromCall = 1;
    session.flags = {};
    State().russianUi = 1;
    Refresh();
    State().russianUi = 0;
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_TRUE(sink.reports[0].cp1251);
    EXPECT_EQ(Cp1251ToUtf8(sink.reports[0].text), "Dorv не отвечает: ");
    EXPECT_EQ(sink.reports[0].utf8Tail, "the host has gone") << "not decoded as code page 1251";
}

// With no host, start macros and the refresh make no host call. Windows open from the stored view
// keys alone, and nothing is reported.
TEST_F(CompanionModel, WithoutTheHostsObjectTheWindowsOpenAndNothingElseHappens) {
    host.attached = false;
    settings.Write("setup_view_pref", "1");
    settings.Write("setup_view_prev_qso", "1");
    StartSetup(session, memory, settings, contest.Texts());
    RunStartMacros(session, host, sink, contest.Texts());
    EXPECT_EQ(Refresh(), RefreshEnd::noHost);
    EXPECT_TRUE(sink.IsOpen(CompanionWindow::multiplier));
    EXPECT_TRUE(sink.IsOpen(CompanionWindow::prevQso));
    EXPECT_EQ(host.calls, 0) << "no macro, no field read";
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_EQ(State().companion.refreshReady.load(), 1);
}

// While the windows close nothing calls the host and nothing is reported; the
// call check may post again all the same.
TEST_F(CompanionModel, ClosingWindowsMakeNoHostCallAndNoReport) {
    host.fields[kCallField] = "DL1ABC";
    host.dialHz = 14080000;
    // While closing, neither the start macros nor a refresh message call the host, yet
    // refreshReady goes back to 1.
    sink.closing = true;
    RunStartMacros(session, host, sink, contest.Texts());
    State().companion.refreshReady = 0;
    OnRefreshMessage(session, memory, host, contest, sink, settings);
    EXPECT_EQ(host.calls, 0);
    EXPECT_EQ(State().companion.refreshReady.load(), 1);

    // A close that comes during a call into the host ends the refresh there,
    // and the failure it caused is not the host's.
    sink.closing = false;
    host.failFromCall = 1;
    // The close arrives during the first host call. The refresh then ends as closing after that
    // one call, with no report, even though the call failed.
    host.onCall = [&] { sink.closing = true; };
    EXPECT_EQ(Refresh(), RefreshEnd::closing);
    EXPECT_EQ(host.calls, 1);
    EXPECT_TRUE(sink.reports.empty());
}

// A call into the host waits in a loop that may deliver the next refresh
// message: it runs after the current refresh, not inside it.
TEST_F(CompanionModel, ARefreshAskedForDuringARefreshRunsAfterIt) {
    host.fields[kCallField] = "DL1ABC";
    host.dialHz = 14080000;
    int nested = 0, depth = 0, deepest = 0;
    // The first host call delivers a nested refresh message. deepest staying 1 shows the nested
    // refresh made no host call itself; it ran after the outer refresh. That gives nine calls: two
    // refreshes of four reads plus one spot, since the dial did not move for the second.
    host.onCall = [&] {
        deepest = std::max(deepest, depth);
        if (nested++ == 0) {
            ++depth;
            OnRefreshMessage(session, memory, host, contest, sink, settings);
            --depth;
        }
    };
    ++depth;
    OnRefreshMessage(session, memory, host, contest, sink, settings);
    --depth;
    EXPECT_EQ(deepest, 1) << "no call into the host from a nested refresh";
    EXPECT_EQ(host.calls, 2 * 4 + 1) << "two whole refreshes (fields 5, 9, 6 and the dial), the spot once";
    EXPECT_FALSE(session.refreshing);
}

// After every toggle the shown check boxes equal session.flags, in the order on top, multiplier,
// previous QSOs.
TEST_F(CompanionModel, ACheckBoxShowsTheFlagsAsTheyNowAre) {
    for (CompanionWindow window : {CompanionWindow::multiplier, CompanionWindow::prevQso}) {
        ToggleWindow(window, session, sink, settings, contest.Texts());
        EXPECT_EQ(sink.shownFlags, session.flags);
    }
    EXPECT_EQ(sink.shownFlags, (SetupFlags{0, 1, 1}));
    ToggleWindow(CompanionWindow::multiplier, session, sink, settings, contest.Texts());
    EXPECT_EQ(sink.shownFlags, (SetupFlags{0, 0, 1}));
}

// The Setup window has position keys but no view key (nullptr). Each companion window has both.
TEST(CompanionKeys, EachWindowHasItsPositionKeysAndTheCompanionsTheirViewKey) {
    EXPECT_STREQ(KeysOf(PositionedWindow::setup).x, "setup_x");
    EXPECT_STREQ(KeysOf(PositionedWindow::setup).y, "setup_y");
    EXPECT_EQ(KeysOf(PositionedWindow::setup).view, nullptr);
    EXPECT_STREQ(KeysOf(Positioned(CompanionWindow::multiplier)).x, "dxcc_x");
    EXPECT_STREQ(KeysOf(Positioned(CompanionWindow::multiplier)).view, "setup_view_pref");
    EXPECT_STREQ(KeysOf(Positioned(CompanionWindow::prevQso)).y, "prev_y");
    EXPECT_STREQ(KeysOf(Positioned(CompanionWindow::prevQso)).view, "setup_view_prev_qso");
}
