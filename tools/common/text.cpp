/*
 * Byte-wise text helpers. Clip cuts to the rule's limit and masks control bytes and, by the rule,
 * non-ASCII bytes. Trim strips ASCII whitespace. Upper and Lower change only ASCII letters and
 * leave UTF-8 bytes as they are.
 */
#include "text.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::string Clip(std::string_view text, const ClipRule& rule) {
    std::string shown;
    for (const char c : text.substr(0, rule.limit)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool control = byte < 0x20 || byte == 0x7f;
        // Masking goes byte by byte, so with keepNonAscii a UTF-8 character cut at the limit keeps
        // its partial bytes.
        shown += control || (byte >= 0x80 && !rule.keepNonAscii) ? '?' : c;
    }
    if (text.size() > rule.limit)
        shown += rule.tellLength ? "... (" + std::to_string(text.size()) + " characters)" : "...";
    return shown;
}

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string Plural(size_t count, const char* one, const char* many) {
    // Only exactly 1 takes the singular form; 0 gives "0 QSOs".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
