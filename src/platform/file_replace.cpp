#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/text_file.h"

namespace platform {
namespace {

std::string Reason(int error) { return error ? std::strerror(error) : "write error"; }

// Creates or truncates `name` and writes `bytes`; false with `failure` filled
// when it could not be created or written whole.
bool WriteWhole(const std::string& name, const std::string& bytes, ReplaceFailure& failure) {
    errno = 0;
    std::FILE* file = OpenShared(name, "wb");
    if (!file) {
        failure = {ReplaceFailure::Step::create, Reason(errno)};
        return false;
    }
    errno = 0;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    if (!error) error = errno;
    failure = {ReplaceFailure::Step::write, Reason(error)};
    return false;
}

}  // namespace

bool ReplaceFile(const std::string& name, const std::string& bytes, ReplaceFailure* failure) {
    // The host's thread and the companion thread may both save the settings
    // file: one replacement at a time, so they never write one NAME.tmp together.
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> guard(oneAtATime);
    ReplaceFailure ignored;
    ReplaceFailure& why = failure ? *failure : ignored;
    const std::string temporary = name + ".tmp";
    if (!WriteWhole(temporary, bytes, why)) {
        // Only what this call created is removed (not a folder in its way).
        if (why.step == ReplaceFailure::Step::write) RemoveFile(temporary);
        return false;
    }
    if (RenameOver(temporary, name)) return true;
    RemoveFile(temporary);
    return WriteWhole(name, bytes, why);
}

}  // namespace platform
