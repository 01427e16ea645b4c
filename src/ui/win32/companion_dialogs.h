#pragma once
// The three windows of the companion thread. The Setup window runs the
// thread's life and owns the host client; the multiplier and previous-QSO
// windows are modeless dialogs it opens and closes. Every decision comes
// from the companion model: these classes only execute it.
#include <windows.h>

#include <atomic>

#include "ui/companion.h"
#include "ui/companion_model.h"
#include "ui/win32/host_client.h"

class SetupDialog;

// The multiplier or the previous-QSO window.
class CompanionDialog {
public:
    CompanionDialog(CompanionWindow kind, SetupDialog& setup) : kind_(kind), setup_(setup) {}

    HWND window() const { return window_; }
    // Creates and shows the window; false when it could not be created.
    bool Create();
    void Destroy();

    void AttachWindow(HWND window) { window_ = window; }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void WindowDestroyed();

private:
    void Paint(const DRAWITEMSTRUCT& item);

    CompanionWindow kind_;
    SetupDialog& setup_;
    HWND window_ = nullptr;
    HBRUSH backgroundBrush_ = nullptr;
};

class SetupDialog final : public WindowSink {
public:
    SetupDialog(ContestLink& contest, CompanionHandles& handles, CompanionMemory& memory,
                HICON icon);
    ~SetupDialog() override;

    // Runs the window to its end: Escape, or WM_CLOSE from a closer. Calls
    // `started` once the window exists (or could not be created).
    void Run(void (*started)());

    void AttachWindow(HWND window) { window_ = window; }
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void WindowDestroyed() { window_ = nullptr; }

    // WindowSink
    bool IsOpen(CompanionWindow window) const override;
    void Open(CompanionWindow window, const WindowText& caption) override;
    void Close(CompanionWindow window) override;
    void SetCaption(CompanionWindow window, const WindowText& caption) override;
    void Repaint(CompanionWindow window) override;
    void PostRefresh() override;
    void ShowFlags(const SetupFlags& flags) override;
    void ShowReport(const WindowText& report) override;

    // What the companion windows need.
    CompanionMemory& memory() { return memory_; }
    ContestLink& contest() { return contest_; }
    const platform::SettingsFile& settings() const { return settings_; }
    HICON icon() const { return icon_; }
    void Forget(CompanionWindow window);

private:
    CompanionDialog& Dialog(CompanionWindow window) {
        return window == CompanionWindow::multiplier ? mult_ : prev_;
    }
    const CompanionDialog& Dialog(CompanionWindow window) const {
        return window == CompanionWindow::multiplier ? mult_ : prev_;
    }
    void OnInitDialog();
    void OnRefresh();
    void End();
    bool IsDialogMessageOfAny(MSG& message);

    ContestLink& contest_;
    CompanionHandles& handles_;
    CompanionMemory& memory_;
    platform::SettingsFile settings_;
    HICON icon_;
    HostClient host_;  // the host's application object: this thread's alone
    SetupSession session_;
    HWND window_ = nullptr;
    HBRUSH backgroundBrush_ = nullptr;
    CompanionDialog mult_{CompanionWindow::multiplier, *this};
    CompanionDialog prev_{CompanionWindow::prevQso, *this};
    void (*started_)() = nullptr;
    bool ended_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
};

// Set by a closer from another thread: outgoing calls to the host are
// cancelled rather than waited for (the host's thread is not answering them
// while it waits for the windows to close).
extern std::atomic<bool> gCompanionClosing;
