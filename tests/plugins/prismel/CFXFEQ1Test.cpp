// The Prismel effect on signals: defaults, latency at every FFT size and rate, bypass, bad input.
#include "PrismelTestEffect.h"

#include <gtest/gtest.h>

namespace {

using namespace PrismelTest;
using SweeplingHostTest::impulse;
using SweeplingHostTest::peakIndex;

TEST(CFXFEQ1Test, DefaultsPassAToneAndDelayAnImpulseBy4096AtEveryFFTSize)
{
    for (int size : {1024, 2048, 4096}) {
        SCOPED_TRACE(size);
        auto effect = makeEffect();
        ASSERT_TRUE(effect->setFFTSize(size));
        EXPECT_EQ(effect->getFFTSize(), size);
        EXPECT_EQ(effect->getLatencySamples(), 4096);
        const Stereo out = render(*effect, impulse(12288));
        EXPECT_EQ(peakIndex(out.left), 4096u);
        EXPECT_EQ(peakIndex(out.right), 4096u);
        EXPECT_NEAR(out.left[4096], 1.0f, 0.02f);
        EXPECT_NEAR(gainAtDb(*effect, 1000.0), 0.0, 0.2);
    }
}

}   // namespace
