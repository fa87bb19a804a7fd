// The VST 3 component driven in-process: sub-blocks, automation at offsets, buses, MIDI,
// host time, bypass, programs, state, units, edit gestures and the lifecycle.
#include "Tarsis_VST3.h"
#include "CHostObjects.h"
#include "CHostPlugFrame.h"
#include "CProbeInstance.h"
#include "TarsisVST3Parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace TarsisTestHost;
using TarsisProbe::CProbeInstance;

namespace {

// One initialised component over the probe instance, with stereo buffers of up to 4096 samples.
class Tarsis_VST3Test : public ::testing::Test
{
protected:
    // Every test begins with a component that is initialised, has its handler, is set up and is
    // active. A test that needs another configuration calls stop(), changes a global flag or a
    // host object, and calls start() again.
    void SetUp() override { start(); }

    // The flags are globals that outlive the fixture. Left set, they would change the bus and
    // parameter lists of the next test's component, so they are cleared once this one is gone.
    void TearDown() override
    {
        stop();
        TarsisProbe::gProbeHasBypass = false;
        TarsisProbe::gProbeHasSidechain = false;
    }

    // Follows the order a host uses: initialize with the context, then the handler, then the
    // processing setup, then activation. The flags and run loops a test wants must be in place
    // before this call, because the plug-in is built here.
    void start()
    {
        vst = new Tarsis_VST3(0);
        ASSERT_EQ(vst->initialize(&application), kResultOk);
        vst->setComponentHandler(&handler);
        setup(44100.0, 4096);
        vst->setActive(1);
        // Each sample has its own value and the right channel is the negated left, so a shifted
        // sample or a swapped channel shows. Index 10 holds 0.011 on the left and -0.011 on the
        // right.
        for (int i = 0; i < 4096; ++i) {
            inLeft[i] = 0.001f * (i + 1);
            inRight[i] = -0.001f * (i + 1);
        }
    }

    // Also runs on a component the test has already terminated, so a second terminate must leave
    // the reference count right. Clearing vst keeps a further call from touching the deleted
    // object.
    void stop()
    {
        if (vst != nullptr) {
            vst->terminate();
            // The reference from new in start() is the only one the fixture owns. A test that
            // forgets to release an interface it queried fails here.
            EXPECT_EQ(vst->release(), 0u);
            vst = nullptr;
        }
        EXPECT_EQ(handler.references(), 1u);   // every reference the component took is back
        EXPECT_EQ(application.references(), 1u);
    }

    // Returns the component's answer instead of asserting, so a test can also check that a bad
    // maximum is refused.
    tresult setup(double rate, int32 maxBlock)
    {
        ProcessSetup processSetup{kRealtime, kSample32, maxBlock, rate};
        return vst->setupProcessing(processSetup);
    }

    // Fetched anew on each use because terminate drops the plug-in and a later initialize makes
    // another. A stored pointer would dangle.
    CProbeInstance* probe() const { return static_cast<CProbeInstance*>(vst->getPlugin()); }

    // Sets the desired sub-block length through the probe's own parameter; 0 means no desired
    // length.
    void setBlockSize(int samples)
    {
        probe()->parameters().getProperty(TarsisProbe::kBlockSize)->setValue(float(samples));
    }

    // Sends one block through process with one input and one output bus. With inputChannels at 1
    // only inLeft counts as input, and at 0 the bus has no channel array. Nothing here compares
    // frames with the 4096-sample buffers, so a larger count may only be used where the component
    // is expected to refuse it.
    tresult run(int32 frames, IParameterChanges* changes = nullptr, ProcessContext* context = nullptr,
                int32 inputChannels = 2, IEventList* events = nullptr)
    {
        AudioBusBuffers input{};
        input.numChannels = inputChannels;
        float* in[2] = {inLeft, inRight};
        input.channelBuffers32 = inputChannels > 0 ? in : nullptr;
        AudioBusBuffers output{};
        output.numChannels = 2;
        float* out[2] = {outLeft, outRight};
        output.channelBuffers32 = out;
        // Value initialisation leaves the fields not set below at zero or null.
        ProcessData data{};
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        // The bus structures and channel arrays are locals of this function, so their addresses
        // are good only until process returns.
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = changes;
        data.inputEvents = events;
        data.processContext = context;
        return vst->process(data);
    }

    // Lists the lengths in the order the probe recorded them. Tests that run several blocks call
    // clearRecords first, so that only the block in question is listed.
    std::vector<int> subBlocks() const
    {
        std::vector<int> lengths;
        for (int i = 0; i < probe()->mSubBlockCount; ++i) {
            lengths.push_back(probe()->mSubBlocks[i].frames);
        }
        return lengths;
    }

    CComponentHandler handler;
    CHostApplication application;
    Tarsis_VST3* vst = nullptr;
    // The length equals the maximum block that start() announces, so a block within that limit
    // stays inside all four arrays.
    float inLeft[4096];
    float inRight[4096];
    float outLeft[4096];
    float outRight[4096];
};

}   // namespace

// The comparison with twice the desired size looks at the whole block, not at what is left of it.
// For 1100 samples at 512, 588 remain after the first cut, which is less than 1024, yet they are
// still split into 512 and 76. A change at 600 ends the second piece early: 512, then 600 - 512 =
// 88, then the single sample, then 1100 - 601 = 499.
TEST_F(Tarsis_VST3Test, CutsBlocksAtDesiredSizeAndAutomationOffsets)
{
    struct Case
    {
        int desired;
        int frames;
        std::vector<int> gainOffsets;
        // Lengths in playing order; in each row they add up to frames.
        std::vector<int> expected;
    };
    // The automation queue applies a change in a sub-block of one sample that starts at the
    // change's offset, so the audio changes exactly there.
    const Case cases[] = {
        {512, 1000, {}, {1000}},   // shorter than twice the desired size: whole
        {512, 1100, {}, {512, 512, 76}},
        {512, 1024, {}, {512, 512}},
        {0, 512, {100}, {100, 1, 411}},   // no desired size: cut only at the change
        {512, 1100, {600}, {512, 88, 1, 499}},
        {0, 64, {0}, {1, 63}},
        {0, 64, {5000}, {63, 1}},   // beyond the block: pulled to its last sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.desired << "/" << c.frames);
        setBlockSize(c.desired);
        // Without this the records of the previous case could be counted with those of this one.
        probe()->clearRecords();
        CParameterChanges changes;
        for (int offset : c.gainOffsets) {
            changes.add(TarsisProbe::kGain, offset, 0.25);
        }
        ASSERT_EQ(run(c.frames, &changes), kResultOk);
        EXPECT_EQ(subBlocks(), c.expected);
        // The queued change left the gain at 0.5. Setting it back makes the change in the next
        // case a real one again.
        probe()->parameters().getProperty(TarsisProbe::kGain)->setValue(1.0f);
    }
}

// The gain runs from 0 to 2, so normalised 0.25 is plain 0.5. Sample 99 is compared exactly
// because a gain of 1.0 must not alter it, and sample 100 is the first one halved.
TEST_F(Tarsis_VST3Test, AutomationTakesEffectAtItsSampleOffset)
{
    CParameterChanges changes;
    changes.add(TarsisProbe::kGain, 100, 0.25);   // plain 0.5
    ASSERT_EQ(run(512, &changes), kResultOk);
    EXPECT_EQ(outLeft[99], inLeft[99]);
    EXPECT_FLOAT_EQ(outLeft[100], inLeft[100] * 0.5f);
    EXPECT_FLOAT_EQ(outRight[511], inRight[511] * 0.5f);
    // The value read back is normalised again: 0.5 of a range of 2 is 0.25.
    EXPECT_DOUBLE_EQ(vst->getParamNormalized(TarsisProbe::kGain), 0.25);
}

TEST_F(Tarsis_VST3Test, OnlyTheLastPointOfAQueueCounts)
{
    CParameterChanges changes;
    int32 index = 0;
    IParamValueQueue* queue = changes.addParameterData(TarsisProbe::kGain, index);
    // A gain of zero from sample 10 on. Were this point applied, sample 150 would be silent and
    // there would be a cut at 10; instead the first piece runs unbroken to 200.
    queue->addPoint(10, 0.0, index);
    queue->addPoint(200, 0.75, index);   // plain 1.5
    ASSERT_EQ(run(512, &changes), kResultOk);
    EXPECT_EQ(subBlocks(), (std::vector<int>{200, 1, 311}));
    EXPECT_EQ(outLeft[150], inLeft[150]);
    EXPECT_FLOAT_EQ(outLeft[200], inLeft[200] * 1.5f);
}

TEST_F(Tarsis_VST3Test, RefusesABlockLongerThanTheSetUpAllowsAndTouchesNothing)
{
    // Lowers the limit from the 4096 of start() to 512, while the test's own buffers keep their
    // length.
    ASSERT_EQ(setup(48000.0, 512), kResultOk);
    // The input ramp peaks at 4.096 and the gain is still 1.0, so 7.0 can only mean that the
    // output was not written.
    std::fill(std::begin(outLeft), std::end(outLeft), 7.0f);
    CParameterChanges changes;
    changes.add(TarsisProbe::kGain, 0, 0.25);
    // One sample over the limit. The input is mono, so the length has to be checked before the
    // channel is copied into the scratch bus, which holds only the new maximum.
    EXPECT_EQ(run(513, &changes, nullptr, 1), kResultFalse);
    EXPECT_EQ(probe()->mSubBlockCount, 0);
    EXPECT_EQ(outLeft[0], 7.0f);
    // Index 512 is the last sample of the refused block, so both of its ends are covered.
    EXPECT_EQ(outLeft[512], 7.0f);
    // The next block that fits runs normally; the refused block's change stayed queued.
    EXPECT_EQ(run(512), kResultOk);
    // The second run brings no changes of its own. The cut after one sample comes from the change
    // at offset 0 that the refused block had queued.
    EXPECT_EQ(subBlocks(), (std::vector<int>{1, 511}));
    EXPECT_FLOAT_EQ(outLeft[0], inLeft[0] * 0.5f);
    // A smaller maximum shrinks the scratch bus: a mono block at the new maximum still fits.
    EXPECT_EQ(run(512, nullptr, nullptr, 1), kResultOk);
    EXPECT_EQ(setup(48000.0, 0), kInvalidArgument);
}

// Hosts send blocks of zero samples to deliver parameter changes while no audio runs. The value
// must arrive although the plug-in is not asked to process.
TEST_F(Tarsis_VST3Test, AnEmptyBlockAppliesItsChangesWithoutProcessing)
{
    CParameterChanges changes;
    changes.add(TarsisProbe::kGain, 0, 0.25);
    ASSERT_EQ(run(0, &changes), kResultOk);
    EXPECT_EQ(probe()->mSubBlockCount, 0);
    EXPECT_FLOAT_EQ(probe()->parameters().getProperty(TarsisProbe::kGain)->getCurrentValue(), 0.5f);
    ASSERT_EQ(run(64), kResultOk);
    // A change still waiting at offset 0 would have split this block into 1 and 63.
    EXPECT_EQ(subBlocks(), (std::vector<int>{64}));   // nothing left queued from the empty block
    // A negative length is an error, unlike zero.
    EXPECT_EQ(run(-1), kInvalidArgument);
}

TEST_F(Tarsis_VST3Test, MonoOrMissingInputFeedsBothChannels)
{
    ASSERT_EQ(run(256, nullptr, nullptr, 1), kResultOk);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(outLeft[i], inLeft[i]);
        // The right output carries the left input, so the single channel was used for both sides.
        ASSERT_EQ(outRight[i], inLeft[i]);
    }
    ASSERT_EQ(run(256, nullptr, nullptr, 0), kResultOk);   // no channel array: silence
    EXPECT_EQ(outLeft[10], 0.0f);
    EXPECT_EQ(outRight[10], 0.0f);
    // This is still the ramp value from start(). Had the mono channel been doubled in the host's
    // own memory, it would now be positive.
    EXPECT_EQ(inRight[10], -0.001f * 11);   // the host's buffers are never written
}

TEST_F(Tarsis_VST3Test, MonoMainAndSideChainEachKeepTheirOwnCopy)
{
    // The side chain is part of how the plug-in is built, so the flag needs a new component to
    // take effect.
    stop();
    TarsisProbe::gProbeHasSidechain = true;
    start();
    ASSERT_EQ(vst->getBusCount(kAudio, kInput), 2);
    BusInfo info{};
    vst->getBusInfo(kAudio, kInput, 1, info);
    EXPECT_EQ(utf16ToUtf8(info.name), "Sidechain");
    EXPECT_EQ(info.busType, kAux);

    float* mainChannels[1] = {inLeft};
    // The side chain gets the negated ramp. If both buses shared one copy, the main output would
    // come out with the wrong sign.
    float* sideChannels[1] = {inRight};
    AudioBusBuffers inputs[2] = {};
    inputs[0].numChannels = 1;
    // The array has a single entry, so the component has to supply the right channel itself and
    // must not read a second pointer from here.
    inputs[0].channelBuffers32 = mainChannels;
    inputs[1].numChannels = 1;
    inputs[1].channelBuffers32 = sideChannels;
    float* out[2] = {outLeft, outRight};
    AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = out;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 256;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = &output;
    ASSERT_EQ(vst->process(data), kResultOk);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(outRight[i], inLeft[i]) << i;   // the main bus's copy, not the side chain's
    }

    // A mono output too: what the plug-in writes to the channel the host left out never reaches
    // the side chain's copy, which it still reads afterwards.
    output.numChannels = 1;
    probe()->clearRecords();
    ASSERT_EQ(vst->process(data), kResultOk);
    // The sum expected of the side chain's right channel. Its bus is mono too, so that channel is
    // a copy of inRight.
    float sideChainSum = 0.0f;
    for (int i = 0; i < 256; ++i) {
        sideChainSum += inRight[i];
    }
    ASSERT_EQ(probe()->mSubBlockCount, 1);
    EXPECT_FLOAT_EQ(probe()->mSubBlocks[0].sideChainRightSum, sideChainSum);
    // numChannels still says 1, so the null pointer alone has to tell the component that there is
    // nowhere to write.
    output.channelBuffers32 = nullptr;   // no output channels at all
    probe()->clearRecords();
    ASSERT_EQ(vst->process(data), kResultOk);
    EXPECT_FLOAT_EQ(probe()->mSubBlocks[0].sideChainRightSum, sideChainSum);
}

TEST_F(Tarsis_VST3Test, HostTimeWithAndWithoutAContext)
{
    EXPECT_EQ(vst->CB_getHostTempo(), 120.0f);   // before any block
    // Without a tempo from the host the plug-in runs at the 120 beats per minute a host assumes.
    struct Case
    {
        const char* what;
        bool hasContext;
        // Bits that say which context fields the host has filled in. The second row sets a tempo
        // of 97 without its bit, and the component must not use it.
        uint32 state;
        double tempo;
        float expected;
    };
    // Comparisons such as less than or equal are false for this value, so a check that only
    // rejects tempos at or below zero would let it through.
    const double notANumber = std::nan("");
    const Case cases[] = {
        {"no context", false, 0, 0.0, 120.0f},
        {"no tempo in the context", true, ProcessContext::kProjectTimeMusicValid, 97.0, 120.0f},
        {"tempo", true, ProcessContext::kTempoValid, 97.0, 97.0f},
        {"tempo zero", true, ProcessContext::kTempoValid, 0.0, 120.0f},
        {"tempo negative", true, ProcessContext::kTempoValid, -60.0, 120.0f},
        {"tempo not a number", true, ProcessContext::kTempoValid, notANumber, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe()->clearRecords();
        ProcessContext context{};
        context.state = c.state;
        context.sampleRate = 44100.0;
        context.tempo = c.tempo;
        ASSERT_EQ(run(64, nullptr, c.hasContext ? &context : nullptr), kResultOk);
        EXPECT_EQ(probe()->mSubBlocks[0].tempo, c.expected);
        EXPECT_FALSE(probe()->mSubBlocks[0].playing);
        // The tempo asked for after the block must agree with the one the plug-in saw during it.
        EXPECT_EQ(vst->CB_getHostTempo(), c.expected);
    }

    setBlockSize(512);
    probe()->clearRecords();
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
    context.sampleRate = 44100.0;
    context.tempo = 120.0;
    context.projectTimeSamples = 1000;
    ASSERT_EQ(run(1100, nullptr, &context), kResultOk);
    EXPECT_EQ(probe()->mSubBlocks[0].tempo, 120.0f);
    EXPECT_TRUE(probe()->mSubBlocks[0].playing);
    // The host gives one position for the whole block and each sub-block advances it by the
    // samples already done. 1100 samples are cut into 512, 512 and 76, so they start at 1000, 1512
    // and 2024.
    EXPECT_EQ(probe()->mSubBlocks[1].samplePosition, 1512.0);
    EXPECT_EQ(probe()->mSubBlocks[2].samplePosition, 2024.0);
    EXPECT_EQ(vst->CB_getHostTempo(), 120.0f);
}

TEST_F(Tarsis_VST3Test, ParametersAsTheHostSeesThem)
{
    // The table follows the host's index order: the plug-in's own parameters, whose tags equal
    // their index, then the added bypass, then the program change.
    struct Expected
    {
        uint32 tag;
        const char* title;
        int32 flags;
        int32 stepCount;
    };
    const Expected expected[] = {
        {0, "Gain", ParameterInfo::kCanAutomate, 0},
        {1, "Block Size", ParameterInfo::kCanAutomate, 0},
        {Tarsis_VST3::kOwnBypassTag, "Bypass", 0x10001, 1},
        {Tarsis_VST3::kProgramChangeTag, "VST3PrgChange", 0x8008, 1},
    };
    ASSERT_EQ(vst->getParameterCount(), 4);   // an effect gets no MIDI controller parameters
    for (int32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ParameterInfo info{};
        ASSERT_EQ(vst->getParameterInfo(i, info), kResultOk);
        EXPECT_EQ(info.id, expected[i].tag);
        EXPECT_EQ(utf16ToUtf8(info.title), expected[i].title);
        EXPECT_EQ(info.flags, expected[i].flags);
        EXPECT_EQ(info.stepCount, expected[i].stepCount);
    }
    EXPECT_EQ(vst->getBypassTag(), Tarsis_VST3::kOwnBypassTag);
    EXPECT_EQ(vst->getTailSamples(), 44100u);
    setup(96000.0, 4096);
    // The tail is a number of samples that stays as it is when the sample rate changes.
    EXPECT_EQ(vst->getTailSamples(), 44100u);

    // A plug-in with a bypass of its own keeps it: no 'MByp' parameter then.
    stop();
    TarsisProbe::gProbeHasBypass = true;
    start();
    // Still four: the plug-in's own bypass at index 2 takes the place of the added one, and the
    // program change stays.
    ASSERT_EQ(vst->getParameterCount(), 4);
    ParameterInfo info{};
    vst->getParameterInfo(2, info);
    EXPECT_EQ(info.id, 2u);
    EXPECT_EQ(info.flags, 0x10001);
    EXPECT_EQ(info.stepCount, 1);
    EXPECT_EQ(vst->getBypassTag(), 2u);
}

TEST_F(Tarsis_VST3Test, OwnBypassSuspendsAndResumes)
{
    // A gain of 0.5 tells the two states apart: bypassed output equals the input, processed output
    // is half of it.
    probe()->parameters().getProperty(TarsisProbe::kGain)->setValue(0.5f);
    // Activation in start() may already have resumed the plug-in, so the later check compares with
    // this count and not with zero.
    const int resumes = probe()->mResumeCount;
    CParameterChanges on;
    on.add(Tarsis_VST3::kOwnBypassTag, 0, 1.0);
    ASSERT_EQ(run(128, &on), kResultOk);
    EXPECT_TRUE(probe()->mSuspended);
    EXPECT_EQ(outLeft[5], inLeft[5]);
    CParameterChanges off;
    off.add(Tarsis_VST3::kOwnBypassTag, 0, 0.0);
    ASSERT_EQ(run(128, &off), kResultOk);
    EXPECT_FALSE(probe()->mSuspended);
    EXPECT_GE(probe()->mResumeCount, resumes + 1);
    EXPECT_FLOAT_EQ(outLeft[5], inLeft[5] * 0.5f);
}

TEST_F(Tarsis_VST3Test, ProgramChangeOnlyThroughItsOwnTag)
{
    handler.calls.clear();
    // The host's set is accepted, yet the plug-in keeps its gain of 1.0 and the host is told
    // nothing. Ordinary values reach the plug-in through the process queue instead.
    EXPECT_EQ(vst->setParamNormalized(TarsisProbe::kGain, 0.1), kResultOk);
    EXPECT_FLOAT_EQ(probe()->parameters().getProperty(TarsisProbe::kGain)->getCurrentValue(), 1.0f);
    EXPECT_TRUE(handler.calls.empty());

    // The parameter has one step, so normalised 1.0 selects program 1, whose stored gain is 0.25.
    EXPECT_EQ(vst->setParamNormalized(Tarsis_VST3::kProgramChangeTag, 1.0), kResultOk);
    EXPECT_EQ(probe()->getCurrentProgram(), 1);
    EXPECT_FLOAT_EQ(probe()->parameters().getProperty(TarsisProbe::kGain)->getCurrentValue(), 0.25f);
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].what, "restart");
    // For a restart call the recorded id holds the restart flags. This one makes the host read all
    // values again, since the program has changed them behind its back.
    EXPECT_EQ(handler.calls[0].id, kParamValuesChanged);
}

TEST_F(Tarsis_VST3Test, StateRoundTripAndDamagedStreams)
{
    probe()->parameters().getProperty(TarsisProbe::kGain)->setValue(1.5f);
    probe()->setProgram(0);
    CMemoryStream saved;
    ASSERT_EQ(vst->getState(&saved), kResultOk);
    const std::vector<uint8_t> bytes = saved.bytes();
    ASSERT_GT(bytes.size(), 8u);
    int32 length = 0;
    // The stream starts with a four-byte chunk length and a four-byte program number, and the
    // chunk follows. The length therefore counts everything after the first eight bytes.
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(static_cast<std::size_t>(length), bytes.size() - 8);

    probe()->parameters().getProperty(TarsisProbe::kGain)->setValue(0.1f);
    CMemoryStream restore(bytes);
    EXPECT_EQ(vst->setState(&restore), kResultOk);
    EXPECT_FLOAT_EQ(probe()->parameters().getProperty(TarsisProbe::kGain)->getCurrentValue(), 1.5f);
    EXPECT_DOUBLE_EQ(vst->getParamNormalized(TarsisProbe::kGain), 0.75);

    // Builds a variant of the saved state with another length and program in its header, cut to
    // keep bytes. The min stops resize from padding the stream with zeros.
    auto withHeader = [&](int32 chunkLength, int32 program, std::size_t keep) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data(), &chunkLength, 4);
        std::memcpy(damaged.data() + 4, &program, 4);
        damaged.resize(std::min(keep, damaged.size()));
        return damaged;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> stream;
        // When false the stream cannot report its size, so the component finds out only by reading
        // that data is missing.
        bool sizeKnown;
        tresult result;
        // The program expected afterwards, not the one in the stream. Most damaged rows carry
        // program 1 and expect 0, which shows that they were refused before the program was
        // applied.
        int program;
        bool chunkApplied;
    };
    // The header stays valid, so the length checks pass and the chunk reader has to do the
    // refusing. The program is 0 because it is applied before the chunk and would otherwise change
    // the result.
    std::vector<uint8_t> flipped = withHeader(length, 0, bytes.size());
    for (std::size_t i = 8; i < flipped.size(); i += 3) {
        flipped[i] ^= 0x5A;
    }
    // A state cut short or damaged is refused and changes nothing; a whole one that the reader
    // refuses is refused as well (its program number, applied first, is the one thing it sets).
    const Case cases[] = {
        {"empty", {}, true, kResultFalse, 0, false},
        {"length only", withHeader(length, 1, 4), true, kResultFalse, 0, false},
        {"length beyond the data", withHeader(length + 1, 1, bytes.size()), true, kResultFalse, 0, false},
        {"length beyond the data, size unknown", withHeader(length + 1, 1, bytes.size()), false, kResultFalse,
         0, false},
        {"negative length", withHeader(-5, 1, bytes.size()), true, kResultFalse, 0, false},
        {"no chunk", withHeader(0, 1, 8), true, kResultFalse, 0, false},
        {"huge length", withHeader(0x7FFFFFFF, 1, bytes.size()), false, kResultFalse, 0, false},
        {"chunk cut short", withHeader(length, 1, bytes.size() - 3), false, kResultFalse, 0, false},
        {"chunk the reader refuses", flipped, true, kResultFalse, 0, false},
        {"whole", withHeader(length, 1, bytes.size()), true, kResultOk, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe()->setProgram(0);
        CMemoryStream stream(c.stream, c.sizeKnown);
        // Set after setProgram, since choosing a program can load a gain of its own.
        probe()->parameters().getProperty(TarsisProbe::kGain)->setValue(0.1f);
        EXPECT_EQ(vst->setState(&stream), c.result);
        EXPECT_EQ(probe()->getCurrentProgram(), c.program);
        // In the whole state program 1 first brings its gain of 0.25, and the chunk must then
        // replace it with 1.5. That only works with the program applied before the chunk.
        EXPECT_FLOAT_EQ(probe()->parameters().getProperty(TarsisProbe::kGain)->getCurrentValue(),
                        c.chunkApplied ? 1.5f : 0.1f);
    }
    // A null stream is accepted when restoring but refused when saving.
    EXPECT_EQ(vst->setState(nullptr), kResultOk);
    EXPECT_EQ(vst->getState(nullptr), kResultFalse);

    CMemoryStream full;
    // Six bytes take the length and only half of the program number.
    full.failWritesAfter(6);   // the header fits only partly
    EXPECT_EQ(vst->getState(&full), kResultFalse);
}

TEST_F(Tarsis_VST3Test, EditGesturesSilenceHostAutomationForThatParameter)
{
    handler.calls.clear();
    EXPECT_EQ(vst->CB_beginEdit(TarsisProbe::kGain), 1);
    // This only informs the host. The plug-in's gain stays at 1.0, which is why the output below
    // still equals the input.
    vst->CB_performEdit(TarsisProbe::kGain, 0.25f);
    // While the editor holds the parameter, the host's automation and its sets are ignored.
    CParameterChanges changes;
    changes.add(TarsisProbe::kGain, 0, 0.75);
    ASSERT_EQ(run(64, &changes), kResultOk);
    EXPECT_EQ(outLeft[10], inLeft[10]);
    EXPECT_EQ(vst->CB_endEdit(TarsisProbe::kGain), 1);
    // The same change list is sent again. With the gesture over it is applied: 0.75 is plain 1.5.
    ASSERT_EQ(run(64, &changes), kResultOk);
    EXPECT_FLOAT_EQ(outLeft[10], inLeft[10] * 1.5f);

    // Three calls and no more: neither the ignored automation nor the applied one is echoed to the
    // host.
    ASSERT_EQ(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls[0].what, "begin");
    EXPECT_EQ(handler.calls[1].what, "perform");
    EXPECT_DOUBLE_EQ(handler.calls[1].value, 0.25);
    EXPECT_EQ(handler.calls[2].what, "end");
    EXPECT_EQ(vst->CB_beginEdit(99), 0);   // no parameter there
}

// What the plug-in reports goes to the host from the main thread's tick, never from the call.
TEST_F(Tarsis_VST3Test, NotificationsWaitForTheMainThreadTick)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*raise)(Tarsis_VST3* vst, CProbeInstance* probe);
        std::vector<std::string> calls;
        int64_t restartFlags;   // of the one restart, when calls holds one
    };
    // The rows share one component and their order matters. The row that expects no call for a
    // latency of 128 relies on the row before it having reported that value.
    const Case cases[] = {
        {"io",
         [](Tarsis_VST3* vst, CProbeInstance*) { EXPECT_EQ(vst->CB_ioChanged(), 1); },
         {"restart"},
         kIoChanged | kLatencyChanged | kParamTitlesChanged},
        {"parameter info",
         [](Tarsis_VST3* vst, CProbeInstance*) { vst->CB_parameterInfoChanged("kGain"); },
         {"restart"},
         kParamValuesChanged | kParamTitlesChanged},
        {"latency",
         [](Tarsis_VST3*, CProbeInstance* probe) { EXPECT_EQ(probe->setOutputLatency(128), 1); },
         {"restart"},
         kLatencyChanged},
        {"latency the host already has",
         [](Tarsis_VST3*, CProbeInstance* probe) { probe->setOutputLatency(128); },
         {},
         0},
        {"display",
         [](Tarsis_VST3* vst, CProbeInstance*) { EXPECT_EQ(vst->CB_updateHostDisplay(), 1); },
         {"unit", "programList"},
         0},
        {"each kind once",
         [](Tarsis_VST3* vst, CProbeInstance*) {
             // Repeated requests of one kind are merged, so three calls before the tick still give
             // a single restart.
             for (int i = 0; i < 3; ++i) {
                 vst->CB_parameterInfoChanged("kGain");
             }
         },
         {"restart"},
         kParamValuesChanged | kParamTitlesChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler.calls.clear();
        c.raise(vst, probe());
        EXPECT_TRUE(handler.calls.empty());
        // The test makes the tick by hand, so it can look at the handler just before and just
        // after it.
        vst->sendHostNotifications();
        std::vector<std::string> calls;
        for (const CComponentHandler::Call& call : handler.calls) {
            calls.push_back(call.what);
        }
        EXPECT_EQ(calls, c.calls);
        if (c.calls == std::vector<std::string>{"restart"}) {
            EXPECT_EQ(handler.calls[0].id, c.restartFlags);
        }
        handler.calls.clear();
        vst->sendHostNotifications();   // nothing twice
        EXPECT_TRUE(handler.calls.empty());
    }
    EXPECT_EQ(vst->getLatencySamples(), 128u);
    // One reference is the handler's own and one belongs to the component. A third would mean that
    // the interface queried for the unit calls was not released.
    EXPECT_EQ(handler.references(), 2u);   // the component's one reference, the unit handler's released
    EXPECT_STREQ(probe()->getHostedPluginType(), "VST3");
}

TEST_F(Tarsis_VST3Test, LatencyAndRangeChangedWhileProcessingReachTheHostAfterTheBlock)
{
    handler.calls.clear();
    // Makes the probe report a new latency from within its process call, where the host must not
    // be called back.
    probe()->mLatencyToReport = 300;
    ASSERT_EQ(run(64), kResultOk);
    EXPECT_TRUE(handler.calls.empty());   // nothing from inside process
    vst->sendHostNotifications();
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].what, "restart");
    // The latency and the range change are gathered during the block and leave together as one
    // restart with combined flags.
    EXPECT_EQ(handler.calls[0].id, kLatencyChanged | kParamValuesChanged | kParamTitlesChanged);
    EXPECT_EQ(vst->getLatencySamples(), 300u);
}

// Linux hosts may offer their run loop through the context or the component handler: its timer
// carries the notifications with no editor open, and goes with terminate.
TEST_F(Tarsis_VST3Test, HostRunLoopTicksTheNotifications)
{
    for (const bool onHandler : {false, true}) {
        SCOPED_TRACE(onHandler ? "run loop on the handler" : "run loop on the context");
        // The component made by SetUp has no run loop, so it is replaced by one that finds the
        // loop already offered.
        stop();
        CHostPlugFrame hostLoop;
        (onHandler ? handler.runLoop : application.runLoop) = &hostLoop;
        start();
        ASSERT_EQ(vst->getHostRunLoop(), &hostLoop);
        ASSERT_EQ(hostLoop.getTimerCount(), 1);
        handler.calls.clear();
        probe()->mLatencyToReport = 512;
        ASSERT_EQ(run(64), kResultOk);
        EXPECT_TRUE(handler.calls.empty());
        // Exactly one timer fires, and it does what the other tests do by calling
        // sendHostNotifications.
        EXPECT_EQ(hostLoop.fireTimers(), 1);
        ASSERT_EQ(handler.calls.size(), 1u);
        EXPECT_EQ(handler.calls[0].id, kLatencyChanged | kParamValuesChanged | kParamTitlesChanged);

        vst->terminate();
        EXPECT_EQ(hostLoop.getTimerCount(), 0);
        // Only the loop's own reference is left, so terminate gave back the one the component held
        // along with the timer.
        EXPECT_EQ(hostLoop.references(), 1u);
        ASSERT_EQ(vst->initialize(&application), kResultOk);   // a second life takes the loop again
        // In the handler round the loop can be reached only through this call, so initialize alone
        // would not bring the timer back.
        vst->setComponentHandler(&handler);
        EXPECT_EQ(hostLoop.getTimerCount(), 1);
        stop();
        EXPECT_EQ(hostLoop.getTimerCount(), 0);
        // hostLoop ends with this pass of the loop. The pointers are cleared before start(), so
        // the next component, which TearDown may have to stop, never sees it.
        handler.runLoop = application.runLoop = nullptr;
        start();
    }
}

TEST_F(Tarsis_VST3Test, UnitsProgramListsAndMidiMapping)
{
    EXPECT_EQ(vst->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(vst->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(utf16ToUtf8(unit.name), "Root");
    // The unit names its program list by the program-change tag, even though the list count below
    // is zero.
    EXPECT_EQ(unit.programListId, static_cast<int32>(Tarsis_VST3::kProgramChangeTag));
    EXPECT_EQ(vst->getUnitInfo(1, unit), kResultFalse);
    EXPECT_EQ(vst->getProgramListCount(), 0);   // one program: no list
    ProgramListInfo list{};
    EXPECT_EQ(vst->getProgramListInfo(0, list), kResultFalse);

    String128 text;
    ASSERT_EQ(vst->getProgramName(Tarsis_VST3::kProgramChangeTag, 3, text), kResultOk);
    EXPECT_EQ(utf16ToUtf8(text), "Probe Program 3");
    // Names are found under the list id equal to the program-change tag; any other id, such as 0
    // here, is refused.
    EXPECT_EQ(vst->getProgramName(0, 3, text), kResultFalse);
    // The attribute asks for the kind of plug-in and not for something about a single program.
    // Another attribute name gets no answer.
    ASSERT_EQ(vst->getProgramInfo(0, 0, "MusicalInstrument", text), kResultOk);
    EXPECT_EQ(utf16ToUtf8(text), "Musical FX|Other");
    EXPECT_EQ(vst->getProgramInfo(0, 0, "Other", text), kResultFalse);
    EXPECT_EQ(vst->selectUnit(0), kResultOk);
    EXPECT_EQ(vst->selectUnit(3), kResultFalse);
    EXPECT_EQ(vst->programDataSupported(0), kResultOk);

    ParamID tag = 0;
    EXPECT_EQ(vst->getMidiControllerAssignment(0, 0, 7, tag), kResultFalse);   // effects map no controllers

    void* face = nullptr;
    for (const FUID16* iid :
         {&IUnitInfo::iid, &IProgramListData::iid, &IMidiMapping::iid, &IComponent::iid}) {
        // A successful query adds a reference, which is released at once. Otherwise the release in
        // stop() would not reach zero.
        ASSERT_EQ(vst->queryInterface(iid->bytes, &face), kResultOk);
        static_cast<FUnknown*>(face)->release();
    }
    // The view is an object of its own that comes from createView, so the component does not offer
    // this interface.
    EXPECT_EQ(vst->queryInterface(IPlugView::iid.bytes, &face), kNoInterface);
    EXPECT_EQ(vst->createView("editor"), nullptr);
    EXPECT_EQ(vst->createView("other"), nullptr);
}

TEST_F(Tarsis_VST3Test, NotesAndDataEventsBecomeMidi)
{
    CEventList events;
    Event note{};
    note.type = Event::kNoteOnEvent;
    note.sampleOffset = 7;
    note.noteOn.channel = 2;
    note.noteOn.pitch = 60;
    note.noteOn.velocity = 0.5f;
    events.addEvent(note);
    Event off{};
    off.type = Event::kNoteOffEvent;
    off.noteOff.pitch = 60;
    events.addEvent(off);
    // A raw MIDI message: control change on channel index 1, controller 7, value 100. The event
    // stores only a pointer, so the array has to live until the block has run.
    const uint8 bytes[3] = {0xB1, 7, 100};
    Event data{};
    data.type = Event::kDataEvent;
    data.data.size = 3;
    data.data.bytes = bytes;
    events.addEvent(data);
    ASSERT_EQ(run(64, nullptr, nullptr, 2, &events), kResultOk);
    ASSERT_EQ(probe()->mMidiCount, 3);
    EXPECT_EQ(probe()->mMidi[0].deltaFrames, 7);
    // The note-on status 0x90 combined with channel 2.
    EXPECT_EQ(probe()->mMidi[0].status, 0x92);
    // 0.5 * 127 is 63.5 and the fraction is dropped, so 63 and not 64.
    EXPECT_EQ(probe()->mMidi[0].data2, 63);
    EXPECT_EQ(probe()->mMidi[1].type, Tarsis::kMidiEventNoteOff);
    EXPECT_EQ(probe()->mMidi[2].controller, 7);
}

TEST_F(Tarsis_VST3Test, TerminateLeavesNothingPointingAtTheOldInstance)
{
    ASSERT_EQ(vst->terminate(), kResultOk);
    EXPECT_EQ(vst->getPlugin(), nullptr);
    EXPECT_EQ(vst->getParameterCount(), 0);
    EXPECT_EQ(vst->getUnitCount(), 0);
    // Process must notice that the plug-in is gone before it touches it, and the counts above fall
    // to zero for the same reason.
    EXPECT_EQ(run(64), kNotInitialized);
    // A later initialize makes a new plug-in and works as before.
    ASSERT_EQ(vst->initialize(&application), kResultOk);
    vst->setComponentHandler(&handler);
    ASSERT_NE(vst->getPlugin(), nullptr);
    EXPECT_EQ(vst->getParameterCount(), 4);
    CParameterChanges changes;
    changes.add(TarsisProbe::kGain, 0, 0.25);
    // Neither setupProcessing nor setActive is called again after the second initialize, and the
    // block must still run.
    ASSERT_EQ(run(64, &changes), kResultOk);
    EXPECT_FLOAT_EQ(outLeft[1], inLeft[1] * 0.5f);
}

// Two views are registered and one is removed again. Only the one still registered may be told,
// exactly once, and at that moment getPlugin must still return the plug-in.
TEST_F(Tarsis_VST3Test, TerminateTellsOpenViewsBeforeThePluginGoes)
{
    // A view must drop its editor while the plug-in still exists.
    struct FakeView : ITarsisVST3View
    {
        Tarsis_VST3* component = nullptr;
        bool pluginAliveWhenTold = false;
        int told = 0;
        void componentTerminated() override
        {
            ++told;
            // Taken inside the callback, because after terminate returns the plug-in is gone in
            // any case.
            pluginAliveWhenTold = component->getPlugin() != nullptr;
        }
        bool requestSize(int, int) override { return false; }
    };
    FakeView open;
    open.component = vst;
    FakeView closed;
    closed.component = vst;
    vst->addOpenView(&open);
    vst->addOpenView(&closed);
    vst->removeOpenView(&closed);
    ASSERT_EQ(vst->terminate(), kResultOk);
    EXPECT_EQ(open.told, 1);
    EXPECT_TRUE(open.pluginAliveWhenTold);
    EXPECT_EQ(closed.told, 0);
    ASSERT_EQ(vst->initialize(&application), kResultOk);
    vst->setComponentHandler(&handler);
    // The views are locals of this test and are destroyed before TearDown terminates once more, so
    // the component must not keep their addresses past the first terminate.
    ASSERT_EQ(vst->terminate(), kResultOk);
    EXPECT_EQ(open.told, 1);   // forgotten after the first terminate
}

TEST(Tarsis_VST3LifecycleTest, ReleasedWithoutInitializeFreesItsPlugin)
{
    // Scanners create an instance, read its class and release it without initialising.
    auto* vst = new Tarsis_VST3(0);
    // The constructor already makes the plug-in, so freeing it cannot be left to terminate alone.
    EXPECT_NE(vst->getPlugin(), nullptr);
    EXPECT_EQ(vst->release(), 0u);   // AddressSanitizer's leak check holds us to it
}

TEST(TarsisVST3ParameterTest, MirrorsItsProperty)
{
    const Tarsis::ParameterPropertySetup row = {"kLevel", "Level", "Lvl", 0.0f, 10.0f, 2.0f,
                                                5.0f,     true,    0.0f,  10,   3};
    // Declared before the mirrors that point to it, so it is destroyed after them.
    Tarsis::ParameterProperty property;
    property.setup(&row);
    TarsisVST3Parameter mirror(&property, 3, false, 0, false);
    EXPECT_EQ(utf16ToUtf8(mirror.getInfo().title), "Level");
    EXPECT_EQ(utf16ToUtf8(mirror.getInfo().shortTitle), "Lvl");
    // The default of 5 in a range from 0 to 10.
    EXPECT_DOUBLE_EQ(mirror.getInfo().defaultNormalizedValue, 0.5);
    EXPECT_EQ(mirror.getInfo().flags, ParameterInfo::kCanAutomate);

    String128 text;
    utf8ToString128("3.5", text);
    ParamValue value = 0.0;
    ASSERT_TRUE(mirror.fromString(text, value));
    EXPECT_NEAR(value, 0.35, 1e-6);
    // Parsing does more than convert: the property itself takes the value, 3.5, while the caller
    // gets 0.35.
    EXPECT_FLOAT_EQ(property.getCurrentValue(), 3.5f);
    utf8ToString128("loud", text);
    EXPECT_FALSE(mirror.fromString(text, value));
    // Text that is not a number fails and leaves the property as the last good text set it.
    EXPECT_FLOAT_EQ(property.getCurrentValue(), 3.5f);
    utf8ToString128("25", text);   // beyond the range: clamped, and the host gets 1.0
    ASSERT_TRUE(mirror.fromString(text, value));
    EXPECT_EQ(value, 1.0);

    mirror.toString(0.5, text);
    // Normalised 0.5 is plain 5. Only the digit is looked for, so the number of decimals is left
    // open.
    EXPECT_NE(utf16ToUtf8(text).find('5'), std::string::npos);
    EXPECT_DOUBLE_EQ(mirror.toPlain(0.25), 2.5);
    EXPECT_DOUBLE_EQ(mirror.toNormalized(2.5), 0.25);

    // The property's changes reach the mirror; the mirror's own set does not echo back.
    property.setValue(8.0f);
    EXPECT_NEAR(mirror.getNormalized(), 0.8, 1e-6);
    mirror.setEditing(true);
    // During an edit the set still reports success, but the property keeps its 8.0.
    EXPECT_TRUE(mirror.setNormalized(0.1));
    EXPECT_FLOAT_EQ(property.getCurrentValue(), 8.0f);
    mirror.setEditing(false);
    EXPECT_TRUE(mirror.setNormalized(0.1));
    // 0.1 of the range is 1.0, with a tolerance for float rounding.
    EXPECT_NEAR(property.getCurrentValue(), 1.0f, 1e-5);

    // Program-change and bypass forms.
    TarsisVST3Parameter program(&property, Tarsis_VST3::kProgramChangeTag, true, 4, false);
    EXPECT_EQ(program.getInfo().flags, 0x8008);
    // The program form always starts at 0 and does not take the property's own default of 0.5.
    EXPECT_EQ(program.getInfo().defaultNormalizedValue, 0.0);
    TarsisVST3Parameter bypass(&property, 2, false, 1, true);
    EXPECT_EQ(bypass.getInfo().flags, 0x10001);
}
