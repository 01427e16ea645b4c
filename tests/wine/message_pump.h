#pragma once
// Message loops for a test thread that owns windows or COM objects: an
// apartment-threaded COM object receives calls from other apartments as window
// messages, so the thread that registered it must dispatch them while it waits.
#include <functional>

// Dispatches this thread's messages until `done` returns true (checked before
// the first wait and after every batch of messages) or `timeoutMs` has passed.
// Returns the last value of `done`. Wakes at least every 10 ms, so `done` may
// also watch what other threads do. A WM_QUIT ends the wait early and is left
// in the queue for the thread's own loop.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);

// Dispatches this thread's messages for `ms` milliseconds.
void PumpMessagesFor(int ms);
