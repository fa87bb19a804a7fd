// Spectrum copies for displays: before and after the callback, channel limits, and a busy engine lock.
#include "libFXFFTEffect.h"

#include "StftTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using libFX::libFXFFTEffect;
using namespace StftTest;

namespace {

constexpr int kFFTSize = 512;

// An engine whose lock a test can hold from another thread, as a display copying spectra would.
class CLockableEngine : public libFXFFTEffect
{
public:
    CLockableEngine() : libFXFFTEffect(kFFTSize, 4, 64) {}
    Core::Threads::CriticalSection& lock() { return mLock; }
};

// Halves both channels in place, which gives each bin a known ratio of 0.5 between the spectra
// copied before and after it ran.
void halve(libFXFFTEffect::FFT_BufferList* list, void*)
{
    for (int channel = 0; channel < 2; ++channel) {
        for (int bin = 0; bin <= list->fftSize / 2; ++bin) {
            list->spectra[channel][bin].re *= 0.5f;
            list->spectra[channel][bin].im *= 0.5f;
        }
    }
}

// Two entries more than N, so index 513 lies beyond a copy of 512 values and shows whether one ran
// over.
std::vector<Ipp32fc> filled(float value)
{
    return std::vector<Ipp32fc>(kFFTSize + 2, Ipp32fc{value, value});
}

// Runs a left tone at bin 8 and a right tone at bin 40 through the engine.
void feed(libFXFFTEffect& engine)
{
    // Four frames of 512 make 2048 samples, or 16 hops of 128, so the last frame analysed holds
    // nothing but tone.
    Stereo input{binSine(4 * kFFTSize, 8, kFFTSize, 0.5f), binSine(4 * kFFTSize, 40, kFFTSize, 0.5f)};
    run(engine, input, 64);
}

float magnitude(const Ipp32fc& value)
{
    return std::hypot(value.re, value.im);
}

}   // namespace

TEST(libFXFFTEffectCopyTest, CopiesBeforeAndAfterTheCallback)
{
    CLockableEngine engine;
    engine.setFFTProcessFunction(halve, nullptr);
    feed(engine);
    // The fill of 9 is far above the magnitudes these tones reach, about 0.09, so a value still at
    // 9 was not written.
    std::vector<Ipp32fc> before[2] = {filled(9.0f), filled(9.0f)};
    std::vector<Ipp32fc> after[2] = {filled(9.0f), filled(9.0f)};
    Ipp32fc* beforeDst[2] = {before[0].data(), before[1].data()};
    Ipp32fc* afterDst[2] = {after[0].data(), after[1].data()};
    ASSERT_TRUE(engine.copyFFTData(0, beforeDst, 2, 0, true));
    ASSERT_TRUE(engine.copyFFTData(1, afterDst, 2, 0, false));
    // A cosine of amplitude 0.5 under the Blackman-Harris window: 0.25 x the window's mean, 0.0897.
    EXPECT_NEAR(magnitude(before[0][8]), 0.0897f, 0.001f);
    EXPECT_NEAR(magnitude(before[1][40]), 0.0897f, 0.001f);
    // Each tone belongs to one channel, so a left spectrum with energy at bin 40 would mean mixed
    // or swapped channels.
    EXPECT_LT(magnitude(before[0][40]), 1e-4f);
    for (int channel = 0; channel < 2; ++channel) {
        for (int bin = 0; bin <= kFFTSize / 2; ++bin) {
            EXPECT_FLOAT_EQ(after[channel][bin].re, 0.5f * before[channel][bin].re);
            EXPECT_FLOAT_EQ(after[channel][bin].im, 0.5f * before[channel][bin].im);
        }
        EXPECT_EQ(before[channel][kFFTSize + 1].re, 9.0f);   // N values copied, nothing past them
    }
}

TEST(libFXFFTEffectCopyTest, ChannelsAreLimitedAndOtherKindsCopyNothing)
{
    CLockableEngine engine;
    feed(engine);
    struct Case
    {
        int kind;
        int firstChannel;
        int count;
        int expectedChannels[2];   // -1: left untouched
        bool copies;
    };
    // Each destination's channel is limited on its own after its index is added: first 1 gives 1
    // and 2, limited to 1 and 1, and first -3 gives -3 and -2, limited to 0 and 0. Asking for no
    // channels succeeds, while an unknown kind returns false.
    const Case cases[] = {
        {0, 1, 2, {1, 1}, true},                                  // channel 1 twice
        {0, -3, 2, {0, 0}, true},                                 // below 0 counts as 0
        {1, 0, 1, {0, -1}, true},                                 // one channel only
        {2, 0, 2, {-1, -1}, false},                               // an unknown kind
        {-1, 0, 2, {-1, -1}, false}, {0, 0, 0, {-1, -1}, true},   // nothing asked
    };
    std::vector<Ipp32fc> reference[2] = {filled(0.0f), filled(0.0f)};
    Ipp32fc* referenceDst[2] = {reference[0].data(), reference[1].data()};
    // No callback is set, so the spectra before and after it are the same and this copy of kind 0
    // also serves the case of kind 1.
    ASSERT_TRUE(engine.copyFFTData(0, referenceDst, 2, 0, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " first " << c.firstChannel);
        std::vector<Ipp32fc> copy[2] = {filled(9.0f), filled(9.0f)};
        Ipp32fc* dst[2] = {copy[0].data(), copy[1].data()};
        EXPECT_EQ(engine.copyFFTData(c.kind, dst, c.count, c.firstChannel, false), c.copies);
        for (int i = 0; i < 2; ++i) {
            const int channel = c.expectedChannels[i];
            const Ipp32fc expected = channel < 0 ? Ipp32fc{9.0f, 9.0f} : reference[channel][8];
            EXPECT_EQ(copy[i][8].re, expected.re) << i;
            const Ipp32fc expected40 = channel < 0 ? Ipp32fc{9.0f, 9.0f} : reference[channel][40];
            EXPECT_EQ(copy[i][40].im, expected40.im) << i;
        }
    }
}

TEST(libFXFFTEffectCopyTest, BusyLockMakesANonWaitingCopyGiveUp)
{
    CLockableEngine engine;
    feed(engine);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        engine.lock().enter();
        held = true;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine.lock().leave();
    });
    // Without this wait the copy below could run before the holder has entered the lock and would
    // then succeed.
    while (!held) {
        std::this_thread::yield();
    }
    std::vector<Ipp32fc> copy[2] = {filled(9.0f), filled(9.0f)};
    Ipp32fc* dst[2] = {copy[0].data(), copy[1].data()};
    EXPECT_FALSE(engine.copyFFTData(1, dst, 2, 0, false));
    EXPECT_EQ(copy[0][8].re, 9.0f);

    // A waiting copy finishes only once the lock is given back.
    std::atomic<bool> copied{false};
    std::thread waiter([&] {
        engine.copyFFTData(1, dst, 2, 0, true);
        copied = true;
    });
    // Time for a copy that ignored the lock to finish and be caught. A waiter that starts late
    // only leaves copied false, so a slow machine cannot fail the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(copied);
    // The lock must be released before the joins: the waiter is blocked on it and would never end.
    // Joining also makes the copied values ready to read here.
    release = true;
    holder.join();
    waiter.join();
    EXPECT_TRUE(copied);
    EXPECT_NE(copy[0][8].re, 9.0f);
}
