/*
 * The dialog procedure ties each window to its DialogBase object: WM_INITDIALOG stores the object
 * pointer in DWLP_USER and gives the handle to the owned window, later messages find the object
 * there, and WM_NCDESTROY unbinds it before OnDestroyed runs. Handle answers init, colour, OK,
 * Cancel and close itself, and passes every other message to OnMessage.
 */
#include "ui/win32/dialog_base.h"

DialogBase::~DialogBase() { Destroy(); }

bool DialogBase::Create(HINSTANCE module, int templateId) {
    // Set before the call, because WM_INITDIALOG and any Escape can arrive during creation, and
    // OnCancel reads this flag to choose between Destroy and EndDialog.
    modal_ = false;
    CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), nullptr, Procedure,
                       reinterpret_cast<LPARAM>(this));
    return window() != nullptr;
}

INT_PTR DialogBase::RunModal(HINSTANCE module, int templateId, HWND owner) {
    modal_ = true;
    return DialogBoxParamW(module, MAKEINTRESOURCEW(templateId), owner, Procedure,
                           reinterpret_cast<LPARAM>(this));
}

HINSTANCE DialogBase::ThisModule() {
    HMODULE module = nullptr;
    // The lookup adds no reference to the module, so it does not keep the library loaded.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&DialogBase::Procedure), &module);
    return module;
}

void DialogBase::OnCancel() {
    if (modal_)
        EndDialog(window(), IDCANCEL);
    else
        Destroy();
}

INT_PTR DialogBase::OnMessage(UINT, WPARAM, LPARAM) { return FALSE; }

void DialogBase::SetBackground(COLORREF colour) {
    backgroundColour_ = colour;
    // Resetting frees any earlier brush, so a second call replaces the colour.
    background_.reset(CreateSolidBrush(colour));
}

void DialogBase::DressFrame(HICON icon) {
    if (icon) SendMessageW(window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (HMENU menu = GetSystemMenu(window(), FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED);
}

void DialogBase::MoveTo(int x, int y) {
    SetWindowPos(window(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void DialogBase::MakeTopmost() {
    SetWindowPos(window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

INT_PTR CALLBACK DialogBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogBase* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<DialogBase*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->window_.reset(window);
    } else {
        dialog = reinterpret_cast<DialogBase*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    // Messages sent before WM_INITDIALOG find DWLP_USER still zero and get the default answer.
    if (!dialog) return FALSE;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        // The handle is released rather than reset, so the window that is already going is not
        // destroyed twice; a Destroy call from OnDestroyed then does nothing.
        dialog->window_.release();  // gone already: nothing left to destroy
        dialog->OnDestroyed(window);
        return FALSE;
    }
    return dialog->Handle(message, wParam, lParam);
}

INT_PTR DialogBase::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Without a brush, break hands the message to OnMessage, and the system colours stay
        // unless a derived dialog answers.
        if (!background_) break;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        SetBkColor(reinterpret_cast<HDC>(wParam), backgroundColour_);
        return reinterpret_cast<INT_PTR>(background_.get());
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
            OnOk();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED) {
            OnCancel();
            return TRUE;
        }
        break;
    case WM_CLOSE:
        OnClose();
        // TRUE keeps the default WM_CLOSE handling from also running.
        return TRUE;
    }
    return OnMessage(message, wParam, lParam);
}
