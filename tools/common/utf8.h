#pragma once
// Log texts are 8-bit in any code page: UTF-8 where the logger wrote it, a
// Windows code page elsewhere. Pages and JSON need valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

// Length of the valid UTF-8 sequence at text[i], 0 when there is none.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// The text with each byte that is not part of valid UTF-8 read as the
// character of the same number (Latin-1), so that any text shows.
std::string AsUtf8(std::string_view text);
