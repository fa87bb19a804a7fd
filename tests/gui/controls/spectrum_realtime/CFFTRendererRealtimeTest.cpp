// The spectrum renderer's audio side allocates nothing, whatever the blocks, the channels and the
// state of the hand-over; neither does the display's analysis once the renderer is set up.
#include "CFFTRenderer.h"
#include "CView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

__attribute__((noinline)) void noteAllocation()
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

// Bytes the C heap has handed out (small and mapped blocks); 0 where a sanitizer owns the heap.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}   // namespace

// Counts every C++ allocation of this test program while counting is on. The replacements pair
// malloc with free, which g++ cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed))
        noteAllocation();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

TEST(CFFTRendererRealtimeTest, GatheringAndAnalysingAllocateNothing)
{
    Meruv::CFFTRenderer renderer(16, 22050);
    renderer.setFFTSize(4096);
    auto* view = new Meruv::CView(Meruv::CRect(0, 0, 10, 10));
    std::vector<float> left(10000), right(10000);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = float(std::sin(0.05 * double(i)));
        right[i] = float(std::cos(0.03 * double(i)));
    }
    // A first analysis outside the count: whatever the FFT library sets up lazily happens here.
    renderer.copyData(left.data(), nullptr, 4096, false, nullptr);
    ASSERT_TRUE(renderer.updateFFT());

    gAllocations = 0;
    const size_t heapBefore = heapInUse();
    gCounting = true;
    const long blocks[] = {1, 64, 511, 4096, 10000, 3};
    int analysed = 0;
    for (int round = 0; round < 3; ++round) {
        for (long length : blocks) {
            renderer.copyData(left.data(), round == 1 ? right.data() : nullptr, length, false, view);
            analysed += renderer.updateFFT() ? 1 : 0;
        }
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(heapInUse(), heapBefore);
    EXPECT_GT(analysed, 5);
    view->forget();
}

TEST(CFFTRendererRealtimeTest, TheAudioSideNeverWaitsForTheDisplay)
{
    // The display analyses continuously on another thread while the audio side feeds frames:
    // every block returns, nothing is allocated, and some frames get through.
    Meruv::CFFTRenderer renderer(16, 22050);
    renderer.setFFTSize(4096);
    std::vector<float> block(256, 0.5f);
    renderer.copyData(block.data(), nullptr, 256, false, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> analysed{0};
    std::thread display([&] {
        while (!stop.load()) {
            if (renderer.updateFFT())
                analysed.fetch_add(1);
        }
    });
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 4000; ++i)
        renderer.copyData(block.data(), nullptr, 256, false, nullptr);
    gCounting = false;
    while (analysed.load() == 0)   // at least the last frame handed over reaches the display
        std::this_thread::yield();
    stop = true;
    display.join();
    EXPECT_EQ(gAllocations.load(), 0);
}
