#pragma once
// The main of a benchmark program that calls the plug-in as the host does:
// the plug-in is loaded by path from beside the program, and the current
// directory is a scratch folder (the plug-in writes its journal and settings
// there), removed at the end. Each program defines gPlugin and gWorkDir.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "plugin_library.h"

extern std::unique_ptr<PluginLibrary> gPlugin;
extern std::string gWorkDir;

inline int RunPluginBenchmarks(int argc, char** argv, const char* scratchName) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string plugin = std::filesystem::absolute(DefaultPluginPath(argv[0])).string();
    const std::filesystem::path work = std::filesystem::temp_directory_path() / scratchName;
    std::filesystem::create_directories(work / "Plugins");
    std::filesystem::current_path(work);
    gWorkDir = work.string();
    gPlugin = std::make_unique<PluginLibrary>(plugin);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gPlugin.reset();
    std::filesystem::current_path(work.parent_path());
    std::filesystem::remove_all(work);
    return 0;
}
