/*
 * Implements the library interface with dlopen, dlsym and dlclose. A load resolves every symbol at
 * once (RTLD_NOW), and a failure takes its reason from dlerror.
 */
#include <dlfcn.h>

#include "dynamic_library.h"

namespace host {

void* OpenLibrary(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
    }
    return handle;
}

void* ResolveSymbol(void* handle, const char* name) { return dlsym(handle, name); }

void CloseLibrary(void* handle) { dlclose(handle); }

const char* PluginFileName() { return "libStats.so"; }

}  // namespace host
