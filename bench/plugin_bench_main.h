#pragma once
// The main of a benchmark program that calls the plug-in as the host does:
// the plug-in under test is loaded by path (from beside the program), and the
// current directory is a scratch folder (the plug-in writes its journal and
// settings there), removed at the end. Each program defines gPlugin and gWorkDir.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "plugin_library.h"
#include "support/plugin_under_test.h"
#include "support/temp_dir.h"

extern std::unique_ptr<PluginLibrary> gPlugin;
extern std::string gWorkDir;

inline int RunPluginBenchmarks(int argc, char** argv, const char* scratchName) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string plugin = PluginUnderTest(argv[0]);
    ScopedWorkDir work(scratchName);
    gWorkDir = work.path().string();
    gPlugin = std::make_unique<PluginLibrary>(plugin);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gPlugin.reset();
    return 0;
}
