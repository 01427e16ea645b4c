/*
 * Turns the Setup window's events into decisions that a WindowSink carries out, using a
 * HostAutomation for the host and a ContestLink for the contest. The settings file holds each
 * window's position and whether it is wanted. StartSetup loads a SetupSession's flags and the
 * longer-lived CompanionMemory. The toggles change those flags, write them back and post a
 * refresh. OnRefreshMessage lets only one RefreshWindows run at a time; that refresh reads the
 * host's call and dial, pre-fills the exchange, spots and repaints. Each call into the host is
 * followed by a Closing check, and each failure goes through HostFailed.
 */
#include "ui/companion_model.h"

#include <cmath>

namespace {

constexpr int kDefaultX = 10;
constexpr int kDefaultY = 400;
// The dial must move more than this (Hz) before "<SP1>" runs again.
constexpr double kSpotStep = 300.0;

ScreenPoint ReadPosition(PositionedWindow window, CompanionMemory& memory,
                         const platform::SettingsFile& settings) {
    const WindowKeys& keys = KeysOf(window);
    const int x = settings.ReadInt(keys.x);
    const int y = settings.ReadInt(keys.y);
    // Each coordinate falls back on its own, so a stored (0, 250) opens at (10, 250). A stored 0
    // always reads as unset. The result also overwrites lastWindowPos, the single position shared
    // by the three windows.
    memory.lastWindowPos = {x != 0 ? x : kDefaultX, y != 0 ? y : kDefaultY};
    return memory.lastWindowPos;
}

// Returns a reference so the caller can set the flag; any window but the multiplier maps to
// viewPrevQso.
int& ViewFlag(SetupFlags& flags, CompanionWindow window) {
    return window == CompanionWindow::multiplier ? flags.viewMult : flags.viewPrevQso;
}

void OpenCompanionWindow(CompanionWindow window, const WindowText& caption, WindowSink& sink,
                         const platform::SettingsFile& settings) {
    sink.Open(window, caption);
    // The view key is written after Open whether or not the sink managed to create the window.
    settings.Write(KeysOf(Positioned(window)).view, "1");
}

// Reports a failed host call once per run of the Setup window. A call that
// failed because the windows are closing is no fault of the host.
RefreshEnd HostFailed(SetupSession& session, HostAutomation& host, const ContestTexts& texts,
                      WindowSink& sink) {
    // While the windows close, nothing is shown and the flag stays unset; either way the caller
    // gets hostFailed.
    if (!session.hostProblemReported && !sink.Closing()) {
        session.hostProblemReported = true;
        // Lets the next refresh whose host calls all succeed clear this report.
        session.reportShown = true;
        sink.ShowReport(captions::HostNotAnswering(texts, host.LastError()));
    }
    return RefreshEnd::hostFailed;
}

}  // namespace

// Whether the two companion windows stay on top of the others.
constexpr char kWindowsOnTopKey[] = "setup_window_on_top";

// The tables are static so the returned reference outlives the call. The prevQso case, and any
// value outside the enum, reach the final return.
const WindowKeys& KeysOf(PositionedWindow window) {
    static constexpr WindowKeys kSetup{"setup_x", "setup_y", nullptr};
    static constexpr WindowKeys kMultiplier{"dxcc_x", "dxcc_y", "setup_view_pref"};
    static constexpr WindowKeys kPrevQso{"prev_x", "prev_y", "setup_view_prev_qso"};
    switch (window) {
    case PositionedWindow::setup: return kSetup;
    case PositionedWindow::multiplier: return kMultiplier;
    case PositionedWindow::prevQso: break;
    }
    return kPrevQso;
}

// Any window other than the multiplier is the previous-QSO one.
PositionedWindow Positioned(CompanionWindow window) {
    return window == CompanionWindow::multiplier ? PositionedWindow::multiplier
                                                 : PositionedWindow::prevQso;
}

SetupStart StartSetup(SetupSession& session, CompanionMemory& memory,
                      const platform::SettingsFile& settings, const ContestTexts& contest) {
    SetupStart start;
    start.position = ReadPosition(PositionedWindow::setup, memory, settings);
    session.flags.onTop = settings.ReadInt(kWindowsOnTopKey);
    // Copied into memory because the companion windows take their on-top placement from
    // memory.windowsOnTop, not from the session.
    memory.windowsOnTop = session.flags.onTop;
    // View keys are read as ints, so any nonzero stored value counts as a ticked box.
    session.flags.viewMult = settings.ReadInt(KeysOf(PositionedWindow::multiplier).view);
    session.flags.viewPrevQso = settings.ReadInt(KeysOf(PositionedWindow::prevQso).view);
    memory.windowBands = WindowBandNames();
    start.caption = captions::SetupWindow(contest);
    start.labels = SetupWindowLabels(contest.russianUi);
    return start;
}

ScreenPoint CompanionWindowPosition(CompanionWindow window, CompanionMemory& memory,
                                    const platform::SettingsFile& settings) {
    return ReadPosition(Positioned(window), memory, settings);
}

void RememberPosition(PositionedWindow window, ScreenPoint corner, CompanionMemory& memory,
                      const platform::SettingsFile& settings) {
    const WindowKeys& keys = KeysOf(window);
    // Only a changed coordinate is written. The comparison is against the shared lastWindowPos, so
    // a rest on the Setup window at (10, 400) rewrites both keys if the multiplier's (300, 50) was
    // read last.
    if (corner.x != memory.lastWindowPos.x) {
        memory.lastWindowPos.x = corner.x;
        settings.Write(keys.x, std::to_string(corner.x));
    }
    if (corner.y != memory.lastWindowPos.y) {
        memory.lastWindowPos.y = corner.y;
        settings.Write(keys.y, std::to_string(corner.y));
    }
}

void ToggleWindow(CompanionWindow window, SetupSession& session, WindowSink& sink,
                  const platform::SettingsFile& settings, const ContestTexts& contest) {
    // The decision follows the window, not the box.
    int& view = ViewFlag(session.flags, window);
    // A window hidden by Escape still counts as open, so ticking its box closes it.
    if (sink.IsOpen(window)) {
        sink.Close(window);
        view = 0;
        settings.Write(KeysOf(Positioned(window)).view, "0");
    } else {
        const WindowText caption = window == CompanionWindow::multiplier
                                       ? captions::MultiplierByCheckBox(contest)
                                       : captions::PrevQsoByCheckBox(contest);
        OpenCompanionWindow(window, caption, sink, settings);
        view = 1;
        // The new window gets its data and caption from the refresh this posts.
        sink.PostRefresh();
    }
    // The boxes are set from the flags, so each box ends up matching the window's state rather
    // than the click.
    sink.ShowFlags(session.flags);
}

void ToggleOnTop(SetupSession& session, CompanionMemory& memory, WindowSink& sink,
                 const platform::SettingsFile& settings) {
    // Any nonzero flag becomes 0, zero becomes 1.
    const int onTop = session.flags.onTop != 0 ? 0 : 1;
    session.flags.onTop = onTop;
    memory.windowsOnTop = onTop;
    settings.Write(kWindowsOnTopKey, onTop ? "1" : "0");
    // The windows take the setting when they open: close them, and the
    // refresh reopens the wanted ones.
    for (CompanionWindow window : {CompanionWindow::multiplier, CompanionWindow::prevQso})
        if (sink.IsOpen(window)) sink.Close(window);
    sink.ShowFlags(session.flags);
    // The refresh reopens only the windows whose view flags are set, now placed with the new
    // on-top value.
    sink.PostRefresh();
}

void RunStartMacros(SetupSession& session, HostAutomation& host, WindowSink& sink,
                    const ContestTexts& contest) {
    if (!host.Attached() || sink.Closing()) return;
    // The baud macro runs only if the mode macro succeeded; either failure gives the one report.
    if (!host.RunMacro("<MODE:RTTY>") || !host.RunMacro("<BAUDRATE:45.45>"))
        HostFailed(session, host, contest, sink);
}

void OnRefreshMessage(SetupSession& session, CompanionMemory& memory, HostAutomation& host,
                      ContestLink& contest, WindowSink& sink, const platform::SettingsFile& settings) {
    // A message delivered while a host call waits only marks another pass. Two such messages
    // during one refresh still give a single extra pass.
    if (session.refreshing) {
        session.refreshAgain = true;
        return;
    }
    session.refreshing = true;
    do {
        session.refreshAgain = false;
        if (sink.Closing()) {
            // RefreshWindows is skipped here, so RefreshDone is called directly to keep the call
            // check able to post.
            contest.RefreshDone();
            break;
        }
        RefreshWindows(session, memory, host, contest, sink, settings);
    } while (session.refreshAgain);
    session.refreshing = false;
}

std::optional<int> BandIndexOfDial(double hz) {
    // The negated test also rejects NaN; the upper bound keeps the cast within long long.
    if (!(hz >= 0.0) || hz >= 1e12) return std::nullopt;  // NaN, negative, absurd
    // Truncates to whole megahertz: 14,074,000 Hz gives 14, slot 3; 1,850,000 gives slot 0;
    // 29,600,000 gives 29, no slot.
    switch (static_cast<long long>(hz / 1000000.0)) {
    case 1: return 0;
    case 3: return 1;
    case 7: return 2;
    case 14: return 3;
    case 21: return 4;
    case 28: return 5;
    default: return std::nullopt;
    }
}

RefreshEnd RefreshWindows(SetupSession& session, CompanionMemory& memory, HostAutomation& host,
                          ContestLink& contest, WindowSink& sink,
                          const platform::SettingsFile& settings) {
    // The destructor runs on every return, the early ones included.
    struct Done {  // every end re-arms the call check's post
        ContestLink& contest;
        ~Done() { contest.RefreshDone(); }
    } done{contest};

    ContestTexts texts = contest.Texts();
    // Windows whose boxes are ticked open before the host check, so they appear even with no host
    // attached.
    if (session.flags.viewMult && !sink.IsOpen(CompanionWindow::multiplier))
        OpenCompanionWindow(CompanionWindow::multiplier, captions::MultiplierByRefresh(texts), sink,
                            settings);
    if (session.flags.viewPrevQso && !sink.IsOpen(CompanionWindow::prevQso))
        OpenCompanionWindow(CompanionWindow::prevQso, captions::PrevQso(texts), sink, settings);
    if (!host.Attached()) return RefreshEnd::noHost;
    // Keeps the band list at kGridRows entries, so indexing by the band slot (0..5) below stays in
    // range.
    if (memory.windowBands.size() != kGridRows) memory.windowBands = WindowBandNames();

    // Each call into the host may wait for it: a close that came meanwhile
    // ends the refresh before the next one.
    const std::optional<std::string> call = host.GetEntryField(kCallField);
    // Closing is checked before the result, so a call that failed because the windows are closing
    // is never reported.
    if (sink.Closing()) return RefreshEnd::closing;
    if (!call) return HostFailed(session, host, texts, sink);
    memory.currentCall = *call;
    const std::optional<std::string> gate = host.GetEntryField(kPrefillGate);
    if (sink.Closing()) return RefreshEnd::closing;
    if (!gate) return HostFailed(session, host, texts, sink);
    // A one- or two-character call ends before Refresh, leaving the grid and captions as they
    // were. An empty call goes on and clears the grid.
    if (call->size() == 1 || call->size() == 2) return RefreshEnd::shortCall;

    const RefreshData data = contest.Refresh(*call, memory.windowBands);
    texts = data.texts;
    // The exchange is pre-filled only when a call is typed and the gate field is still empty.
    if (!call->empty() && gate->empty()) {
        const bool written = host.SetEntryField(kExchangeField, data.callHistoryValue);
        if (sink.Closing()) return RefreshEnd::closing;
        if (!written) return HostFailed(session, host, texts, sink);
    }

    if (sink.IsOpen(CompanionWindow::prevQso))
        sink.SetCaption(CompanionWindow::prevQso, call->empty() ? captions::PrevQso(texts)
                                                                : captions::PrevQsoWithCall(texts, *call));

    const std::optional<double> dial = host.DialFrequency();
    if (sink.Closing()) return RefreshEnd::closing;
    if (!dial) return HostFailed(session, host, texts, sink);
    // lastSpotFrequency starts at 0, so the first reading above 300 Hz spots. From 14,080,000, a
    // dial at 14,080,250 does not spot.
    if (std::fabs(*dial - memory.lastSpotFrequency) > kSpotStep) {
        const bool spotted = host.RunMacro("<SP1>");
        if (sink.Closing()) return RefreshEnd::closing;
        if (!spotted) return HostFailed(session, host, texts, sink);
        // Updated only after a successful spot, so a failed one is tried again on the next
        // refresh.
        memory.lastSpotFrequency = *dial;
    }

    // The host answers again: clear an earlier report.
    if (session.reportShown) {
        session.reportShown = false;
        sink.ShowReport({});
    }

    const std::optional<int> band = BandIndexOfDial(*dial);
    // Off every band, currentBandIndex keeps its last slot and neither window is recaptioned or
    // repainted.
    if (!band) return RefreshEnd::noBand;
    memory.currentBandIndex = *band;
    if (sink.IsOpen(CompanionWindow::multiplier)) {
        sink.SetCaption(CompanionWindow::multiplier,
                        captions::MultipliersWorked(texts, data.multCounts[size_t(*band)],
                                                    memory.windowBands[size_t(*band)]));
        sink.Repaint(CompanionWindow::multiplier);
    }
    if (sink.IsOpen(CompanionWindow::prevQso)) sink.Repaint(CompanionWindow::prevQso);
    return RefreshEnd::done;
}
