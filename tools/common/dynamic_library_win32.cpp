/*
 * Implements the library interface with LoadLibraryA, GetProcAddress and FreeLibrary, passing the
 * HMODULE around as void*. A failed load reports only the numeric Windows error code.
 */
#include <windows.h>

#include "dynamic_library.h"

namespace host {

void* OpenLibrary(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(module);
}

void* ResolveSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void CloseLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

const char* PluginFileName() { return "Stats.dll"; }

}  // namespace host
