// The engine runs on the audio thread, so processing, its callback and the display copies must not
// allocate. This program replaces the C allocator's entry points with counting wrappers (it is built
// without sanitisers, which own them).
#include "libFXFFTEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

thread_local bool gCounting = false;
thread_local int gAllocations = 0;

void count()
{
    if (gCounting) {
        ++gAllocations;
    }
}

}   // namespace

// Exported, so that calls from the shared FFTW library reach them too (the build hides symbols by default).
#define TARSIS_INTERPOSE __attribute__((visibility("default")))

extern "C" {

TARSIS_INTERPOSE void* malloc(std::size_t size)
{
    count();
    return __libc_malloc(size);
}

TARSIS_INTERPOSE void* calloc(std::size_t count_, std::size_t size)
{
    count();
    return __libc_calloc(count_, size);
}

TARSIS_INTERPOSE void* realloc(void* block, std::size_t size)
{
    count();
    return __libc_realloc(block, size);
}

TARSIS_INTERPOSE void* memalign(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}

TARSIS_INTERPOSE void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}

TARSIS_INTERPOSE int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    count();
    *block = __libc_memalign(alignment, size);
    return *block ? 0 : 12;
}

}   // extern "C"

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
    gAllocations = 0;
    gCounting = true;
    void* volatile probe = malloc(16);
    gCounting = false;
    free(probe);
    ASSERT_EQ(gAllocations, 1);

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
        gAllocations = 0;
        gCounting = true;
        for (int block = 0; block < 3 * fftSize / 64; ++block) {
            engine.process(channels, channels, 64, 0.0);
        }
        engine.copyFFTData(1, dst, 2, 0, false);
        engine.reset();
        gCounting = false;
        EXPECT_EQ(gAllocations, 0);
    }
}
