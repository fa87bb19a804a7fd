// The three process procedures: sub-blocks, host time, bus layouts, side chain and MIDI.
#include "AaxAdapterFixture.h"
#include "ParameterProperty.h"
#include "TarsisAAXDescription.h"
#include "TarsisFactory.h"

#include <cstring>
#include <numeric>
#include <optional>

using namespace TarsisAaxHost;
using namespace TarsisAaxTest;

namespace {

// Runs audio, transport and MIDI through the adapter's process procedures and compares the
// plug-in's records with what the host side supplied. A test makes an instance, sets gain,
// transport or side chain, fills the input channels and calls process(); the adapter cuts the
// block into sub-blocks, and the plug-in notes each one it receives. Settings have to be made
// before process(), and the bundle's switches before the instance is made.
std::vector<int> subBlockLengths(const CAaxTestInstance& plugin)
{
    std::vector<int> lengths;
    for (const CAaxTestInstance::SubBlock& block : plugin.mSubBlocks) {
        lengths.push_back(block.frames);
    }
    return lengths;
}

// Gives one value to each host channel in turn, so the list may not be longer than the instance's
// input channels. Each buffer is resized to the frame count.
void fillConstant(CAaxInstance& instance, int frames, std::initializer_list<float> values)
{
    int channel = 0;
    for (float value : values) {
        instance.input(channel++).assign(static_cast<size_t>(frames), value);
    }
}

// Used both for describing the effect and for constructing its wrapper, so the two agree that it
// takes MIDI.
Tarsis::TarsisFX_Description midiEffect()
{
    Tarsis::TarsisFX_Description description;
    description.pluginID = getPluginID();
    description.name = "Quarvo Sweepling";
    description.vendor = "Ostrander";
    description.numInputs = 1;
    description.numOutputs = 1;
    description.pluginType = Tarsis::kPluginTypeMidiEffect;
    return description;
}

// Stands in for create_0, which would make a wrapper from the bundle's own entry, and that one
// takes no MIDI.
AAX_IEffectParameters* AAX_CALLBACK createMidiWrapper()
{
    return new Tarsis_AAX_Wrapper(midiEffect());
}

}   // namespace

TEST_F(AaxAdapterTest, SubBlocksFollowTheDesiredSizeAndNeverExceedTheBlockSize)
{
    struct Case
    {
        long desired;
        int frames;
        std::vector<int> lengths;
    };
    // A desired size of zero or less means no preference, and one above the host's block is cut
    // down to it. The last sub-block takes the rest: 100 is 44 + 44 + 12, and 3000 is 2 x 1024 +
    // 952 or 4 x 700 + 200.
    const Case cases[] = {
        {44, 100, {44, 44, 12}},
        {-1, 100, {100}},
        {0, 100, {100}},
        {200, 100, {100}},
        {100, 100, {100}},
        {-1, 3000, {1024, 1024, 952}},   // the instance's block size is 1024
        {700, 3000, {700, 700, 700, 700, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.desired << " of " << c.frames);
        // A new instance for each case starts with an empty record, so the lengths belong to this
        // case alone.
        auto instance = makeInstance(kStereoToStereo);
        CAaxTestInstance* plugin = pluginOf(*instance);
        plugin->mDesiredBlockSize = c.desired;
        instance->setParameter("kGain", 0.25);   // gain 0.5
        instance->mTransport.mSamplePosition = 1000;
        // Channel 0 counts up from 0 and channel 1 from 10000. With at most 3000 frames the ranges
        // never meet, so swapped channels or a wrong sub-block offset show up as wrong samples.
        for (int channel = 0; channel < 2; ++channel) {
            instance->input(channel).resize(static_cast<size_t>(c.frames));
            std::iota(instance->input(channel).begin(), instance->input(channel).end(),
                      float(channel * 10000));
        }
        instance->process(c.frames);
        EXPECT_EQ(subBlockLengths(*plugin), c.lengths);
        // Each sub-block has to start where the one before it ended: for 44, 44 and 12 frames the
        // positions are 1000, 1044 and 1088.
        double position = 1000.0;
        for (const CAaxTestInstance::SubBlock& block : plugin->mSubBlocks) {
            EXPECT_DOUBLE_EQ(block.time.samplePosition, position);
            position += block.frames;
        }
        for (int channel = 0; channel < 2; ++channel) {
            for (int i = 0; i < c.frames; ++i) {
                // An assertion that stops the test, so one wrong offset does not print a message
                // for each of thousands of frames.
                ASSERT_FLOAT_EQ(instance->output(channel)[size_t(i)],
                                0.5f * instance->input(channel)[size_t(i)])
                    << "channel " << channel << " frame " << i;
            }
        }
    }
}

TEST_F(AaxAdapterTest, HostTimeFromTheTransport)
{
    auto instance = makeInstance(kStereoToStereo);
    CAaxTestInstance* plugin = pluginOf(*instance);
    // Below the instance's block size of 1024, so 2000 frames arrive as two sub-blocks of 1000 and
    // the second shows how time moves on within one call.
    plugin->mDesiredBlockSize = 1000;
    instance->mTransport.mTempo = 120.0;
    instance->mTransport.mMeter = {3, 4};
    instance->mTransport.mPlaying = true;
    instance->mTransport.mSamplePosition = 96000;   // beat 4 at 48 kHz
    instance->process(2000);
    ASSERT_EQ(plugin->mSubBlocks.size(), 2u);
    const Tarsis::CHostTimeInfo& first = plugin->mSubBlocks[0].time;
    EXPECT_DOUBLE_EQ(first.samplePosition, 96000.0);
    EXPECT_FLOAT_EQ(first.tempo, 120.0f);
    EXPECT_DOUBLE_EQ(first.quarterNotePosition, 4.0);
    // At 120 beats a minute and 48 kHz a beat lasts 24000 samples. Exactly on a beat, the distance
    // to the next is the full 24000, not 0.
    EXPECT_EQ(first.samplesToNextBeat, 24000);
    EXPECT_EQ(first.timeSignatureNumerator, 3);
    EXPECT_EQ(first.timeSignatureDenominator, 4);
    EXPECT_TRUE(first.playing);
    EXPECT_DOUBLE_EQ(first.barStart, 0.0);
    EXPECT_FALSE(first.transportChanged || first.cycleActive || first.recording || first.automationWriting ||
                 first.automationReading);
    const Tarsis::CHostTimeInfo& second = plugin->mSubBlocks[1].time;
    EXPECT_DOUBLE_EQ(second.samplePosition, 97000.0);
    // 1000 samples further on, the position has grown by 1000 / 24000 of a beat and 23000 samples
    // are left to the next.
    EXPECT_NEAR(second.quarterNotePosition, 4.0 + 1000.0 / 24000.0, 1e-12);
    EXPECT_EQ(second.samplesToNextBeat, 23000);

    struct Case
    {
        const char* label;
        std::optional<int64_t> position;
        double expectedPosition;
    };
    const Case cases[] = {
        {"nothing set", std::nullopt, 0.0},
        {"negative position", -500, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto bare = makeInstance(kStereoToStereo);
        // Tempo and meter are left unset as well. The plug-in then gets a tempo of 10 and a 4/4
        // meter, and a missing or negative position is given as 0.
        bare->mTransport.mSamplePosition = c.position;
        bare->process(64);
        const Tarsis::CHostTimeInfo& time = pluginOf(*bare)->mSubBlocks.at(0).time;
        EXPECT_DOUBLE_EQ(time.samplePosition, c.expectedPosition);
        EXPECT_FLOAT_EQ(time.tempo, 10.0f);
        EXPECT_EQ(time.timeSignatureNumerator, 4);
        EXPECT_EQ(time.timeSignatureDenominator, 4);
        EXPECT_FALSE(time.playing);
    }
}

TEST_F(AaxAdapterTest, SideChainBecomesTheLastInputBus)
{
    // Set before makeInstance(), which describes the bundle and so fixes whether the components
    // have a side-chain input.
    gTestHasSideChain = true;
    struct Case
    {
        int component;
        // The host channel that carries the side chain: 2 after a stereo input, 1 after a mono
        // one. With 0 the plug-in gets no side-chain bus, even though the channel is still there.
        int32_t sideChainIndex;
        std::initializer_list<float> inputs;   // host input channels, the side chain last
        int inputBuses;
        float firstInput[4];
    };
    // Mono sources fill both sides of their bus: inputs 1 and 3 with index 1 reach the plug-in as
    // 1, 1, 3, 3. With index 0 the second bus is missing and its recorded values stay 0.
    const Case cases[] = {
        {kStereoToStereo, 2, {1.0f, 2.0f, 3.0f}, 2, {1.0f, 2.0f, 3.0f, 3.0f}},
        {kStereoToStereo, 0, {1.0f, 2.0f, 3.0f}, 1, {1.0f, 2.0f, 0.0f, 0.0f}},
        {kMonoToStereo, 1, {1.0f, 3.0f}, 2, {1.0f, 1.0f, 3.0f, 3.0f}},
        {kMonoToMono, 1, {1.0f, 3.0f}, 2, {1.0f, 1.0f, 3.0f, 3.0f}},
        {kMonoToMono, 0, {1.0f, 3.0f}, 1, {1.0f, 1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "component " << c.component << " index " << c.sideChainIndex);
        auto instance = makeInstance(c.component);
        // The instance's channel count includes the side chain, so it has to match the number of
        // values in the case.
        ASSERT_EQ(instance->inputChannels(), int(c.inputs.size()));
        instance->setSideChainIndex(c.sideChainIndex);
        fillConstant(*instance, 32, c.inputs);
        instance->process(32);
        const CAaxTestInstance::SubBlock& block = pluginOf(*instance)->mSubBlocks.at(0);
        EXPECT_EQ(block.inputCount, c.inputBuses);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(block.firstInput[i], c.firstInput[i]) << i;
        }
    }
}

// The plug-in's right side goes to the adapter's scratch: the host's one buffer holds its left side
// only, so nothing the plug-in does in place runs twice over it.
TEST_F(AaxAdapterTest, MonoToMonoOutputHoldsThePluginsLeftSide)
{
    auto instance = makeInstance(kMonoToMono);
    // Gain is 1 by default, so the left side is 0.5 and the right side 100.5. If both sides were
    // written to the host's single buffer, the later right side would remain there.
    pluginOf(*instance)->mRightOffset = 100.0f;   // the plug-in writes left, then right
    fillConstant(*instance, 16, {0.5f});
    instance->process(16);
    ASSERT_EQ(instance->outputChannels(), 1);
    EXPECT_FLOAT_EQ(instance->output(0)[7], 0.5f);
}

TEST_F(AaxAdapterTest, OneCallProcessesEveryInstanceAndSkipsOnesWithoutWrapper)
{
    auto quiet = makeInstance(kStereoToStereo);
    auto loud = makeInstance(kStereoToStereo);
    auto orphan = makeInstance(kStereoToStereo);
    quiet->setParameter("kGain", 0.25);
    loud->setParameter("kGain", 1.0);
    // The first 8 is the field and the last is the byte count, the size of a 64-bit pointer. With
    // the field cleared, the procedure finds no wrapper for this instance.
    std::memset(orphan->contextField(8), 0, 8);   // as if the host had not filled the field
    // Processing could not give 7, since an input of 1 at the default gain stays 1; finding it
    // afterwards shows that the output was not touched.
    orphan->mOutputFill = 7.0f;
    for (CAaxInstance* instance : {quiet.get(), loud.get(), orphan.get()}) {
        fillConstant(*instance, 48, {1.0f, 1.0f});
    }
    CAaxInstance::processTogether({quiet.get(), loud.get(), orphan.get()}, 48);
    EXPECT_FLOAT_EQ(quiet->output(0)[40], 0.5f);
    EXPECT_FLOAT_EQ(loud->output(1)[40], 2.0f);
    EXPECT_FLOAT_EQ(orphan->output(0)[40], 7.0f);   // left as the host gave it
    // The plug-in can still be reached here because wrapperOf() asks the instance for its effect
    // object and does not read the cleared field.
    EXPECT_TRUE(pluginOf(*orphan)->mSubBlocks.empty());
}

TEST_F(AaxAdapterTest, MidiPacketsReachThePluginOfAMidiEffect)
{
    CHostCollection collection;
    Tarsis::TarsisPluginList list;
    list.push(midiEffect());
    ASSERT_EQ(TarsisAAX::describeEffects(&collection, list), AAX_SUCCESS);
    // A copy, so that the creation procedure can be exchanged without changing the collection's
    // record.
    EffectRecord effect = collection.mPackage.effects.at(0);
    effect.createParameters = &createMidiWrapper;
    CAaxInstance instance(effect, effect.components.at(kStereoToStereo));
    ASSERT_TRUE(instance.isReady());
    CAaxTestInstance* plugin = static_cast<CAaxTestInstance*>(wrapperOf(instance)->getPlugin());

    // In the status byte the upper half is the kind of message and the lower half the channel
    // counted from 0: 0x90 is a note-on on channel 0, and 0xB3 a controller on channel 3.
    instance.mMidiInput.mPackets = {{5, 3, {0x90, 60, 100, 0}, false}, {10, 3, {0xB3, 7, 64, 0}, false}};
    instance.process(64);
    ASSERT_EQ(plugin->mMidi.size(), 2u);
    EXPECT_EQ(plugin->mMidi[0].deltaFrames, 5);
    EXPECT_EQ(plugin->mMidi[0].type, Tarsis::kMidiEventNoteOn);
    EXPECT_EQ(plugin->mMidi[0].note, 60);
    EXPECT_EQ(plugin->mMidi[1].deltaFrames, 10);
    EXPECT_EQ(plugin->mMidi[1].type, Tarsis::kMidiEventController);
    EXPECT_EQ(plugin->mMidi[1].channel, 3);

    // More packets than one list holds arrive all the same, in order, in several lists.
    plugin->mMidi.clear();
    plugin->mMidiLists = 0;
    instance.mMidiInput.mPackets.assign(300, {0, 3, {0x80, 1, 0, 0}, false});
    // Timestamps stay within the 64 frames of the block and start again at 0 after each 63, so the
    // expected order is that of the packets and not of their times. The last one has 299 % 64 =
    // 43.
    for (uint32_t i = 0; i < 300; ++i) {
        instance.mMidiInput.mPackets[i].mTimestamp = i % 64;
    }
    instance.process(64);
    ASSERT_EQ(plugin->mMidi.size(), 300u);
    EXPECT_EQ(plugin->mMidi[299].deltaFrames, 299 % 64);
    // The plug-in states no desired size, so the 64 frames are one sub-block and both lists belong
    // to it. Two lists for 300 events means that one holds at least 150 and fewer than 300.
    EXPECT_EQ(plugin->mMidiLists, 2);

    // An effect that takes no MIDI leaves field 6 alone (it holds private bytes there).
    auto effectInstance = makeInstance(kStereoToStereo);
    effectInstance->process(16);
    EXPECT_TRUE(pluginOf(*effectInstance)->mMidi.empty());
}
