#pragma once
#include <chrono>

// Unload: close the companion windows (a bounded wait), pause 20 ms so the
// companion thread is out of the library's code, and destroy the contest
// state. A close that timed out pins the library instead and keeps the state
// for the thread. When the process is already terminating the companion
// thread is gone and nothing waits.
void OnLibraryUnload(bool processTerminating);

// The longest the unload waits for the companion windows to close.
constexpr std::chrono::milliseconds kUnloadWaitLimit{2000};
