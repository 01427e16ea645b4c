/*
 * Sets up a nearly full disk and a folder that cannot be written to, for tests of how the code
 * copes with failing writes. Each class first tries a private tmpfs mounted over its folder. When
 * the mount fails, FullDisk falls back to a zero file-size limit and ReadOnlyFolder to directory
 * permissions. Members record which way was taken, so that Free and the destructors undo exactly
 * that.
 */
#include "support/full_disk.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Returns false when mount fails, and the callers then take their fallback.
bool MountTmpfs(const fs::path& folder, const char* options, unsigned long flags = 0) {
    return mount("tmpfs", folder.c_str(), "tmpfs", flags, options) == 0;
}

}  // namespace

// The old directory is saved before changing into the folder so that the destructor can return to
// it. Plugins is created after the mount, so it lies on the tmpfs.
FullDisk::FullDisk(const fs::path& folder) : folder_(folder), previous_(fs::current_path()) {
    fs::create_directories(folder_);
    mounted_ = MountTmpfs(folder_, "size=256k");
    fs::current_path(folder_);
    fs::create_directories("Plugins");
}

// Frees first, so that the filler file goes and the file-size limit comes back. It then leaves the
// folder before a detached unmount, which lets the mount go even while still in use.
FullDisk::~FullDisk() {
    Free();
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

void FullDisk::Fill() {
    if (mounted_) {
        // Whole blocks first, then single bytes into the last partial block.
        std::FILE* filler = std::fopen((folder_ / ".filler").c_str(), "ab");
        if (!filler) return;
        // Unbuffered, so each fwrite reaches the file and stops at the first short write.
        std::setvbuf(filler, nullptr, _IONBF, 0);
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, filler) == sizeof block) {
        }
        while (std::fwrite(block, 1, 1, filler) == 1) {
        }
        std::fclose(filler);
        return;
    }
    // Only the soft limit is changed, and the old one is kept for Free.
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    savedLimit_ = limit.rlim_cur;
    limit.rlim_cur = 0;
    // Ignoring SIGXFSZ makes writes past the limit fail with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    limited_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Can be called more than once: removing a missing filler is ignored, and limited_ is cleared
// after the limit is restored.
void FullDisk::Free() {
    if (mounted_) {
        std::error_code ignored;
        fs::remove(folder_ / ".filler", ignored);
    }
    if (limited_) {
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(savedLimit_);
        setrlimit(RLIMIT_FSIZE, &limit);
        limited_ = false;
    }
}

ReadOnlyFolder::ReadOnlyFolder(const fs::path& folder,
                               const std::vector<std::pair<std::string, std::string>>& files)
    : folder_(folder) {
    fs::create_directories(folder_);
    mounted_ = MountTmpfs(folder_, "size=4m");
    // The files are written before the folder is locked.
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder_ / name).parent_path());
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    if (mounted_) {
        if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            skip_ = "the tmpfs could not be made read-only";
        return;
    }
    // Permission bits do not stop root, so the folder is left writable and Skip says why.
    if (geteuid() == 0) {
        skip_ = "root without the right to mount: permissions do not bind it";
        return;
    }
    // Only directories lose write permission, which stops files being created, renamed or removed
    // while the files themselves stay as they are.
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    std::error_code ignored;
    if (mounted_) {
        umount2(folder_.c_str(), MNT_DETACH);
        return;
    }
    // Write permission comes back so the folder can be removed later; the error_code overloads
    // keep the destructor from throwing.
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored))
        if (entry.is_directory())
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
}
