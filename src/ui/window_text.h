#pragma once
// A text for a window caption or a control label. English texts are plain
// ANSI; the Russian ones are code-page-1251 bytes, which the window layer
// converts to UTF-16 so they read correctly whatever the system's code page.
#include <string>

struct WindowText {
    std::string text;
    bool cp1251 = false;

    bool operator==(const WindowText&) const = default;
};
