// Samples to the next beat and to the next grid point.
#include "BeatHelpers.h"

#include <gtest/gtest.h>

using namespace Tarsis::Helpers;

TEST(BeatHelpersTest, SamplesToNextBeat)
{
    struct Case
    {
        double tempo;
        double quarterNotes;
        double sampleRate;
        int64_t expected;
    };
    const Case cases[] = {
        {120.0, 0.5, 48000.0, 12000},                                  // half way through a 24000-sample beat
        {120.0, 1.0, 48000.0, 24000},                                  // on a beat: a whole beat, not 0
        {120.0, 0.0, 48000.0, 24000},  {120.0, 3.75, 44100.0, 5513},   // 22050 per beat; position 82687
        {90.0, 1.5, 48000.0, 16000},                                   // 32000 per beat
        {5.0, 0.5, 48000.0, 144000},                                   // tempo floored at 10: 288000 per beat
        {140.0, 2.25, 96000.0, 30857},                                 // 41142 per beat; position 92569
        {120.0, 0.5, 0.0, 0},                                          // no samples per beat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tempo << " bpm at " << c.quarterNotes);
        EXPECT_EQ(getSamplesToNextBeat(c.tempo, c.quarterNotes, c.sampleRate), c.expected);
    }
}

TEST(BeatHelpersTest, SamplesToNextGridPoint)
{
    struct Case
    {
        eBeatResolution resolution;
        double samplePosition;
        double tempo;
        double sampleRate;
        int64_t expected;
    };
    const Case cases[] = {
        {kBeatResolution1Beat, 24000.0, 120.0, 48000.0, 0},   // on the grid
        {kBeatResolution1Beat, 30000.0, 120.0, 48000.0, 18000},
        {kBeatResolution1Beat, 0.0, 120.0, 48000.0, 0},
        {kBeatResolution4Beats, 30000.0, 120.0, 48000.0, 66000},             // 96000 per bar
        {kBeatResolutionEighthBeat, 1500.0, 120.0, 48000.0, 1500},           // 3000 per eighth
        {static_cast<eBeatResolution>(9), 30000.0, 120.0, 48000.0, 18000},   // one beat
        {kBeatResolution1Beat, 30000.0, 0.0, 48000.0, 0},                    // no grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " at " << c.samplePosition);
        EXPECT_EQ(getSamplesToNexBeat(c.resolution, c.samplePosition, c.tempo, c.sampleRate), c.expected);
    }
}
