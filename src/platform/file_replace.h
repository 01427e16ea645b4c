#pragma once
// Replacing a file's whole content in one step: the new content is written to
// a temporary file beside it (NAME.tmp) and renamed over the old name, so a
// crash, a full disk or a refused write leaves the old file whole. Every file
// the plug-in rewrites goes this way.
#include <string>

namespace platform {

// Why a replacement failed: the temporary file could not be created, or the
// content could not be written; `reason` is the system's description.
struct ReplaceFailure {
    enum class Step { create, write } step = Step::create;
    std::string reason;
};

// Makes `name` hold exactly `bytes`. When the rename is refused (on Windows,
// another program holds the file open without delete sharing), the file is
// rewritten in place instead. False when it failed: the old file is then as
// it was, no temporary file is left, and `failure` (if given) says why.
bool ReplaceFile(const std::string& name, const std::string& bytes,
                 ReplaceFailure* failure = nullptr);

// Renames `from` to `to`, replacing `to` if it exists. False when it failed
// (then both files are as they were).
bool RenameOver(const std::string& from, const std::string& to);

// Removes a file; false when it could not be removed (or did not exist).
bool RemoveFile(const std::string& name);

}  // namespace platform
