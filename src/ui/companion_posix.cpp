#include "ui/companion.h"

// No window can exist here: nothing is started, nothing is ever open.
struct CompanionThread::Platform {};

CompanionThread::CompanionThread() = default;
CompanionThread::~CompanionThread() = default;
bool CompanionThread::Start(ContestLink&) { return false; }
bool CompanionThread::SetupWindowExists() const { return false; }
bool CompanionThread::ThreadRunning() const { return false; }
void CompanionThread::RequestRefresh() {}
void CompanionThread::RequestRefreshWhenReady() {}
bool CompanionThread::Close(std::chrono::milliseconds) { return true; }
void CompanionThread::NoteUnloading() {}
void KeepLibraryMapped() {}
