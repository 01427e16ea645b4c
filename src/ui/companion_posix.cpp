#include "ui/companion.h"

bool StartCompanionThread(ContestLink&, CompanionHandles&) { return false; }
void CloseCompanionWindows(CompanionHandles&, std::chrono::milliseconds) {}
bool PostRefresh(WindowHandle) { return false; }
