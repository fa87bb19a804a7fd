// The Quarvo Centrix library through our AAX test host.
#include "AaxStereoWidth.h"
#include "CAaxInstance.h"
#include "CAaxModule.h"
#include "CPropertyManager.h"
#include "CSettingStore.h"
#include "CentrixParameters.h"
#include "EffectChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace TarsisAaxHost;

namespace {

// The library loaded and described once per test.
class CentrixAaxHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mModule.isLoaded()) << mModule.error();
        ASSERT_EQ(mModule.describe(mCollection), ACF_OK);
        ASSERT_EQ(mCollection.mPackage.effects.size(), 1u);
        mEffect = mCollection.mPackage.effects[0];
    }

    CAaxModule mModule{TARSIS_CENTRIX_LIBRARY};
    CHostCollection mCollection;
    EffectRecord mEffect;
};

}   // namespace

TEST_F(CentrixAaxHostTest, DescribesProcessesAndRestoresItsState)
{
    EXPECT_EQ(mEffect.effectID, "com.ostrander.quarvo_centrix");
    ASSERT_EQ(mEffect.components.size(), 3u);

    CAaxInstance instance(mEffect, mEffect.components[2]);
    ASSERT_TRUE(instance.isReady());
    EXPECT_GT(renderWidth(instance, 4096, 0), 0.1f);
    ASSERT_EQ(instance.setParameter("StereoLevel", 0.0), AAX_SUCCESS);
    EXPECT_LT(renderWidth(instance, 24000, 12000), 1e-6f);

    const std::vector<ChunkRecord> state = instance.saveState();
    ASSERT_FALSE(state.empty());
    CAaxInstance second(mEffect, mEffect.components[2]);
    ASSERT_TRUE(second.isReady());
    ASSERT_EQ(second.restoreState(state), AAX_SUCCESS);
    EXPECT_LT(renderWidth(second, 8192, 0), 1e-6f);
}

// Mono to mono hands the plug-in one host buffer for both output sides: the shell's gains and the
// effect must still run once over it, so the mono output equals the left output of the stereo
// component fed the same signal on both sides.
TEST_F(CentrixAaxHostTest, MonoToMonoMatchesStereoWithEqualSides)
{
    CAaxInstance mono(mEffect, mEffect.components[0]);
    CAaxInstance stereo(mEffect, mEffect.components[2]);
    ASSERT_TRUE(mono.isReady());
    ASSERT_TRUE(stereo.isReady());
    ASSERT_EQ(mono.inputChannels(), 1);
    ASSERT_EQ(mono.outputChannels(), 1);
    for (CAaxInstance* instance : {&mono, &stereo}) {
        ASSERT_EQ(instance->setParameter("_kInputGain", 0.3), AAX_SUCCESS);
        ASSERT_EQ(instance->setParameter("_kOutputGain", 0.7), AAX_SUCCESS);
    }
    // Host blocks longer than the adapter's scratch, and a short one.
    for (const int frames : {1500, 700, 37}) {
        SCOPED_TRACE(frames);
        std::vector<float> signal(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            signal[size_t(i)] = 0.4f * float(std::sin(0.05 * i));
        mono.input(0) = signal;
        stereo.input(0) = signal;
        stereo.input(1) = signal;
        mono.process(frames);
        stereo.process(frames);
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i) {
            ASSERT_NEAR(mono.output(0)[size_t(i)], stereo.output(0)[size_t(i)], 1e-4f) << "frame " << i;
            peak = std::max(peak, std::fabs(stereo.output(0)[size_t(i)]));
        }
        EXPECT_GT(peak, 0.01f);
    }
}

// After a restore the host's own value of every parameter is the restored one and the plug-in holds
// the saved state: with a host that answers the plug-in's requests at once, and with one that then
// hands its previous values back as coming from the chunk.
TEST_F(CentrixAaxHostTest, RestoredStateReachesTheHostsOwnValues)
{
    for (const bool handsBack : {false, true}) {
        SCOPED_TRACE(handsBack ? "hands its values back" : "answers at once");
        CAaxInstance instance(mEffect, mEffect.components[2]);
        ASSERT_TRUE(instance.isReady());
        const std::vector<std::string> ids = instance.parameterIDs();
        ASSERT_EQ(ids.size(), 10u);
        // Values every parameter holds as set; the later ones differ from them everywhere.
        std::vector<double> saved(ids.size()), later(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            saved[i] = double(i * 37 % 11) / 10.0;
            later[i] = saved[i] == 0.5 ? 0.0 : 1.0 - saved[i];
            instance.setParameter(ids[i].c_str(), saved[i]);
        }
        const std::vector<ChunkRecord> state = instance.saveState();
        ASSERT_EQ(state.size(), 2u);
        for (size_t i = 0; i < ids.size(); ++i) {
            instance.setParameter(ids[i].c_str(), later[i]);
        }
        ASSERT_EQ(instance.restoreState(state), AAX_SUCCESS);
        if (handsBack) {
            for (size_t i = 0; i < ids.size(); ++i) {
                instance.setParameter(ids[i].c_str(), later[i], AAX_eUpdateSource_Chunk);
            }
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(ids[i]);
            EXPECT_NEAR(instance.hostValue(ids[i].c_str()), saved[i], 1e-6);
            EXPECT_DOUBLE_EQ(instance.parameter(ids[i].c_str()), instance.hostValue(ids[i].c_str()));
        }
        EXPECT_EQ(instance.saveState()[1].data(), state[1].data());
    }
}

// A state saved by an older version keeps its parameters under slot-prefixed IDs: restored through
// the host, the host's own value shows the converted setting.
TEST_F(CentrixAaxHostTest, OlderStateWithSlotPrefixedIDsReachesTheHostsOwnValues)
{
    CAaxInstance instance(mEffect, mEffect.components[2]);
    ASSERT_TRUE(instance.isReady());
    ASSERT_EQ(instance.setParameter("SplitFreq", 0.9), AAX_SUCCESS);

    Tarsis::ParameterPropertySetup older = Centrix::gCentrixParams[Centrix::kSplitFreq];
    older.id = "#FX#kPad1FX0SplitFreq";
    const std::vector<char> effectChunk = EffectChunks::withParameters({{older, 1000.0f}});
    CSettingStore store;
    store.addData("FX_DATA", effectChunk.data(), long(effectChunk.size()));
    store.addString("PRESET_NAME", "Older");
    const std::vector<char> chunk = EffectChunks::blobOf(store);
    ASSERT_EQ(instance.restoreState({ChunkRecord::make(AAX_FourCC("qAUD"), 1, "TarsisOSChunk", chunk)}),
              AAX_SUCCESS);

    Tarsis::CPropertyManager expected;
    expected.CreateProperty(&Centrix::gCentrixParams[Centrix::kSplitFreq])->setValue(1000.0f);
    const double normalized = expected.getProperty("SplitFreq")->getCurrentValue_normalized();
    ASSERT_GT(std::fabs(normalized - 0.9), 0.1);
    EXPECT_NEAR(instance.hostValue("SplitFreq"), normalized, 1e-6);
    for (const std::string& id : instance.parameterIDs()) {
        SCOPED_TRACE(id);
        EXPECT_DOUBLE_EQ(instance.hostValue(id.c_str()), instance.parameter(id.c_str()));
    }
}
