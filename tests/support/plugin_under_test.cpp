/*
 * Picks the plug-in path: a non-empty STATS_PLUGIN wins, otherwise DefaultPluginPath from argv[0],
 * made absolute against the current directory.
 */
#include "support/plugin_under_test.h"

#include <cstdlib>
#include <filesystem>

#include "plugin_library.h"

std::string PluginUnderTest(const std::string& programPath) {
    const char* chosen = std::getenv("STATS_PLUGIN");
    // An empty STATS_PLUGIN counts as unset.
    const std::string path = chosen && *chosen ? std::string(chosen) : DefaultPluginPath(programPath);
    return std::filesystem::absolute(path).string();
}
