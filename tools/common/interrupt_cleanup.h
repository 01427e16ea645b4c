#pragma once
// The folders an interrupted tool removes before it ends (RemoveOnInterrupt in
// tool_platform.h): kept here once, watched for by each platform's file.
#include <string>

namespace tool {

void RememberFolderForInterrupt(const std::string& folder);

// Removes every folder remembered so far, each with all in it; errors are
// ignored (the program is ending).
void RemoveFoldersForInterrupt();

}  // namespace tool
