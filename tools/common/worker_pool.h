#pragma once
// Worker processes. The plug-in keeps one contest per process and its files in
// the process's current folder, so logs are scored in parallel by separate
// processes, each working in a folder of its own. The workers see the
// parent's data as it was when they started and hand results back through
// memory shared with the parent.
#include <cstddef>
#include <functional>
#include <string>

// Memory that the parent and the workers it starts afterwards share; zeroed.
class SharedMemory {
public:
    explicit SharedMemory(size_t bytes);  // throws std::bad_alloc
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    void* data() const { return data_; }
    size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// Runs work(worker) for worker 0..jobs-1, each in a process of its own, and
// waits for all of them, calling `waiting` every few hundredths of a second meanwhile.
// A worker's return value is its exit status. Returns "" when every worker
// returned 0, else what went wrong.
std::string RunWorkers(int jobs, const std::function<int(int worker)>& work,
                       const std::function<void()>& waiting);
