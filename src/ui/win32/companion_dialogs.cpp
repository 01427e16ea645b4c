#include "ui/win32/companion_dialogs.h"

#include "resource.h"
#include "ui/button_drawing.h"
#include "ui/win32/dialog_forwarding.h"
#include "ui/win32/offscreen_surface.h"
#include "ui/win32/window_text_win32.h"

std::atomic<bool> gCompanionClosing{false};

namespace {

const COLORREF kBackground = RGB(kPaleYellow.r, kPaleYellow.g, kPaleYellow.b);

void MakeTopmost(HWND window) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void MoveTo(HWND window, ScreenPoint corner) {
    SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The frame every companion window shares: icon, and no close box (Escape
// or the Setup window close them).
void DressFrame(HWND window, HICON icon) {
    if (icon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (HMENU menu = GetSystemMenu(window, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED);
}

ScreenPoint Corner(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.left, rect.top};
}

INT_PTR PaleColours(HDC dc, HBRUSH brush) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, kBackground);
    return reinterpret_cast<INT_PTR>(brush);
}

}  // namespace

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// ---- the multiplier and previous-QSO windows ----

bool CompanionDialog::Create() {
    const int id = kind_ == CompanionWindow::multiplier ? IDD_MULTIPLIER : IDD_PREV_QSO;
    CreateDialogParamW(ThisModule(), MAKEINTRESOURCEW(id), nullptr,
                       ForwardingDialogProc<CompanionDialog>, reinterpret_cast<LPARAM>(this));
    if (!window_) return false;
    ShowWindow(window_, SW_SHOW);
    return true;
}

void CompanionDialog::Destroy() {
    if (window_) DestroyWindow(window_);
}

INT_PTR CompanionDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        CompanionMemory& memory = setup_.memory();
        MoveTo(window_, CompanionWindowPosition(kind_, memory, setup_.settings()));
        if (memory.windowsOnTop) MakeTopmost(window_);
        if (kind_ == CompanionWindow::prevQso) backgroundBrush_ = CreateSolidBrush(kBackground);
        DressFrame(window_, setup_.icon());
        return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (backgroundBrush_) return PaleColours(reinterpret_cast<HDC>(wParam), backgroundBrush_);
        return FALSE;
    case WM_SETCURSOR:
        RememberPosition(kind_ == CompanionWindow::multiplier ? PositionedWindow::multiplier
                                                              : PositionedWindow::prevQso,
                         Corner(window_), setup_.memory(), setup_.settings());
        return FALSE;
    case WM_SIZE:
        if (kind_ == CompanionWindow::multiplier) {
            if (HWND button = GetDlgItem(window_, IDC_MULTIPLIER_BUTTON))
                MoveWindow(button, 1, 1, LOWORD(lParam) - 4, HIWORD(lParam) - 4, TRUE);
        }
        return FALSE;
    case WM_DRAWITEM:
        Paint(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) return TRUE;  // Enter does nothing
        if (LOWORD(wParam) == IDCANCEL) {
            // Escape hides the window; it stays recorded and refreshed until
            // its box is unticked.
            ShowWindow(window_, SW_HIDE);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        DestroyWindow(window_);
        return TRUE;
    }
    return FALSE;
}

void CompanionDialog::WindowDestroyed() {
    window_ = nullptr;
    if (backgroundBrush_) DeleteObject(backgroundBrush_);
    backgroundBrush_ = nullptr;
    setup_.Forget(kind_);
}

void CompanionDialog::Paint(const DRAWITEMSTRUCT& item) {
    const CompanionMemory& memory = setup_.memory();
    const ItemSize size{item.rcItem.right, item.rcItem.bottom};
    const DrawList ops =
        kind_ == CompanionWindow::multiplier
            ? DrawMultipliers(setup_.contest().MultList(memory.currentBandIndex), memory.currentBandIndex, size)
            : DrawPrevQso(memory.currentCall, memory.currentBandIndex, setup_.contest().Grid(), size);
    OffscreenSurface surface(item.hDC);
    ExecuteDrawList(surface.dc(), ops);
}

// ---- the Setup window ----

SetupDialog::SetupDialog(ContestLink& contest, CompanionHandles& handles, CompanionMemory& memory,
                         HICON icon)
    : contest_(contest), handles_(handles), memory_(memory), settings_(contest.Settings()), icon_(icon) {}

SetupDialog::~SetupDialog() {
    mult_.Destroy();
    prev_.Destroy();
    if (window_) DestroyWindow(window_);
    if (backgroundBrush_) DeleteObject(backgroundBrush_);
}

void SetupDialog::Run(void (*started)()) {
    started_ = started;
    CreateDialogParamW(ThisModule(), MAKEINTRESOURCEW(IDD_SETUP), nullptr,
                       ForwardingDialogProc<SetupDialog>, reinterpret_cast<LPARAM>(this));
    if (!window_) {
        started();
        return;
    }
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    // The first refresh opens the wanted windows. Once they are shown and
    // painted, whatever the start loads is loaded: from here on the thread
    // needs nothing the loader lock guards, so an unload may come at any time.
    MSG message;
    for (int handled = 0; handled < 1000 && !ended_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++handled) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            break;
        }
        if (!IsDialogMessageOfAny(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (started_) started_();
    // The thread's own loop, so that all three dialogs get the dialog keys
    // (Tab, Enter, Escape); a modal dialog's loop serves only its own.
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
    for (HWND dialog : {window_, mult_.window(), prev_.window()})
        if (dialog && (message.hwnd == dialog || IsChild(dialog, message.hwnd)))
            return IsDialogMessageW(dialog, &message);
    return false;
}

INT_PTR SetupDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return PaleColours(reinterpret_cast<HDC>(wParam), backgroundBrush_);
    case WM_SETCURSOR:
        RememberPosition(PositionedWindow::setup, Corner(window_), memory_, settings_);
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case IDC_SETUP_ON_TOP:
                ToggleOnTop(session_, memory_, *this, settings_);
                return TRUE;
            case IDC_SETUP_MULTIPLIER:
                ToggleWindow(CompanionWindow::multiplier, session_, *this, settings_, contest_.Texts());
                ShowFlags(session_.flags);
                return TRUE;
            case IDC_SETUP_PREV_QSO:
                ToggleWindow(CompanionWindow::prevQso, session_, *this, settings_, contest_.Texts());
                ShowFlags(session_.flags);
                return TRUE;
            }
        }
        if (LOWORD(wParam) == IDOK) return TRUE;  // Enter does nothing
        if (LOWORD(wParam) == IDCANCEL) {  // Escape ends the companion thread
            End();
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        End();
        return TRUE;
    case kRefreshWindowsMessage:
        OnRefresh();
        return TRUE;
    }
    return FALSE;
}

void SetupDialog::OnInitDialog() {
    // Published first: a closer may come while the start talks to the host.
    handles_.setupWindow.store(window_);

    const ContestTexts texts = contest_.Texts();
    const SetupStart start = StartSetup(session_, memory_, settings_, texts);
    ShowFlags(session_.flags);
    MoveTo(window_, start.position);
    MakeTopmost(window_);  // the Setup window is always on top
    backgroundBrush_ = CreateSolidBrush(kBackground);
    if (icon_) SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SetWindowTextOf(window_, start.caption);
    if (texts.russianUi) {
        SetWindowTextOf(GetDlgItem(window_, IDC_SETUP_TO_DISPLAY), start.labels.toDisplay);
        SetWindowTextOf(GetDlgItem(window_, IDC_SETUP_MULTIPLIER), start.labels.multiplier);
        SetWindowTextOf(GetDlgItem(window_, IDC_SETUP_PREV_QSO), start.labels.prevQso);
        SetWindowTextOf(GetDlgItem(window_, IDC_SETUP_ON_TOP), start.labels.windowOnTop);
    }
    if (!gCompanionClosing.load()) {
        host_.Attach();
        RunStartMacros(session_, host_, *this, texts);
    }
    PostRefresh();
    if (HMENU menu = GetSystemMenu(window_, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED);
}

void SetupDialog::OnRefresh() {
    // A call into the host waits in a loop that may deliver the next refresh:
    // run it after this one instead of inside it.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        if (ended_ || gCompanionClosing.load()) {
            contest_.RefreshDone();
            break;
        }
        RefreshWindows(session_, memory_, host_, contest_, *this, settings_);
    } while (refreshAgain_);
    refreshing_ = false;
}

void SetupDialog::End() {
    ended_ = true;
    // A sent WM_CLOSE is handled inside GetMessage, which returns only for a
    // posted message: this one lets the loop see the end.
    PostMessageW(window_, WM_NULL, 0, 0);
}

bool SetupDialog::IsOpen(CompanionWindow window) const { return Dialog(window).window() != nullptr; }

void SetupDialog::Open(CompanionWindow window, const WindowText& caption) {
    CompanionDialog& dialog = Dialog(window);
    if (dialog.window() || !dialog.Create()) return;
    (window == CompanionWindow::multiplier ? handles_.multWindow : handles_.prevQsoWindow).store(dialog.window());
    SetWindowTextOf(dialog.window(), caption);
}

void SetupDialog::Close(CompanionWindow window) {
    if (HWND open = Dialog(window).window()) SendMessageW(open, WM_CLOSE, 0, 0);
}

void SetupDialog::Forget(CompanionWindow window) {
    (window == CompanionWindow::multiplier ? handles_.multWindow : handles_.prevQsoWindow).store(nullptr);
}

void SetupDialog::SetCaption(CompanionWindow window, const WindowText& caption) {
    SetWindowTextOf(Dialog(window).window(), caption);
}

void SetupDialog::Repaint(CompanionWindow window) {
    const int button = window == CompanionWindow::multiplier ? IDC_MULTIPLIER_BUTTON : IDC_PREV_QSO_BUTTON;
    if (HWND open = Dialog(window).window()) InvalidateRect(GetDlgItem(open, button), nullptr, FALSE);
}

void SetupDialog::PostRefresh() {
    if (window_) PostMessageW(window_, kRefreshWindowsMessage, 0, 0);
}

void SetupDialog::ShowFlags(const SetupFlags& flags) {
    CheckDlgButton(window_, IDC_SETUP_ON_TOP, flags.onTop ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window_, IDC_SETUP_MULTIPLIER, flags.viewMult ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window_, IDC_SETUP_PREV_QSO, flags.viewPrevQso ? BST_CHECKED : BST_UNCHECKED);
}

void SetupDialog::ShowReport(const WindowText& report) {
    if (gCompanionClosing.load()) return;  // a call cancelled by the closer is no fault of the host
    SetWindowTextOf(GetDlgItem(window_, IDC_SETUP_REPORT), report);
}
