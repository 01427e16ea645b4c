/*
 * Runs work in forked child processes, which share memory mapped as anonymous and shared before
 * the fork. The parent starts every worker first. It then polls each one with a non-blocking
 * waitpid every 20 ms, calls `waiting` between rounds, and keeps the first failure it sees as the
 * result.
 */
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "worker_pool.h"

// A zero size is mapped as one byte, since mmap refuses a zero length.
SharedMemory::SharedMemory(size_t bytes) : size_(bytes ? bytes : 1) {
    data_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (data_ == MAP_FAILED) throw std::bad_alloc();
}

SharedMemory::~SharedMemory() { munmap(data_, size_); }

std::string RunWorkers(int jobs, const std::function<int(int worker)>& work,
                       const std::function<void()>& waiting) {
    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<pid_t> workers;
    std::string failure;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        // In the child, an exception from work is printed and the child exits with status 1.
        if (pid == 0) {
            int status = 1;
            try {
                status = work(w);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "worker %d: %s\n", w, error.what());
            }
            std::fflush(nullptr);
            _exit(status);  // no atexit handlers or destructors of the parent's objects
        }
        // When a fork fails, no more workers start, but the ones already running are still waited
        // for.
        if (pid < 0) {
            failure = "cannot start a worker process";
            break;
        }
        workers.push_back(pid);
    }
    size_t running = workers.size();
    while (running > 0) {
        for (pid_t& pid : workers) {
            if (pid <= 0) continue;
            int status = 0;
            const pid_t ended = waitpid(pid, &status, WNOHANG);
            if (ended == 0) continue;
            if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                if (failure.empty())
                    failure = WIFSIGNALED(status) ? "a worker process was killed by signal " +
                                                        std::to_string(WTERMSIG(status))
                                                  : "a worker process failed";
            }
            // A pid of 0 marks a worker already reaped, so later rounds skip it.
            pid = 0;
            --running;
        }
        if (waiting) waiting();
        if (running > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return failure;
}
