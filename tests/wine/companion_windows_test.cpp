// The companion windows for real: Stats.dll loaded by a test program that
// plays the host (its automation object registered as "Dorv2.Application",
// the exports called from the main thread, which pumps messages between
// calls as a GUI host does). The windows are found by caption, driven with
// the messages an operator's clicks and keys produce, and read back: texts,
// positions, styles and the pixels the owner-drawn buttons paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "host_calls.h"
#include "resource.h"
#include "support/plugin_under_test.h"
#include "support/host_path.h"
#include "support/temp_dir.h"
#include "wine/fake_dorv.h"
#include "wine/message_pump.h"
#include "wine/window_driver.h"

namespace {

constexpr int kWaitMs = 15000;
const char kSetupCaption[] = "Setup ZOVA-RTTY 2021";

std::string PluginPath() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    return PluginUnderTest(program);
}

// A window's picture, captured through WM_PRINT: what the window paints,
// whatever covers it on the screen.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Dark (text) pixels inside [left, right) x [top, bottom).
    int DarkPixels(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = std::max(0, top); y < std::min(bottom, height); ++y)
            for (int x = std::max(0, left); x < std::min(right, width); ++x) {
                const COLORREF c = At(x, y);
                if (GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96) ++count;
            }
        return count;
    }
};

Picture Capture(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PrintWindow(window, dc, PW_CLIENTONLY);
    GdiFlush();
    const auto* raw = static_cast<const DWORD*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back(RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

std::string Caption(HWND window) { return WindowText(window); }

std::wstring WideText(HWND window) {
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

POINT Corner(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top};
}

bool Topmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool Ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// An operator's click on a check box (it toggles and notifies its dialog).
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

HostQso Qso(const std::string& call, const std::string& band, unsigned freqHz, const std::string& exch,
            int hour, int minute) {
    HostQso qso;
    qso.ownCall = "DL5ZOV";
    qso.call = call;
    qso.band = band;
    qso.freqHz = freqHz;
    qso.exchSent = "0001";
    qso.exchReceived = exch;
    qso.time = COleDateTime::FromParts(2021, 3, 6, hour, minute);
    return qso;
}

class CompanionWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // A test whose host stalled past the close's limit leaves the plug-in
        // pinned for the rest of its process: a later test there would not
        // get a fresh library. ctest runs every test in a process of its own.
        if (GetModuleHandleA("Stats.dll"))
            GTEST_SKIP() << "the plug-in is still loaded (pinned by an earlier test of this process)";
        dir = std::make_unique<ScopedWorkDir>();
        std::filesystem::create_directories("Plugins");
        dorv = std::make_unique<FakeDorv>(Home());
        plugin = std::make_unique<PluginLibrary>(PluginPath());
    }
    // Where the host's object lives: the real host's lives on the thread that
    // calls the exports (this one), which pumps messages between the calls.
    virtual DorvHome Home() const { return DorvHome::callingThread; }
    void TearDown() override {
        plugin.reset();  // the unload closes the windows
        dorv.reset();
        dir.reset();
    }

    void Settings(const std::string& lines) {
        std::ofstream("Plugins/ZOVA-RTTY.ini", std::ios::binary) << "[Settings]\r\n" << lines;
    }
    std::string Setting(const char* key) {
        char value[100] = {};
        GetPrivateProfileStringA("Settings", key, "", value, sizeof value, ".\\Plugins\\ZOVA-RTTY.ini");
        return value;
    }

    int Reset(const char* prefix = "DL") {
        HostReset reset;
        reset.folder = dir->path().string() + "\\";
        reset.ownCall = "DL5ZOV";
        reset.start = COleDateTime::FromParts(2021, 3, 6);
        reset.end = COleDateTime::FromParts(2021, 3, 7, 23, 59);
        reset.ownPrefix = prefix;
        return CallReset(*plugin, reset);
    }

    // The operator types in the host's entry line; the host checks the call.
    void Type(const std::string& call) {
        dorv->SetEntryField(5, call);
        CallCheckCall(*plugin, call.c_str(), "RTTY", "DL", "20m", nullptr);
    }

    HWND WaitForWindow(const char* caption) {
        HWND found = nullptr;
        PumpUntil([&] { return (found = FindOwnDialog(caption)) != nullptr; }, kWaitMs);
        return found;
    }
    HWND WaitForCaption(HWND window, const std::string& caption) {
        PumpUntil([&] { return Caption(window) == caption; }, kWaitMs);
        return window;
    }
    HWND StartSetup(const char* prefix = "DL") {
        EXPECT_EQ(Reset(prefix), 1);
        HWND setup = WaitForWindow(kSetupCaption);
        EXPECT_NE(setup, nullptr) << "no Setup window";
        return setup;
    }

    std::unique_ptr<ScopedWorkDir> dir;
    std::unique_ptr<FakeDorv> dorv;
    std::unique_ptr<PluginLibrary> plugin;
};

}  // namespace

TEST_F(CompanionWindows, ResetStartsTheSetupWindowAndTheNextPlainResetDoesNot) {
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(dorv->WaitForMacros(2, kWaitMs));
    EXPECT_EQ(dorv->Macros(), (std::vector<std::string>{"<MODE:RTTY>", "<BAUDRATE:45.45>"}));
    EXPECT_EQ(Setting("Start"), "1");

    const POINT corner = Corner(setup);
    EXPECT_EQ(corner.x, 10);
    EXPECT_EQ(corner.y, 400);
    EXPECT_TRUE(Topmost(setup));
    EXPECT_NE(SendMessageW(setup, WM_GETICON, ICON_BIG, 0), 0) << "icon 108";
    EXPECT_TRUE(GetMenuState(GetSystemMenu(setup, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_DISABLED);
    for (int box : {IDC_SETUP_MULTIPLIER, IDC_SETUP_PREV_QSO, IDC_SETUP_ON_TOP}) EXPECT_FALSE(Ticked(setup, box));
    EXPECT_EQ(ItemText(setup, IDC_SETUP_TO_DISPLAY), "To display");
    EXPECT_EQ(FindOwnDialog("ZOVA-RTTY-2021 Working mult"), nullptr);

    // Enter does nothing.
    PostMessageW(GetDlgItem(setup, IDC_SETUP_MULTIPLIER), WM_KEYDOWN, VK_RETURN, 0);
    PumpMessagesFor(200);
    EXPECT_TRUE(IsWindowVisible(setup));

    // "Start" reads 1: this reset starts nothing and leaves 0.
    EXPECT_EQ(Reset(), 1);
    PumpMessagesFor(300);
    EXPECT_EQ(Setting("Start"), "0");
    EXPECT_EQ(dorv->Macros().size(), 2u) << "no second Setup window";
    EXPECT_EQ(FindOwnDialog(kSetupCaption), setup);
}

TEST_F(CompanionWindows, StoredKeysOpenTheWindowsWhereTheyWere) {
    Settings("setup_x=0\r\nsetup_y=250\r\ndxcc_x=620\r\ndxcc_y=40\r\nprev_x=300\r\nprev_y=520\r\n"
             "setup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    HWND mult = WaitForWindow("ZOVA-RTTY-2021 Working mult");
    HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_NE(mult, nullptr);
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(Corner(setup).x, 10);
    EXPECT_EQ(Corner(setup).y, 250);
    EXPECT_EQ(Corner(mult).x, 620);
    EXPECT_EQ(Corner(mult).y, 40);
    EXPECT_EQ(Corner(prev).x, 300);
    EXPECT_EQ(Corner(prev).y, 520);
    EXPECT_TRUE(Ticked(setup, IDC_SETUP_MULTIPLIER));
    EXPECT_TRUE(Ticked(setup, IDC_SETUP_PREV_QSO));
    EXPECT_FALSE(Topmost(mult));
    EXPECT_FALSE(Topmost(prev));
    EXPECT_TRUE(GetMenuState(GetSystemMenu(prev, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_DISABLED);
    EXPECT_NE(SendMessageW(mult, WM_GETICON, ICON_BIG, 0), 0);

    // A dragged window remembers where it went once the mouse rests on it.
    SetWindowPos(prev, nullptr, 333, 444, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(prev, WM_SETCURSOR, WPARAM(prev), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(Setting("prev_x"), "333");
    EXPECT_EQ(Setting("prev_y"), "444");

    // The multiplier window's button follows the window's size.
    SetWindowPos(mult, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{}, button{};
    GetClientRect(mult, &client);
    GetClientRect(GetDlgItem(mult, IDC_MULTIPLIER_BUTTON), &button);
    GetWindowRect(GetDlgItem(mult, IDC_MULTIPLIER_BUTTON), &button);
    EXPECT_EQ(button.right - button.left, client.right - 4);
    EXPECT_EQ(button.bottom - button.top, client.bottom - 4);
}

TEST_F(CompanionWindows, CheckBoxesOpenAndCloseTheWindowsAndWindowOnTopReopensThem) {
    dorv->SetDialFrequency(14080000);
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);

    Click(setup, IDC_SETUP_MULTIPLIER);
    // Opened with the box's caption, then the refresh it posts names the band.
    HWND mult = WaitForWindow("ZOVA-RTTY-2021  mult worked 0 on 20m");
    ASSERT_NE(mult, nullptr);
    EXPECT_TRUE(Ticked(setup, IDC_SETUP_MULTIPLIER));
    EXPECT_EQ(Setting("setup_view_pref"), "1");

    Click(setup, IDC_SETUP_PREV_QSO);
    HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(Setting("setup_view_prev_qso"), "1");

    Click(setup, IDC_SETUP_MULTIPLIER);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(mult); }, kWaitMs));
    EXPECT_FALSE(Ticked(setup, IDC_SETUP_MULTIPLIER));
    EXPECT_EQ(Setting("setup_view_pref"), "0");
    Type("");
    PumpMessagesFor(300);
    EXPECT_EQ(FindOwnDialog("ZOVA-RTTY-2021  mult worked 0 on 20m"), nullptr) << "unticked stays closed";

    // Window on top: the open window closes and comes back topmost.
    EXPECT_FALSE(Topmost(prev));
    Click(setup, IDC_SETUP_ON_TOP);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(prev); }, kWaitMs));
    HWND topmost = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_NE(topmost, nullptr);
    EXPECT_TRUE(Topmost(topmost));
    EXPECT_EQ(Setting("setup_window_on_top"), "1");
    EXPECT_TRUE(Ticked(setup, IDC_SETUP_ON_TOP));
}

TEST_F(CompanionWindows, EscapeHidesACompanionWindowUntilItsBoxIsTickedAgain) {
    Settings("setup_view_prev_qso=1\r\n");
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_NE(prev, nullptr);
    HWND button = GetDlgItem(prev, IDC_PREV_QSO_BUTTON);

    PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);  // Enter does nothing
    PumpMessagesFor(200);
    EXPECT_TRUE(IsWindowVisible(prev));
    PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(prev); }, kWaitMs));
    EXPECT_TRUE(IsWindow(prev)) << "hidden, still the window the refresh follows";
    Type("DL1ABC");
    WaitForCaption(prev, "ZOVA-RTTY-2021 Previous QSO with DL1ABC ");
    EXPECT_EQ(Caption(prev), "ZOVA-RTTY-2021 Previous QSO with DL1ABC ");
    EXPECT_FALSE(IsWindowVisible(prev));

    Click(setup, IDC_SETUP_PREV_QSO);  // unticked: the hidden window goes
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(prev); }, kWaitMs));
    Click(setup, IDC_SETUP_PREV_QSO);  // ticked: a new one
    HWND again = WaitForWindow("ZOVA-RTTY-2021 Previous QSO with DL1ABC ");
    EXPECT_NE(again, nullptr);
}

TEST_F(CompanionWindows, TypingACallFillsThePreviousQsoWindow) {
    std::ofstream("Plugins/ZOVA_RTTY_CH.hlp", std::ios::binary)
        << "DL1ABC HANS 0042\r\nUA3XYZ IVAN 0117\r\n";
    Settings("setup_view_prev_qso=1\r\n");
    dorv->SetDialFrequency(14080000);
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(CallAddData(*plugin, Qso("UA3XYZ", "20m", 14080000, "0117", 10, 5)), 1);
    ASSERT_EQ(CallAddData(*plugin, Qso("UA3XYZ", "40m", 7040000, "0117", 11, 40)), 1);
    HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_NE(prev, nullptr);
    HWND button = GetDlgItem(prev, IDC_PREV_QSO_BUTTON);

    // No call typed: the plain background.
    Picture empty = Capture(button);
    ASSERT_GT(empty.width, 300);
    EXPECT_EQ(empty.At(5, 5), RGB(255, 250, 198));
    EXPECT_EQ(empty.DarkPixels(0, 0, empty.width, empty.height), 0);

    EXPECT_TRUE(dorv->WaitForMacros(3, kWaitMs));
    EXPECT_EQ(dorv->Macros(), (std::vector<std::string>{"<MODE:RTTY>", "<BAUDRATE:45.45>", "<SP1>"}))
        << "the first refresh spots the dial";
    dorv->ClearRecord();
    Type("UA3XYZ");
    WaitForCaption(prev, "ZOVA-RTTY-2021 Previous QSO with UA3XYZ ");
    EXPECT_EQ(Caption(prev), "ZOVA-RTTY-2021 Previous QSO with UA3XYZ ");
    EXPECT_TRUE(dorv->WaitForFieldWrites(1, kWaitMs));
    EXPECT_EQ(dorv->FieldWrites(), (std::vector<FieldWrite>{{6, "0117"}})) << "pre-filled from the call history";
    EXPECT_TRUE(dorv->Macros().empty()) << "the dial has not moved";

    PumpMessagesFor(200);
    Picture table = Capture(button);
    const int h = table.height / 7;
    const int row20 = 20 + 3 * h, row40 = 20 + 2 * h, row80 = 20 + h;
    EXPECT_EQ(table.At(table.width - 3, 3), RGB(255, 255, 198)) << "the table's background";
    EXPECT_EQ(table.At(table.width - 3, 4 * h - 5 + 2), RGB(198, 255, 255)) << "the 20 m row highlighted";
    EXPECT_EQ(table.At(table.width - 3, 3 * h - 5 + 2), RGB(255, 255, 198)) << "not the 40 m row";
    EXPECT_GT(table.DarkPixels(160, 0, 230, 14), 0) << "the call in the header";
    EXPECT_GT(table.DarkPixels(100, row20, 108, row20 + 12), 0) << "20 m: mode";
    EXPECT_GT(table.DarkPixels(180, row20, 215, row20 + 12), 0) << "20 m: time";
    EXPECT_GT(table.DarkPixels(260, row20, 290, row20 + 12), 0) << "20 m: exchange";
    EXPECT_GT(table.DarkPixels(100, row40, 108, row40 + 12), 0) << "40 m: mode";
    EXPECT_EQ(table.DarkPixels(100, row80, 108, row80 + 12), 0) << "80 m: no QSO, the hyphen comes later";

    // The dial moves 250 Hz: no spot; 301 Hz from the last spot: one.
    dorv->SetDialFrequency(14080250);
    Type("UA3XYZ");
    PumpMessagesFor(300);
    EXPECT_TRUE(dorv->Macros().empty());
    dorv->SetDialFrequency(14080301);
    Type("UA3XYZ");
    EXPECT_TRUE(dorv->WaitForMacros(1, kWaitMs));
    EXPECT_EQ(dorv->Macros(), (std::vector<std::string>{"<SP1>"}));

    // The operator deletes the 20 m QSO: the window follows without a keystroke.
    ASSERT_EQ(CallRemoveData(*plugin, Qso("UA3XYZ", "20m", 14080000, "0117", 10, 5)), 1);
    EXPECT_TRUE(PumpUntil([&] {
        const Picture after = Capture(button);
        return after.DarkPixels(100, row20, 108, row20 + 12) == 0;
    }, kWaitMs)) << "the 20 m row is empty again";
}

TEST_F(CompanionWindows, MultiplierWindowShowsTheDialsBand) {
    Settings("setup_view_pref=1\r\n");
    dorv->SetDialFrequency(29600000);  // no band yet
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    for (const char* exch : {"0599", "0001", "0150"})
        ASSERT_EQ(CallAddData(*plugin, Qso("K" + std::string(exch), "20m", 14080000, exch, 10, 0)), 1);
    int out = 0;
    plugin->GetResult0(&out);  // rebuilds the multiplier lists
    HWND mult = WaitForWindow("ZOVA-RTTY-2021 Working mult");
    ASSERT_NE(mult, nullptr);
    HWND button = GetDlgItem(mult, IDC_MULTIPLIER_BUTTON);
    Type("K0001");
    PumpMessagesFor(300);
    Picture before = Capture(button);
    EXPECT_EQ(before.At(3, 3), RGB(255, 250, 198));
    EXPECT_EQ(before.DarkPixels(0, 0, before.width, before.height), 0) << "no band seen yet";
    EXPECT_EQ(Caption(mult), "ZOVA-RTTY-2021 Working mult");

    dorv->SetDialFrequency(14080000);
    Type("K0001");
    WaitForCaption(mult, "ZOVA-RTTY-2021  mult worked 3 on 20m");
    EXPECT_EQ(Caption(mult), "ZOVA-RTTY-2021  mult worked 3 on 20m");
    PumpMessagesFor(200);
    Picture cells = Capture(button);
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_GT(cells.DarkPixels(5 + 40 * cell, 0, 40 + 40 * cell, 14), 0) << "cell " << cell;
    EXPECT_EQ(cells.DarkPixels(125, 0, cells.width, cells.height), 0) << "nothing past the third cell";
    EXPECT_EQ(cells.At(cells.width - 3, cells.height - 3), RGB(255, 250, 198));

    // Another band with nothing worked: a plain background again.
    dorv->SetDialFrequency(7040000);
    Type("K0001");
    WaitForCaption(mult, "ZOVA-RTTY-2021  mult worked 0 on 40m");
    PumpMessagesFor(200);
    Picture empty = Capture(button);
    EXPECT_EQ(empty.DarkPixels(0, 0, empty.width, empty.height), 0);
}

TEST_F(CompanionWindows, RussianTextsReadCorrectly) {
    Settings("setup_view_prev_qso=1\r\n");
    EXPECT_EQ(Reset("UA"), 1);
    HWND setup = nullptr;
    PumpUntil([&] {
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr))
            if (WideText(w) == L"Настройки ZOVA-RTTY 2021") setup = w;
        return setup != nullptr;
    }, kWaitMs);
    ASSERT_NE(setup, nullptr) << "no Russian Setup window";
    EXPECT_EQ(WideText(GetDlgItem(setup, IDC_SETUP_TO_DISPLAY)), L"Отображать");
    EXPECT_EQ(WideText(GetDlgItem(setup, IDC_SETUP_MULTIPLIER)), L"Мульт");
    EXPECT_EQ(WideText(GetDlgItem(setup, IDC_SETUP_PREV_QSO)), L"Предыдущие QSO");
    EXPECT_EQ(WideText(GetDlgItem(setup, IDC_SETUP_ON_TOP)), L"Поверх окон");

    HWND prev = nullptr;
    dorv->SetEntryField(5, "DL1ABC");
    PumpUntil([&] {
        for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr))
            if (WideText(w) == L"ZOVA-RTTY-2021 Предыдущие QSO c DL1ABC ") prev = w;
        if (!prev) CallCheckCall(*plugin, "DL1ABC", "RTTY", "UA", "20m", nullptr);
        return prev != nullptr;
    }, kWaitMs);
    EXPECT_NE(prev, nullptr) << "the Russian caption with the call (a Latin c)";
}

TEST_F(CompanionWindows, EscapeInTheSetupWindowEndsTheThread) {
    Settings("setup_view_pref=1\r\n");
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    HWND mult = WaitForWindow("ZOVA-RTTY-2021 Working mult");
    ASSERT_NE(mult, nullptr);
    PostMessageW(GetDlgItem(setup, IDC_SETUP_MULTIPLIER), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(setup) && !IsWindow(mult); }, kWaitMs));
    PumpMessagesFor(300);  // the thread ends after its windows

    // "Start" was left at 1 by the first reset: the next starts nothing, the one after a new thread.
    EXPECT_EQ(Reset(), 1);
    EXPECT_EQ(Reset(), 1);
    EXPECT_NE(WaitForWindow(kSetupCaption), nullptr);
    EXPECT_TRUE(dorv->WaitForMacros(4, kWaitMs)) << "the new Setup window ran the macros again";
}

TEST_F(CompanionWindows, AHostThatStopsAnsweringIsReportedOnceAndFollowedAgain) {
    Settings("setup_view_prev_qso=1\r\n");
    dorv->SetDialFrequency(14080000);
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_NE(prev, nullptr);

    dorv->FailCalls(RPC_E_DISCONNECTED);
    for (int key = 0; key < 5; ++key) {  // five keystrokes: one report, no error box
        Type("DL1AB");
        PumpMessagesFor(150);
    }
    EXPECT_TRUE(PumpUntil([&] { return ItemText(setup, IDC_SETUP_REPORT).rfind("Dorv is not answering: ", 0) == 0; },
                          kWaitMs))
        << ItemText(setup, IDC_SETUP_REPORT);
    int boxes = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(w)) ++boxes;
    }
    EXPECT_EQ(boxes, 2) << "the Setup and previous-QSO windows, no error box";

    dorv->FailCalls(S_OK);
    Type("DL1ABC");
    EXPECT_EQ(Caption(WaitForCaption(prev, "ZOVA-RTTY-2021 Previous QSO with DL1ABC ")),
              "ZOVA-RTTY-2021 Previous QSO with DL1ABC ")
        << "the call check posts again after the failures";
    EXPECT_TRUE(PumpUntil([&] { return ItemText(setup, IDC_SETUP_REPORT).empty(); }, kWaitMs))
        << "the report goes once the host answers again";
}

namespace {
// Windows destroyed on the companion thread, in order (a hook on that thread).
std::mutex gDestroyedLock;
std::vector<HWND> gDestroyed;
LRESULT CALLBACK NoteDestroyed(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_DESTROY) {
        std::lock_guard<std::mutex> guard(gDestroyedLock);
        gDestroyed.push_back(message->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

TEST_F(CompanionWindows, UnloadClosesTheWindowsInOrderWithinTheBound) {
    Settings("setup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
    HWND setup = StartSetup();
    HWND mult = WaitForWindow("ZOVA-RTTY-2021 Working mult");
    HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_TRUE(setup && mult && prev);

    gDestroyed.clear();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteDestroyed, nullptr,
                                   GetWindowThreadProcessId(setup, nullptr));
    ASSERT_NE(hook, nullptr);
    const auto before = std::chrono::steady_clock::now();
    plugin.reset();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    EXPECT_FALSE(IsWindow(setup));
    EXPECT_FALSE(IsWindow(mult));
    EXPECT_FALSE(IsWindow(prev));
    PumpMessagesFor(300);  // the companion thread must not run on in unloaded code
    UnhookWindowsHookEx(hook);
    std::vector<HWND> order;
    {
        std::lock_guard<std::mutex> guard(gDestroyedLock);
        for (HWND w : gDestroyed)
            if (w == setup || w == mult || w == prev) order.push_back(w);
    }
    EXPECT_EQ(order, (std::vector<HWND>{prev, mult, setup})) << "previous QSOs, multipliers, Setup";
}

TEST_F(CompanionWindows, UnloadDuringARefreshDoesNotWaitForTheHost) {
    Settings("setup_view_prev_qso=1\r\n");
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(WaitForWindow("ZOVA-RTTY-2021 Previous QSO"), nullptr);
    // The refresh calls the host, whose thread goes straight into FreeLibrary
    // without pumping: the close's wait serves the call, and the thread ends.
    Type("DL1ABC");
    Sleep(50);
    const auto before = std::chrono::steady_clock::now();
    plugin.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(2500));
    EXPECT_FALSE(IsWindow(setup));
    PumpMessagesFor(500);
}

TEST_F(CompanionWindows, EnterAndEscapeInTheMultiplierWindowAndItsTopmostState) {
    Settings("setup_view_pref=1\r\n");
    dorv->SetDialFrequency(14080000);
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    HWND mult = WaitForWindow("ZOVA-RTTY-2021  mult worked 0 on 20m");
    ASSERT_NE(mult, nullptr);
    EXPECT_FALSE(Topmost(mult));
    HWND button = GetDlgItem(mult, IDC_MULTIPLIER_BUTTON);
    PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
    PumpMessagesFor(200);
    EXPECT_TRUE(IsWindowVisible(mult)) << "Enter does nothing";
    PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(mult); }, kWaitMs));
    EXPECT_TRUE(IsWindow(mult)) << "hidden, still followed";
    EXPECT_TRUE(IsWindowVisible(setup)) << "Escape in a companion window leaves the Setup window";

    // On top: the window comes back topmost; unticked: it comes back plain.
    Click(setup, IDC_SETUP_ON_TOP);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(mult); }, kWaitMs));
    HWND topmost = WaitForWindow("ZOVA-RTTY-2021  mult worked 0 on 20m");
    ASSERT_NE(topmost, nullptr);
    EXPECT_TRUE(Topmost(topmost));
    Click(setup, IDC_SETUP_ON_TOP);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(topmost); }, kWaitMs));
    HWND plain = WaitForWindow("ZOVA-RTTY-2021  mult worked 0 on 20m");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(Topmost(plain));
    EXPECT_EQ(Setting("setup_window_on_top"), "0");
    EXPECT_TRUE(Topmost(setup)) << "the Setup window stays on top all along";
}

TEST_F(CompanionWindows, TheSetupWindowRemembersItsOwnPlace) {
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    SetWindowPos(setup, nullptr, 222, 111, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(setup, WM_SETCURSOR, WPARAM(setup), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(Setting("setup_x"), "222");
    EXPECT_EQ(Setting("setup_y"), "111");
    EXPECT_EQ(Setting("dxcc_x"), "");
    EXPECT_EQ(Setting("prev_x"), "");

    // The next Setup window opens there.
    plugin.reset();  // unloaded first: the next load starts afresh
    EXPECT_FALSE(IsWindow(setup));
    plugin = std::make_unique<PluginLibrary>(PluginPath());
    Settings("Start=0\r\nsetup_x=222\r\nsetup_y=111\r\n");
    HWND again = StartSetup();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Corner(again).x, 222);
    EXPECT_EQ(Corner(again).y, 111);
}

TEST_F(CompanionWindows, WithoutTheHostsObjectTheWindowsOpenEmpty) {
    dorv.reset();  // the host offers no automation object
    Settings("setup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    HWND mult = WaitForWindow("ZOVA-RTTY-2021 Working mult");
    HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
    ASSERT_TRUE(mult && prev);
    CallCheckCall(*plugin, "DL1ABC", "RTTY", "DL", "20m", nullptr);
    PumpMessagesFor(300);
    EXPECT_EQ(Caption(prev), "ZOVA-RTTY-2021 Previous QSO") << "nothing read from a host";
    EXPECT_EQ(Caption(mult), "ZOVA-RTTY-2021 Working mult");
    EXPECT_EQ(ItemText(setup, IDC_SETUP_REPORT), "") << "no report";
    const Picture picture = Capture(GetDlgItem(prev, IDC_PREV_QSO_BUTTON));
    EXPECT_EQ(picture.DarkPixels(0, 0, picture.width, picture.height), 0);
}

namespace {

// One failure of the host inside a refresh: what the report says (empty:
// none) and whether "<SP1>" ran.
struct HostFailure {
    const char* what;
    std::function<void(FakeDorv&)> arrange;
    const char* report;  // the report's start
    bool spot;
};

}  // namespace

TEST_F(CompanionWindows, HostFailuresInsideARefresh) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<HostFailure> cases = {
        {"disconnected", [](FakeDorv& d) { d.FailCalls(RPC_E_DISCONNECTED); },
         "Dorv is not answering: GetEntryField: ", false},
        {"exception", [](FakeDorv& d) { d.FailCalls(DISP_E_EXCEPTION); },
         "Dorv is not answering: GetEntryField: The host did not carry out the call", false},
        {"field 5 null", [](FakeDorv& d) { d.SetEntryFieldUnconvertible(5, VT_NULL); },
         "Dorv is not answering: GetEntryField(5): ", false},
        {"field 9 null", [](FakeDorv& d) { d.SetEntryFieldUnconvertible(9, VT_NULL); },
         "Dorv is not answering: GetEntryField(9): ", false},
        {"dial NaN", [&](FakeDorv& d) { d.SetDialFrequency(nan); }, "", false},
        {"dial negative", [](FakeDorv& d) { d.SetDialFrequency(-14080000); }, "", true},
        {"dial infinite", [&](FakeDorv& d) { d.SetDialFrequency(inf); }, "", true},
    };
    for (const HostFailure& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Setup window per case: the report comes once per run.
        plugin.reset();  // unloaded first: the next load starts afresh
        dorv.reset();
        dorv = std::make_unique<FakeDorv>();
        plugin = std::make_unique<PluginLibrary>(PluginPath());
        Settings("Start=0\r\nsetup_view_prev_qso=1\r\n");
        HWND setup = StartSetup();
        ASSERT_NE(setup, nullptr);
        HWND prev = WaitForWindow("ZOVA-RTTY-2021 Previous QSO");
        ASSERT_NE(prev, nullptr);
        ASSERT_TRUE(dorv->WaitForMacros(2, kWaitMs));
        PumpMessagesFor(100);  // the first refresh (dial 0: no spot)
        dorv->ClearRecord();
        dorv->SetEntryField(5, "DL1ABC");
        c.arrange(*dorv);
        CallCheckCall(*plugin, "DL1ABC", "RTTY", "DL", "20m", nullptr);
        if (*c.report) {
            EXPECT_TRUE(PumpUntil([&] { return ItemText(setup, IDC_SETUP_REPORT).rfind(c.report, 0) == 0; }, kWaitMs))
                << ItemText(setup, IDC_SETUP_REPORT);
        } else {
            EXPECT_TRUE(dorv->WaitForCalls(4, kWaitMs));
            PumpMessagesFor(200);
            EXPECT_EQ(ItemText(setup, IDC_SETUP_REPORT), "");
            EXPECT_EQ(Caption(prev), "ZOVA-RTTY-2021 Previous QSO with DL1ABC ") << "the refresh went on";
        }
        EXPECT_EQ(dorv->Macros(), c.spot ? std::vector<std::string>{"<SP1>"} : std::vector<std::string>{});
        // The next keystroke refreshes again: the call check was re-armed.
        dorv->FailCalls(S_OK);
        dorv->SetEntryField(5, "UA3XYZ");
        dorv->SetEntryField(9, "");
        CallCheckCall(*plugin, "UA3XYZ", "RTTY", "DL", "20m", nullptr);
        EXPECT_EQ(Caption(WaitForCaption(prev, "ZOVA-RTTY-2021 Previous QSO with UA3XYZ ")),
                  "ZOVA-RTTY-2021 Previous QSO with UA3XYZ ");
    }
}

// A long reason is shown whole: the report wraps and the Setup window grows;
// in Russian the plug-in's words and the host's are each decoded from their
// own code page.
TEST_F(CompanionWindows, TheReportShowsTheWholeReasonInEitherLanguage) {
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        plugin.reset();  // unloaded first: the next load starts afresh
        dorv.reset();
        dorv = std::make_unique<FakeDorv>();
        plugin = std::make_unique<PluginLibrary>(PluginPath());
        const std::wstring reason =
            L"Das Logbuch ist gesperrt, \u00e4nderungen sind zur Zeit nicht m\u00f6glich \u2014 bitte warten";
        dorv->SetExceptionDescription(reason);
        Settings("Start=0\r\n");
        ASSERT_EQ(Reset(russian ? "UA" : "DL"), 1);
        HWND setup = nullptr;
        PumpUntil([&] {
            for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr))
                if (WideText(w).find(L"ZOVA-RTTY 2021") != std::wstring::npos && IsWindowVisible(w)) setup = w;
            return setup != nullptr;
        }, kWaitMs);
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(dorv->WaitForMacros(2, kWaitMs));
        RECT before{};
        GetWindowRect(setup, &before);
        dorv->FailCalls(DISP_E_EXCEPTION);
        Type("DL1ABC");
        HWND label = GetDlgItem(setup, IDC_SETUP_REPORT);
        const std::wstring expected = (russian ? std::wstring(L"Dorv \u043d\u0435 \u043e\u0442\u0432\u0435\u0447\u0430\u0435\u0442: ")
                                               : std::wstring(L"Dorv is not answering: ")) +
                                      L"GetEntryField: " + reason;
        EXPECT_TRUE(PumpUntil([&] { return WideText(label) == expected; }, kWaitMs)) << ItemText(setup, IDC_SETUP_REPORT);
        PumpMessagesFor(100);

        // Every line of the wrapped text lies inside the label, and the label inside the window.
        RECT labelRect{}, client{};
        GetWindowRect(label, &labelRect);
        MapWindowPoints(nullptr, setup, reinterpret_cast<POINT*>(&labelRect), 2);
        GetClientRect(setup, &client);
        HDC dc = GetDC(label);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
        RECT measure{0, 0, labelRect.right - labelRect.left, 0};
        DrawTextW(dc, expected.c_str(), int(expected.size()), &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        EXPECT_GT(measure.bottom, 20) << "more than one line";
        EXPECT_GE(labelRect.bottom - labelRect.top, measure.bottom);
        EXPECT_LE(labelRect.bottom, client.bottom);
        RECT after{};
        GetWindowRect(setup, &after);
        EXPECT_GT(after.bottom - after.top, before.bottom - before.top) << "the window grew";
        // And the lines are drawn: text below the first line, up to the last.
        const Picture shown = Capture(label);
        const int lineHeight = measure.bottom / std::max(1, int(measure.bottom / 13));
        EXPECT_GT(shown.DarkPixels(0, lineHeight, shown.width, shown.height), 0) << "the second line is drawn";
        EXPECT_GT(shown.DarkPixels(0, measure.bottom - lineHeight, shown.width, measure.bottom), 0)
            << "the last line is drawn";

        // The host answers again: the report goes and the window is its own size again.
        dorv->FailCalls(S_OK);
        Type("DL1ABC");
        EXPECT_TRUE(PumpUntil([&] { return WideText(label).empty(); }, kWaitMs));
        GetWindowRect(setup, &after);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    }
}

namespace {

// Where Windows counts a process's GDI objects and handles, the counts. Wine's
// counts are stubs (0): there the objects in use are read off its handle
// tables, which hand out their free slots first and then fresh ones, so the
// highest of more probes than free slots moves by the number of objects
// that stayed in use.
struct ResourceFootprint {
    long gdiObjects = 0, userObjects = 0, handles = 0;
};

// The highest of `count` probe slots, in slots.
template <class Make, class Slot, class Free>
long HighestProbe(int count, Make make, Slot slot, Free free) {
    long highest = 0;
    std::vector<decltype(make())> made;
    for (int i = 0; i < count; ++i) made.push_back(make());
    for (auto object : made) {
        highest = std::max(highest, slot(object));
        free(object);
    }
    return highest;
}

ResourceFootprint Footprint() {
    ResourceFootprint footprint;
    HANDLE process = GetCurrentProcess();
    footprint.gdiObjects = long(GetGuiResources(process, GR_GDIOBJECTS));
    footprint.userObjects = long(GetGuiResources(process, GR_USEROBJECTS));
    DWORD handles = 0;
    GetProcessHandleCount(process, &handles);
    footprint.handles = long(handles);
    if (footprint.gdiObjects == 0)
        footprint.gdiObjects = HighestProbe(
            3000, [] { return CreateSolidBrush(RGB(1, 2, 3)); },
            [](HBRUSH brush) { return long(LOWORD(reinterpret_cast<UINT_PTR>(brush))); },
            [](HBRUSH brush) { DeleteObject(brush); });
    if (footprint.handles == 0)
        footprint.handles = HighestProbe(
            300, [] { return CreateEventW(nullptr, TRUE, FALSE, nullptr); },
            [](HANDLE event) { return long(reinterpret_cast<UINT_PTR>(event) / 4); },
            [](HANDLE event) { CloseHandle(event); });
    return footprint;
}

BOOL CALLBACK CountOwn(HWND window, LPARAM counter) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

int OwnTopLevelWindows() {
    int count = 0;
    EnumWindows(CountOwn, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

TEST_F(CompanionWindows, FiftyOpenPaintCloseCyclesLeakNothing) {
    dorv->SetDialFrequency(14080000);
    HWND setup = StartSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(CallAddData(*plugin, Qso("DL1ABC", "20m", 14080000, "0117", 10, 5)), 1);
    int out = 0;
    plugin->GetResult0(&out);
    auto cycle = [&](int round) {
        Click(setup, IDC_SETUP_MULTIPLIER);
        Click(setup, IDC_SETUP_PREV_QSO);
        const std::string call = round % 2 ? "DL1ABC" : "UA3XYZ";
        Type(call);
        HWND prev = WaitForWindow(("ZOVA-RTTY-2021 Previous QSO with " + call + " ").c_str());
        EXPECT_NE(prev, nullptr);
        if (prev) UpdateWindow(prev);
        PumpMessagesFor(20);
        Click(setup, IDC_SETUP_MULTIPLIER);
        Click(setup, IDC_SETUP_PREV_QSO);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(prev); }, kWaitMs));
    };
    for (int round = 0; round < 5; ++round) cycle(round);  // caches filled
    PumpMessagesFor(200);
    const ResourceFootprint before = Footprint();
    const int windowsBefore = OwnTopLevelWindows();
    for (int round = 0; round < 50; ++round) cycle(round);
    PumpMessagesFor(200);
    const ResourceFootprint after = Footprint();
    // A leak in a cycle would leave 50 or more behind; the system's own
    // caches may keep a few.
    std::printf("[ footprint ] GDI %ld -> %ld, USER %ld -> %ld, handles %ld -> %ld\n", before.gdiObjects,
                after.gdiObjects, before.userObjects, after.userObjects, before.handles, after.handles);
    EXPECT_LE(after.gdiObjects - before.gdiObjects, 8) << "GDI objects left behind";
    EXPECT_LE(after.userObjects - before.userObjects, 4) << "USER objects left behind";
    EXPECT_LE(after.handles - before.handles, 4) << "handles left open";
    EXPECT_EQ(OwnTopLevelWindows(), windowsBefore) << "windows left behind";
}

// ---- the host's threading: its object on the thread that calls the exports
// (as the real host's), or on a thread of its own ----

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

const char* HomeName(DorvHome home) { return home == DorvHome::callingThread ? "callingThread" : "ownThread"; }

bool PluginMapped() { return GetModuleHandleA("Stats.dll") != nullptr; }

// Waits without pumping: the host's thread busy elsewhere.
bool SleepUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        Sleep(5);
    }
    return true;
}

class HostThreading : public CompanionWindows, public ::testing::WithParamInterface<DorvHome> {
protected:
    DorvHome Home() const override { return GetParam(); }
    void Report(const char* what, long long ms) {
        std::printf("[ timing ] %s, host object on the %s: %lld ms\n", what, HomeName(GetParam()), ms);
        RecordProperty(what, std::to_string(ms));
    }
    // The windows up, the start's macros and first refresh done.
    HWND StartAll() {
        Settings("setup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
        dorv->SetDialFrequency(14080000);
        HWND setup = StartSetup();
        EXPECT_NE(WaitForWindow("ZOVA-RTTY-2021  mult worked 0 on 20m"), nullptr);
        EXPECT_NE(WaitForWindow("ZOVA-RTTY-2021 Previous QSO"), nullptr);
        EXPECT_TRUE(dorv->WaitForMacros(3, kWaitMs));  // RTTY, baud rate, the first spot
        return setup;
    }
    // Unloads the plug-in (FreeLibrary, as the host does) and reports how long it took.
    long long TimedUnload(const char* what) {
        const auto unload = Clock::now();
        plugin.reset();
        const long long took = MsSince(unload);
        Report(what, took);
        return took;
    }
    // Every window of the plug-in gone, and the library with them.
    void ExpectUnloadedCleanly(HWND setup, long long tookMs) {
        EXPECT_LT(tookMs, 1500) << "within the close's limit, no pin";
        EXPECT_FALSE(IsWindow(setup));
        EXPECT_FALSE(PluginMapped()) << "unloaded, not pinned";
        EXPECT_EQ(FindOwnDialog("ZOVA-RTTY-2021 Previous QSO"), nullptr);
    }
};

}  // namespace

TEST_P(HostThreading, EscapeEndsTheWindowsAndTheThread) {
    HWND setup = StartAll();
    ASSERT_NE(setup, nullptr);
    HWND mult = FindOwnDialog("ZOVA-RTTY-2021  mult worked 0 on 20m");
    const auto start = Clock::now();
    PostMessageW(GetDlgItem(setup, IDC_SETUP_MULTIPLIER), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(setup) && !IsWindow(mult); }, kWaitMs));
    Report("Escape to all windows gone", MsSince(start));
    // The thread has left the library: the unload that follows waits for nothing.
    PumpMessagesFor(100);
    const auto unload = Clock::now();
    plugin.reset();
    EXPECT_LT(MsSince(unload), 500);
    EXPECT_FALSE(PluginMapped());
}

// The reset makes no call into the host's object: the start macros and the
// first refresh come afterwards, from the companion thread; an unload that
// follows at once closes the windows in time and unloads.
TEST_P(HostThreading, UnloadRightAfterAReset) {
    Settings("setup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
    dorv->SetDialFrequency(14080000);
    const auto reset = Clock::now();
    ASSERT_EQ(Reset(), 1);
    Report("reset that starts the windows", MsSince(reset));
    HWND setup = FindOwnDialog(kSetupCaption);
    EXPECT_NE(setup, nullptr) << "the Setup window exists when the reset returns";
    if (GetParam() == DorvHome::callingThread) {
        EXPECT_TRUE(dorv->Macros().empty()) << "no macro ran inside the reset";
    }

    ExpectUnloadedCleanly(setup, TimedUnload("unload right after the reset"));
}

// The first call into the host in the process is still under way when the
// unload begins: the host stalls in the start's first macro (on its own
// thread) or serves it only in the close's wait (on the unloading thread).
// Neither the call's way back nor the thread's end may need the loader lock
// the unload holds, so the unload ends cleanly once the host answers. (ctest
// runs each test in a process of its own: here nothing has made a call before.)
TEST_P(HostThreading, UnloadWhileTheFirstMacroIsInTheHost) {
    Settings("setup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
    dorv->SetDialFrequency(14080000);
    dorv->StallNextCall(300);
    ASSERT_EQ(Reset(), 1);
    HWND setup = FindOwnDialog(kSetupCaption);
    ASSERT_NE(setup, nullptr);
    if (GetParam() == DorvHome::ownThread)
        ASSERT_TRUE(SleepUntil([&] { return dorv->CallsBegun() >= 1; }, kWaitMs)) << "the macro reached the host";
    else
        Sleep(200);  // the macro waits for this thread, which does not pump
    ExpectUnloadedCleanly(setup, TimedUnload("unload while the first macro is in the host"));
    EXPECT_FALSE(dorv->Macros().empty()) << "the macro was under way and carried out";
}

// What a clean unload relies on: once the reset has returned, the thread's
// calls into the host and its first refresh need nothing the loader lock
// guards. This thread takes the loader lock, as FreeLibrary does, and waits
// for the start macros, the first refresh's spot and the windows it opens,
// serving the host's object if it lives here, as the close's wait does.
TEST_P(HostThreading, PastItsStartTheThreadNeedsNoLoaderLock) {
    Settings("setup_view_pref=1\r\nsetup_view_prev_qso=1\r\n");
    dorv->SetDialFrequency(14080000);
    using LockLoader = LONG(NTAPI*)(ULONG flags, ULONG* disposition, ULONG_PTR* cookie);
    using UnlockLoader = LONG(NTAPI*)(ULONG flags, ULONG_PTR cookie);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto lockLoader = reinterpret_cast<LockLoader>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrLockLoaderLock")));
    auto unlockLoader = reinterpret_cast<UnlockLoader>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrUnlockLoaderLock")));
    ASSERT_NE(lockLoader, nullptr);
    ASSERT_NE(unlockLoader, nullptr);
    ASSERT_EQ(Reset(), 1);

    ULONG_PTR cookie = 0;
    ASSERT_EQ(lockLoader(0, nullptr, &cookie), 0);
    auto started = [&] {
        return dorv->Macros().size() >= 3 && FindOwnDialog("ZOVA-RTTY-2021  mult worked 0 on 20m") &&
               FindOwnDialog("ZOVA-RTTY-2021 Previous QSO");
    };
    const auto since = Clock::now();
    const bool done = GetParam() == DorvHome::ownThread ? SleepUntil(started, 5000) : PumpUntil(started, 5000);
    const long long took = MsSince(since);
    unlockLoader(0, cookie);
    Report("start macros and first refresh with the loader lock held elsewhere", took);
    EXPECT_TRUE(done) << "the thread waited for the loader lock: " << dorv->Macros().size() << " macros";
    EXPECT_TRUE(dorv->WaitForMacros(3, kWaitMs));
}

TEST_P(HostThreading, UnloadOnceTheStartHasRun) {
    HWND setup = StartAll();
    ASSERT_NE(setup, nullptr);
    ExpectUnloadedCleanly(setup, TimedUnload("unload with the windows up"));
}

TEST_P(HostThreading, UnloadDuringARefresh) {
    HWND setup = StartAll();
    ASSERT_NE(setup, nullptr);
    dorv->ClearRecord();
    Type("DL1ABC");  // the refresh starts calling the host ...
    Sleep(30);       // ... whose thread goes straight into FreeLibrary
    ExpectUnloadedCleanly(setup, TimedUnload("unload during a refresh"));
}

// Escape, then a reset once the Setup window is gone but while its thread
// still ends (it lets the host's object go, which needs the host's thread):
// the reset starts new windows.
TEST_P(HostThreading, ResetWhileTheThreadEnds) {
    HWND setup = StartAll();
    ASSERT_NE(setup, nullptr);
    PostMessageW(GetDlgItem(setup, IDC_SETUP_MULTIPLIER), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(SleepUntil([&] { return !IsWindow(setup); }, kWaitMs));
    Settings("Start=0\r\nsetup_view_prev_qso=1\r\n");
    dorv->ClearRecord();
    const auto reset = Clock::now();
    ASSERT_EQ(Reset(), 1);
    const long long took = MsSince(reset);
    Report("reset while the old thread ends", took);
    EXPECT_LT(took, 1500);
    HWND again = WaitForWindow(kSetupCaption);
    ASSERT_NE(again, nullptr) << "a new Setup window";
    EXPECT_NE(WaitForWindow("ZOVA-RTTY-2021 Previous QSO"), nullptr);
    EXPECT_TRUE(dorv->WaitForMacros(2, kWaitMs));
    EXPECT_EQ(Setting("Start"), "1");
}

// The last resort: the host stalls inside a call for longer than the close
// may wait. The library pins itself and keeps its state; the companion
// thread, once answered, finds everything whole, ends its windows and leaves;
// the process goes on.
TEST_P(HostThreading, AHostThatStallsPastTheLimitLeavesTheLibraryPinnedAndTheProcessWhole) {
    HWND setup = StartAll();
    ASSERT_NE(setup, nullptr);
    HWND prev = FindOwnDialog("ZOVA-RTTY-2021 Previous QSO");
    for (int i = 0; i < 40; ++i) {
        char call[16], exchange[8];
        std::snprintf(call, sizeof call, "K%d", 1000 + i);
        std::snprintf(exchange, sizeof exchange, "%04d", 1000 + i % 7);
        ASSERT_EQ(CallAddData(*plugin, Qso(call, i % 2 ? "20m" : "40m", 14080000, exchange, 10, i)), 1);
    }
    int out = 0;
    const std::string summaryBefore = plugin->GetResult0(&out);
    PumpMessagesFor(100);
    dorv->StallNextCall(3000);
    dorv->ClearRecord();
    Type("DL1ABC");
    // The refresh's first call is now in the host, stalled (its own thread),
    // or waits for this thread, which goes into FreeLibrary and takes the
    // call there, in the close's wait.
    Sleep(200);
    const long long took = TimedUnload("unload with the host stalled 3 s in a call");
    if (GetParam() == DorvHome::ownThread) {
        EXPECT_GE(took, 1900) << "the close waited its limit";
        EXPECT_LT(took, 2600);
        EXPECT_TRUE(PluginMapped()) << "pinned";
    } else {
        EXPECT_GE(took, 2900) << "the stalled call ran in the close's wait";
        EXPECT_LT(took, 4500);
    }
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(setup) && !IsWindow(prev); }, 6000)) << "the windows end";
    PumpMessagesFor(500);  // the thread runs its last steps, in the pinned code if it must
    EXPECT_EQ(dorv->Calls().size(), 1u) << "no call into the host after the stalled one";

    // What the thread touched after its answer is still whole in the pinned
    // library: its lock and its log, read here as the thread reads them.
    if (HMODULE pinned = GetModuleHandleA("Stats.dll")) {
        auto getResult = reinterpret_cast<GetResult0Fn>(reinterpret_cast<void*>(GetProcAddress(pinned, "GetResult0")));
        ASSERT_NE(getResult, nullptr);
        const char* summary = getResult(&out);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary, summaryBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Dorv, HostThreading,
                         ::testing::Values(DorvHome::callingThread, DorvHome::ownThread),
                         [](const auto& info) { return std::string(HomeName(info.param)); });
