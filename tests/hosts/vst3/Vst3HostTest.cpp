// Our test host loading the built bundles through their exported entry points.
#include "CVst3Plugin.h"
#include "CWavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <sys/wait.h>

using namespace TarsisTestHost;

TEST(Vst3HostTest, BundleExportsOnlyTheEntryPoints)
{
    CVst3Module module(TARSIS_PROBE_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "bundleEntry", "bundleExit"}) {
        EXPECT_NE(module.symbol(name), nullptr) << name;
    }
    for (const char* name : {"InitModule", "_Z10InitModulev", "_Z13getPluginNamev",
                             "_Z18getTarsisPluginListRN6Tarsis16TarsisPluginListE"}) {
        EXPECT_EQ(module.symbol(name), nullptr) << name;
    }
}
