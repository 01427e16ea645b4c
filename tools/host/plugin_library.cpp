/*
 * Loads the plug-in as a dynamic library and binds its exports to PluginLibrary's function
 * pointers. It throws std::runtime_error when the library or any export is missing. A failed bind
 * closes the library before rethrowing, since no destructor runs for a constructor that threw.
 * DefaultPluginPath looks for the plug-in beside the program.
 */
#include "plugin_library.h"

#include "dynamic_library.h"

namespace {

// Casts the symbol to the pointer's own type, so the export's real signature must match the one
// declared for it.
template <typename Fn>
void Bind(void* handle, Fn& target, const char* name) {
    void* symbol = host::ResolveSymbol(handle, name);
    if (!symbol) throw std::runtime_error(std::string("the plug-in has no export ") + name);
    target = reinterpret_cast<Fn>(symbol);
}

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
    std::string error;
    handle_ = host::OpenLibrary(path, error);
    if (!handle_) throw std::runtime_error(error.empty() ? "cannot load " + path : error);
    try {
        Bind(handle_, setVersion, "setVersion");
        Bind(handle_, GetNumberOfSets, "GetNumberOfSets");
        Bind(handle_, GetSetName, "GetSetName");
        Bind(handle_, ResetStats0, "ResetStats0");
        Bind(handle_, AddData0, "AddData0");
        Bind(handle_, RemoveData0, "RemoveData0");
        Bind(handle_, CheckCall0, "CheckCall0");
        Bind(handle_, IsValidExchg0, "IsValidExchg0");
        Bind(handle_, GetExchgCount0, "GetExchgCount0");
        Bind(handle_, GetResult0, "GetResult0");
        Bind(handle_, SetupSet0, "SetupSet0");
    } catch (...) {
        host::CloseLibrary(handle_);
        throw;
    }
}

PluginLibrary::~PluginLibrary() {
    if (handle_) host::CloseLibrary(handle_);
}

// Null for a missing export, as Bind's check relies on.
void* PluginLibrary::Symbol(const char* name) const { return host::ResolveSymbol(handle_, name); }

std::string DefaultPluginPath(const std::string& programPath) {
    const size_t slash = programPath.find_last_of("/\\");
    // Keeps the separator: "bin/zova-check" gives "bin/".
    const std::string folder = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    // Without a folder: the current one, not the system's library search.
    return (folder.empty() ? std::string("./") : folder) + host::PluginFileName();
}
