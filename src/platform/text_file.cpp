/*
 * Reads a file as a list of lines and writes CR LF lines, opening both through the platform's
 * shared open. ReadTextLines splits on LF, drops one CR before each LF, keeps a last line that has
 * no line end, and gives nullopt on a read error. TextFileWriter owns the FILE and a sticky ok_
 * flag: once a write, flush or close fails, every later call reports false, and the destructor
 * closes.
 */
#include "platform/text_file.h"

namespace platform {

std::optional<std::vector<std::string>> ReadTextLines(const std::string& name) {
    std::FILE* file = OpenShared(name, "rb");
    if (!file) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    // True while bytes have come since the last LF, so a file ending in LF adds no empty last
    // line.
    bool pending = false;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                // Only one CR goes: "a\r\r\n" reads as "a\r".
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(std::move(line));
                line.clear();
                pending = false;
            } else {
                line.push_back(buffer[i]);
                pending = true;
            }
        }
    }
    // A folder or a read error: never a partial list.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    if (pending) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

TextFileWriter::TextFileWriter(const std::string& name, Mode mode)
    : file_(OpenShared(name, mode == Mode::append ? "ab" : "wb")) {}

TextFileWriter::~TextFileWriter() { Close(); }

bool TextFileWriter::WriteRaw(const std::string& bytes) {
    if (!file_) return false;
    // Nothing sets ok_ back, so a short write makes every later call return false.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) ok_ = false;
    return ok_;
}

bool TextFileWriter::WriteLine(const std::string& line) {
    if (!WriteRaw(line) || !WriteRaw("\r\n")) return false;
    if (std::fflush(file_) != 0) ok_ = false;
    return ok_;
}

bool TextFileWriter::Close() {
    if (!file_) return false;
    if (std::fclose(file_) != 0) ok_ = false;
    // Cleared so that the destructor's Close returns false without a second fclose.
    file_ = nullptr;
    return ok_;
}

}  // namespace platform
