#include "ui/companion.h"

bool StartCompanionThread(ContestLink&, CompanionHandles&) { return false; }
bool CloseCompanionWindows(CompanionHandles&, std::chrono::milliseconds) { return true; }
void KeepLibraryMapped() {}
bool PostRefresh(WindowHandle) { return false; }
void NoteLibraryUnloading() {}
