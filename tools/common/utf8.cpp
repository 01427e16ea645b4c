/*
 * Checks UTF-8 one sequence at a time by its lead byte and its continuation bytes, and rewrites
 * any byte outside a valid sequence as the two-byte UTF-8 form of that byte's value.
 */
#include "utf8.h"

size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return 0;
    return length;
}

std::string AsUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t length = Utf8SequenceLength(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        // Byte 0xE9 becomes 0xC3 0xA9: its top two bits go into the lead byte and its low six into
        // the continuation byte.
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}
