#pragma once
// A full disk for the current directory's files, made as real as the machine
// allows (POSIX only):
// - with the right to mount, the current directory becomes a small tmpfs of
//   its own, and Fill() takes its last free byte with a filler file: writes
//   fail with "No space left on device";
// - otherwise Fill() lowers the process's file-size limit (RLIMIT_FSIZE) to
//   zero, with SIGXFSZ ignored: every write to a file fails ("File too large").
// Free() gives the room back. The destructor frees and unmounts; the
// directory's files are gone with the tmpfs.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class FullDisk {
public:
    // Mounts the tmpfs over `folder` (created if missing) when it can, and
    // makes `folder` the current directory either way.
    explicit FullDisk(const std::filesystem::path& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void Fill();
    void Free();
    bool Mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    bool mounted_ = false;
    bool limited_ = false;
    unsigned long long savedLimit_ = 0;
};

// A folder where files can be read but none created, replaced or removed,
// even by root: a read-only tmpfs when mounting is allowed, else a folder
// without write permission (which binds all but root). Skip() says when
// neither holds for this process.
class ReadOnlyFolder {
public:
    // Lays out the folder with `files` (name -> bytes), then makes it read-only.
    ReadOnlyFolder(const std::filesystem::path& folder,
                   const std::vector<std::pair<std::string, std::string>>& files);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Why the folder is not truly read-only here (empty when it is).
    std::string Skip() const { return skip_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string skip_;
};
