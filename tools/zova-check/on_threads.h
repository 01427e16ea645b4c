#pragma once
// Work split in shares, run side by side.
#include <cstddef>
#include <thread>
#include <vector>

// Runs work(k) for k from 0 to `shares` - 1, on threads of their own but the last.
template <typename Work>
void OnThreads(size_t shares, Work work) {
    std::vector<std::thread> threads;
    for (size_t k = 0; k + 1 < shares; ++k) threads.emplace_back(work, k);
    if (shares > 0) work(shares - 1);
    for (std::thread& thread : threads) thread.join();
}
