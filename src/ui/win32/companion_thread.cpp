// The companion thread: its start, its life (the Setup window) and its end.
//
// The host is an MFC program whose automation object lives in the apartment
// of the thread that calls the exports and unloads the library. So a call
// from the companion thread into the host runs only while that thread serves
// COM calls: the host's thread waits for the companion thread only in waits
// that serve them, and never while the companion thread runs a macro or a
// refresh (the host may call back into the plug-in from those).
//
// The thread holds no reference to the library, so the host's FreeLibrary
// still reaches DllMain, which closes the windows with a bounded wait. What
// the thread does after its start must not need the loader lock, which the
// unloading thread holds: the module handle is looked up before, the host's
// interface (and its proxy) is attached during the start, a text is made and
// freed there as a call's argument is (Wine's oleaut32 finds its tracing
// entry points on first use, under the loader lock), and at an unload
// the apartment is not torn down by hand (CoUninitialize may free libraries)
// but by the thread's exit. Counting itself out is the thread's last act in
// the library's code. Should the close time out all the same, the library
// pins itself and the contest state stays: the thread may run on safely.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>

#include "resource.h"
#include "ui/win32/companion_dialogs.h"
#include "ui/win32/companion_platform.h"
#include "ui/win32/dialog_base.h"

namespace {

using Clock = std::chrono::steady_clock;

// The reset waits this long at most for the thread's start, a restart as
// long for the old windows.
constexpr auto kStartWaitLimit = std::chrono::milliseconds(5000);
constexpr DWORD kPollStep = 20;

// Waits for `event` at most `ms`. Where this thread is in a single-threaded
// apartment the calls other threads make into its objects are served
// meanwhile (only COM's own messages; nothing of the host's windows).
bool WaitServingCom(HANDLE event, DWORD ms) {
    DWORD index = 0;
    const HRESULT waited = CoWaitForMultipleHandles(0, ms, 1, &event, &index);
    if (waited == CO_E_NOTINITIALIZED) return WaitForSingleObject(event, ms) == WAIT_OBJECT_0;
    return waited == S_OK;
}

DWORD WINAPI CompanionThreadMain(LPVOID parameter) {
    CompanionThread::Platform& shared = *static_cast<CompanionThread::Platform*>(parameter);
    {
        ComApartment apartment;
        OwnedIcon icon(static_cast<HICON>(LoadImageW(shared.module.load(), MAKEINTRESOURCEW(IDI_COMPANION),
                                                     IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR)));
        {
            SetupDialog setup(shared, icon.get());
            setup.Run([&] {
                SetEvent(shared.started.get());
                // The reset's wait may still be dispatching the start's own
                // calls; a call sent now could be served inside it.
                WaitForSingleObject(shared.released.get(), DWORD(kStartWaitLimit.count()));
            });
            // The windows go here, and the host's interface with them.
        }
        if (shared.unloading.load()) apartment.Keep();
    }
    shared.threads.fetch_sub(1);
    return 0;
}

}  // namespace

CompanionThread::CompanionThread() : platform_(std::make_unique<Platform>(*this)) {}
CompanionThread::~CompanionThread() = default;

bool CompanionThread::Start(ContestLink& contest) {
    Platform& shared = *platform_;
    if (shared.setupWindow.load()) Close(kStartWaitLimit);
    if (shared.setupWindow.load()) return false;  // the old window did not end
    shared.contest.store(&contest);
    shared.module.store(DialogBase::ThisModule());
    closing_.store(false);
    ResetEvent(shared.started.get());
    ResetEvent(shared.released.get());
    shared.threads.fetch_add(1);
    OwnedEvent thread(CreateThread(nullptr, 0, CompanionThreadMain, &shared, 0, nullptr));
    if (!thread) {
        shared.threads.fetch_sub(1);
        return false;
    }
    // Back to the host once the thread is past its start: an unload right
    // after the reset then finds a thread that needs nothing the loader lock
    // guards. The start attaches to the host's object, whose apartment may
    // be this thread's: those calls are served while waiting. The start
    // macros and the first refresh come after this returns.
    WaitServingCom(shared.started.get(), DWORD(kStartWaitLimit.count()));
    SetEvent(shared.released.get());
    return shared.setupWindow.load() != nullptr;
}

bool CompanionThread::SetupWindowExists() const { return platform_->setupWindow.load() != nullptr; }

bool CompanionThread::ThreadRunning() const { return platform_->threads.load() != 0; }

void CompanionThread::RequestRefresh() {
    if (HWND setup = platform_->setupWindow.load()) PostMessageW(setup, kRefreshWindowsMessage, 0, 0);
}

void CompanionThread::RequestRefreshWhenReady() {
    HWND setup = platform_->setupWindow.load();
    if (!setup) return;
    // refreshReady goes back to 1 when the refresh ends; a post that failed
    // never reaches that point, so the next call may try again.
    if (refreshReady.exchange(0) != 0 && !PostMessageW(setup, kRefreshWindowsMessage, 0, 0))
        refreshReady.store(1);
}

bool CompanionThread::Close(std::chrono::milliseconds limit) {
    Platform& shared = *platform_;
    if (shared.threads.load() == 0) return true;
    closing_.store(true);
    const auto deadline = Clock::now() + limit;
    auto remaining = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return UINT(std::max<long long>(1, left.count()));
    };
    DWORD_PTR ignored = 0;
    for (std::atomic<HWND>* window : {&shared.prevQsoWindow, &shared.multWindow, &shared.setupWindow}) {
        if (HWND open = window->load())
            SendMessageTimeoutW(open, WM_CLOSE, 0, 0, SMTO_NORMAL, remaining(), &ignored);
    }
    while (shared.threads.load() != 0) {
        if (Clock::now() >= deadline) return false;
        WaitServingCom(shared.never.get(), kPollStep);
    }
    return true;
}

void CompanionThread::NoteUnloading() { platform_->unloading.store(true); }

void KeepLibraryMapped() {
    // At an unload this runs under the loader lock, which this thread holds:
    // the pin takes it again without waiting.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&KeepLibraryMapped), &module);
}
