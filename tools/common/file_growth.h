#pragma once
// Watches a file that another part of the process appends to (the plug-in's
// journal), by an open handle: asking its size costs no path lookup.
#include <cstdint>
#include <string>

class FileGrowth {
public:
    explicit FileGrowth(const std::string& path);  // size 0 when it cannot be opened
    ~FileGrowth();
    FileGrowth(const FileGrowth&) = delete;
    FileGrowth& operator=(const FileGrowth&) = delete;
    // True when the file is longer than at the last call (or the start).
    bool Grew();

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t Size() const;
};
