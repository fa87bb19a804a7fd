// The engine runs on the audio thread, so processing, its callback and the display copies must not
// allocate. This program counts the C allocator's calls (it is built without sanitisers, which own them).
#include "AllocationCounter.h"
#include "libFXFFTEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

void scale(libFX::libFXFFTEffect::FFT_BufferList* list, void*)
{
    for (int channel = 0; channel < 2; ++channel) {
        for (int bin = 0; bin <= list->fftSize / 2; ++bin) {
            list->spectra[channel][bin].re *= 0.7f;
            list->spectra[channel][bin].im *= 0.7f;
        }
    }
}

}   // namespace

TEST(libFXFFTEffectRealtimeTest, ProcessingAllocatesNothing)
{
    // The counter itself sees an allocation.
    {
        AllocationCounter counter;
        void* volatile probe = malloc(16);
        free(probe);
        ASSERT_EQ(counter.allocations(), 1);
    }

    for (int fftSize : {1024, 4096, 16384}) {
        SCOPED_TRACE(fftSize);
        libFX::libFXFFTEffect engine(fftSize, 4, 64);
        engine.setFFTProcessFunction(scale, nullptr);
        std::vector<float> left(64), right(64);
        std::vector<Ipp32fc> copy[2] = {std::vector<Ipp32fc>(static_cast<size_t>(fftSize) + 2),
                                        std::vector<Ipp32fc>(static_cast<size_t>(fftSize) + 2)};
        Ipp32fc* dst[2] = {copy[0].data(), copy[1].data()};
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = std::sin(0.05f * static_cast<float>(i));
            right[i] = -left[i];
        }
        float* channels[2] = {left.data(), right.data()};
        AllocationCounter counter;
        for (int block = 0; block < 3 * fftSize / 64; ++block) {
            engine.process(channels, channels, 64, 0.0);
        }
        engine.copyFFTData(1, dst, 2, 0, false);
        engine.reset();
        EXPECT_EQ(counter.allocations(), 0);
    }
}
