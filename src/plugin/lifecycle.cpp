#include "plugin/lifecycle.h"

#include <thread>

#include "ui/companion.h"
#include "plugin/contest_state.h"

void OnLibraryUnload(bool processTerminating) {
    if (processTerminating) return;
    if (!State().setupWindow.load()) return;
    NoteLibraryUnloading();
    if (!CloseCompanionWindows(State(), kUnloadWaitLimit)) KeepLibraryMapped();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
