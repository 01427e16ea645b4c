#pragma once
// The plug-in a test program loads: the one built beside the program
// (libStats.so or Stats.dll), or the file STATS_PLUGIN names.
#include <string>

// An absolute path; `programPath` is the program's argv[0].
std::string PluginUnderTest(const std::string& programPath);
