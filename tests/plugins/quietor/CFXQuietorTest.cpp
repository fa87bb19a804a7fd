// Quietor::CFXQuietor: the parameter table, the chunk with de-click and shapes, bypass, and the side
// chain keyed through the plug-in class.
#include "CFXQuietor.h"
#include "../../support/EffectChunks.h"

#include "../../support/DamagedChunks.h"
#include "../../support/PluginSideChainRender.h"
#include "../../support/TestTones.h"
#include "CBrimoral_TarsisPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Quietor::CFXQuietor;
using namespace TestTones;

namespace {

// Passes an empty chunk as a null pointer with length 0. The vector is taken by value, so the
// effect reads a writable copy that lives only until this call returns. With asPreset, the load
// sits between beginSetPreset and endSetPreset; without it, the bytes arrive as a plain host
// chunk.
void loadChunk(CInsertFX& effect, std::vector<char> bytes, bool asPreset = false)
{
    if (asPreset) {
        effect.beginSetPreset();
    }
    effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (asPreset) {
        effect.endSetPreset();
    }
}

float value(CInsertFX& effect, int row)
{
    return effect.getParameterProperty(row)->getCurrentValue();
}

void setParameter(CInsertFX& effect, int row, float v)
{
    effect.getParameterProperty(row)->setValue(v);
}

// Moves each row, and the de-click switch, off its default (Hold 80 against 32, Release 120
// against 25, de-click off against on), so a value that a load drops or resets shows up in a
// comparison.
void edit(CFXQuietor& effect)
{
    setParameter(effect, Quietor::kThreshold, 0.05f);
    setParameter(effect, Quietor::kMix, 0.2f);
    setParameter(effect, Quietor::kAttack, 3.0f);
    setParameter(effect, Quietor::kHold, 80.0f);
    setParameter(effect, Quietor::kRelease, 120.0f);
    setParameter(effect, Quietor::kSidechain, 1.0f);
    setParameter(effect, Quietor::kAttackShape, 0.5f);
    setParameter(effect, Quietor::kReleaseShape, -0.7f);
    effect.getEngine().setDeclick(false);
}

// Renders in blocks of 256 frames; a null side means no side chain. The gain trace is copied
// inside the callback, straight after process, because the effect's own buffer is filled block by
// block while the caller wants the gain of the whole render.
Stereo renderEffect(CFXQuietor& effect, const Stereo& in, const Stereo* side,
                    std::vector<float>* trace = nullptr, bool playing = false)
{
    Tarsis::CHostTimeInfo time;
    time.playing = playing;
    return renderBlocks(
        [&effect, &time](float** ins, float** sides, float** outs, int n, float* traceAt) {
            effect.process(ins, sides, outs, time, n);
            if (traceAt != nullptr) {
                std::copy_n(effect.getGainTraceBuffer().getChannel(0), n, traceAt);
            }
        },
        in, side, 256, trace);
}

}   // namespace

TEST(CFXQuietorTest, TableNamesAndDefaults)
{
    CFXQuietor effect;
    EXPECT_EQ(effect.getParameterCount(), 8);
    EXPECT_STREQ(effect.getEffectName(), "Quietor");
    const char* const longNames[] = {"Threshold", "Mix",       "Attack",       "Hold",
                                     "Release",   "Sidechain", "Attack Shape", "Release Shape"};
    const float defaults[] = {0.000015848926f, 0.0f, 0.0f, 32.0f, 25.0f, 0.0f, 0.0f, 0.0f};
    for (int row = 0; row < Quietor::kNumParams; ++row) {
        SCOPED_TRACE(row);
        Tarsis::ParameterProperty* parameter = effect.getParameterProperty(row);
        ASSERT_NE(parameter, nullptr);
        char name[128] = {};
        parameter->getParamLongName(name);
        EXPECT_STREQ(name, longNames[row]);
        EXPECT_TRUE(parameter->isAutomateable());   // the side chain too
        EXPECT_FLOAT_EQ(parameter->getCurrentValue(), defaults[row]);
    }
    // The lowest threshold is also the default: 20 * log10(0.000015848926) is -96 dB.
    EXPECT_NEAR(20.0f * std::log10(effect.getParameterProperty(Quietor::kThreshold)->getMin()), -96.0f,
                1e-3f);
    EXPECT_TRUE(effect.getEngine().isDeclickOn());
    // Rows run from 0 to 7, so 8 is the first index past the table and must give null from both
    // lookups.
    EXPECT_EQ(effect.getParameterProperty(8), nullptr);
    EXPECT_EQ(effect.getPPSetup(8), nullptr);
}

TEST(CFXQuietorTest, ChunkRoundTripKeepsDeclickAndTheSound)
{
    CFXQuietor edited;
    edit(edited);
    const std::vector<char> chunk = EffectChunks::of(edited);
    CFXQuietor loaded;
    loadChunk(loaded, chunk);
    for (int row = 0; row < Quietor::kNumParams; ++row) {
        EXPECT_EQ(value(loaded, row), value(edited, row)) << row;
    }
    EXPECT_FALSE(loaded.getEngine().isDeclickOn());
    // Saving what was just loaded must give the same bytes, which also covers anything the chunk
    // holds besides the rows compared above.
    EXPECT_EQ(EffectChunks::of(loaded), chunk);

    // Identical renders, keyed through the side chain, from the start of playback (where the edited
    // effect's steps, too, take the de-click switched off after them).
    for (CFXQuietor* effect : {&edited, &loaded}) {
        effect->setSampleRate(48000.0f);
        effect->setBlockSize(256);
        effect->reset();
    }
    Stereo in(12000);
    addTone(in, 300.0, 0.2, 48000.0);
    Stereo key(in.size());
    // The key sounds from frame 2000 to 4999. The main tone, at 0.2, is itself above the 0.05
    // threshold, so a loaded effect that lost its Sidechain setting would open on the main input
    // from the start and differ.
    addTone(key, 1000.0, 0.5, 48000.0, 2000, 3000);
    EXPECT_EQ(renderEffect(loaded, in, &key, nullptr, true).left,
              renderEffect(edited, in, &key, nullptr, true).left);
}

TEST(CFXQuietorTest, ChunkLoadsResetTheShapesAndOlderChunksSwitchDeclickOff)
{
    CFXQuietor edited;
    edit(edited);
    // De-click is on in the source and in the fresh effect below, so finding it off after the load
    // can only come from the missing "DECLICK" entry.
    edited.getEngine().setDeclick(true);
    // An older chunk: only "PP_DATA", with every parameter.
    CSettingStore older;
    char* parameters = nullptr;
    const long parametersLength = edited.getPropertyManager()->getChunk(&parameters);
    older.addData("PP_DATA", parameters, parametersLength);
    char* blob = nullptr;
    long blobLength = 0;
    older.getSettings(&blob, blobLength);
    // Copied into a vector of its own, since blob is pointed at a second store's settings further
    // down.
    const std::vector<char> olderChunk(blob, blob + blobLength);

    CFXQuietor loaded;
    ASSERT_TRUE(loaded.getEngine().isDeclickOn());
    loadChunk(loaded, olderChunk);
    EXPECT_FALSE(loaded.getEngine().isDeclickOn());
    EXPECT_EQ(value(loaded, Quietor::kAttackShape), 0.5f);   // stored: loaded
    EXPECT_EQ(value(loaded, Quietor::kHold), 80.0f);

    // A preset whose parameter chunk holds only Release: both shapes return to 0, the rows it lacks
    // keep their values.
    std::vector<char> presetChunk;
    {
        Tarsis::CPropertyManager manager;
        // The manager holds this one property, so its chunk has no entry for the other seven rows.
        manager.CreateProperty(&Quietor::gQuietorParams[Quietor::kRelease])->setValue(300.0f);
        char* releaseOnly = nullptr;
        const long releaseLength = manager.getChunk(&releaseOnly);
        CSettingStore store;
        store.addInt32("DECLICK", 1);
        store.addData("PP_DATA", releaseOnly, releaseLength);
        store.getSettings(&blob, blobLength);
        // Copied out before store and manager go out of scope at the end of this block.
        presetChunk.assign(blob, blob + blobLength);
    }
    CFXQuietor target;
    // Starts from shapes of 0.5 and -0.7, Hold at 80 and de-click off, so the checks below can
    // tell a reset row from a kept one, and de-click turning on must come from the stored 1.
    edit(target);
    loadChunk(target, presetChunk, true);
    EXPECT_EQ(value(target, Quietor::kRelease), 300.0f);
    EXPECT_EQ(value(target, Quietor::kAttackShape), 0.0f);
    EXPECT_EQ(value(target, Quietor::kReleaseShape), 0.0f);
    EXPECT_EQ(value(target, Quietor::kHold), 80.0f);
    EXPECT_TRUE(target.getEngine().isDeclickOn());
}

TEST(CFXQuietorTest, DamagedChunksChangeNothing)
{
    CFXQuietor edited;
    edit(edited);
    const std::vector<char> good = EffectChunks::of(edited);
    for (const auto& [label, bytes] : DamagedChunks::of(good)) {
        SCOPED_TRACE(label);
        // A new effect for each damaged chunk keeps one case from affecting the next. It already
        // holds the edited values, so a load that fell back to defaults would change the bytes it
        // saves.
        CFXQuietor effect;
        edit(effect);
        loadChunk(effect, bytes);
        EXPECT_EQ(EffectChunks::of(effect), good);
        EXPECT_FALSE(effect.getEngine().isDeclickOn());
    }
}

TEST(CFXQuietorTest, OldStoredIdsMapToTheirParameters)
{
    CFXQuietor::CQuietorConverter converter(0, 0, false);
    // The prefix of an old ID is dropped, leaving the parameter's name; a plain name, as below,
    // comes through unchanged.
    EXPECT_STREQ(converter.convertID("#FX#kPad1FX0_Hold"), "Hold");
    EXPECT_STREQ(converter.convertID("Release"), "Release");
}

TEST(CFXQuietorTest, TraceIsTheGainAndBypassPassesTheInput)
{
    CFXQuietor effect;
    effect.setSampleRate(48000.0f);
    effect.setBlockSize(256);
    setParameter(effect, Quietor::kThreshold, 0.1f);
    setParameter(effect, Quietor::kMix, 0.1f);
    effect.reset();
    // The constant 0.05 stays below the 0.1 threshold and the tone lifts the signal over it from
    // frame 1000 to 2999. A non-zero floor also makes the product check below mean something while
    // the gate is shut.
    Stereo in(9600, 0.05f);
    addTone(in, 2000.0, 0.4, 48000.0, 1000, 2000);
    std::vector<float> trace;
    const Stereo out = renderEffect(effect, in, nullptr, &trace);
    for (size_t i = 0; i < in.size(); ++i) {
        ASSERT_FLOAT_EQ(out.right[i], in.right[i] * trace[i]) << i;
    }
    // Shut, the gate's gain is Mix, here 0.1, not silence; frame 2000 lies well inside the tone,
    // where the gate is fully open.
    EXPECT_FLOAT_EQ(trace[500], 0.1f);
    EXPECT_FLOAT_EQ(trace[2000], 1.0f);

    // Without bypass the quiet stretches would come out at a tenth of their level, so exact
    // equality shows that the gate is out of the path.
    effect.setBypass(true);
    EXPECT_EQ(renderEffect(effect, in, nullptr).left, in.left);
}

TEST(CFXQuietorTest, SideChainThroughThePlugInClassOpensTheGate)
{
    // A quiet main signal below the threshold; a loud key only on the second input bus.
    struct Case
    {
        const char* what;
        float sideChain;
        int buses;
        bool opens;
    };
    const Case cases[] = {
        {"side chain on, keyed", 1.0f, 2, true},
        {"side chain off: the key does nothing", 0.0f, 2, false},
        {"side chain on, no side-chain bus: the quiet main input keeps it shut", 1.0f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBrimoral_TarsisPlugin plugin(nullptr);
        plugin.getParameterProperty("Threshold")->setValue(0.1f);
        plugin.getParameterProperty("Sidechain")->setValue(c.sideChain);
        plugin.setSampleRate(48000.0f);
        plugin.setBlockSize(512);   // resets: the threshold starts where it is set
        Stereo main(9600);
        addTone(main, 500.0, 0.05, 48000.0);
        Stereo key(main.size());
        addTone(key, 1000.0, 0.5, 48000.0, 4800);
        const Stereo out = PluginSideChainRender::render(plugin, main, c.buses > 1 ? &key : nullptr);
        float before = 0.0f, after = 0.0f;
        // The key starts at frame 4800. The first window ends just before it, and the second
        // begins 2400 frames (50 ms) after it, leaving the gate time to open.
        for (size_t i = 2400; i < 4800; ++i) {
            before = std::max(before, std::fabs(out.left[i]));
        }
        for (size_t i = 7200; i < out.size(); ++i) {
            after = std::max(after, std::fabs(out.left[i]));
        }
        // Mix is left at its default of 0, so a shut gate gives silence rather than a quieter
        // signal.
        EXPECT_LT(before, 1e-12f);
        EXPECT_NEAR(after, c.opens ? 0.05f : 0.0f, 1e-3f);
    }
}

TEST(CFXQuietorTest, ABlockLongerThanTheTraceBufferRunsInPieces)
{
    // The gate works sample by sample, so one long block sounds like many short ones.
    Stereo in(3000, 0.02f);
    addTone(in, 1500.0, 0.5, 48000.0, 700, 300);
    Stereo key(in.size());
    addTone(key, 900.0, 0.5, 48000.0, 2000, 200);
    Stereo outputs[2];
    for (int block : {3000, 64}) {
        CFXQuietor effect;
        effect.setSampleRate(48000.0f);
        // Announces 64 frames, so the 3000-frame call is far longer than the effect was prepared
        // for.
        effect.setBlockSize(64);
        setParameter(effect, Quietor::kThreshold, 0.1f);
        setParameter(effect, Quietor::kSidechain, 1.0f);
        effect.reset();
        Tarsis::CHostTimeInfo time;
        // The comparison serves as the index: the 3000-frame run goes to outputs[0], the 64-frame
        // run to outputs[1].
        outputs[block == 64] =
            renderBlocks([&effect, &time](float** ins, float** sides, float** outs, int n,
                                          float*) { effect.process(ins, sides, outs, time, n); },
                         in, &key, block);
    }
    EXPECT_EQ(outputs[0].left, outputs[1].left);
    // Guards against two equal but silent renders. The key sounds from 2000 to 2199, where the
    // main input is only its constant 0.02, so a peak above 0.019 means the gate opened at the
    // right place in the long block.
    EXPECT_GT(*std::max_element(outputs[0].left.begin() + 2100, outputs[0].left.begin() + 2200), 0.019f);
}
