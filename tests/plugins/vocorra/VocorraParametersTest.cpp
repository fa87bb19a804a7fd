// The Vocorra parameter table and its value texts.
#include "VocorraParameters.h"
#include "CFXVocorra.h"
#include "VocorraSyncTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace Vocorra;

// The row constants double as indices into the table, so numericId has to equal the position. A
// row inserted out of order would make every later constant read its neighbour's entry.
TEST(VocorraParametersTest, RowsAreNumberedInOrderAndOnlyLengthsAndTimeOffsetStayOffTheHost)
{
    for (int row = 0; row < kNumParams; ++row) {
        SCOPED_TRACE(gVocorraParams[row].id);
        EXPECT_EQ(gVocorraParams[row].numericId, row);
        EXPECT_EQ(gVocorraParams[row].automationAllowed,
                  row != kEnv1Length && row != kEnv2Length && row != kTimeOffset);
        EXPECT_EQ(gVocorraParams[row].initialValue, gVocorraParams[row].defaultValue);
    }
    EXPECT_STREQ(gVocorraParams[kFolwr1ToRobot].id, "Folwr1ToRobot");
    EXPECT_STREQ(gVocorraParams[kFolwr1ToRobot].longName, "Folwr1 -> Robotize");
    // Boost spans +-12 dB.
    EXPECT_FLOAT_EQ(gVocorraParams[kFolwr1Boost].minimum, std::pow(10.0f, -12.0f / 20.0f));
    // Boost is stored as a linear factor, not in dB: 12 dB is about 3.98 and -12 dB its
    // reciprocal, about 0.251, which puts unity gain midway on the dB scale.
    EXPECT_FLOAT_EQ(gVocorraParams[kFolwr1Boost].maximum, std::pow(10.0f, 12.0f / 20.0f));
}

TEST(VocorraParametersTest, ValueTexts)
{
    // The sync texts are filled by the first effect.
    CFXVocorra effect;
    struct Case
    {
        Tarsis::ValueRendererFunction render;
        float value;
        const char* text;
    };
    // A synced speed is one more than its index in the list of texts: 1 gives entry 0, 9 gives
    // entry 8 and 24 gives entry 23. Values below 1 read "off" and values past the end keep the
    // last text. renderToSpeed doubles its value, so 0.5 is 100%, and renderArea drops decimals as
    // the frequency grows.
    const Case cases[] = {
        {renderHz, 0.005f, "off"},
        {renderHz, 2.0f, "2.00Hz"},
        {renderSyncTimes, 0.0f, "off"},
        {renderSyncTimes, 0.99f, "off"},
        {renderSyncTimes, 1.0f, "1/4"},
        {renderSyncTimes, 9.0f, "1/4D"},
        {renderSyncTimes, 17.0f, "1/4T"},
        {renderSyncTimes, 24.0f, "32/1T"},
        {renderSyncTimes, 30.0f, "32/1T"},
        {renderModPercent, 0.25f, "+25%"},
        {renderModPercent, -0.25f, "-25%"},
        {renderModPercent, 0.0f, "0%"},
        {renderToSpeed, 0.5f, "100%"},
        {renderToSpeed, 0.0f, "0%"},
        {renderArea, 100.0f, "all"},
        {renderArea, 440.0f, "440.00"},
        {renderArea, 2500.0f, "2500.0"},
        {renderArea, 12000.0f, "12000"},
        {renderTimeOffset, 2.0f, "+2 x 16th"},
        {renderTimeOffset, -2.0f, "-2 x 16th"},
        {renderTimeOffset, 0.0f, "0 x 16th"},
    };
    for (const Case& c : cases) {
        // The buffer starts with a text that no case expects, so a renderer that writes nothing
        // fails the comparison.
        char text[256] = "unchanged";
        c.render(c.value, text, true);
        EXPECT_STREQ(text, c.text) << c.value;
        c.render(c.value, nullptr, true);   // nothing to write into: nothing happens
    }

    // Through the parameters, as hosts ask for them.
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    effect.getParameterProperty(kEnv2ToOffset)->getStringFromValue(-0.5f, text, 0);
    EXPECT_STREQ(text, "-50%");
    // The value 2 stands for entry 1 of the list, since 0 is taken by "off".
    effect.getParameterProperty(kSpeedSynced)->getStringFromValue(2.0f, text, 0);
    EXPECT_STREQ(text, "1/2");
}

TEST(VocorraSyncTimesTest, TextsAreStraightDottedAndTriplets)
{
    // Eight straight lengths come first, then the same eight dotted, then as triplets. Entry 10 is
    // therefore 8 + 2, the dotted form of entry 2.
    qAudio::String list[kSyncTimeCount];
    initializeSyncTimeStrings(list);
    EXPECT_STREQ(list[0].c_str(), "1/4");
    EXPECT_STREQ(list[7].c_str(), "32/1");
    EXPECT_STREQ(list[10].c_str(), "1/1D");
    EXPECT_STREQ(list[23].c_str(), "32/1T");
    initializeSyncTimeStrings(nullptr);
}

TEST(VocorraSyncTimesTest, LfoRatesHaveWholeSamplePeriods)
{
    struct Case
    {
        int index;
        float tempo;
        float rate;
        float hz;
    };
    // The index here counts from the first note length, without the "off" step of the parameter.
    // The period is cut to whole samples before it becomes a rate: at 97 BPM and 48 kHz a quarter
    // lasts 29690.72 samples, so the LFO runs at 48000 / 29690 Hz.
    const Case cases[] = {
        {0, 120.0f, 44100.0f, 2.0f},           // "1/4": 500 ms, 22050 samples
        {9, 120.0f, 44100.0f, 0.6666667f},     // "1/2D": 1500 ms, 66150 samples
        {16, 120.0f, 44100.0f, 3.0f},          // "1/4T": 333.33 ms, 14700 samples
        {7, 120.0f, 44100.0f, 1.0f / 64.0f},   // "32/1": 64 s
        {0, 97.0f, 48000.0f, 48000.0f / 29690.0f},
        {0, 0.0f, 44100.0f, 0.0f},   // no tempo: the LFO stands
        {0, -5.0f, 44100.0f, 0.0f},
        {0, 1e30f, 44100.0f, 0.0f},   // a period under one sample
        {0, 120.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " at " << c.tempo << " BPM, " << c.rate);
        EXPECT_FLOAT_EQ(BeatTime2Hz(c.index, c.tempo, c.rate), c.hz);
    }
}

TEST(VocorraSyncTimesTest, SixteenthsInSamples)
{
    // Unlike the LFO period, this length keeps its fraction: 125 ms at 44.1 kHz is 5512.5 samples.
    EXPECT_DOUBLE_EQ(getSamplesFrom16th(120.0f, 44100.0f), 5512.5);
    EXPECT_DOUBLE_EQ(getSamplesFrom16th(90.0f, 48000.0f), 8000.0);
    // Without a usable tempo, be it zero or not a number, the result is a small positive length
    // and not zero.
    EXPECT_DOUBLE_EQ(getSamplesFrom16th(0.0f, 44100.0f), 0.25);
    EXPECT_DOUBLE_EQ(getSamplesFrom16th(std::numeric_limits<float>::quiet_NaN(), 44100.0f), 0.25);
}
