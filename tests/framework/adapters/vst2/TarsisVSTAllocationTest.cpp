// The audio path of the VST 2 adapter allocates nothing once its buffers fit the host's blocks.
#include "CVst2Host.h"
#include "CVst2TestInstance.h"
#include "TarsisVST.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

__attribute__((noinline)) void noteAllocation()
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

}   // namespace

// Counts every allocation of this test program while counting is on. The replacements pair
// malloc with free, which g++ cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) {
        noteAllocation();
    }
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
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

TEST(TarsisVSTAllocationTest, SteadyStateBlocksAllocateNothing)
{
    Vst2Test::gBundle.reset();
    Vst2Test::gBundle.desiredBlockSize = 128;
    Vst2TestHost::CVst2Host host;
    ASSERT_NE(host.create(TarsisVST::pluginMain), nullptr);
    host.start(48000.0f, 512);

    std::vector<float> left(512, 0.25f), right(512, -0.25f), outLeft(512), outRight(512);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.midiData[0] = static_cast<char>(0x90);
    VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};
    AEffect* effect = host.effect();
    host.calls.reserve(1000);   // the host's own record of the calls must not count
    Vst2Test::CVst2TestInstance::last->mSubBlocks.reserve(64);
    Vst2Test::CVst2TestInstance::last->mMidi.reserve(64);

    gAllocations = 0;
    gCounting = true;
    for (int block = 0; block < 8; ++block) {
        effect->dispatcher(effect, effProcessEvents, 0, 0, &events, 0.0f);
        effect->processReplacing(effect, inputs, outputs, block % 2 ? 512 : 300);
        effect->setParameter(effect, Vst2Test::kGain, 0.1f * block);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_FLOAT_EQ(outLeft[511], 0.5f);
}
