// The Reactol's audio path allocates nothing: matching, recording and ending it, automated
// parameters (Num Bands re-smooths both fingerprints there) and resets, with and without an open
// editor taking the spectra and the messages. This program counts the C
// allocator's calls (it is built without sanitisers, which own them).
#include "AllocationCounter.h"
#include "CFXGenericEditor.h"
#include "CFXReactol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Reactol;

namespace {

void processBlocks(CFXReactol& effect, int blocks)
{
    static std::vector<float> left(256), right(256);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = std::sin(0.05f * static_cast<float>(i));
        right[i] = -0.5f * left[i];
    }
    float* channels[2] = {left.data(), right.data()};
    Tarsis::CHostTimeInfo time;
    for (int b = 0; b < blocks; ++b) {
        effect.process(channels, channels, time, 256);
    }
}

}   // namespace

class CFXReactolRealtimeTest : public testing::TestWithParam<bool>
{};

TEST_P(CFXReactolRealtimeTest, TheAudioPathAllocatesNothing)
{
    CFXReactol effect;
    if (GetParam()) {
        effect.getEditor()->notifyOpen();
    }
    effect.setSampleRate(48000.0f);
    effect.setBlockSize(256);
    effect.clearCurrentFingerprint();
    effect.loadFingerprint("/nowhere/Default.fingerprint");   // flat target
    processBlocks(effect, 80);

    AllocationCounter counter;
    // Host automation on the audio thread between blocks, a recording started and ended, a reset.
    for (int round = 0; round < 4; ++round) {
        effect.getParameterProperty(kFingerprintMix)->setValue(0.25f * static_cast<float>(round));
        effect.getParameterProperty(kBoostRange)->setValue(6.0f + static_cast<float>(round));
        effect.getParameterProperty(kNumBands)->setValue(static_cast<float>(round));
        processBlocks(effect, 16);
        effect.onRecordStart();
        processBlocks(effect, 40);
        effect.getParameterProperty(kNumBands)->setValue(5.0f);   // ends the recording
        processBlocks(effect, 16);
        effect.reset();
        processBlocks(effect, 4);
    }
    EXPECT_EQ(counter.allocations(), 0);
    EXPECT_FALSE(effect.isRecording());
}

INSTANTIATE_TEST_SUITE_P(EditorOpen, CFXReactolRealtimeTest, testing::Bool());
