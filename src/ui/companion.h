#pragma once
// The companion windows' thread as the rest of the plug-in sees it: one
// object in the contest state that starts the thread, asks it for a refresh,
// closes it within a limit and says whether it is closing. Natively no window
// can exist, so nothing is started.
//
// The object lives as long as the library's code may run: the contest state
// that holds it is never destroyed while a companion thread may still run
// (see plugin/contest_state.cpp), so a thread that outlived an unload whose
// close timed out still finds it whole.
#include <atomic>
#include <chrono>
#include <memory>

#include "ui/contest_link.h"

class CompanionThread {
public:
    CompanionThread();
    ~CompanionThread();
    CompanionThread(const CompanionThread&) = delete;
    CompanionThread& operator=(const CompanionThread&) = delete;

    // Starts a new companion thread (a running Setup window is closed first,
    // bounded) and returns once it is past its start: its Setup window exists
    // and it has attached to the host's object. The wait is bounded and serves
    // the COM calls of that attach when the host's object lives on this
    // thread; no macro and no refresh runs before the return: the thread runs
    // them afterwards. `contest` must live as long as the library. False when
    // no thread could be started, or none can exist on this platform.
    bool Start(ContestLink& contest);

    // `setupWindow`: the Setup window exists (from its creation to its destruction).
    bool SetupWindowExists() const;
    // A companion thread is in the library's code (starting, running or ending).
    bool ThreadRunning() const;

    // Posts the refresh message to the Setup window, if it exists.
    void RequestRefresh();
    // The call check's request: posts only while no refresh is pending
    // (`refreshReady`), and marks one pending.
    void RequestRefreshWhenReady();
    // The refresh has ended: the call check may post the next one.
    void RefreshDone() { refreshReady.store(1); }

    // Asks the previous-QSO, the multiplier and the Setup window to close, in
    // that order, and waits until the thread has left the library's code, at
    // most `limit`. The wait serves COM calls (the thread may be in the middle
    // of a call to the host's object, whose apartment may be this thread's).
    // Also called from DllMain at FreeLibrary, under the loader lock: it only
    // sends with a timeout and polls; it never waits for the thread to exit
    // (thread exit takes the loader lock) nor loads a library.
    // True when no companion thread is left.
    bool Close(std::chrono::milliseconds limit);
    // A close is under way: the thread starts no call into the host and shows
    // no report.
    bool Closing() const { return closing_.load(); }

    // The library is being unloaded: the thread's end must then not wait for
    // anything the unloading thread holds. Call before Close.
    void NoteUnloading();

    // 1 while no refresh is pending: the call check clears it when it posts,
    // the refresh sets it again when it ends.
    std::atomic<int> refreshReady{1};

    // What the platform's thread keeps (windows, events, the windows' memory).
    struct Platform;

private:
    std::unique_ptr<Platform> platform_;
    std::atomic<bool> closing_{false};
};

// Keeps the library's code mapped for the rest of the process: the unload's
// last resort when the companion thread did not end in time and would
// otherwise run on in unloaded code.
void KeepLibraryMapped();
