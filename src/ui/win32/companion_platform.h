#pragma once
// What the companion thread object keeps on Windows: the windows that exist,
// the running thread count, the start event, and the windows' memory. One
// instance, inside the contest state, for the library's lifetime.
#include <windows.h>

#include <atomic>

#include "ui/companion.h"
#include "ui/companion_model.h"
#include "ui/win32/owned.h"

// WM_USER + 500: asks the Setup window to refresh the companion windows.
constexpr UINT kRefreshWindowsMessage = WM_USER + 500;

struct CompanionThread::Platform {
    explicit Platform(CompanionThread& owner) : owner(owner) {}

    CompanionThread& owner;
    // Set by the companion thread from the window's creation to its destruction.
    std::atomic<HWND> setupWindow{nullptr};
    std::atomic<HWND> multWindow{nullptr};
    std::atomic<HWND> prevQsoWindow{nullptr};
    // Threads in the library's code: counted up before a thread is created,
    // down as its last act.
    std::atomic<int> threads{0};
    std::atomic<bool> unloading{false};
    // Signalled when the thread is past its start (or could not start).
    OwnedEvent started{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    // Signalled by the starting thread once its wait for the start is over:
    // the thread's first call into the host waits for it, so that call never
    // runs inside the reset (whose wait serves COM calls).
    OwnedEvent released{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    // Never signalled: the poll of a wait that serves COM calls waits on it.
    OwnedEvent never{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<ContestLink*> contest{nullptr};
    // The module with the templates, found by the starting thread (a lookup
    // takes the loader lock, which the companion thread must not need).
    std::atomic<HINSTANCE> module{nullptr};
    // A restarted Setup window goes on with the band and dial the last one saw.
    CompanionMemory memory;
};
