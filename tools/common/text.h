#pragma once
// Texts for the tools' messages, and the ASCII case and blanks of log texts.
#include <cstddef>
#include <string>
#include <string_view>

// How a text from a file or the command line is cut for a message: it may be
// a megabyte long or binary.
struct ClipRule {
    size_t limit = 100;         // characters kept
    bool keepNonAscii = true;   // bytes 0x80-0xFF as they are (UTF-8 file names); else '?'
    bool tellLength = true;     // a cut text ends "... (N characters)"; else "..."
};

// File names in messages: 200 characters.
inline constexpr ClipRule kFileNameClip{200};
// Texts read from a log: 40 characters, printable ASCII only.
inline constexpr ClipRule kLogTextClip{40, false, false};

// The text cut to the rule's limit, control characters (and, by the rule,
// bytes beyond ASCII) shown as '?'.
std::string Clip(std::string_view text, const ClipRule& rule = {});

// "1 QSO", "2 QSOs": a count with the word that fits it.
std::string Plural(size_t count, const char* one, const char* many);

// Whitespace trimmed at both ends; ASCII upper/lower case of a text.
std::string Trim(std::string_view text);
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
// The same upper case in place, for a text already stored (no copy made).
inline void UpperInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

// Calls visit(line, number) for each line of a text, blanks trimmed at both
// ends, numbered from 1.
template <typename Visit>
void ForEachTrimmedLine(std::string_view text, Visit visit) {
    size_t pos = 0, number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        visit(Trim(text.substr(pos, end - pos)), ++number);
        pos = end + 1;
    }
}
