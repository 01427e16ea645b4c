/*
 * Reads or writes a whole file with stdio in binary mode, turning each failure into a short reason
 * from errno. Reading rejects a folder first, reserves the file's size when it is known, then
 * reads in 64 KiB blocks until the end or an error. Writing counts as done only when every byte is
 * written, flushed and the file closed.
 */
#include "whole_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& why) {
    std::error_code error;
    if (fs::is_directory(file, error)) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    // errno is cleared so that the reason read after fopen comes from this call.
    errno = 0;
    std::FILE* in = std::fopen(file.string().c_str(), "rb");
    if (!in) {
        const int reason = errno;
        why = reason == ENOENT ? "no such file" : "cannot be read: " + std::string(std::strerror(reason));
        return std::nullopt;
    }
    std::string bytes;
    // Room for the whole file at once (a file that grows meanwhile still reads whole).
    if (const auto size = fs::file_size(file, error); !error && size < (uint64_t(1) << 32)) bytes.reserve(size_t(size));
    char buffer[1 << 16];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, got);
    const bool failed = std::ferror(in) != 0;
    const int reason = errno;
    std::fclose(in);
    if (failed) {
        // A read error that left errno at 0 still reports a reason, the one for EIO.
        why = "cannot be read: " + std::string(std::strerror(reason ? reason : EIO));
        return std::nullopt;
    }
    return bytes;
}

bool WriteWholeFile(const fs::path& file, const std::string& bytes, std::string& why) {
    errno = 0;
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) {
        why = std::strerror(errno ? errno : EACCES);
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
                         std::fflush(out) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return true;
    why = std::strerror(writeError ? writeError : errno ? errno : EIO);
    return false;
}
