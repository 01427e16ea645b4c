#pragma once
// A shared library loaded by path: dlopen / LoadLibrary behind one interface.
#include <string>

namespace host {

// The library's handle, or nullptr with `error` saying why.
void* OpenLibrary(const std::string& path, std::string& error);
// An export by its plain name; nullptr when absent.
void* ResolveSymbol(void* handle, const char* name);
void CloseLibrary(void* handle);

// The plug-in's file name on this platform: "libStats.so" / "Stats.dll".
const char* PluginFileName();

}  // namespace host
