/*
 * Converts between code-page bytes and UTF-16 with a sizing call followed by the conversion
 * itself, and sets window texts. A WindowText whose main part is plain ANSI and that has no UTF-8
 * tail goes through the ANSI setter. Any other is built into one wide string, part by part, and
 * goes through the wide setter.
 */
#include "ui/win32/window_text_win32.h"

std::wstring WideFromCodePage(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    // When the sizing call fails and returns 0, the result is an empty string rather than a
    // negative size.
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), length);
    return wide;
}

namespace {
std::string FromWide(const wchar_t* text, size_t length, UINT codePage) {
    if (!text || length == 0) return {};
    const int size = WideCharToMultiByte(codePage, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(codePage, 0, text, int(length), bytes.data(), size, nullptr, nullptr);
    return bytes;
}
}  // namespace

std::string AnsiFromWide(const wchar_t* text, size_t length) { return FromWide(text, length, CP_ACP); }
std::string Utf8FromWide(const wchar_t* text, size_t length) { return FromWide(text, length, CP_UTF8); }

std::wstring WideOf(const WindowText& text) {
    return WideFromCodePage(text.text, text.cp1251 ? 1251 : CP_ACP) + WideFromCodePage(text.utf8Tail, CP_UTF8);
}

void SetWindowTextOf(HWND window, const WindowText& text) {
    if (!window) return;
    // Only pure ANSI text stays on the ANSI path; a 1251 part or any tail needs the wide
    // conversion.
    if (!text.cp1251 && text.utf8Tail.empty())
        SetWindowTextA(window, text.text.c_str());
    else
        SetWindowTextW(window, WideOf(text).c_str());
}
