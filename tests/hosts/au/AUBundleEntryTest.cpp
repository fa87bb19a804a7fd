// A product library loaded the way a host loads it: only the entry named after the product is
// exported, and a unit opened through it processes audio.
#include "CAUTestHost.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace AUTestHost {

TEST(AUBundleEntryTest, ProductExportsItsNamedEntryAndRendersThroughIt)
{
    void* library = dlopen(TARSIS_AU_PASSTHROUGH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<ComponentEntryProc>(dlsym(library, "QUARVO_BEXEL2_AUPASSTHROUGH"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(dlsym(library, "TarsisAUComponentEntry"), nullptr);   // the framework stays inside

    {
        CAUTestHost host(entry);
        ASSERT_EQ(host.open(), noErr);
        std::vector<float> left(1024);
        std::vector<float> right(1024);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = float(i) / 1024.0f;
            right[i] = -left[i];
        }
        host.setInput(0, {left, right});
        ASSERT_EQ(AudioUnitInitialize(host.unit()), noErr);
        ASSERT_EQ(host.render(512), noErr);
        ASSERT_EQ(host.render(512), noErr);
        for (size_t i = 0; i < 512; ++i) {
            ASSERT_FLOAT_EQ(host.mOutput[0][i], left[512 + i]) << i;
            ASSERT_FLOAT_EQ(host.mOutput[1][i], right[512 + i]) << i;
        }
        AudioUnitParameterInfo info{};
        ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0, info), noErr);
        EXPECT_STREQ(info.name, "Gain");
    }
    dlclose(library);
}

}   // namespace AUTestHost
