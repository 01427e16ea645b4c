#include "scratch_dir.h"

#include <filesystem>
#include <system_error>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

void EnterScratchDir(const char* target) {
    // Made at the first call; the static's destructor removes it at exit.
    static ScopedWorkDir scratch(target);
}

void EmptyScratchDir() {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", ignored)) {
        // A target may have taken the write permission away from a folder.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(entry.path(), ignored);
    }
}
