#include "ui/win32/companion_dialogs.h"

#include <algorithm>

#include "resource.h"
#include "ui/win32/offscreen_surface.h"
#include "ui/win32/window_text_win32.h"

namespace {

const COLORREF kBackground = RGB(kPaleYellow.r, kPaleYellow.g, kPaleYellow.b);

ScreenPoint Corner(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top};
}

int ButtonOf(CompanionWindow window) {
    return window == CompanionWindow::multiplier ? IDC_MULTIPLIER_BUTTON : IDC_PREV_QSO_BUTTON;
}

}  // namespace

// ---- the multiplier and previous-QSO windows ----

bool CompanionDialog::Open() {
    const int id = kind_ == CompanionWindow::multiplier ? IDD_MULTIPLIER : IDD_PREV_QSO;
    if (!Create(owner_.Module(), id)) return false;
    ShowWindow(window(), SW_SHOW);
    return true;
}

void CompanionDialog::OnInitDialog() {
    const CompanionWindowOwner::Placement placement = owner_.PlacementOf(kind_);
    MoveTo(placement.corner.x, placement.corner.y);
    if (placement.topmost) MakeTopmost();
    // The multiplier window keeps the system's dialog colours.
    if (kind_ == CompanionWindow::prevQso) SetBackground(kBackground);
    DressFrame(owner_.Icon());
}

void CompanionDialog::OnCancel() {
    // Escape hides the window; it stays recorded and refreshed until its box
    // is unticked.
    ShowWindow(window(), SW_HIDE);
}

INT_PTR CompanionDialog::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_SETCURSOR:
        owner_.Rested(kind_, Corner(window()));
        return FALSE;
    case WM_SIZE:
        if (kind_ == CompanionWindow::multiplier) {
            if (HWND button = GetDlgItem(window(), IDC_MULTIPLIER_BUTTON))
                MoveWindow(button, 1, 1, LOWORD(lParam) - 4, HIWORD(lParam) - 4, TRUE);
        }
        return FALSE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const DrawList picture = owner_.Picture(kind_, {item.rcItem.right, item.rcItem.bottom});
        OffscreenSurface surface(item.hDC);
        ExecuteDrawList(surface.dc(), picture);
        return TRUE;
    }
    }
    return FALSE;
}

// ---- the Setup window ----

SetupDialog::SetupDialog(CompanionThread::Platform& shared, HICON icon)
    : shared_(shared),
      contest_(*shared.contest.load()),
      memory_(shared.memory),
      settings_(contest_.Settings()),
      icon_(icon) {}

SetupDialog::~SetupDialog() {
    // The companion windows go first, the Setup window last.
    prev_.Destroy();
    mult_.Destroy();
    Destroy();
}

void SetupDialog::Run(const std::function<void()>& pastStart) {
    if (!Create(Module(), IDD_SETUP)) {
        pastStart();
        return;
    }
    ShowWindow(window(), SW_SHOW);
    UpdateWindow(window());
    // A closer that came before the window existed saw nothing to close.
    if (Closing()) End();
    if (!Closing()) host_.Attach();
    pastStart();  // returns once the host's reset has returned

    // The rest runs after the reset, never inside it.
    RunStartMacros(session_, host_, *this, contest_.Texts());
    PostRefresh();  // the first refresh opens the windows whose boxes are ticked
    // The thread's own loop, so that all three dialogs get the dialog keys
    // (Tab, Enter, Escape); a modal dialog's loop serves only its own.
    MSG message;
    while (!ended_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(int(message.wParam));  // leave it for whoever loops outside
            break;
        }
        if (got == -1) break;
        if (IsDialogMessageOfAny(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool SetupDialog::IsDialogMessageOfAny(MSG& message) {
    for (HWND dialog : {window(), mult_.window(), prev_.window()})
        if (dialog && (message.hwnd == dialog || IsChild(dialog, message.hwnd)))
            return IsDialogMessageW(dialog, &message);
    return false;
}

void SetupDialog::OnInitDialog() {
    // Published first: a closer may come while the window starts.
    shared_.setupWindow.store(window());

    const ContestTexts texts = contest_.Texts();
    const SetupStart start = StartSetup(session_, memory_, settings_, texts);
    ShowFlags(session_.flags);
    MoveTo(start.position.x, start.position.y);
    MakeTopmost();  // the Setup window is always on top
    SetBackground(kBackground);
    DressFrame(icon_);
    SetWindowTextOf(window(), start.caption);
    if (texts.russianUi) {
        SetWindowTextOf(GetDlgItem(window(), IDC_SETUP_TO_DISPLAY), start.labels.toDisplay);
        SetWindowTextOf(GetDlgItem(window(), IDC_SETUP_MULTIPLIER), start.labels.multiplier);
        SetWindowTextOf(GetDlgItem(window(), IDC_SETUP_PREV_QSO), start.labels.prevQso);
        SetWindowTextOf(GetDlgItem(window(), IDC_SETUP_ON_TOP), start.labels.windowOnTop);
    }
}

INT_PTR SetupDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_SETCURSOR:
        RememberPosition(PositionedWindow::setup, Corner(window()), memory_, settings_);
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_SETUP_ON_TOP:
            ToggleOnTop(session_, memory_, *this, settings_);
            return TRUE;
        case IDC_SETUP_MULTIPLIER:
            ToggleWindow(CompanionWindow::multiplier, session_, *this, settings_, contest_.Texts());
            return TRUE;
        case IDC_SETUP_PREV_QSO:
            ToggleWindow(CompanionWindow::prevQso, session_, *this, settings_, contest_.Texts());
            return TRUE;
        }
        return FALSE;
    case kRefreshWindowsMessage:
        OnRefreshMessage(session_, memory_, host_, contest_, *this, settings_);
        return TRUE;
    }
    return FALSE;
}

void SetupDialog::OnDestroyed(HWND handle) {
    // `setupWindow` means the window exists: cleared as it goes, so a reset
    // from now on starts a new thread even while this one is still ending.
    shared_.setupWindow.compare_exchange_strong(handle, nullptr);
    ended_ = true;
}

void SetupDialog::End() {
    ended_ = true;
    // A sent WM_CLOSE is handled inside GetMessage, which returns only for a
    // posted message: this one lets the loop see the end.
    PostMessageW(window(), WM_NULL, 0, 0);
}

bool SetupDialog::Closing() const { return ended_ || shared_.owner.Closing(); }

bool SetupDialog::IsOpen(CompanionWindow window) const { return Dialog(window).window() != nullptr; }

void SetupDialog::Open(CompanionWindow window, const WindowText& caption) {
    CompanionDialog& dialog = Dialog(window);
    if (dialog.window() || !dialog.Open()) return;
    Handle(window).store(dialog.window());
    SetWindowTextOf(dialog.window(), caption);
}

void SetupDialog::Close(CompanionWindow window) {
    if (HWND open = Dialog(window).window()) SendMessageW(open, WM_CLOSE, 0, 0);
}

void SetupDialog::Gone(CompanionWindow window, HWND handle) {
    Handle(window).compare_exchange_strong(handle, nullptr);  // only while it is this one
}

void SetupDialog::SetCaption(CompanionWindow window, const WindowText& caption) {
    SetWindowTextOf(Dialog(window).window(), caption);
}

void SetupDialog::Repaint(CompanionWindow window) {
    if (HWND open = Dialog(window).window()) InvalidateRect(GetDlgItem(open, ButtonOf(window)), nullptr, FALSE);
}

void SetupDialog::PostRefresh() {
    if (window()) PostMessageW(window(), kRefreshWindowsMessage, 0, 0);
}

void SetupDialog::ShowFlags(const SetupFlags& flags) {
    CheckDlgButton(window(), IDC_SETUP_ON_TOP, flags.onTop ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window(), IDC_SETUP_MULTIPLIER, flags.viewMult ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window(), IDC_SETUP_PREV_QSO, flags.viewPrevQso ? BST_CHECKED : BST_UNCHECKED);
}

void SetupDialog::ShowReport(const WindowText& report) {
    SetWindowTextOf(GetDlgItem(window(), IDC_SETUP_REPORT), report);
    FitReport();
}

// The report wraps at the window's width; the window grows to show all of
// it, and shrinks back when it is cleared.
void SetupDialog::FitReport() {
    HWND label = GetDlgItem(window(), IDC_SETUP_REPORT);
    if (!label) return;
    RECT box{};
    GetWindowRect(label, &box);
    MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&box), 2);
    const int width = box.right - box.left;

    std::wstring text(size_t(GetWindowTextLengthW(label)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(label, text.data(), int(text.size()))));
    int height = 0;
    if (!text.empty()) {
        HDC dc = GetDC(label);
        {
            SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
            RECT measure{0, 0, width, 0};
            DrawTextW(dc, text.c_str(), int(text.size()), &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            height = measure.bottom;
        }
        ReleaseDC(label, dc);
    }
    SetWindowPos(label, nullptr, 0, 0, width, std::max(height, 1), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The client area ends a little below the report, or where the template ends it.
    RECT templateBottom{0, 0, 1, 64};
    MapDialogRect(window(), &templateBottom);
    const int clientHeight = std::max<int>(templateBottom.bottom, box.top + height + 4);
    RECT client{}, frame{};
    GetClientRect(window(), &client);
    GetWindowRect(window(), &frame);
    const int grow = clientHeight - client.bottom;
    if (grow != 0)
        SetWindowPos(window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window(), nullptr, TRUE);
}

CompanionWindowOwner::Placement SetupDialog::PlacementOf(CompanionWindow window) {
    return {CompanionWindowPosition(window, memory_, settings_), memory_.windowsOnTop != 0};
}

void SetupDialog::Rested(CompanionWindow window, ScreenPoint corner) {
    RememberPosition(Positioned(window), corner, memory_, settings_);
}

DrawList SetupDialog::Picture(CompanionWindow window, ItemSize size) {
    if (window == CompanionWindow::multiplier)
        return DrawMultipliers(contest_.MultList(memory_.currentBandIndex), memory_.currentBandIndex, size);
    return DrawPrevQso(memory_.currentCall, memory_.currentBandIndex, contest_.Grid(), size);
}
