#pragma once
// A dialog procedure that forwards every message to one member function of
// the window's object: the pointer comes with WM_INITDIALOG, is kept in
// DWLP_USER and is cleared at WM_NCDESTROY, after which the object hears
// nothing more from the window.
#include <windows.h>

template <class Dialog>
INT_PTR CALLBACK ForwardingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->AttachWindow(window);
    } else {
        dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    if (!dialog) return FALSE;
    const INT_PTR handled = dialog->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->WindowDestroyed();
    }
    return handled;
}

// The module whose resources hold the dialog templates: the plug-in itself,
// wherever the code lies.
HINSTANCE ThisModule();
