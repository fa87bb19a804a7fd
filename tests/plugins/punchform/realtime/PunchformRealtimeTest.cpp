// The Punchform's audio path allocates nothing: the whole plug-in instance playing while every
// parameter and link moves between blocks (band count, solos and enables switching with their
// fades, the split gliding) and the host asks for resets.
#include "AllocationCounter.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXGenericEditor.h"
#include "CFXPunchform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Plays 512-frame stereo blocks at 48000 Hz through the whole plugin and expects the allocation
// counter to stay at 0. Both tests build the plugin and buffers and play one block before they
// create the counter, so setup stays out of the count. The first test then moves parameters before
// each block, while the second keeps them fixed and plays changing input with the editor open.
TEST(PunchformRealtimeTest, PlayingAndAutomatingAllocatesNothing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    auto* effect = static_cast<Punchform::CFXPunchform*>(plugin.getEffect());

    std::vector<float> inLeft(512), inRight(512), outLeft(512), outRight(512);
    for (size_t i = 0; i < inLeft.size(); ++i) {
        // The sine's amplitude is 0.5 for 64 frames and 0.1 after that. The same input is played
        // for each block, so each one starts with a jump in level.
        inLeft[i] = 0.5f * std::sin(0.05f * float(i)) * (i < 64 ? 1.0f : 0.2f);
        inRight[i] = -inLeft[i];
    }
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::AudioBusInformation buses(in, 1, out, 1, 512);
    plugin.processAudio(buses);   // first block: anything set up lazily is set up now

    AllocationCounter counter;
    for (int block = 0; block < 400; ++block) {
        // In each run of 50 blocks the split moves for 40 and then sits at 22050 for 10, where
        // band 2 drops out: block 39 asks for 3843, blocks 40 to 49 for 22050 and block 50 for
        // 4910.
        effect->getParameterProperty(Punchform::kSplitFreq)
            ->setValue(block % 50 < 40 ? float(60 + 97 * block) : 22050.0f);
        // The periods 7, 11 and 13 share no factor, so the switch combinations keep shifting; both
        // solos are asked for together at blocks 0, 77, 154 and so on.
        effect->getParameterProperty(Punchform::kB1Solo)->setValue(block % 7 == 0 ? 1.0f : 0.0f);
        effect->getParameterProperty(Punchform::kB2Solo)->setValue(block % 11 == 0 ? 1.0f : 0.0f);
        effect->getParameterProperty(Punchform::kB2Enabled)->setValue(block % 13 < 9 ? 1.0f : 0.0f);
        effect->getParameterProperty(Punchform::kB1Sense)->setValue(float(block % 10) / 10.0f);
        effect->getParameterProperty(Punchform::kB1AttackBoost)->setValue(float(block % 21 - 10) / 10.0f);
        effect->getParameterProperty(Punchform::kB2SusBoost)->setValue(float(block % 17 - 8) / 8.0f);
        effect->getLinkPP(Punchform::kLinkAttackBoost)->setValue(block % 30 < 15 ? 1.0f : 0.0f);
        // Resets fall on blocks 50, 150, 250 and 350, after the new values are set and before the
        // block plays.
        if (block % 100 == 50) {
            plugin.reset();
        }
        plugin.processAudio(buses);
    }
    EXPECT_EQ(counter.allocations(), 0);
}

// With the editor open the audio path also feeds the scopes and the meters: still nothing allocated.
TEST(PunchformRealtimeTest, FeedingTheOpenEditorAllocatesNothing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    auto* effect = static_cast<Punchform::CFXPunchform*>(plugin.getEffect());
    effect->getParameterProperty(Punchform::kSplitFreq)->setValue(1000.0f);
    effect->getParameterProperty(Punchform::kB1AttackBoost)->setValue(0.5f);
    Meruv::CFXGenericEditor* editor = effect->getEditor();
    ASSERT_NE(editor, nullptr);
    // Opened before the warm-up block, so that anything the display path sets up on first use is
    // also done before counting.
    editor->notifyOpen();

    std::vector<float> inLeft(512), inRight(512), outLeft(512), outRight(512);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::AudioBusInformation buses(in, 1, out, 1, 512);
    auto fill = [&](int block) {
        for (size_t i = 0; i < inLeft.size(); ++i) {
            const float hit = (block % 20 == 0 && i < 64) ? 1.0f : 0.2f;
            // The phase runs on across blocks: block 1 starts at index 512, where block 0 left
            // off.
            inLeft[i] = 0.5f * hit * std::sin(0.05f * float(block * 512 + int(i)));
            inRight[i] = inLeft[i];
        }
    };
    fill(0);
    plugin.processAudio(buses);

    AllocationCounter counter;
    for (int block = 1; block < 400; ++block) {
        fill(block);
        plugin.processAudio(buses);
    }
    EXPECT_EQ(counter.allocations(), 0);
    editor->clearEditorOpen();
}
