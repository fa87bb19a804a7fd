// The render path allocates nothing once the host's block sizes are known.
#include "AUHostFixture.h"

#include <cstdlib>
#include <new>

// Counts allocations on the thread that asks for it. The replacements below are matched;
// GCC cannot see that through inlined library code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Replaces the global allocation functions to count allocations on one thread while a flag is set,
// and renders under that count. A first render stays outside it, as it may set up buffers; the
// following twenty, with MIDI and parameter changes mixed in, must add nothing. Flag and counter
// are thread-local, so other threads cannot disturb the result.
thread_local bool gCountAllocations = false;
thread_local int gAllocationCount = 0;
}   // namespace

void* operator new(std::size_t size)
{
    if (gCountAllocations) {
        ++gAllocationCount;
    }
    // malloc(0) may return null, which would be taken for a failure, so at least one byte is
    // requested.
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (gCountAllocations) {
        ++gAllocationCount;
    }
    return std::malloc(size ? size : 1);
}

void operator delete(void* block) noexcept
{
    // Matches the malloc in the replaced operators; the default array forms also end up here.
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace AUTestHost {

class AUHostRealtimeTest : public AUHostFixture
{};

TEST_F(AUHostRealtimeTest, SteadyRendersWithMidiAndParameterChangesDoNotAllocate)
{
    gProbe.records = false;
    // Each 512-frame block is cut into 512 / 64 = 8 sub-blocks, so that path is measured too.
    gProbe.desiredBlockSize = 64;
    openAndInitialise(1 << 16);
    host->mTransport.offersBeatAndTempo = true;
    host->mTransport.offersMusicalTime = true;
    host->mTransport.offersTransport = true;
    host->installTransport();

    std::vector<float> left(512);
    std::vector<float> right(512);
    std::vector<unsigned char> bytes(audioBufferListSize(2));
    auto* list = reinterpret_cast<AudioBufferList*>(bytes.data());
    list->mNumberBuffers = 2;
    AudioTimeStamp timeStamp{};
    AudioUnitRenderActionFlags flags = 0;
    auto renderOnce = [&] {
        // Filled in again before each call, since a render may change the sizes and pointers in
        // the list.
        list->mBuffers[0] = {1, UInt32(left.size() * sizeof(float)), left.data()};
        list->mBuffers[1] = {1, UInt32(right.size() * sizeof(float)), right.data()};
        const OSStatus result = AudioUnitRender(host->unit(), &flags, &timeStamp, 0, 512, list);
        timeStamp.mSampleTime += 512;
        return result;
    };
    ASSERT_EQ(renderOnce(), noErr);   // the first block of its size may set things up

    gAllocationCount = 0;
    gCountAllocations = true;
    for (int block = 0; block < 20; ++block) {
        MusicDeviceMIDIEvent(host->unit(), 0x90, 60, 100, 10);
        AudioUnitSetParameter(host->unit(), kMix, kAudioUnitScope_Global, 0, float(block) / 20.0f, 0);
        // No test assertion inside the counted stretch, because a failure message would itself
        // allocate.
        if (renderOnce() != noErr) {
            break;
        }
    }
    gCountAllocations = false;
    EXPECT_EQ(gAllocationCount, 0);
    // The last block sets 19 / 20 = 0.95, and 0.95 * 200 = 190. Leaving the loop before that block
    // would show here as a lower value.
    EXPECT_FLOAT_EQ(probe().plain(kMix), 190.0f);
}

}   // namespace AUTestHost
