// The contract tests load the plug-in built beside their own program (STATS_PLUGIN overrides).
#include <gtest/gtest.h>

#include "contract/plugin_fixture.h"
#include "support/plugin_under_test.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gPluginPath = PluginUnderTest(argv[0]);
    return RUN_ALL_TESTS();
}
