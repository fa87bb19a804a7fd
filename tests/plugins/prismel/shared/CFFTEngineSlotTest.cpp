// Replacing the engine of an owner: a new engine with its callback and window, a refused size keeps
// the one in use, and clearing removes it.
#include "CFFTEngineSlot.h"

#include "StftTestSupport.h"

#include <gtest/gtest.h>

using libFX::CFFTEngineSlot;
using libFX::libFXFFTEffect;
using namespace StftTest;

namespace {

void countFrames(libFXFFTEffect::FFT_BufferList*, void* user)
{
    ++*static_cast<int*>(user);
}

}   // namespace

TEST(CFFTEngineSlotTest, RebuildInstallsAReadyEngine)
{
    Core::Threads::CriticalSection ownerLock;
    CFFTEngineSlot slot(ownerLock);
    EXPECT_EQ(slot.get(), nullptr);
    int frames = 0;
    for (int fftSize : {1024, 2048, 4096}) {
        SCOPED_TRACE(fftSize);
        ASSERT_TRUE(slot.rebuild(fftSize, 4, 64, libFXFFTEffect::kWindowBlackman, countFrames, &frames));
        libFXFFTEffect* engine = slot.get();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->getFFTSize(), fftSize);
        EXPECT_EQ(engine->getWindowType(), libFXFFTEffect::kWindowBlackman);
        frames = 0;
        run(*engine, silence(static_cast<size_t>(fftSize)), 64);
        EXPECT_EQ(frames, 4);
    }
}

TEST(CFFTEngineSlotTest, RefusedRebuildKeepsTheEngineInUse)
{
    Core::Threads::CriticalSection ownerLock;
    CFFTEngineSlot slot(ownerLock);
    ASSERT_TRUE(slot.rebuild(1024, 4, 64, libFXFFTEffect::kWindowHann, nullptr, nullptr));
    libFXFFTEffect* before = slot.get();
    EXPECT_FALSE(slot.rebuild(1000, 4, 64, libFXFFTEffect::kWindowHann, nullptr, nullptr));
    EXPECT_FALSE(slot.rebuild(1024, 0, 64, libFXFFTEffect::kWindowHann, nullptr, nullptr));
    EXPECT_EQ(slot.get(), before);
    slot.clear();
    EXPECT_EQ(slot.get(), nullptr);
}
