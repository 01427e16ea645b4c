/*
 * Waits on this thread's queue in slices of at most 10 ms and dispatches every message in between,
 * until a condition holds or a deadline passes; a WM_QUIT stops the pumping and is posted again.
 */
#include "wine/message_pump.h"

#include <windows.h>

#include <algorithm>

namespace {

// false when WM_QUIT came: it is put back for the thread's own loop.
bool DispatchPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    // A negative timeout counts as zero, so `done` is then checked once, or twice across a batch
    // of messages.
    const ULONGLONG deadline = GetTickCount64() + ULONGLONG(std::max(timeoutMs, 0));
    for (;;) {
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return done();
        const DWORD wait = DWORD(std::min<ULONGLONG>(deadline - now, 10));
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!DispatchPending()) return done();
    }
}

void PumpMessagesFor(int ms) {
    PumpUntil([] { return false; }, ms);
}
