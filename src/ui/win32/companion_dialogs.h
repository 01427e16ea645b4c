#pragma once
// The three windows of the companion thread. The Setup window runs the
// thread's life and owns the host client; the multiplier and previous-QSO
// windows are modeless dialogs it opens and closes, and they reach it only
// through CompanionWindowOwner. Every decision comes from the companion
// model: these classes only execute it.
#include <windows.h>

#include <functional>

#include "ui/button_drawing.h"
#include "ui/companion_model.h"
#include "ui/win32/companion_platform.h"
#include "ui/win32/dialog_base.h"
#include "ui/win32/host_client.h"

// What a companion window asks of the window that opened it.
class CompanionWindowOwner {
public:
    struct Placement {
        ScreenPoint corner;
        bool topmost = false;
    };
    virtual ~CompanionWindowOwner() = default;
    virtual HINSTANCE Module() const = 0;
    virtual HICON Icon() const = 0;
    // Where the window opens, and whether on top (read from its keys).
    virtual Placement PlacementOf(CompanionWindow window) = 0;
    // The mouse rests on the window, whose corner is here.
    virtual void Rested(CompanionWindow window, ScreenPoint corner) = 0;
    virtual DrawList Picture(CompanionWindow window, ItemSize size) = 0;
    // The window has been destroyed.
    virtual void Gone(CompanionWindow window, HWND handle) = 0;
};

// The multiplier or the previous-QSO window.
class CompanionDialog final : public DialogBase {
public:
    CompanionDialog(CompanionWindow kind, CompanionWindowOwner& owner) : kind_(kind), owner_(owner) {}
    ~CompanionDialog() override { Destroy(); }

    // Creates and shows the window; false when it could not be created.
    bool Open();

private:
    void OnInitDialog() override;
    void OnCancel() override;  // Escape hides; the window stays recorded
    void OnClose() override { Destroy(); }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed(HWND handle) override { owner_.Gone(kind_, handle); }

    CompanionWindow kind_;
    CompanionWindowOwner& owner_;
};

class SetupDialog final : public DialogBase, public WindowSink, public CompanionWindowOwner {
public:
    SetupDialog(CompanionThread::Platform& shared, HICON icon);
    ~SetupDialog() override;

    // Runs the window to its end (Escape, or WM_CLOSE from a closer). Calls
    // `pastStart` once the window exists and the host's object is attached,
    // before any call into the host (or when the window could not be made).
    void Run(const std::function<void()>& pastStart);

    // WindowSink
    bool IsOpen(CompanionWindow window) const override;
    void Open(CompanionWindow window, const WindowText& caption) override;
    void Close(CompanionWindow window) override;
    void SetCaption(CompanionWindow window, const WindowText& caption) override;
    void Repaint(CompanionWindow window) override;
    void PostRefresh() override;
    void ShowFlags(const SetupFlags& flags) override;
    void ShowReport(const WindowText& report) override;
    bool Closing() const override;

    // CompanionWindowOwner
    HINSTANCE Module() const override { return shared_.module.load(); }
    HICON Icon() const override { return icon_; }
    Placement PlacementOf(CompanionWindow window) override;
    void Rested(CompanionWindow window, ScreenPoint corner) override;
    DrawList Picture(CompanionWindow window, ItemSize size) override;
    void Gone(CompanionWindow window, HWND handle) override;

private:
    void OnInitDialog() override;
    void OnCancel() override { End(); }  // Escape ends the companion thread
    void OnClose() override { End(); }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyed(HWND handle) override;

    CompanionDialog& Dialog(CompanionWindow window) {
        return window == CompanionWindow::multiplier ? mult_ : prev_;
    }
    const CompanionDialog& Dialog(CompanionWindow window) const {
        return window == CompanionWindow::multiplier ? mult_ : prev_;
    }
    std::atomic<HWND>& Handle(CompanionWindow window) {
        return window == CompanionWindow::multiplier ? shared_.multWindow : shared_.prevQsoWindow;
    }
    void End();
    void FitReport();
    bool IsDialogMessageOfAny(MSG& message);

    CompanionThread::Platform& shared_;
    ContestLink& contest_;
    CompanionMemory& memory_;
    platform::SettingsFile settings_;
    HICON icon_;
    HostClient host_;  // the host's application object: this thread's alone
    SetupSession session_;
    CompanionDialog mult_{CompanionWindow::multiplier, *this};
    CompanionDialog prev_{CompanionWindow::prevQso, *this};
    bool ended_ = false;
};
