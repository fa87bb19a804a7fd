// Replacing the engine of an owner: a new engine with its callback and window, a refused size keeps
// the one in use, clearing removes it, and the exchange waits for the block in progress.
#include "CFFTEngineSlot.h"

#include "StftTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

TEST(CFFTEngineSlotTest, SwapWaitsForTheBlockInProgress)
{
    // The audio side holds the owner's lock for a whole block; the engine it runs stays the same until
    // the block ends, and the new engine is there from the next block on.
    Core::Threads::CriticalSection ownerLock;
    CFFTEngineSlot slot(ownerLock);
    ASSERT_TRUE(slot.rebuild(1024, 4, 64, libFXFFTEffect::kWindowHann, nullptr, nullptr));
    libFXFFTEffect* old = slot.get();
    std::atomic<bool> inBlock{false};
    std::atomic<bool> endBlock{false};
    std::atomic<bool> sameThroughoutBlock{true};
    std::thread audio([&] {
        ownerLock.enter();
        inBlock = true;
        while (!endBlock) {
            if (slot.get() != old) {
                sameThroughoutBlock = false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ownerLock.leave();
    });
    while (!inBlock) {
        std::this_thread::yield();
    }
    std::atomic<bool> rebuilt{false};
    std::thread mainThread([&] {
        slot.rebuild(4096, 4, 64, libFXFFTEffect::kWindowHann, nullptr, nullptr);
        rebuilt = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(rebuilt);
    endBlock = true;
    audio.join();
    mainThread.join();
    EXPECT_TRUE(sameThroughoutBlock);
    ASSERT_NE(slot.get(), nullptr);
    EXPECT_EQ(slot.get()->getFFTSize(), 4096);
}
