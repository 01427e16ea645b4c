#include "ui/win32/window_text_win32.h"

std::wstring WideFromCodePage(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), length);
    return wide;
}

std::string AnsiFromWide(const wchar_t* text, size_t length) {
    if (!text || length == 0) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    std::string ansi(size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, int(length), ansi.data(), size, nullptr, nullptr);
    return ansi;
}

void SetWindowTextOf(HWND window, const WindowText& text) {
    if (!window) return;
    if (text.cp1251)
        SetWindowTextW(window, WideFromCodePage(text.text, 1251).c_str());
    else
        SetWindowTextA(window, text.text.c_str());
}
