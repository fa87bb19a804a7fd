// Block and in-place forms of the sample-by-sample processor base.
#include "CDspBaseObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Doubles the left channel and offsets the right; negates in mono.
class CMarkingProcessor : public DSP::CDspBaseObject
{
public:
    // Each channel gets a different operation, so swapped channels show in the output, and the
    // counter shows how often the block forms call in.
    void process(float& inL, float& inR, float& outL, float& outR) override
    {
        outL = inL * 2.0f;
        outR = inR + 1.0f;
        ++mStereoCalls;
    }
    // Negation differs from both stereo operations, which exposes a call to the wrong overload.
    void process(float& in, float& out) override { out = -in; }
    int mStereoCalls = 0;
};

}   // namespace

TEST(CDspBaseObjectTest, BlockFormsCallTheSampleOperationPerIndex)
{
    CMarkingProcessor processor;
    std::vector<float> inL = {1, 2, 3}, inR = {4, 5, 6}, outL(3), outR(3);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    processor.processBuffer(in, out, 3);
    EXPECT_EQ(outL, (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(outR, (std::vector<float>{5, 6, 7}));
    EXPECT_EQ(processor.mStereoCalls, 3);

    // The earlier call wrote to separate outputs, so the inputs are still the original ones. A
    // count of 2 must leave the third sample of each channel alone.
    processor.processBufferReplace(in, 2);
    EXPECT_EQ(inL, (std::vector<float>{2, 4, 3}));
    EXPECT_EQ(inR, (std::vector<float>{5, 6, 6}));

    std::vector<float> mono = {1, -2, 3};
    processor.processBufferReplace(mono.data(), 3);
    EXPECT_EQ(mono, (std::vector<float>{-1, 2, -3}));
    std::vector<float> monoOut(3);
    // The mono buffer was already negated in place, so a second negation brings back 1, -2, 3.
    processor.processBuffer(mono.data(), monoOut.data(), 3);
    EXPECT_EQ(monoOut, (std::vector<float>{1, -2, 3}));

    float l = 1.0f, r = 1.0f, x = 4.0f;
    // Both channels end at 2, the left by 1 * 2 and the right by 1 + 1.
    processor.processReplace(l, r);
    processor.processReplace(x);
    EXPECT_EQ(l, 2.0f);
    EXPECT_EQ(r, 2.0f);
    EXPECT_EQ(x, -4.0f);
}

TEST(CDspBaseObjectTest, BaseDefaults)
{
    DSP::CDspBaseObject base;
    EXPECT_EQ(base.getSampleRate(), 44100.0f);
    base.setSampleRate(48000.0f);
    EXPECT_EQ(base.getSampleRate(), 48000.0f);
    EXPECT_EQ(base.getLatencySamples(), 0);
    float l = 0.5f, r = 0.25f;
    // Nothing is written by the base operation, so the samples survive only if the in-place form
    // never hands back an output that was not set.
    base.processReplace(l, r);   // the base's sample operations do nothing
    EXPECT_EQ(l, 0.5f);
    EXPECT_EQ(r, 0.25f);
}
