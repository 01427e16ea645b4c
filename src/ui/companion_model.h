#pragma once
// What the companion windows decide, apart from the windows themselves: the
// Setup window's start, its three check boxes, the refresh that follows the
// host, and the position memory. The window layer executes the decisions
// through WindowSink; natively a recording sink and a fake host drive it.
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_file.h"
#include "ui/contest_link.h"
#include "ui/host_automation.h"
#include "ui/window_text.h"

enum class CompanionWindow { multiplier, prevQso };
// The three windows that remember their position.
enum class PositionedWindow { setup, multiplier, prevQso };

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Kept for the library's lifetime, touched by the companion thread alone:
// a restarted Setup window goes on with the band and dial it last saw.
struct CompanionMemory {
    std::string currentCall;
    int currentBandIndex = -1;  // -1 until the dial was on one of the six bands
    double lastSpotFrequency = 0.0;
    int windowsOnTop = 0;
    ScreenPoint lastWindowPos;  // one position shared by the three windows
    std::vector<std::string> windowBands;
};

// The Setup window's check boxes.
struct SetupFlags {
    int onTop = 0;
    int viewMult = 0;
    int viewPrevQso = 0;
    bool operator==(const SetupFlags&) const = default;
};

// One run of the Setup window.
struct SetupSession {
    SetupFlags flags;
    bool hostProblemReported = false;  // the one report of this run was made
    bool reportShown = false;          // ... and is still on screen
    bool refreshing = false;           // a refresh is running ...
    bool refreshAgain = false;         // ... and another was asked for meanwhile
};

class WindowSink {
public:
    virtual ~WindowSink() = default;
    virtual bool IsOpen(CompanionWindow window) const = 0;
    // Creates and shows the window with this caption and records it.
    virtual void Open(CompanionWindow window, const WindowText& caption) = 0;
    // Closes the window and drops the record.
    virtual void Close(CompanionWindow window) = 0;
    virtual void SetCaption(CompanionWindow window, const WindowText& caption) = 0;
    // Repaints the window's drawing without erasing it first.
    virtual void Repaint(CompanionWindow window) = 0;
    // Posts the refresh message to the Setup window.
    virtual void PostRefresh() = 0;
    virtual void ShowFlags(const SetupFlags& flags) = 0;
    // A report in the Setup window; empty text clears it.
    virtual void ShowReport(const WindowText& report) = 0;
    // The windows are being closed (Escape, a restart, the library's unload):
    // no call into the host is started and no report is shown.
    virtual bool Closing() const = 0;
};

// What the Setup window shows when it opens.
struct SetupStart {
    ScreenPoint position;
    WindowText caption;
    SetupLabels labels;
};

// The settings keys of each window: its position, and whether it is wanted.
struct WindowKeys {
    const char* x;
    const char* y;
    const char* view;  // nullptr for the Setup window
};
const WindowKeys& KeysOf(PositionedWindow window);
PositionedWindow Positioned(CompanionWindow window);

// Reads the Setup window's keys: position (0 or absent: 10, 400), on-top and
// view flags; fills the band names.
SetupStart StartSetup(SetupSession& session, CompanionMemory& memory,
                      const platform::SettingsFile& settings, const ContestTexts& contest);

// The position a companion window opens at, read from its keys.
ScreenPoint CompanionWindowPosition(CompanionWindow window, CompanionMemory& memory,
                                    const platform::SettingsFile& settings);

// The mouse rests on a window whose top-left corner is at `corner`: a moved
// window writes its new corner to its keys.
void RememberPosition(PositionedWindow window, ScreenPoint corner, CompanionMemory& memory,
                      const platform::SettingsFile& settings);

// The check boxes "Multiplier", " Previous QSO" and "Window on top"; each
// ends by showing the boxes as the flags now are.
void ToggleWindow(CompanionWindow window, SetupSession& session, WindowSink& sink,
                  const platform::SettingsFile& settings, const ContestTexts& contest);
void ToggleOnTop(SetupSession& session, CompanionMemory& memory, WindowSink& sink,
                 const platform::SettingsFile& settings);

// Puts the host in RTTY at 45.45 baud, each time the Setup window opens
// (unless it is already closing). A failure is reported like a refresh's.
void RunStartMacros(SetupSession& session, HostAutomation& host, WindowSink& sink,
                    const ContestTexts& contest);

// How a refresh ended.
enum class RefreshEnd { noHost, shortCall, noBand, done, hostFailed, closing };

// The refresh message's handler: opens the wanted windows, reads the call and
// the dial from the host, pre-fills the exchange from the call history,
// rebuilds the previous-QSO grid, runs "<SP1>" when the dial moved more than
// 300 Hz, follows the dial's band and repaints. Every end, a failed host call
// included, lets the call check post the next refresh.
RefreshEnd RefreshWindows(SetupSession& session, CompanionMemory& memory, HostAutomation& host,
                          ContestLink& contest, WindowSink& sink,
                          const platform::SettingsFile& settings);

// The refresh message arrived. A call into the host waits in a loop that may
// deliver the next refresh message: that refresh runs after the current one,
// not inside it. While the windows close no refresh calls the host; the call
// check may post again all the same.
void OnRefreshMessage(SetupSession& session, CompanionMemory& memory, HostAutomation& host,
                      ContestLink& contest, WindowSink& sink, const platform::SettingsFile& settings);

// The band slot of a dial frequency in Hz by its whole megahertz, if any.
std::optional<int> BandIndexOfDial(double hz);
