// The companion thread: its start, its life (the Setup window) and its end.
//
// The thread does not hold a reference to the library, so the host's
// FreeLibrary still reaches DllMain, which closes the windows with a bounded
// wait. Whatever the thread does after the Setup window has ended must not
// need the loader lock, which the unloading thread holds. The host's
// interface is released before the end is announced (the closer serves that
// call while it waits); at an unload the apartment is not torn down by hand
// (CoUninitialize may free libraries) but by the thread's exit, which runs
// after the library has gone. Announcing the end (clearing setupWindow) is
// the thread's last act in the library's code.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "resource.h"
#include "ui/companion.h"
#include "ui/win32/companion_dialogs.h"
#include "ui/win32/dialog_forwarding.h"

namespace {

// The link and the handles of the running thread; they live as long as the library.
ContestLink* gContest = nullptr;
CompanionHandles* gHandles = nullptr;
// Kept while the library is loaded: a restarted Setup window goes on with
// the band and dial the last one saw.
CompanionMemory gMemory;
// Signalled once the Setup window exists (or could not be made).
HANDLE gStarted = nullptr;
// Set while the library is being unloaded.
std::atomic<bool> gUnloading{false};

constexpr auto kStartWaitLimit = std::chrono::milliseconds(5000);
constexpr DWORD kPollStep = 20;

// While a closer waits for the windows, a call into the host would wait for
// the closer's own thread: such calls are cancelled instead.
class ClosingMessageFilter final : public IMessageFilter {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IMessageFilter) {
            *object = static_cast<IMessageFilter*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override {
        return SERVERCALL_ISHANDLED;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD, DWORD) override { return DWORD(-1); }
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override {
        return gCompanionClosing.load() ? PENDINGMSG_CANCELCALL : PENDINGMSG_WAITDEFPROCESS;
    }
};

void SignalStarted() {
    if (gStarted) SetEvent(gStarted);
}

DWORD WINAPI CompanionThreadMain(LPVOID) {
    CompanionHandles& handles = *gHandles;
    if (handles.setupWindow.load()) {
        SignalStarted();
        return 1;
    }
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    ClosingMessageFilter filter;
    IMessageFilter* previousFilter = nullptr;
    if (com) CoRegisterMessageFilter(&filter, &previousFilter);
    HICON icon = static_cast<HICON>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(IDI_COMPANION), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    {
        SetupDialog setup(*gContest, handles, gMemory, icon);
        setup.Run(SignalStarted);
        // The windows go here, and the host's interface with them.
    }
    handles.multWindow.store(nullptr);
    handles.prevQsoWindow.store(nullptr);
    if (icon) DestroyIcon(icon);
    if (com) {
        IMessageFilter* ours = nullptr;
        CoRegisterMessageFilter(previousFilter, &ours);
        if (!gUnloading.load()) CoUninitialize();
    }
    handles.setupWindow.store(nullptr);
    return 0;
}

// Waits until the Setup window has ended or the deadline. The companion
// thread may be in the middle of a call to the host's object, whose apartment
// may be this thread's: such calls are served while waiting (only COM's own
// messages and sent messages are dispatched, nothing of the host's own).
bool WaitForSetupEnd(const CompanionHandles& handles, std::chrono::steady_clock::time_point deadline) {
    static HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    while (handles.setupWindow.load()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        DWORD index = 0;
        if (!never || CoWaitForMultipleHandles(0, kPollStep, 1, &never, &index) == CO_E_NOTINITIALIZED)
            Sleep(kPollStep);
    }
    return true;
}

}  // namespace

bool StartCompanionThread(ContestLink& contest, CompanionHandles& handles) {
    if (handles.setupWindow.load()) CloseCompanionWindows(handles, kStartWaitLimit);
    if (handles.setupWindow.load()) return false;  // the old window did not end
    gContest = &contest;
    gHandles = &handles;
    gCompanionClosing.store(false);
    if (!gStarted) gStarted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (gStarted) ResetEvent(gStarted);
    HANDLE thread = CreateThread(nullptr, 0, CompanionThreadMain, nullptr, 0, nullptr);
    if (!thread) return false;
    CloseHandle(thread);
    // Back to the host once the Setup window has started: the next export
    // finds it, and an unload right after the reset finds a thread that no
    // longer loads anything. The start calls the host's object, whose
    // apartment may be this thread's: those calls are served while waiting.
    if (gStarted) {
        DWORD index = 0;
        const HRESULT waited = CoWaitForMultipleHandles(0, DWORD(kStartWaitLimit.count()), 1, &gStarted, &index);
        if (waited == CO_E_NOTINITIALIZED) WaitForSingleObject(gStarted, DWORD(kStartWaitLimit.count()));
    }
    return handles.setupWindow.load() != nullptr;
}

bool CloseCompanionWindows(CompanionHandles& handles, std::chrono::milliseconds limit) {
    HWND setup = static_cast<HWND>(handles.setupWindow.load());
    if (!setup) return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto remaining = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return UINT(std::max<long long>(1, left.count()));
    };
    gCompanionClosing.store(true);
    DWORD_PTR ignored = 0;
    for (std::atomic<WindowHandle>* window : {&handles.prevQsoWindow, &handles.multWindow}) {
        if (HWND open = static_cast<HWND>(window->load()))
            SendMessageTimeoutW(open, WM_CLOSE, 0, 0, SMTO_NORMAL, remaining(), &ignored);
    }
    SendMessageTimeoutW(setup, WM_CLOSE, 0, 0, SMTO_NORMAL, remaining(), &ignored);
    return WaitForSetupEnd(handles, deadline);
}

void KeepLibraryMapped() {
    // At an unload this runs under the loader lock, which this thread holds:
    // the pin takes it again without waiting.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&KeepLibraryMapped), &module);
}

bool PostRefresh(WindowHandle setupWindow) {
    return setupWindow && PostMessageW(static_cast<HWND>(setupWindow), kRefreshWindowsMessage, 0, 0);
}

// Called by the library's unload before it closes the windows.
void NoteLibraryUnloading() { gUnloading.store(true); }
