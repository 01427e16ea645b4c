#pragma once
// A text for a window caption or a control label. English texts are plain
// ANSI; the Russian ones are code-page-1251 bytes, which the window layer
// converts to UTF-16 so they read correctly whatever the system's code page.
// A text may end with a part that came from elsewhere (the reason the host
// gave for a failed call), kept in UTF-8 and converted on its own.
#include <string>

struct WindowText {
    std::string text;
    bool cp1251 = false;
    std::string utf8Tail;  // shown after `text`

    bool operator==(const WindowText&) const = default;
};
