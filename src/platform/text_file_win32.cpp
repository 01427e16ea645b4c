/*
 * Windows versions of the shared open, denying no sharing, and of the missing test, which fails
 * only on not-found errors from the attributes lookup.
 */
#include <windows.h>

#include <share.h>

#include "platform/text_file.h"

namespace platform {

std::FILE* OpenShared(const std::string& name, const char* mode) {
    return _fsopen(name.c_str(), mode, _SH_DENYNO);
}

bool FileIsMissing(const std::string& name) {
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace platform
