#include "plugin/contest_state.h"

#include <new>

namespace {
// The state lives in storage of the library's own, not in a static object:
// the C runtime destroys static objects right after DllMain at an unload, and
// a companion thread that outlived its close must find the state whole.
alignas(ContestState) unsigned char gStorage[sizeof(ContestState)];
ContestState* gState = nullptr;

// Created when the library loads.
[[maybe_unused]] const bool gCreated = (State(), true);
}  // namespace

ContestState& State() {
    if (!gState) gState = new (gStorage) ContestState;
    return *gState;
}

void EndState() {
    if (!gState) return;
    gState->~ContestState();
    gState = nullptr;
}
