// The Quarvo Reactol library through our VST 2 test host.
#include "CVst2Host.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using namespace SweeplingHostTest;

// Creates the effect from the library's entry, checks its identity, and renders an impulse that
// must peak at initialDelay. It then reads display texts for Num Bands and passes a chunk from one
// host to a second, which must return the same values and the same bytes.
TEST(ReactolVst2HostTest, LoadsProcessesShowsItsTextsAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_REACTOL_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'R', 'C', 'T'));
    EXPECT_EQ(effect->numParams, 8);   // three rows and the shell's five
    host.start(48000.0f, 256);

    const VstInt32 mix = host.parameterIndex("Fingerprint Mix");
    const VstInt32 bands = host.parameterIndex("Num Bands");
    ASSERT_GE(mix, 0);
    ASSERT_GE(bands, 0);
    const std::vector<float> out = host.render(impulse(32768), 256)[0];
    EXPECT_GT(effect->initialDelay, 16384);
    EXPECT_EQ(peakIndex(out), size_t(effect->initialDelay));

    struct Case
    {
        float normalized;
        const char* text;
    };
    // Num Bands runs from 0 to 7, so a normalized 5/7 is the plain value 5, shown as 64. The top
    // value, 7, has an empty text.
    for (const Case& c : {Case{0.0f, "4"}, Case{5.0f / 7.0f, "64"}, Case{1.0f, ""}}) {
        host.setParameter(bands, c.normalized);
        EXPECT_EQ(host.text(effGetParamDisplay, bands), c.text) << c.normalized;
    }

    host.setParameter(mix, 0.4f);
    host.setParameter(bands, 3.0f / 7.0f);
    // Both parameters are moved first, so matching values in the second host come from the chunk.
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_REACTOL_LIBRARY)), nullptr);
    second.start(48000.0f, 256);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(mix), 0.4f);
    EXPECT_FLOAT_EQ(second.getParameter(bands), host.getParameter(bands));
    EXPECT_EQ(second.chunk(false), chunk);
}
