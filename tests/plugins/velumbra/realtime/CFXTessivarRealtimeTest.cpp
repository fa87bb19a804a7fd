// The Velumbra's audio path allocates nothing, also when an FFT size or overlap changes from the audio
// thread: the worker builds the new engine and the audio thread only swaps it in at a block boundary.
// Feeding the open editor allocates nothing either. This program counts the C allocator's calls
// (it is built without sanitisers, which own them).
#include "AllocationCounter.h"
#include "CFXGenericEditor.h"
#include "CFXTessivar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Velumbra;

namespace {

void processBlocks(CFXTessivar& effect, int blocks)
{
    static std::vector<float> left(256), right(256);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = std::sin(0.05f * static_cast<float>(i));
        right[i] = -left[i];
    }
    float* channels[2] = {left.data(), right.data()};
    Tarsis::CHostTimeInfo time;
    for (int b = 0; b < blocks; ++b) {
        effect.process(channels, channels, time, 256);
    }
}

}   // namespace

TEST(CFXTessivarRealtimeTest, SizeChangesFromTheAudioThreadAllocateNothingThere)
{
    for (float rate : {44100.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        CFXTessivar effect;
        effect.setSampleRate(rate);
        effect.setBlockSize(256);
        effect.getParameterProperty(kVibratoAmount)->setValue(0.5f);
        processBlocks(effect, 4);

        struct Change
        {
            int row;
            float value;
            int size, overlap;
        };
        const Change changes[] = {
            {kFFTSize, 5.0f, 4096, 8}, {kFFTOversample, 3.0f, 4096, 32}, {kFFTSize, 0.0f, 128, 32}};
        for (const Change& change : changes) {
            {
                AllocationCounter counter;
                // The host's automation on the audio thread: the parameter, then blocks while the
                // worker builds.
                effect.getParameterProperty(change.row)->setValue(change.value);
                processBlocks(effect, 8);
                effect.getParameterProperty(kB1Transpose)->setValue(5.0f);
                effect.reset();
                processBlocks(effect, 2);
                EXPECT_EQ(counter.allocations(), 0);
            }
            effect.getEngine()->waitForRebuild();
            {
                // The swap itself happens at the next block start, again without allocating.
                AllocationCounter counter;
                processBlocks(effect, 4);
                EXPECT_EQ(counter.allocations(), 0);
            }
            ASSERT_NE(effect.getEngine()->getSTFTEngine(), nullptr);
            EXPECT_EQ(effect.getEngine()->getSTFTEngine()->getFFTSize(), change.size);
            EXPECT_EQ(effect.getEngine()->getSTFTEngine()->getOverlap(), change.overlap);
        }
    }
}

TEST(CFXTessivarRealtimeTest, FeedingTheOpenEditorAllocatesNothing)
{
    CFXTessivar effect;
    effect.setSampleRate(44100.0f);
    effect.setBlockSize(256);
    Meruv::CFXGenericEditor* editor = effect.getEditor();
    ASSERT_NE(editor, nullptr);
    editor->notifyOpen();
    processBlocks(effect, 4);
    AllocationCounter counter;
    // Frames of 4096 complete and are handed over many times; "SplitFreq" automation is recorded.
    processBlocks(effect, 64);
    effect.getParameterProperty(kSplitFreq)->setValue(800.0f);
    processBlocks(effect, 4);
    EXPECT_EQ(counter.allocations(), 0);
}
