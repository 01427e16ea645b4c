#pragma once
// A whole file read or written at once, with the system's reason when that
// fails, in words for a message after the file's name.
#include <filesystem>
#include <optional>
#include <string>

// The file's bytes; nothing with `why` set ("no such file", "is a folder, not
// a file", "cannot be read: Permission denied") when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& why);

// Writes the bytes to the file (created or truncated); false with `why` set
// to the system's reason when it cannot.
bool WriteWholeFile(const std::filesystem::path& file, const std::string& bytes, std::string& why);
