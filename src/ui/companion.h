#pragma once
// The companion windows' thread as the rest of the plug-in sees it: a start,
// a bounded close, and the refresh message posted to the Setup window.
// Natively no window can exist, so nothing is started.
#include <atomic>
#include <chrono>

#include "ui/contest_link.h"

using WindowHandle = void*;

// WM_USER + 500: asks the Setup window to refresh the companion windows.
constexpr unsigned kRefreshWindowsMessage = 0x0400 + 500;

// The companion windows that exist. The companion thread sets and clears
// them; the host's thread reads them to post a refresh or to close.
struct CompanionHandles {
    std::atomic<WindowHandle> setupWindow{nullptr};
    std::atomic<WindowHandle> multWindow{nullptr};
    std::atomic<WindowHandle> prevQsoWindow{nullptr};
};

// Closes a running Setup window first (bounded), then starts the companion
// thread and returns once its Setup window exists (bounded too). `contest`
// and `handles` must live as long as the library. False when no thread could
// be started, or none can exist on this platform.
bool StartCompanionThread(ContestLink& contest, CompanionHandles& handles);

// Asks the previous-QSO, the multiplier and the Setup window to close, in that
// order, and waits for the Setup window to end, at most `limit`. Returns at
// once when no Setup window exists.
// Also called from DllMain at FreeLibrary, under the loader lock: it only
// sends with a timeout and polls; it never waits for the thread to exit
// (thread exit takes the loader lock) nor loads a library.
// True when no Setup window is left.
bool CloseCompanionWindows(CompanionHandles& handles, std::chrono::milliseconds limit);

// Keeps the library's code mapped for the rest of the process: the unload's
// last resort when the companion thread did not end in time and would
// otherwise run on in unloaded code.
void KeepLibraryMapped();

// The library is being unloaded: the companion thread's end must then not
// wait for anything the unloading thread holds. Call before closing.
void NoteLibraryUnloading();

// Posts the refresh message (never sends it); false when the post failed.
bool PostRefresh(WindowHandle setupWindow);
