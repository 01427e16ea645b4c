#include "plugin/lifecycle.h"

#include <thread>

#include "plugin/contest_state.h"

void OnLibraryUnload(bool processTerminating) {
    // At process exit the other threads are gone and the memory goes anyway.
    if (processTerminating) return;
    CompanionThread& companion = State().companion;
    if (companion.ThreadRunning()) {
        companion.NoteUnloading();
        if (!companion.Close(kUnloadWaitLimit)) {
            // The thread did not end in time. It may still run: keep the code
            // mapped and the state whole for it, both for good.
            KeepLibraryMapped();
            return;
        }
        // The thread's last steps in the library's code after it said so.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EndState();
}
