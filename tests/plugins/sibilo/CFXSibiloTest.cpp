// Sibilo::CFXSibilo: the parameter table and texts, the band's order, exclusive solos, the chunk,
// bypass, and the side chain keyed through the plug-in class.
#include "CFXSibilo.h"
#include "../../support/EffectChunks.h"

#include "../../support/DamagedChunks.h"
#include "../../support/PluginSideChainRender.h"
#include "../../support/TestTones.h"
#include "CBrimoral_TarsisPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using Sibilo::CFXSibilo;
using namespace TestTones;

namespace {

constexpr double kRate = 48000.0;

// The buffer starts zeroed, so the answer is an empty string if the parameter writes no text.
std::string valueText(Tarsis::ParameterProperty* parameter)
{
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    parameter->getStringFromValue(parameter->getCurrentValue(), text, 0);
    return text;
}

// The value is in the parameter's own unit, not scaled to 0..1: hertz for the edges, a linear gain
// for the rows given through fromDb.
void setParameter(CInsertFX& effect, int id, float value)
{
    effect.getParameterProperty(id)->setValue(value);
}

// A null side renders without a side chain. The trace pointer of the block call is ignored, since
// the effect keeps its own gain trace.
Stereo renderEffect(CFXSibilo& effect, const Stereo& in, const Stereo* side, int block = 512)
{
    Tarsis::CHostTimeInfo time;
    return renderBlocks([&effect, &time](float** ins, float** sides, float** outs, int n,
                                         float*) { effect.process(ins, sides, outs, time, n); },
                        in, side, block);
}

// A few edits in every kind of row, the non-automatable ones too.
void edit(CFXSibilo& effect)
{
    setParameter(effect, Sibilo::kSidechain, 1.0f);
    // High has to move first: with High still at its default of 8000, a Low of 9000 would be
    // pulled back to 8000.
    setParameter(effect, Sibilo::kHighFrequency, 11000.0f);
    setParameter(effect, Sibilo::kLowFrequency, 9000.0f);
    setParameter(effect, Sibilo::kProcessingSolo, 1.0f);
    setParameter(effect, Sibilo::kThreshold, fromDb(-30.0f));
    setParameter(effect, Sibilo::kRange, fromDb(-9.0f));
    setParameter(effect, Sibilo::kProcessWidth, 0.3f);
    setParameter(effect, Sibilo::kSpeed, 0.4f);
    setParameter(effect, Sibilo::kDetectionGain, fromDb(5.0f));
}

}   // namespace

TEST(CFXSibiloTest, TableNamesDefaultsAndValueTexts)
{
    CFXSibilo effect;
    EXPECT_EQ(effect.getParameterCount(), 10);
    EXPECT_STREQ(effect.getEffectName(), "Sibilo");
    struct Case
    {
        int row;
        const char* id;
        const char* longName;
        bool automatable;
        // The start of the expected text at the default value; null leaves the text unchecked.
        const char* text;
    };
    const Case cases[] = {
        {Sibilo::kSidechain, "Sidechain", "Sidechain", false, nullptr},
        {Sibilo::kDetectionGain, "DetectionGain", "Detection Gain", true, "+3.00"},
        {Sibilo::kLowFrequency, "LowFrequency", "Low Frequency", true, nullptr},
        {Sibilo::kHighFrequency, "HighFrequency", "High Frequency", true, nullptr},
        {Sibilo::kDetectionSolo, "DetectionSolo", "Detection Solo", false, nullptr},
        {Sibilo::kProcessingSolo, "ProcessingSolo", "Processing Solo", false, nullptr},
        {Sibilo::kThreshold, "Threshold", "Threshold", true, "+0.00"},
        {Sibilo::kRange, "Range", "Range", true, "+0.00"},
        {Sibilo::kProcessWidth, "ProcessWidth", "Processing Width", true, "0.50 Oct."},
        {Sibilo::kSpeed, "Speed", "Speed", true, "80.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Tarsis::ParameterProperty* parameter = effect.getParameterProperty(c.row);
        ASSERT_NE(parameter, nullptr);
        EXPECT_STREQ(parameter->getID(), c.id);
        char name[128] = {};
        parameter->getParamLongName(name);
        EXPECT_STREQ(name, c.longName);
        EXPECT_EQ(parameter->isAutomateable(), c.automatable);
        if (c.text != nullptr) {
            // rfind from position 0 can match only at the start, so 0 means that the text begins
            // with c.text, and anything may follow it, such as a unit.
            EXPECT_EQ(valueText(parameter).rfind(c.text, 0), 0u) << valueText(parameter);
        }
    }
    // Threshold and Range hold linear gains, so their limits are turned into decibels first: a
    // Range of -24 to +24 dB is stored as about 0.063 to 15.8.
    EXPECT_NEAR(20.0f * std::log10(effect.getParameterProperty(Sibilo::kThreshold)->getMin()), -96.0f, 1e-3f);
    EXPECT_NEAR(20.0f * std::log10(effect.getParameterProperty(Sibilo::kRange)->getMin()), -24.0f, 1e-3f);
    EXPECT_NEAR(20.0f * std::log10(effect.getParameterProperty(Sibilo::kRange)->getMax()), 24.0f, 1e-3f);
    // Rows run from 0 to 9, so 10 is the first index past the table, and both lookups must answer
    // null for it.
    EXPECT_EQ(effect.getParameterProperty(10), nullptr);
    EXPECT_EQ(effect.getPPSetup(10), nullptr);
}

TEST(CFXSibiloTest, LowNeverPassesHighAndTheSolosExcludeEachOther)
{
    struct Case
    {
        const char* what;
        int moved;
        float value;
        float lowHz, highHz;
    };
    // From the defaults, Low 6000 and High 8000.
    const Case cases[] = {
        {"Low moved above High goes back to High", Sibilo::kLowFrequency, 9000.0f, 8000.0f, 8000.0f},
        {"High moved below Low goes back to Low", Sibilo::kHighFrequency, 5000.0f, 6000.0f, 6000.0f},
        {"Low moved onto High stays there", Sibilo::kLowFrequency, 8000.0f, 8000.0f, 8000.0f},
        {"Low moved inside the band", Sibilo::kLowFrequency, 7000.0f, 7000.0f, 8000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new effect for each case, so that every move starts from the default edges.
        CFXSibilo effect;
        setParameter(effect, c.moved, c.value);
        // The edge that was moved is the one that gives way; the other keeps its value. Low set to
        // 9000 ends at 8000 and High stays at 8000.
        EXPECT_EQ(effect.getParameterProperty(Sibilo::kLowFrequency)->getCurrentValue(), c.lowHz);
        EXPECT_EQ(effect.getParameterProperty(Sibilo::kHighFrequency)->getCurrentValue(), c.highHz);
        // The engine's targets must follow the corrected parameters at once, before any audio is
        // processed.
        EXPECT_EQ(effect.getEngine().getLowTargetHz(), c.lowHz);
        EXPECT_EQ(effect.getEngine().getHighTargetHz(), c.highHz);
    }

    CFXSibilo effect;
    setParameter(effect, Sibilo::kProcessingSolo, 1.0f);
    // Switching one solo on switches the other off, tried in both directions. getSoloState answers
    // for the detection solo alone: it is false below while the processing solo is on.
    setParameter(effect, Sibilo::kDetectionSolo, 1.0f);
    EXPECT_EQ(effect.getParameterProperty(Sibilo::kProcessingSolo)->getCurrentValue(), 0.0f);
    EXPECT_TRUE(effect.getSoloState());
    setParameter(effect, Sibilo::kProcessingSolo, 1.0f);
    EXPECT_EQ(effect.getParameterProperty(Sibilo::kDetectionSolo)->getCurrentValue(), 0.0f);
    EXPECT_FALSE(effect.getSoloState());
    EXPECT_TRUE(effect.getEngine().isProcessingSolo());
}

TEST(CFXSibiloTest, ChunkRoundTripRestoresEveryRowAndTheSound)
{
    CFXSibilo edited;
    edit(edited);
    const std::vector<char> chunk = EffectChunks::of(edited);
    ASSERT_FALSE(chunk.empty());

    for (bool asPreset : {false, true}) {
        SCOPED_TRACE(asPreset ? "as a preset" : "as a host chunk");
        CFXSibilo loaded;
        // Each pass loads its own copy, so chunk stays untouched as the reference for the
        // comparison below.
        std::vector<char> bytes = chunk;
        if (asPreset) {
            loaded.beginSetPreset();
        }
        loaded.setDataChunk(bytes.data(), long(bytes.size()));
        if (asPreset) {
            loaded.endSetPreset();
        }
        // Low 9000 lies above the default High: it survives because High arrives with it.
        for (int row = 0; row < Sibilo::kNumParams; ++row) {
            EXPECT_EQ(loaded.getParameterProperty(row)->getCurrentValue(),
                      edited.getParameterProperty(row)->getCurrentValue())
                << row;
        }
        EXPECT_EQ(EffectChunks::of(loaded), chunk);
        // Had Low been checked against the default High of 8000 during loading, the engine would
        // be left at 8000 here.
        EXPECT_EQ(loaded.getEngine().getLowTargetHz(), 9000.0f);
        EXPECT_EQ(loaded.getEngine().getHighTargetHz(), 11000.0f);
    }

    // Identical renders, side chain included (the stored Sidechain row is on).
    CFXSibilo second;
    std::vector<char> bytes = chunk;
    second.setDataChunk(bytes.data(), long(bytes.size()));
    // Both effects get the same rate and block size and then a reset, so that only their
    // parameters could make the renders differ.
    for (CFXSibilo* effect : {&edited, &second}) {
        effect->setSampleRate(float(kRate));
        effect->setBlockSize(256);
        effect->reset();
    }
    Stereo in(size_t(0.2 * kRate));
    addTone(in, 9500.0, 0.3, kRate);
    addTone(in, 800.0, 0.3, kRate);
    Stereo key(in.size());
    // The key sounds only in frames 2000 to 5999 of 9600, so the render covers silence, the onset
    // and the release.
    addTone(key, 10000.0, 0.5, kRate, 2000, 4000);
    const Stereo first = renderEffect(edited, in, &key, 256);
    EXPECT_EQ(renderEffect(second, in, &key, 256).left, first.left);
}

TEST(CFXSibiloTest, DamagedChunksChangeNothing)
{
    CFXSibilo edited;
    edit(edited);
    const std::vector<char> good = EffectChunks::of(edited);
    for (auto& [label, bytes] : DamagedChunks::of(good)) {
        SCOPED_TRACE(label);
        CFXSibilo effect;
        // The effect already holds the edited values, so a load that fell back to defaults or left
        // other values behind would show in its chunk.
        edit(effect);
        // data() of an empty vector need not be null, so the empty case passes null explicitly,
        // with length 0.
        effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
        EXPECT_EQ(EffectChunks::of(effect), good);
    }
}

TEST(CFXSibiloTest, OldStoredIdsMapToTheirParameters)
{
    struct Case
    {
        const char* stored;
        const char* converted;
    };
    const Case cases[] = {
        {"Range", "Range"},
        {"#FX#kPad1FX0_Range", "Range"},
        {"#FX#kPad%iFX%i_Speed", "Speed"},
        {"#FX#kPad1FX0Speed", "#FX#kPad1FX0Speed"},   // no "_": left to the manager, which skips it
    };
    for (const Case& c : cases) {
        CFXSibilo::CSibiloConverter converter(0, 0, false);
        // The part up to the "_" is dropped, whether it holds digits or a literal %i, and an ID
        // without that prefix comes back unchanged.
        EXPECT_STREQ(converter.convertID(c.stored), c.converted) << c.stored;
    }
}

TEST(CFXSibiloTest, FreeStandingBypassPassesTheInputAndRestartsFromSilence)
{
    CFXSibilo effect;
    effect.setSampleRate(float(kRate));
    effect.setBlockSize(512);
    setParameter(effect, Sibilo::kThreshold, fromDb(-30.0f));
    setParameter(effect, Sibilo::kRange, fromDb(-12.0f));
    Stereo in(size_t(0.2 * kRate));
    addTone(in, 7000.0, 0.5, kRate);
    renderEffect(effect, in, nullptr);
    // The tone peaks at 0.5, about -6 dB, and lies inside the default band, far above the
    // threshold of -30 dB, so the gain settles at the full Range of -12 dB.
    EXPECT_NEAR(effect.getEQGain(), -12.0f, 0.01f);

    effect.setBypass(true);
    EXPECT_EQ(effect.getEQGain(), 0.0f);   // reset
    // Exact equality: bypass must hand on the samples untouched, not merely at the same level.
    EXPECT_EQ(renderEffect(effect, in, nullptr).left, in.left);
    effect.setBypass(false);
    std::vector<float> trace(64);
    float* ins[2] = {in.left.data(), in.right.data()};
    Stereo out(64);
    float* outs[2] = {out.left.data(), out.right.data()};
    Tarsis::CHostTimeInfo time;
    effect.process(ins, nullptr, outs, time, 64);
    // The first frame of the trace tells the two cases apart: a gain state kept from before the
    // bypass would show there at once, while a restart begins near 0.
    EXPECT_LT(effect.getGainTraceBuffer().getChannel(0)[0], 0.01f);   // from silence, not from where it was
}

TEST(CFXSibiloTest, ABlockLongerThanItsBuffersRunsInPieces)
{
    CFXSibilo effect;
    effect.setSampleRate(float(kRate));
    effect.setBlockSize(64);
    setParameter(effect, Sibilo::kSidechain, 1.0f);
    setParameter(effect, Sibilo::kThreshold, fromDb(-20.0f));
    setParameter(effect, Sibilo::kRange, fromDb(-12.0f));
    effect.reset();
    Stereo main(size_t(0.4 * kRate));
    addTone(main, 7000.0, 0.05, kRate);
    Stereo key(main.size());
    addTone(key, 7000.0, 0.5, kRate);
    // The effect was prepared for 64 frames but gets all 19200 in one call, 300 times its block
    // size. Main and key both have to advance through the whole call for the cut to hold to the
    // end.
    const Stereo out = renderEffect(effect, main, &key, int(main.size()));   // one block
    // Measuring from 0.3 s leaves the gain time to settle, and 4800 frames hold exactly 700 cycles
    // of 7 kHz, as toneAmplitude needs.
    const size_t from = size_t(0.3 * kRate), count = size_t(0.1 * kRate);
    EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, from, count) / 0.05), -12.0, 0.1);
}

TEST(CFXSibiloTest, SideChainThroughThePlugInClassKeysTheCut)
{
    // A quiet 7 kHz tone on the main input, a loud one only on the side chain (the second input bus).
    struct Case
    {
        const char* what;
        float sideChain;
        int buses;
        // The expected change of the 7 kHz tone between main input and output, in decibels.
        double bandDb;
    };
    const Case cases[] = {
        {"side chain on, keyed", 1.0f, 2, -12.0},
        {"side chain off: the key does nothing", 0.0f, 2, 0.0},
        {"side chain on, no side-chain bus: the quiet main input keys nothing", 1.0f, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBrimoral_TarsisPlugin plugin(nullptr);
        plugin.setSampleRate(float(kRate));
        plugin.setBlockSize(512);
        // The threshold lies between the two tones: main at 0.05 is about -26 dB and cannot cross
        // -20 dB, the key at 0.5 is about -6 dB and does. A cut therefore proves that the key was
        // heard.
        plugin.getParameterProperty("Threshold")->setValue(fromDb(-20.0f));
        plugin.getParameterProperty("Range")->setValue(fromDb(-12.0f));
        plugin.getParameterProperty("Sidechain")->setValue(c.sideChain);
        Stereo main(size_t(0.4 * kRate));
        addTone(main, 7000.0, 0.05, kRate);
        Stereo key(main.size());
        addTone(key, 7000.0, 0.5, kRate);
        // A null key stands for the case with a single input bus.
        const Stereo out = PluginSideChainRender::render(plugin, main, c.buses > 1 ? &key : nullptr);
        const size_t from = size_t(0.3 * kRate), count = size_t(0.1 * kRate);
        // Dividing by the input amplitude of 0.05 leaves the gain alone: a cut of 12 dB brings the
        // tone down to about 0.0126.
        EXPECT_NEAR(toDb(toneAmplitude(out.left, 7000.0, kRate, from, count) / 0.05), c.bandDb, 0.15);
        EXPECT_NEAR(toDb(toneAmplitude(out.right, 7000.0, kRate, from, count) / 0.05), c.bandDb, 0.15);
    }
}
