/*
 * Gives each test a fresh work directory and plug-in, unloading the plug-in before its directory
 * goes.
 */
#include "contract/plugin_fixture.h"

std::string gPluginPath;

void PluginTest::SetUp() {
    dir = std::make_unique<ScopedWorkDir>();
    plugin = std::make_unique<PluginLibrary>(gPluginPath);
}

void PluginTest::TearDown() {
    plugin.reset();
    dir.reset();
}

void PluginTest::Reload() {
    plugin.reset();
    plugin = std::make_unique<PluginLibrary>(gPluginPath);
}

HostReset PluginTest::DefaultReset() const { return ContestReset(dir->path().string() + "/"); }

std::string PluginTest::Result() {
    // Seeded so the -1 check fails if GetResult0 leaves it unwritten.
    int out = 12345;
    const char* text = plugin->GetResult0(&out);
    EXPECT_EQ(out, -1);
    return text ? text : "";
}
