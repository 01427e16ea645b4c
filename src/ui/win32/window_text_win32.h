#pragma once
// Window texts on Windows: the Russian ones go through the wide-character
// functions from their code-page-1251 bytes, so they read correctly whatever
// the system's ANSI code page; English ones stay ANSI.
#include <windows.h>

#include <string>

#include "ui/window_text.h"

std::wstring WideFromCodePage(const std::string& bytes, UINT codePage);
std::string AnsiFromWide(const wchar_t* text, size_t length);
std::string Utf8FromWide(const wchar_t* text, size_t length);
// The whole text, each part from its own code page.
std::wstring WideOf(const WindowText& text);

void SetWindowTextOf(HWND window, const WindowText& text);
