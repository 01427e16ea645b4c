#pragma once
// The one base of the plug-in's dialogs (the Setup, multiplier and
// previous-QSO windows and the Cabrillo header form). The dialog procedure
// forwards every message to the object: the pointer comes with
// WM_INITDIALOG, is kept in DWLP_USER and is cleared at WM_NCDESTROY, after
// which the object hears nothing more from the window. The base owns the
// window, the background brush and its WM_CTLCOLOR* answers, Enter doing
// nothing, the frame (icon, disabled close box, position, topmost) and the
// module that holds the templates.
#include <windows.h>

#include "ui/win32/owned.h"

class DialogBase {
public:
    DialogBase() = default;
    // A derived dialog that needs OnDestroyed destroys its window in its own
    // destructor: by the time this one runs, only the base is left.
    virtual ~DialogBase();
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;

    HWND window() const { return window_.get(); }

    // A modeless dialog with no parent; false when it could not be created.
    bool Create(HINSTANCE module, int templateId);
    // A modal dialog: returns what EndDialog was given, or -1 when the dialog
    // could not be created.
    INT_PTR RunModal(HINSTANCE module, int templateId, HWND owner = nullptr);
    // Destroys the window, if it exists.
    void Destroy() { window_.reset(); }

    // The module of this code: the plug-in, or the program it is linked into.
    static HINSTANCE ThisModule();

protected:
    // WM_INITDIALOG; the window exists.
    virtual void OnInitDialog() {}
    // Enter, and the OK button: nothing, unless a dialog says otherwise.
    virtual void OnOk() {}
    // Escape and the Cancel button: a modal dialog ends with IDCANCEL, a
    // modeless one is destroyed.
    virtual void OnCancel();
    // WM_CLOSE: as Escape.
    virtual void OnClose() { OnCancel(); }
    // Any other message: TRUE when handled, as a dialog procedure answers.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The window, whose handle this was, is gone (WM_NCDESTROY).
    virtual void OnDestroyed(HWND) {}

    bool modal() const { return modal_; }
    // Black text on a solid background of this colour for the dialog and its
    // controls; without it the system's dialog colours stay.
    void SetBackground(COLORREF colour);
    // The large icon, and the close box disabled (Escape or the Setup window close it).
    void DressFrame(HICON icon);
    void MoveTo(int x, int y);
    void MakeTopmost();

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);

    OwnedWindow window_;
    OwnedBrush background_;
    COLORREF backgroundColour_ = 0;
    bool modal_ = false;
};
