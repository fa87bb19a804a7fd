// The Platterine effect: its parameters and value texts, the twelve embedded loops, and the noises
// on signals: hum at its frequency, auto-off and its re-arming, a type change without a step.
#include "CBrimoral_TarsisPlugin.h"
#include "OrlempaTestEffect.h"
#include "OrlempaValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Platterine;
using namespace PlatterineTest;

TEST(CFXOrlempaTest, ParametersAndTheirTexts)
{
    auto effect = makeEffect();
    // The count is written out instead of taken from kNumParams, so adding or removing a parameter
    // fails here until the number is changed on purpose.
    EXPECT_EQ(effect->getParameterCount(), 28);
    EXPECT_STREQ(effect->getEffectName(), "Platterine");
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = effect->getParameterProperty(row);
        ASSERT_NE(parameter, nullptr) << row;
        // The order matters as well as the ID: these tests address parameters by row, so row n of
        // the effect has to be entry n of the table.
        EXPECT_STREQ(parameter->getID(), gOrlempaParams[row].id);
        EXPECT_EQ(parameter->getCurrentValue(), gOrlempaParams[row].defaultValue) << row;
        // The engine holds every row's value.
        EXPECT_EQ(effect->getEngine().getParameterValue(row), gOrlempaParams[row].defaultValue) << row;
    }
    EXPECT_STREQ(effect->getParameterProperty(L::kRumblePre)->getParamLongName(), "Rumble Position");

    struct Text
    {
        int row;
        float value;
        const char* expected;
    };
    // The noise type blends neighbours: 0 is white and 0.5 is pink, so 0.25 lies halfway and reads
    // 50% of each, and 0.75 lies halfway from pink to brown. Crackle type 1.99 is cut to index 2,
    // and the text adds one, giving "3".
    const Text texts[] = {
        {L::kInput, 1.0f, "Line"},
        {L::kInput, 0.0f, "Phono"},
        {L::kHumType, 1.0f, "50 Hz"},
        {L::kHumType, 0.0f, "60 Hz"},
        {L::kHumPre, 1.0f, "Pre Filters/Dist"},
        {L::kNoisePre, 0.0f, "Post Filters/Dist"},
        {L::kScratchType, 0.0f, "1"},
        {L::kScratchType, 3.0f, "4"},
        {L::kCrackleType, 1.99f, "3"},   // read as 2, as the engine plays it
        {L::kNoiseType, 0.25f, "White 50.0%, Pink 50.0%"},
        {L::kNoiseType, 0.5f, "Pink 100%"},
        {L::kNoiseType, 0.75f, "Pink 50.0%, Brown 50.0%"},
        {L::kNoiseType, 0.0f, "White 100.0%, Pink 0.0%"},
        {L::kEngineSpeed, 0.0f, "33 rpm"},
        {L::kEngineSpeed, 1.0f, "45 rpm"},
        {L::kEngineSpeed, 0.7f, "33 rpm"},   // the engine's speed for 0.7
        {L::kRumbleType, 1.0f, "Low"},
        {L::kRumbleType, 0.0f, "High"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(testing::Message() << t.row << " at " << t.value);
        // Starts empty, so a callback that wrote nothing would fail the comparison instead of
        // showing the text of the row before.
        char text[256] = "";
        effect->getParameterProperty(t.row)->getStringFromValue(t.value, text, 0);
        EXPECT_STREQ(text, t.expected);
    }
    // No text callback writes into a null buffer.
    for (auto render : {renderInput, renderHumType, renderPrePost, renderIndexPlus_1, renderNoiseType,
                        renderWearSpeed, renderEngineType}) {
        // There is no result to compare; the check is that each call returns.
        render(0.5f, nullptr, true);
    }
}

TEST(CFXOrlempaTest, LoadsTheTwelveLoopsFromTheBundle)
{
    // A rate other than the 44.1 kHz of the loops, so that the players' lengths differ from the
    // frame counts of the samples.
    auto effect = makeEffect(48000.0f);
    for (int slot = 0; slot < kNumLoops; ++slot) {
        SCOPED_TRACE(sample_names[slot]);
        const CWavSample& sample = effect->getSample(slot);
        EXPECT_EQ(sample.getLastError(), nullptr);
        EXPECT_STREQ(sample.getOriginalFileName(), sample_names[slot]);
        EXPECT_EQ(sample.getNumChannels(), 2);
        EXPECT_EQ(sample.getBits(), 16);
        EXPECT_EQ(sample.getSampleRate(), 44100.0f);
        EXPECT_TRUE(sample.getLoopInfo().valid);
        const libFX::libFXSamplePlayer& player =
            effect->getEngine().getPlayer(libFX::libFXOrlempa::ESamples(slot));
        EXPECT_TRUE(player.isPlaying());
        // The player's length is in frames at the effect's rate, with the fraction cut off: the
        // hum's 44100 frames become 48000.
        EXPECT_EQ(player.getLength(), int(sample.getSampleFrames() * 48000.0 / 44100.0));
        // One loop ends past its last frame; the player ends it with the loop.
        EXPECT_EQ(player.getLoopEnd(), player.getLength());
    }
    // Slot 3 is the loop that ends past its frames. This check makes sure the bundle still holds
    // that case, so that the loop end comparison above goes on covering it.
    EXPECT_GT(effect->getSample(3).getLoopInfo().end, effect->getSample(3).getSampleFrames());
    // Hum: one second; rumble eight; crackle six to ten; scratches 3.6 seconds.
    EXPECT_EQ(effect->getSample(0).getSampleFrames(), 44100);
    EXPECT_EQ(effect->getSample(2).getSampleFrames(), 8 * 44100);
    for (int slot = 4; slot < 8; ++slot) {
        EXPECT_GE(effect->getSample(slot).getSampleFrames(), 6 * 44100);
        EXPECT_LE(effect->getSample(slot).getSampleFrames(), 10 * 44100);
    }
    EXPECT_EQ(effect->getSample(11).getSampleFrames(), 158760);
}

TEST(CFXOrlempaTest, HumPeaksAtItsMainsFrequency)
{
    for (float type : {0.0f, 1.0f}) {
        const double hz = type > 0.5f ? 50.0 : 60.0;
        const double other = type > 0.5f ? 60.0 : 50.0;
        SCOPED_TRACE(hz);
        auto effect = makeEffect();
        set(*effect, {{L::kHumAmount, 1.0f}, {L::kHumType, type}});
        // The input is silent, so what is measured is the hum alone. One second also ends before
        // auto-off would mute a noise that was just turned up, which takes 1.5 s.
        const Stereo out = renderEffect(*effect, Stereo(44100));
        // One second holds a whole number of cycles of 50 Hz, 60 Hz and their harmonics, which
        // keeps these tones apart in the measurement.
        const double level = toneLevelDb(out.left, 0, 44100, hz, 44100.0);
        EXPECT_GT(level, -33.0);
        EXPECT_GT(level - toneLevelDb(out.left, 0, 44100, other, 44100.0), 20.0);
        for (int harmonic = 2; harmonic <= 5; ++harmonic) {
            EXPECT_GT(level, toneLevelDb(out.left, 0, 44100, harmonic * hz, 44100.0)) << harmonic;
        }
    }
}

TEST(CFXOrlempaTest, AutoOffMutesTheNoisesInSilenceAndTheInputBringsThemBack)
{
    // Hum at the "Post" place, 0.5 s auto-off time.
    auto effect = makeEffect();
    set(*effect, {{L::kHumAmount, 1.0f}});
    effect->reset();
    const int second = 44100;
    // Loud for a while, then 0.6 s of silence.
    Stereo loud = Stereo::of(sine(size_t(second), 1000.0, 44100.0, 0.25f));
    // Only the state this leaves behind matters, so the output is dropped. At 0.25, about -12 dB,
    // the tone is far above the -48 dB threshold, and the silence that follows is timed from its
    // end.
    renderEffect(*effect, loud);
    Stereo quiet = renderEffect(*effect, Stereo(size_t(0.6 * second)));
    EXPECT_GT(rms(quiet.left, 0, size_t(0.4 * second)), 0.01);          // hum until the time
    // The time runs out at frame 22050. The check starts at 24255 + 512 = 24767, which leaves 2717
    // frames for the noises to fade; after that the output must be exactly zero.
    EXPECT_EQ(absMax(quiet.left, size_t(0.55 * second) + 512), 0.0f);   // then the wet path is muted
    EXPECT_FALSE(effect->getEngine().areNoisesOn());

    // The first block above -48 dB brings the hum back at once.
    Stereo back = renderEffect(*effect, Stereo::of(sine(2048, 1000.0, 44100.0, 0.01f)), 2048);
    EXPECT_TRUE(effect->getEngine().areNoisesOn());
    // The input of 0.01 is -40 dB, just above the threshold. Measuring at 60 Hz in the second half
    // of the block tells the hum from the 1 kHz input.
    EXPECT_GT(toneLevelDb(back.left, 1024, 1024, 60.0, 44100.0), -40.0);
}

TEST(CFXOrlempaTest, ANoiseTurnedInSilenceComesBackForOneSecondAndTheTime)
{
    auto effect = makeEffect();
    set(*effect, {{L::kRumble, 0.5f}});
    const int second = 44100;
    renderEffect(*effect, Stereo(size_t(2 * second)));   // 1 s + 0.5 s after the change, then muted
    // The rest of the test needs the noises to be off here; otherwise the rumble heard next would
    // not show that the change brought it back.
    ASSERT_FALSE(effect->getEngine().areNoisesOn());
    set(*effect, {{L::kRumble, 1.0f}});
    const Stereo out = renderEffect(*effect, Stereo(size_t(2 * second)));
    // The arguments are a start and an end. From 1.3 to 1.45 s the extra second is over but the
    // 0.5 s time is not, so both parts must add up for rumble to be heard. The next check starts
    // 0.06 s after the 1.5 s mark.
    EXPECT_GT(rms(out.left, size_t(1.3 * second), size_t(1.45 * second)), 1e-3);   // rumble on
    EXPECT_EQ(absMax(out.left, size_t(1.56 * second)), 0.0f);                      // and off again
    // Switching AutoOff off keeps the noises on.
    set(*effect, {{L::kAutoOff, 0.0f}});
    const Stereo kept = renderEffect(*effect, Stereo(size_t(2 * second)));
    // The last 0.2 s lie well past the 1.5 s after which auto-off would have muted the rumble.
    EXPECT_GT(rms(kept.left, size_t(1.8 * second)), 1e-3);
}

TEST(CFXOrlempaTest, ChangingTheHumTypeOrPlaceNeverStepsTheWave)
{
    auto effect = makeEffect();
    set(*effect, {{L::kHumAmount, 1.0f}, {L::kAutoOff, 0.0f}});
    Stereo out = renderEffect(*effect, Stereo(8192));
    // The steepest step of the undisturbed hum is the measure for the changes below.
    float usualStep = 0.0f;
    for (size_t i = 1; i < out.frames(); ++i) {
        usualStep = std::max(usualStep, std::fabs(out.left[i] - out.left[i - 1]));
    }
    for (auto change :
         {std::pair{L::kHumType, 1.0f}, std::pair{L::kHumPre, 1.0f}, std::pair{L::kHumAmount, 0.2f}}) {
        SCOPED_TRACE(change.first);
        // Keeps the last sample before the change, since the inner loop starts at index 1 and
        // would miss a jump at the border between the two renders. The changes add up: the place
        // moves while the hum is already at 50 Hz.
        const float before = out.left.back();
        set(*effect, {change});
        out = renderEffect(*effect, Stereo(4096));
        float step = std::fabs(out.left[0] - before);
        for (size_t i = 1; i < out.frames(); ++i) {
            step = std::max(step, std::fabs(out.left[i] - out.left[i - 1]));
        }
        EXPECT_LT(step, usualStep * 1.5f);
    }
}

TEST(CFXOrlempaTest, TheShellsParametersDoNotReachTheEngine)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    auto* effect = static_cast<CFXOrlempa*>(plugin.getEffect());
    ASSERT_NE(effect, nullptr);
    std::vector<float> before;
    for (int row = 0; row < kNumParams; ++row) {
        before.push_back(effect->getEngine().getParameterValue(row));
    }
    Tarsis::ParameterProperty* inputGain = nullptr;
    // The shell's parameter is looked up by its ID among all properties of the manager, not by a
    // row of the effect's table.
    for (int i = 0; i < effect->getPropertyManager()->getPropertyCount(); ++i) {
        Tarsis::ParameterProperty* parameter = effect->getPropertyManager()->getProperty(i);
        if (std::string(parameter->getID()) == "_kInputGain") {
            inputGain = parameter;
        }
    }
    ASSERT_NE(inputGain, nullptr);
    inputGain->setValue(0.3f);
    for (int row = 0; row < kNumParams; ++row) {
        EXPECT_EQ(effect->getEngine().getParameterValue(row), before[size_t(row)]) << row;
    }
}
