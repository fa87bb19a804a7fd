// The Punchform effect: linked boosts, exclusive solos, the chunk with its link entries (host state
// against preset), stored IDs and damaged chunks.
#include "CFXPunchform.h"
#include "../../support/EffectChunks.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CSettingStore.h"
#include "PunchformEngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Punchform;
using EffectChunks::load;
using PunchformTest::Stereo;

namespace {

// The caller owns the effect. Rate and block size go in before the reset, so each test starts from
// a settled state at 44.1 kHz with 512-frame blocks.
std::unique_ptr<CFXPunchform> makeEffect()
{
    auto effect = std::make_unique<CFXPunchform>();
    effect->setSampleRate(44100.0f);
    effect->setBlockSize(512);
    effect->reset();
    return effect;
}

// The pointer is dereferenced unchecked, so id must be one the effect has a property for.
Tarsis::ParameterProperty& param(CFXPunchform& effect, int id)
{
    return *effect.getParameterProperty(id);
}

// Reads the boost from the engine instead of the parameter, so a test can tell that a change got
// past the property. Bands count from 0 here: band 0 belongs to the kB1 parameters, band 1 to the
// kB2 ones.
float attackTarget(CFXPunchform& effect, int band)
{
    return effect.getEngine().getBand(band).getAttackBoostTarget();
}

float sustainTarget(CFXPunchform& effect, int band)
{
    return effect.getEngine().getBand(band).getSustainBoostTarget();
}

// Half a second with hits at frames 300, 5300, 10300, 15300 and 20300. Nothing is reset here, so
// two effects can only be compared if both were reset before their render.
Stereo render(CFXPunchform& effect)
{
    const Stereo in = PunchformTest::drumHits(22050, 44100.0, 300, 5000);
    return TestTones::renderBlocks(
        [&effect](float** ins, float**, float** outs, int n, float*) {
            Tarsis::CHostTimeInfo time;
            effect.process(ins, outs, time, n);
        },
        in, nullptr, 512);
}

// A snapshot for exact comparison. The two links are appended by hand because the loop over
// parameter IDs does not reach them.
std::vector<float> values(CFXPunchform& effect)
{
    std::vector<float> v;
    for (int id = 0; id < kNumParams; ++id) {
        v.push_back(param(effect, id).getCurrentValue());
    }
    v.push_back(effect.getLinkPP(kLinkAttackBoost)->getCurrentValue());
    v.push_back(effect.getLinkPP(kLinkSustainBoost)->getCurrentValue());
    return v;
}

}   // namespace

TEST(CFXPunchformTest, ParametersAndLinkSwitches)
{
    auto effect = makeEffect();
    EXPECT_EQ(effect->getParameterCount(), 11);
    EXPECT_STREQ(effect->getEffectName(), "Punchform");
    EXPECT_STREQ(param(*effect, kB2SusBoost).getID(), "B2SusBoost");
    EXPECT_STREQ(param(*effect, kSplitFreq).getParamLongName(), "Split Frequency");
    // The split at 22050 Hz is what leaves the engine with one band below, although band 2 counts
    // as enabled.
    EXPECT_EQ(param(*effect, kSplitFreq).getCurrentValue(), 22050.0f);
    EXPECT_EQ(effect->getPropertyManager()->getAutomateAblePropertyCount(), 11);
    EXPECT_EQ(effect->getEngine().getBandCount(), 1);
    EXPECT_TRUE(effect->getEngine().isBandEnabled(1));
    // The engine holds the sensitivity scaled by 0.65: the default 0.75 arrives as 0.4875.
    EXPECT_EQ(effect->getEngine().getBand(0).getSensitivityTarget(), 0.65f * 0.75f);

    // The links are the effect's own, not the manager's.
    ASSERT_NE(effect->getLinkPP(kLinkAttackBoost), nullptr);
    EXPECT_STREQ(effect->getLinkPP(kLinkSustainBoost)->getParamLongName(), "Link Sustain Boost");
    EXPECT_EQ(effect->getLinkPP(kLinkAttackBoost)->getNumericID(), -1);
    EXPECT_EQ(effect->getPropertyManager()->getProperty("Link Attack Boost"), nullptr);
    // Indices just outside the two links on either side give null, not a neighbour's property.
    EXPECT_EQ(effect->getLinkPP(2), nullptr);
    EXPECT_EQ(effect->getLinkPP(-1), nullptr);
    EXPECT_EQ(effect->getScopeDataProvider(2), nullptr);
    EXPECT_EQ(effect->getScopeDataProvider(1)->getNumDataLayer(), 3);
    EXPECT_EQ(effect->getScopeDataProvider(0)->getVisibleTime(), 2000.0f);
}

TEST(CFXPunchformTest, ALinkCopiesBandOneThenMovesBothBoosts)
{
    struct Case
    {
        // One row for each link: its index, the band 1 and band 2 parameters it ties, and the
        // reader for the matching engine target.
        int link, first, second;
        float (*target)(CFXPunchform&, int);
    };
    const Case cases[] = {{kLinkAttackBoost, kB1AttackBoost, kB2AttackBoost, attackTarget},
                          {kLinkSustainBoost, kB1SusBoost, kB2SusBoost, sustainTarget}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto effect = makeEffect();
        // The two bands start at different values, so the result shows which way the link copies.
        param(*effect, c.first).setValue(0.3f);
        param(*effect, c.second).setValue(-0.7f);
        // Switching on copies once from band 1 to band 2: 0.3 replaces -0.7, in the parameter and
        // in the engine.
        effect->getLinkPP(c.link)->setValue(1.0f);
        EXPECT_EQ(param(*effect, c.second).getCurrentValue(), 0.3f);
        EXPECT_EQ(c.target(*effect, 1), 0.3f);

        // While linked, either side leads: writing band 2 pulls band 1 along to -0.5.
        param(*effect, c.second).setValue(-0.5f);
        EXPECT_EQ(param(*effect, c.first).getCurrentValue(), -0.5f);
        EXPECT_EQ(c.target(*effect, 0), -0.5f);
        EXPECT_EQ(c.target(*effect, 1), -0.5f);

        // Off: both stay, and each moves alone again.
        effect->getLinkPP(c.link)->setValue(0.0f);
        EXPECT_EQ(param(*effect, c.second).getCurrentValue(), -0.5f);
        // Band 1 goes to 0.2 and band 2 stays at -0.5, so the link no longer carries changes.
        param(*effect, c.first).setValue(0.2f);
        EXPECT_EQ(param(*effect, c.second).getCurrentValue(), -0.5f);
        EXPECT_EQ(c.target(*effect, 0), 0.2f);
    }
}

TEST(CFXPunchformTest, SoloingOneBandSwitchesTheOtherOff)
{
    auto effect = makeEffect();
    // Moves the split down from its 22050 Hz default, at which the engine runs one band only, so
    // that there are two bands to solo.
    param(*effect, kSplitFreq).setValue(1000.0f);
    param(*effect, kB2Solo).setValue(1.0f);
    // The later solo wins: band 2's parameter falls back to 0, and band 2 goes silent because band
    // 1 alone is soloed.
    param(*effect, kB1Solo).setValue(1.0f);
    EXPECT_EQ(param(*effect, kB2Solo).getCurrentValue(), 0.0f);
    EXPECT_TRUE(effect->getEngine().isBandSoloed(0));
    EXPECT_FALSE(effect->getEngine().isBandAudible(1));

    // Switching one off leaves the other on, in the parameters and in the engine.
    param(*effect, kB2Solo).setValue(1.0f);
    EXPECT_EQ(param(*effect, kB1Solo).getCurrentValue(), 0.0f);
    // Band 1's solo is already 0 here, taken away by band 2's. Writing 0 again must not disturb
    // the solo that is on.
    param(*effect, kB1Solo).setValue(0.0f);
    EXPECT_EQ(param(*effect, kB2Solo).getCurrentValue(), 1.0f);
    EXPECT_TRUE(effect->getEngine().isBandSoloed(1));
    EXPECT_FALSE(effect->getEngine().isBandAudible(0));
}

TEST(CFXPunchformTest, ChunksRoundTripWithTheirLinks)
{
    auto source = makeEffect();
    param(*source, kSplitFreq).setValue(800.0f);
    param(*source, kB2Solo).setValue(1.0f);
    param(*source, kB1Sense).setValue(0.4f);
    param(*source, kB1AttackBoost).setValue(0.6f);
    param(*source, kB1SusBoost).setValue(-0.3f);
    // The order matters: the link first copies band 1's -0.3 to band 2, then the next line's 0.45
    // moves both. The chunk therefore holds 0.45 for band 1 as well, which is checked on the copy
    // below.
    source->getLinkPP(kLinkSustainBoost)->setValue(1.0f);
    param(*source, kB2SusBoost).setValue(0.45f);
    // Source and copy are both reset before they render, so that their samples can be compared for
    // equality.
    source->reset();
    const std::vector<char> chunk = EffectChunks::of(*source);

    // The entries as stored.
    CSettingStore store;
    // The store reads from a second copy of the bytes, as chunk itself is still needed for the
    // load and the byte comparison.
    std::vector<char> bytes = chunk;
    store.setSettings(bytes.data(), long(bytes.size()));
    EXPECT_TRUE(store.checkSetting("PP_DATA"));
    EXPECT_EQ(store.getInt32("LINK_ATTACK_BOOST"), 0);
    EXPECT_EQ(store.getInt32("LINK_SUSTAIN_BOOST"), 1);

    auto copy = makeEffect();
    load(*copy, chunk);
    copy->reset();
    EXPECT_EQ(values(*copy), values(*source));
    EXPECT_EQ(param(*copy, kB1SusBoost).getCurrentValue(), 0.45f);
    // Saving the loaded effect gives the same bytes, so nothing is lost or reordered on the way
    // through.
    EXPECT_EQ(EffectChunks::of(*copy), chunk);
    const Stereo a = render(*source), b = render(*copy);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(CFXPunchformTest, ALinkStillOnNeverCopiesOverStoredBoosts)
{
    auto source = makeEffect();
    // Unequal boosts with the link off: a link acting during the load would make them equal.
    param(*source, kB1AttackBoost).setValue(0.3f);
    param(*source, kB2AttackBoost).setValue(-0.7f);
    const std::vector<char> chunk = EffectChunks::of(*source);

    auto effect = makeEffect();
    // The receiving effect has its link on, against the chunk's 0. If it still acted while the
    // boosts came in, one would overwrite the other and 0.3 and -0.7 could not both survive.
    effect->getLinkPP(kLinkAttackBoost)->setValue(1.0f);
    load(*effect, chunk);
    EXPECT_EQ(effect->getLinkPP(kLinkAttackBoost)->getCurrentValue(), 0.0f);
    EXPECT_EQ(param(*effect, kB1AttackBoost).getCurrentValue(), 0.3f);
    EXPECT_EQ(param(*effect, kB2AttackBoost).getCurrentValue(), -0.7f);
    EXPECT_EQ(attackTarget(*effect, 1), -0.7f);

    // A chunk whose link is on links the loaded boosts: band 1's wins.
    effect->getLinkPP(kLinkAttackBoost)->setValue(0.0f);
    CSettingStore store;
    std::vector<char> bytes = chunk;
    store.setSettings(bytes.data(), long(bytes.size()));
    // The parameter block is lifted unchanged out of the saved chunk and put beside a link entry
    // of 1, so the link is the only difference from the load above.
    void* parameters = nullptr;
    long parametersLength = 0;
    store.getData("PP_DATA", &parameters, parametersLength);
    CSettingStore linked;
    linked.addData("PP_DATA", parameters, parametersLength);
    linked.addInt32("LINK_ATTACK_BOOST", 1);
    load(*effect, EffectChunks::blobOf(linked));
    EXPECT_EQ(effect->getLinkPP(kLinkAttackBoost)->getCurrentValue(), 1.0f);
    // Both boosts are loaded before the link takes hold; it then copies band 1's 0.3 over the
    // stored -0.7.
    EXPECT_EQ(param(*effect, kB2AttackBoost).getCurrentValue(), 0.3f);
}

TEST(CFXPunchformTest, AChunkWithoutAnEntryKeepsWhatItDoesNotName)
{
    auto effect = makeEffect();
    // Away from the default of 0.75, so that the return to it can be seen.
    param(*effect, kB1Sense).setValue(0.2f);
    effect->getLinkPP(kLinkSustainBoost)->setValue(1.0f);
    // Only a link entry: parameters return to their defaults, the other link stays as it is.
    CSettingStore store;
    store.addInt32("LINK_ATTACK_BOOST", 1);
    load(*effect, EffectChunks::blobOf(store));
    EXPECT_EQ(param(*effect, kB1Sense).getCurrentValue(), 0.75f);
    EXPECT_EQ(effect->getLinkPP(kLinkAttackBoost)->getCurrentValue(), 1.0f);
    EXPECT_EQ(effect->getLinkPP(kLinkSustainBoost)->getCurrentValue(), 1.0f);
}

TEST(CFXPunchformTest, DamagedChunksChangeNothing)
{
    auto source = makeEffect();
    param(*source, kB1AttackBoost).setValue(0.9f);
    const std::vector<char> good = EffectChunks::of(*source);

    std::vector<char> flipped = good;
    // The first 60 bytes stay intact and every seventh byte after them changes; XOR with a nonzero
    // mask never leaves a byte as it was.
    for (size_t i = 60; i < flipped.size(); i += 7) {
        flipped[i] = char(flipped[i] ^ 0x5A);
    }
    // In order: nothing at all, only the first 20 bytes, the last 9 bytes cut off, 300 equal
    // bytes, and the altered copy.
    const std::vector<std::vector<char>> damaged = {
        {},
        std::vector<char>(good.begin(), good.begin() + 20),
        std::vector<char>(good.begin(), good.end() - 9),
        std::vector<char>(300, '\x7f'),
        flipped,
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        auto effect = makeEffect();
        // Neither value is a default, so a load that resets before it notices the damage fails as
        // surely as one that takes over wrong values.
        param(*effect, kB2Sense).setValue(0.1f);
        effect->getLinkPP(kLinkAttackBoost)->setValue(1.0f);
        const std::vector<float> before = values(*effect);
        load(*effect, damaged[i]);
        EXPECT_EQ(values(*effect), before);
    }
}

TEST(CFXPunchformTest, StoredIDsOfTheSlotFormReachTheirParameters)
{
    auto effect = makeEffect();
    // A copy of the table's row with only the ID replaced. The load has to find the parameter by
    // the B1Sense at the end, behind the slot prefix; 0.25 differs from the default, so a missed
    // match shows.
    Tarsis::ParameterPropertySetup row = gPunchformParams[kB1Sense];
    row.id = "#FX#kPad1FX0_B1Sense";
    load(*effect, EffectChunks::withParameters({{row, 0.25f}}));
    EXPECT_EQ(param(*effect, kB1Sense).getCurrentValue(), 0.25f);
}

TEST(CFXPunchformTest, APresetKeepsTheShellsSettings)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(44100.0f);
    plugin.setBlockSize(512);
    // The cast is unchecked and relies on the plugin having been built with this effect.
    auto* effect = static_cast<CFXPunchform*>(plugin.getEffect());
    Tarsis::ParameterProperty* inputGain = plugin.getParameterProperty("_kInputGain");
    Tarsis::ParameterProperty* limiter = plugin.getParameterProperty("_kLimiterEnable");
    ASSERT_NE(inputGain, nullptr);
    ASSERT_NE(limiter, nullptr);

    auto presetSource = makeEffect();
    param(*presetSource, kB2AttackBoost).setValue(-0.4f);
    const std::vector<char> preset = EffectChunks::of(*presetSource);

    inputGain->setValue(0.5f);
    limiter->setValue(0.0f);
    // Changed before the load to show the other half of the rule: the shell's settings stay, but
    // this one gives way to the preset.
    param(*effect, kB1Sense).setValue(0.1f);
    load(*effect, preset, true);
    EXPECT_EQ(inputGain->getCurrentValue(), 0.5f);
    EXPECT_EQ(limiter->getCurrentValue(), 0.0f);
    EXPECT_EQ(param(*effect, kB2AttackBoost).getCurrentValue(), -0.4f);
    EXPECT_EQ(param(*effect, kB1Sense).getCurrentValue(), 0.75f);   // the effect's own: the preset's
}

TEST(CFXPunchformTest, TheDisplayFollowsTheBlockSize)
{
    // Built directly, because makeEffect would already have set a block size.
    CFXPunchform effect;
    // Before any block size: 14 channels of 1024 + 8 frames.
    EXPECT_EQ(effect.getEngine().getDisplayBuffer().getChannelCount(), 14u);
    EXPECT_EQ(effect.getEngine().getDisplayBuffer().getChannelLength(), 1032u);
    effect.setBlockSize(256);
    // The same 8 extra frames as before: 256 + 8 = 264.
    EXPECT_EQ(effect.getEngine().getDisplayBuffer().getChannelLength(), 264u);
    // The effect's channel pointers must follow the buffer when its length changes; 13 is the last
    // of the 14 channels.
    EXPECT_EQ(effect.getDisplayChannels()[13], effect.getEngine().getDisplayBuffer().getChannel(13));

    // A longer block than announced plays in pieces, exactly as in one.
    effect.setSampleRate(44100.0f);
    effect.getParameterProperty(kB1AttackBoost)->setValue(1.0f);
    effect.reset();
    Stereo in = PunchformTest::drumHits(2048, 44100.0, 100, 1000);
    Stereo out = in;
    float* ins[2] = {in.left.data(), in.right.data()};
    float* outs[2] = {out.left.data(), out.right.data()};
    Tarsis::CHostTimeInfo time;
    // 2048 frames are eight times the announced 256.
    effect.process(ins, outs, time, 2048);
    auto reference = PunchformTest::makeEngine(44100.0f, 2048);
    reference->setParameter(libFX::libFXPunchform::kB1AttackBoost, 1.0f);
    // makeEngine has already reset once, but before the boost was set. This second reset lets the
    // boost start at its full value, as the effect's reset did above.
    reference->reset();
    EXPECT_EQ(out.left, PunchformTest::render(*reference, in, 2048).left);
}
