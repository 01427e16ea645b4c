/*
 * Tracks a file's size through a read-only descriptor and fstat. Grew compares the current size
 * with the last one seen and then stores it, so each growth is reported once and a shrink lowers
 * the baseline.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_growth.h"

FileGrowth::FileGrowth(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) { size_ = Size(); }

FileGrowth::~FileGrowth() {
    if (fd_ >= 0) close(fd_);
}

uint64_t FileGrowth::Size() const {
    struct stat info {};
    return fd_ >= 0 && fstat(fd_, &info) == 0 ? uint64_t(info.st_size) : 0;
}

bool FileGrowth::Grew() {
    const uint64_t now = Size();
    const bool grew = now > size_;
    size_ = now;
    return grew;
}
