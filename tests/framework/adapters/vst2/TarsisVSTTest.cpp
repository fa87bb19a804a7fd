// The VST 2 adapter driven in-process by our test host over the recording instance.
#include "TarsisVST.h"
#include "CVst2Host.h"
#include "CVst2TestInstance.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

using Vst2Test::CVst2TestInstance;
using Vst2Test::gBundle;
using Vst2TestHost::CVst2Host;

namespace {

constexpr VstInt32 fourCC(const char* code)
{
    // Reads four characters without checking, so code must have at least that many. The first
    // becomes the highest byte, as in the description's plug-in ID.
    return vstFourCC(code[0], code[1], code[2], code[3]);
}

// Each test starts from the plain bundle identity and may change gBundle before it creates an
// effect. The settings are read during creation, so instance() and the announced fields reflect
// what gBundle held at that moment.
class TarsisVSTTest : public ::testing::Test
{
protected:
    void SetUp() override { gBundle.reset(); }

    // A fresh host that creates the effect and starts it at 48 kHz with the given block size.
    AEffect* createAndStart(VstInt32 blockSize = 1024)
    {
        // A null effect is passed on without starting the host, so callers check the result
        // themselves.
        AEffect* effect = create();
        if (effect) {
            host->start(48000.0f, blockSize);
        }
        return effect;
    }
    AEffect* create()
    {
        // The assignment deletes the previous host before the new effect is made, so a test that
        // calls this in a loop works with one host at a time.
        host = std::make_unique<CVst2Host>();
        configureHost(*host);
        return host->create(TarsisVST::pluginMain);
    }
    virtual void configureHost(CVst2Host&) {}

    // Null when creation failed, when the bundle answered as a shell, or once the instance is
    // deleted.
    CVst2TestInstance* instance() const { return CVst2TestInstance::last; }

    // Runs frames samples: the left input counts up from 1, the right input is its negative.
    void runBlock(VstInt32 frames, std::vector<std::vector<float>>& out, int inputChannels = 2)
    {
        // Needs at least one input channel, because channel 0 is written without a check.
        std::vector<std::vector<float>> in(static_cast<std::size_t>(inputChannels),
                                           std::vector<float>(static_cast<std::size_t>(frames)));
        for (VstInt32 i = 0; i < frames; ++i) {
            // A sample's value is its index plus 1, so a recorded sample tells where its sub-block
            // began: 513 means 512 frames into the block.
            in[0][i] = static_cast<float>(i + 1);
            if (inputChannels > 1) {
                in[1][i] = -static_cast<float>(i + 1);
            }
        }
        // Zeroed beforehand and compared with non-zero values later, so a sample the adapter
        // skipped shows.
        out.assign(2, std::vector<float>(static_cast<std::size_t>(frames), 0.0f));
        host->process(in, out, frames);
    }

    std::unique_ptr<CVst2Host> host;
};

}   // namespace

TEST_F(TarsisVSTTest, HostWithoutVersionGetsNoEffect)
{
    host = std::make_unique<CVst2Host>();
    host->version = 0;
    EXPECT_EQ(host->create(TarsisVST::pluginMain), nullptr);
    // The entry gives up before it makes an instance, so there is nothing left to delete.
    EXPECT_EQ(instance(), nullptr);
}

TEST_F(TarsisVSTTest, AnnouncesTheDescription)
{
    AEffect* e = createAndStart();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->uniqueID, fourCC("Tvst"));
    // The description asks for one input and one output, yet the effect announces two of each,
    // because the instance is fed stereo buses.
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->numParams, 2);   // the automatable parameters only
    EXPECT_EQ(e->numPrograms, 1);
    // Compared as a whole, so an extra flag such as effFlagsHasEditor or effFlagsIsSynth fails
    // here too.
    EXPECT_EQ(e->flags, effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_EQ(host->dispatch(effGetPlugCategory), kPlugCategUnknown);
    EXPECT_EQ(host->dispatch(effGetVendorVersion), 0x10009);
    EXPECT_EQ(host->dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(host->text(effGetEffectName), "Tarsis VST2 Test");
    EXPECT_EQ(host->text(effGetVendorString), "Tarsis Labs");
    EXPECT_EQ(host->text(effGetProductString), "Tarsis Test Suite");
    ASSERT_NE(instance(), nullptr);
    EXPECT_FLOAT_EQ(instance()->getSampleRate(), 48000.0f);
    EXPECT_EQ(instance()->getBlockSize(), 1024);
}

TEST_F(TarsisVSTTest, NamesAreCutToTheirInterfaceSizes)
{
    const std::string longName(40, 'n');
    const std::string longVendor(70, 'v');
    gBundle.descriptions[0].name = longName.c_str();
    gBundle.descriptions[0].vendor = longVendor.c_str();
    gBundle.descriptions[0].suiteName = longVendor.c_str();
    ASSERT_NE(createAndStart(), nullptr);
    struct Case
    {
        VstInt32 opcode;
        std::size_t expectedLength;
    };
    // Each length is the field's size less the terminator: 32, 64, 64 and 24 bytes. The first
    // three cut the names set above, the last cuts the 41 characters of kProgramName.
    const Case cases[] = {
        {effGetEffectName, 31}, {effGetVendorString, 63}, {effGetProductString, 63}, {effGetProgramName, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        // No expected length equals -1, so a text that never got a terminator cannot pass
        // unnoticed.
        int terminatedAt = -1;
        EXPECT_EQ(host->text(c.opcode, 0, &terminatedAt).size(), c.expectedLength);
        EXPECT_EQ(terminatedAt, static_cast<int>(c.expectedLength));
    }
    char name[64];
    // Filled with a letter instead of zeros, so a missing terminator is not hidden by the buffer's
    // old content.
    std::memset(name, 'x', sizeof(name));
    EXPECT_EQ(host->dispatch(effGetProgramNameIndexed, 0, 0, name), 1);
    EXPECT_EQ(std::string(name), std::string(Vst2Test::kProgramName).substr(0, 23));
    EXPECT_EQ(host->dispatch(effGetProgramNameIndexed, 3, 0, name), 0);

    VstPinProperties pin;
    std::memset(&pin, 'x', sizeof(pin));
    EXPECT_EQ(host->dispatch(effGetOutputProperties, 1, 0, &pin), 1);
    // All 40 characters fit the pin's label, while the effect name above was cut to 31.
    EXPECT_EQ(std::string(pin.label), longName);
    EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
    EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
    // Outputs are numbered 0 and 1, so 2 is the first index to be refused.
    EXPECT_EQ(host->dispatch(effGetOutputProperties, 2, 0, &pin), 0);
    std::memset(&pin, 'x', sizeof(pin));
    EXPECT_EQ(host->dispatch(effGetInputProperties, 1, 0, &pin), 1);
    EXPECT_EQ(pin.label[0], 'x');   // left as the host gave it
    EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
    EXPECT_EQ(host->dispatch(effGetInputProperties, -1, 0, &pin), 0);
}

TEST_F(TarsisVSTTest, LatencyReportedWhileCreatingReachesTheHostAfterTheEntry)
{
    gBundle.latencyAtCreation = 256;
    AEffect* e = create();
    ASSERT_NE(e, nullptr);
    // The delay is already in the effect that the entry returns, so the host can read it without a
    // notice.
    EXPECT_EQ(e->initialDelay, 256);
    EXPECT_EQ(host->count(audioMasterIOChanged), 0);   // the host does not know the effect yet

    host->clearCalls();
    // The first call after the entry; by now the host knows the effect, and the notice held back
    // since creation goes out with it.
    host->dispatch(effOpen);
    ASSERT_EQ(host->count(audioMasterIOChanged), 1);
    EXPECT_EQ(host->count(audioMasterNeedIdle), 1);   // idle calls carry later news
    for (const Vst2TestHost::HostCall& call : host->calls) {
        EXPECT_TRUE(call.effectKnown);
    }
    host->dispatch(effGetProgram);
    EXPECT_EQ(host->count(audioMasterIOChanged), 1);   // delivered once

    // Reported outside any call of the host: it waits for the next one on its main thread.
    instance()->setOutputLatency(128);
    // The field and the notice move together: initialDelay keeps the old 256 until a host call on
    // the main thread delivers the change.
    EXPECT_EQ(e->initialDelay, 256);
    EXPECT_EQ(host->count(audioMasterIOChanged), 1);
    EXPECT_EQ(host->dispatch(effIdle), 1);
    EXPECT_EQ(e->initialDelay, 128);
    EXPECT_EQ(host->count(audioMasterIOChanged), 2);
}

// A latency or range change raised in processing never calls the host from there: the host's
// next call on its main thread, or its idle call, carries it.
TEST_F(TarsisVSTTest, ChangesRaisedInProcessingReachTheHostFromItsMainThread)
{
    struct Case
    {
        const char* what;
        VstInt32 opcode;
        bool fromOtherThread;
        bool delivered;
    };
    const Case cases[] = {
        {"idle", effIdle, false, true},
        {"editor idle", effEditIdle, false, true},
        {"a main-thread call", effGetProgram, false, true},
        {"a call from another thread", effGetProgram, true, false},
    };
    AEffect* e = createAndStart();
    ASSERT_NE(e, nullptr);
    // Raised before each case, so the cases report 301, 302, 303 and 304. A repeated value would
    // equal initialDelay and be no change to deliver.
    int latency = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->clearCalls();
        instance()->mLatencyToReport = ++latency;
        std::vector<std::vector<float>> out;
        // This block runs on the main thread itself, so the zero counts below show that processing
        // holds the news back whatever thread it is on.
        runBlock(64, out);
        EXPECT_EQ(host->count(audioMasterIOChanged), 0);
        EXPECT_EQ(host->count(audioMasterUpdateDisplay), 0);
        // The effect still shows the earlier delay, since the new one is published along with the
        // notice.
        EXPECT_NE(e->initialDelay, latency);
        if (c.fromOtherThread) {
            // Joined at once, so the call is over before the counts are read.
            std::thread([&] { host->dispatch(c.opcode); }).join();
        } else {
            host->dispatch(c.opcode);
        }
        EXPECT_EQ(host->count(audioMasterIOChanged), c.delivered ? 1 : 0);
        EXPECT_EQ(host->count(audioMasterUpdateDisplay), c.delivered ? 1 : 0);
        EXPECT_EQ(e->initialDelay == latency, c.delivered);
        // In the first three cases the notice has gone and the count stays at 1; after the call
        // from the other thread this idle raises it from 0 to 1.
        host->dispatch(effIdle);   // what waited goes now, and nothing twice
        EXPECT_EQ(host->count(audioMasterIOChanged), 1);
        EXPECT_EQ(e->initialDelay, latency);
    }
}

TEST_F(TarsisVSTTest, BlocksRunInSubBlocksOfTheDesiredSize)
{
    struct Case
    {
        long desired;
        VstInt32 frames;
        std::vector<int> expected;
    };
    // 1000 frames at 512 leave a rest of 488, which runs as a shorter last sub-block. A size that
    // is -1, 0 or larger than the block leaves the block whole.
    const Case cases[] = {
        {512, 1000, {512, 488}}, {-1, 1000, {1000}}, {2048, 1000, {1000}},
        {256, 512, {256, 256}},  {300, 64, {64}},    {0, 100, {100}},   // 0 is no size: whole block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desired);
        gBundle.desiredBlockSize = c.desired;
        // Every case makes a new instance, so mSubBlocks starts empty and the desired size set
        // just above takes effect.
        ASSERT_NE(createAndStart(1024), nullptr);
        host->time.samplePos = 1000.0;
        host->time.ppqPos = 4.0;
        std::vector<std::vector<float>> out;
        runBlock(c.frames, out);

        const auto& blocks = instance()->mSubBlocks;
        ASSERT_EQ(blocks.size(), c.expected.size());
        // Follows the start each sub-block should report. For 512 + 488 the second one starts at
        // sample 1512, at quarter note 4 + 512 / 24000, about 4.0213, and its first left input is
        // 513.
        double position = 1000.0;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].frames, c.expected[i]);
            EXPECT_DOUBLE_EQ(blocks[i].samplePosition, position);
            // 120 beats per minute at 48 kHz: one quarter note every 24000 samples.
            EXPECT_NEAR(blocks[i].quarterNotePosition, 4.0 + (position - 1000.0) / 24000.0, 1e-9);
            EXPECT_FLOAT_EQ(blocks[i].leftInput, static_cast<float>(position - 1000.0 + 1.0));
            position += blocks[i].frames;
        }
        // Checks the block across its sub-block borders: a sample dropped, repeated or shifted
        // there would break the doubled count.
        for (VstInt32 i = 0; i < c.frames; ++i) {
            ASSERT_FLOAT_EQ(out[0][i], 2.0f * (i + 1));
            ASSERT_FLOAT_EQ(out[1][i], -2.0f * (i + 1));
        }
    }
}

TEST_F(TarsisVSTTest, LongerBlockRaisesTheBlockSize)
{
    ASSERT_NE(createAndStart(1024), nullptr);
    std::vector<std::vector<float>> out;
    // Twice the 1024 frames announced at start. The adapter has to take the block anyway, and
    // without a desired size it stays one sub-block.
    runBlock(2048, out);
    EXPECT_EQ(instance()->getBlockSize(), 2048);
    ASSERT_EQ(instance()->mSubBlocks.size(), 1u);
    // The last sample lies far past the first 1024, so it shows that the second half was processed
    // too.
    EXPECT_FLOAT_EQ(out[0][2047], 2.0f * 2048);
    EXPECT_FLOAT_EQ(out[1][2047], -2.0f * 2048);
}

TEST_F(TarsisVSTTest, WithoutHostTimeTheDefaultTimeStandsIn)
{
    gBundle.desiredBlockSize = 100;
    ASSERT_NE(createAndStart(), nullptr);
    // Switched off after the start and before the block, so the sub-blocks have no position from
    // the host to build on.
    host->hasTime = false;
    std::vector<std::vector<float>> out;
    runBlock(200, out);
    ASSERT_EQ(instance()->mSubBlocks.size(), 2u);
    EXPECT_DOUBLE_EQ(instance()->mSubBlocks[0].samplePosition, 0.0);
    // The position still advances inside the block, by the 100 frames of the first sub-block.
    EXPECT_DOUBLE_EQ(instance()->mSubBlocks[1].samplePosition, 100.0);
    // 120 beats per minute at the SDK's 48 kHz rate set by the host.
    EXPECT_NEAR(instance()->mSubBlocks[1].quarterNotePosition, 100.0 / 24000.0, 1e-9);
    EXPECT_FLOAT_EQ(instance()->getCurrentHostTempo(), 120.0f);
}

TEST_F(TarsisVSTTest, MonoInputFeedsBothChannels)
{
    ASSERT_NE(createAndStart(), nullptr);
    VstSpeakerArrangement input{};
    input.type = kSpeakerArrMono;
    input.numChannels = 1;
    VstSpeakerArrangement output{};
    output.type = kSpeakerArrStereo;
    output.numChannels = 2;
    // The input arrangement travels as a number in the value argument and the output arrangement
    // in the pointer argument.
    EXPECT_EQ(host->dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output), 1);
    std::vector<std::vector<float>> out;
    runBlock(64, out, 1);
    ASSERT_EQ(instance()->mSubBlocks.size(), 1u);
    // Two real inputs would give -1 here. The positive 1 is the first sample of the left input,
    // copied to the right.
    EXPECT_FLOAT_EQ(instance()->mSubBlocks[0].rightInput, 1.0f);
    EXPECT_FLOAT_EQ(out[1][63], 2.0f * 64);

    input.numChannels = -3;   // no arrangement: the count stays
    EXPECT_EQ(host->dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), nullptr), 1);
    runBlock(64, out, 1);
    // Still +2, twice the mono input's first sample, so the refused count of -3 did not disturb
    // the mono setting.
    EXPECT_FLOAT_EQ(out[1][0], 2.0f);
}

TEST_F(TarsisVSTTest, MidiEventsReachTheInstanceBeforeTheAudio)
{
    ASSERT_NE(createAndStart(), nullptr);
    VstMidiEvent noteOn{};
    noteOn.type = kVstMidiType;
    noteOn.byteSize = sizeof(VstMidiEvent);
    noteOn.deltaFrames = 12;
    noteOn.midiData[0] = static_cast<char>(0x91);
    noteOn.midiData[1] = 60;
    noteOn.midiData[2] = 127;
    VstEvent sysEx{};
    // Placed between the two MIDI events: it must be skipped without ending the list, so the
    // controller is still found as the second event.
    sysEx.type = kVstSysExType;
    VstMidiEvent controller = noteOn;
    controller.deltaFrames = 40;
    controller.midiData[0] = static_cast<char>(0xB0);
    controller.midiData[1] = 7;
    controller.midiData[2] = 64;

    // Laid out like VstEvents but with room for three pointers, as the SDK's own struct declares
    // two. The dispatcher takes it as a plain pointer.
    struct
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[3];
    } list{3, 0, {reinterpret_cast<VstEvent*>(&noteOn), &sysEx, reinterpret_cast<VstEvent*>(&controller)}};
    EXPECT_EQ(host->dispatch(effProcessEvents, 0, 0, &list), 1);
    EXPECT_TRUE(instance()->mMidi.empty());   // handed over with the next block

    std::vector<std::vector<float>> out;
    runBlock(64, out);
    ASSERT_EQ(instance()->mMidi.size(), 2u);
    EXPECT_EQ(instance()->mMidi[0].deltaFrames, 12);
    // midiData holds plain chars, where 0x91 may be negative; the status must arrive as 0x91 and
    // not sign-extended.
    EXPECT_EQ(instance()->mMidi[0].status, 0x91);
    EXPECT_EQ(instance()->mMidi[0].data1, 60);
    // Velocity 127 is the top of the MIDI range and arrives scaled to 1.0.
    EXPECT_FLOAT_EQ(instance()->mMidi[0].velocity, 1.0f);
    EXPECT_EQ(instance()->mMidi[1].deltaFrames, 40);
    EXPECT_EQ(instance()->mMidi[1].data2, 64);

    runBlock(64, out);   // the list was emptied
    EXPECT_EQ(instance()->mMidi.size(), 2u);
}

TEST_F(TarsisVSTTest, HostValuesAreNotReportedBack)
{
    ASSERT_NE(createAndStart(), nullptr);
    host->clearCalls();
    host->setParameter(Vst2Test::kGain, 0.75f);
    EXPECT_EQ(host->count(audioMasterAutomate), 0);
    EXPECT_FLOAT_EQ(host->getParameter(Vst2Test::kGain), 0.75f);
    // The gain row spans 0 to 2, so the host's 0.75 becomes 1.5 in the instance.
    EXPECT_FLOAT_EQ(instance()->parameters().getProperty(Vst2Test::kGain)->getCurrentValue(), 1.5f);

    host->setParameter(7, 0.5f);   // no such parameter
    host->setParameter(-1, 0.5f);
    // Indices outside the two offered parameters read as 0, and the writes above are dropped
    // without a report.
    EXPECT_FLOAT_EQ(host->getParameter(7), 0.0f);
    EXPECT_EQ(host->count(audioMasterAutomate), 0);
}

TEST_F(TarsisVSTTest, InstanceChangesAreReportedAndTheirEchoIgnored)
{
    ASSERT_NE(createAndStart(), nullptr);
    int echoes = 0;
    // Runs inside the adapter's call to the host, so the echo arrives while setValue is still
    // under way. It sends 0 and not the reported value, because an accepted echo would then
    // visibly move the gain.
    host->onAutomate = [&](const Vst2TestHost::HostCall& call) {
        ++echoes;
        host->setParameter(call.index, 0.0f);   // a host that sets what it was told, at once
    };
    host->clearCalls();
    Tarsis::ParameterProperty* gain = instance()->parameters().getProperty(Vst2Test::kGain);
    // setValue takes the plain value, while the host hears the normalized one: 0.5 in a range of 0
    // to 2 is reported as 0.25.
    gain->setValue(0.5f);   // an editor knob
    ASSERT_EQ(host->count(audioMasterAutomate), 1);
    EXPECT_EQ(host->calls.back().index, Vst2Test::kGain);
    EXPECT_FLOAT_EQ(host->calls.back().opt, 0.25f);
    EXPECT_EQ(echoes, 1);
    EXPECT_FLOAT_EQ(gain->getCurrentValue(), 0.5f);   // the echo changed nothing

    instance()->beginEdit(Vst2Test::kFrequency);
    instance()->performEdit(Vst2Test::kFrequency, 0.125f);
    instance()->endEdit(Vst2Test::kFrequency);
    instance()->performEdit(-1, 0.5f);   // not automatable: nothing
    EXPECT_EQ(host->count(audioMasterBeginEdit), 1);
    EXPECT_EQ(host->count(audioMasterEndEdit), 1);
    // One report from the knob and one from performEdit make 2; the edit of index -1 adds none.
    EXPECT_EQ(host->count(audioMasterAutomate), 2);

    // The hidden parameter is no automation.
    instance()->parameters().getProperty(Vst2Test::kHidden)->setValue(1.0f);
    EXPECT_EQ(host->count(audioMasterAutomate), 2);

    // After the echo, a plain host value is applied again.
    host->onAutomate = nullptr;
    host->setParameter(Vst2Test::kGain, 1.0f);
    // A guard against echoes that stayed up after the report would swallow this value; the host's
    // 1.0 must reach the top of the range, 2.0.
    EXPECT_FLOAT_EQ(gain->getCurrentValue(), 2.0f);
}

TEST_F(TarsisVSTTest, ParameterTextsAreCutToTheChosenCapacity)
{
    ASSERT_NE(createAndStart(), nullptr);
    host->setParameter(Vst2Test::kFrequency, 0.5f);
    char expectedDisplay[256] = {};
    // The expected text comes from the renderer and not from a literal, so a change of number
    // format does not break the test. It has to run after the value is set.
    Tarsis::renderPropertyText(instance()->parameters().getProperty(Vst2Test::kFrequency), expectedDisplay,
                               true, false, true);
    // An empty text here would let an adapter that writes nothing pass the display case.
    ASSERT_GT(std::strlen(expectedDisplay), 0u);

    struct Case
    {
        VstInt32 opcode;
        VstInt32 index;
        std::string expected;
    };
    const Case cases[] = {
        {effGetParamName, Vst2Test::kFrequency, "Freq"},
        {effGetParamName, Vst2Test::kGain, "Output Gain Amount Left"},   // 29 characters cut to 23
        {effGetParamLabel, Vst2Test::kFrequency, "Hz"},
        {effGetParamLabel, Vst2Test::kGain, "dB"},
        {effGetParamDisplay, Vst2Test::kFrequency, std::string(expectedDisplay).substr(0, 23)},
        {effGetParamName, 2, ""},   // the hidden parameter is not offered
        {effGetParamLabel, 9, ""},
        {effGetParamDisplay, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        int terminatedAt = -1;
        EXPECT_EQ(host->text(c.opcode, c.index, &terminatedAt), c.expected);
        // The terminator has to lie inside the capacity, also for the empty texts of the indices
        // that are not offered.
        EXPECT_LT(terminatedAt, TarsisVST::kParameterTextCapacity);
    }
    EXPECT_EQ(host->dispatch(effCanBeAutomated, Vst2Test::kGain), 1);
    EXPECT_EQ(host->dispatch(effCanBeAutomated, 5), 0);
    char text[] = "12";
    // Parameter 0 exists, yet the answer is 0: the adapter does not turn typed text into a value.
    EXPECT_EQ(host->dispatch(effString2Parameter, 0, 0, text), 0);
}

TEST_F(TarsisVSTTest, ParameterPropertiesCarryTheLongNameAndSevenCharacters)
{
    ASSERT_NE(createAndStart(), nullptr);
    VstParameterProperties properties;
    // Old content of 'x' shows which fields the adapter filled in; the empty category label
    // checked below must have been written.
    std::memset(&properties, 'x', sizeof(properties));
    EXPECT_EQ(host->dispatch(effGetParameterProperties, Vst2Test::kFrequency, 0, &properties), 1);
    EXPECT_STREQ(properties.label, "Frequency");
    // Cut from the long name "Frequency" and not taken from the short name "Freq": seven
    // characters and a terminator.
    EXPECT_STREQ(properties.shortLabel, "Frequen");
    EXPECT_EQ(properties.displayIndex, 0);
    EXPECT_EQ(properties.flags, 0);
    EXPECT_EQ(properties.categoryLabel[0], '\0');
    EXPECT_EQ(host->dispatch(effGetParameterProperties, Vst2Test::kGain, 0, &properties), 1);
    // The cut falls right after the space, which is kept.
    EXPECT_STREQ(properties.shortLabel, "Output ");
    EXPECT_EQ(properties.displayIndex, 1);
    EXPECT_EQ(host->dispatch(effGetParameterProperties, 4, 0, &properties), 0);
}

TEST_F(TarsisVSTTest, ProgramAndBankChunksRoundTrip)
{
    ASSERT_NE(createAndStart(), nullptr);
    host->setParameter(Vst2Test::kGain, 0.25f);
    host->setParameter(Vst2Test::kFrequency, 0.5f);
    std::vector<char> preset = host->chunk(true);
    std::vector<char> bank = host->chunk(false);
    ASSERT_FALSE(preset.empty());
    // The instance has a single getDataChunk without a preset flag, so both kinds hold the same
    // bytes.
    EXPECT_EQ(preset, bank);

    for (bool isPreset : {true, false}) {
        SCOPED_TRACE(isPreset);
        // Both parameters are moved off their saved values, so finding 0.25 and 0.5 again proves
        // that the chunk was applied.
        host->setParameter(Vst2Test::kGain, 1.0f);
        host->setParameter(Vst2Test::kFrequency, 0.0f);
        host->clearCalls();
        std::vector<char> bytes = isPreset ? preset : bank;
        // Success is answered with the chunk's length and failure with 0, so a host can tell them
        // apart.
        EXPECT_EQ(host->setChunk(bytes, isPreset), static_cast<VstIntPtr>(bytes.size()));
        EXPECT_FLOAT_EQ(host->getParameter(Vst2Test::kGain), 0.25f);
        EXPECT_FLOAT_EQ(host->getParameter(Vst2Test::kFrequency), 0.5f);
        EXPECT_EQ(host->count(audioMasterUpdateDisplay), 1);
    }

    // Damaged chunks: the reader refuses them; nothing crashes, nothing changes, and the host is
    // answered 0 (nothing loaded) without a display update.
    const int loads = instance()->mChunkLoads;
    host->clearCalls();
    std::vector<char> truncated(preset.begin(), preset.begin() + static_cast<long>(preset.size() / 2));
    EXPECT_EQ(host->setChunk(truncated, true), 0);
    std::vector<char> garbage(64, '\x7F');
    EXPECT_EQ(host->setChunk(garbage, false), 0);
    EXPECT_EQ(host->count(audioMasterUpdateDisplay), 0);
    // setDataChunk counts before it reads, so 2 more loads show that both damaged chunks reached
    // the instance and were refused by the reader, not by the adapter.
    EXPECT_EQ(instance()->mChunkLoads, loads + 2);
    EXPECT_FLOAT_EQ(host->getParameter(Vst2Test::kGain), 0.25f);
    EXPECT_EQ(host->dispatch(effSetChunk, 1, 16, nullptr), 0);   // no bytes: not passed on
    EXPECT_EQ(instance()->mChunkLoads, loads + 2);
    EXPECT_EQ(host->dispatch(effBeginLoadBank, 0, 0, nullptr), 1);
    EXPECT_EQ(host->dispatch(effBeginLoadProgram, 0, 0, nullptr), 1);
}

TEST_F(TarsisVSTTest, CanDoAnswersByPluginType)
{
    struct Case
    {
        const char* text;
        VstInt32 effect;
        VstInt32 midiEffect;
    };
    // The match is exact and respects case: "bypass" is known, "Bypass" is not. The three event
    // texts depend on the plug-in type.
    const Case cases[] = {
        {"receiveVstMidiEvent", 0, 1},
        {"sendVstMidiEvent", 0, 1},
        {"receiveVstEvents", 0, 1},
        {"receiveVstTimeInfo", 1, 1},
        {"bypass", 1, 1},
        {"Bypass", 0, 0},
        {"offline", 0, 0},
        {"", 0, 0},
    };
    for (int64_t type : {Tarsis::kPluginTypeEffect, Tarsis::kPluginTypeMidiEffect}) {
        // Resets first, so the second type does not inherit the changed description of the first.
        gBundle.reset();
        gBundle.descriptions[0].pluginType = type;
        gBundle.descriptions[0].numMidiChannels = 16;
        ASSERT_NE(createAndStart(), nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(host->canDo(c.text), type == Tarsis::kPluginTypeEffect ? c.effect : c.midiEffect);
        }
        // The description states 16 channels for both types, but a plain effect takes no MIDI and
        // answers 0.
        EXPECT_EQ(host->dispatch(effGetNumMidiInputChannels), type == Tarsis::kPluginTypeEffect ? 0 : 16);
    }
}

TEST_F(TarsisVSTTest, VendorSpecificCalls)
{
    ASSERT_NE(createAndStart(), nullptr);
    struct Case
    {
        const char* value;
        const char* index;
        VstIntPtr expected;
        int resets;
    };
    // Both codes have to match: "qRST" resets with "qAud", but neither "qAux" nor another value
    // does.
    const Case cases[] = {
        {"qRST", "qAud", 1, 1}, {"qRST", "qAux", 0, 0},
        {"Whee", "stCA", 0, 0},   // no editor wrapper: not taken
        {"Whee", "stCa", 0, 0}, {"xxxx", "qAud", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The counter runs on through the cases, so each one is judged by its difference.
        const int before = instance()->mResets;
        EXPECT_EQ(host->dispatch(effVendorSpecific, fourCC(c.index), fourCC(c.value), nullptr, 1.0f),
                  c.expected);
        EXPECT_EQ(instance()->mResets - before, c.resets);
    }
}

TEST_F(TarsisVSTTest, SideChainInputDependsOnTheHost)
{
    struct Case
    {
        const char* product;
        VstInt32 vendorVersion;
        VstInt32 expectedInputs;
    };
    // Two inputs go to a host named exactly "Cubase", in either case, with a version below 7000;
    // 6999 and 7000 mark the border. "Cubase 6" is another name and gets four: the stereo input
    // and a stereo side chain.
    const Case cases[] = {
        {"Cubase", 6500, 2},   {"CUBASE", 6999, 2}, {"Cubase", 7000, 4},
        {"Cubase 6", 6500, 4}, {"REAPER", 6500, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        gBundle.reset();
        gBundle.descriptions[0].hasSideChain = true;
        // Product and version are set before create(), because the number of inputs is already
        // fixed when the entry returns.
        host = std::make_unique<CVst2Host>();
        host->product = c.product;
        host->vendorVersion = c.vendorVersion;
        AEffect* e = host->create(TarsisVST::pluginMain);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->numInputs, c.expectedInputs);
        EXPECT_EQ(e->numOutputs, 2);
    }
}

TEST_F(TarsisVSTTest, ShellEnumeratesItsPluginsAndCreatesTheChosenOne)
{
    // Three copies of the plain description, told apart by name and ID alone. The third has a null
    // name, which the shell has to list as an empty one.
    gBundle.descriptions.resize(3, gBundle.descriptions[0]);
    const char* names[] = {"First", "Second", nullptr};
    const VstInt32 ids[] = {fourCC("Sh01"), fourCC("Sh02"), fourCC("Sh03")};
    for (int i = 0; i < 3; ++i) {
        gBundle.descriptions[i].name = names[i];
        gBundle.descriptions[i].pluginID = ids[i];
    }

    host = std::make_unique<CVst2Host>();
    host->shellCategoryAnswer = 1;
    AEffect* shell = host->create(TarsisVST::pluginMain);
    ASSERT_NE(shell, nullptr);
    // The shell serves the enumeration without an instance behind it.
    EXPECT_EQ(instance(), nullptr);
    EXPECT_EQ(shell->uniqueID, 0);
    EXPECT_EQ(host->dispatch(effGetPlugCategory), kPlugCategShell);
    std::vector<std::vector<float>> out;
    runBlock(32, out);   // nothing to process with, nothing crashes
    EXPECT_EQ(host->chunk(true).size(), 0u);

    // After the last plug-in the shell answers ID 0 with an empty name and begins again, so the
    // second round must list the same three.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            char name[kVstMaxNameLen];
            std::memset(name, 'x', sizeof(name));
            EXPECT_EQ(host->dispatch(effShellGetNextPlugin, 0, 0, name), ids[i]);
            EXPECT_STREQ(name, names[i] ? names[i] : "");
        }
        char name[kVstMaxNameLen] = "x";
        EXPECT_EQ(host->dispatch(effShellGetNextPlugin, 0, 0, name), 0);
        EXPECT_STREQ(name, "");
    }

    host = std::make_unique<CVst2Host>();
    host->shellCategoryAnswer = 1;
    // The same shell host, but now naming a plug-in: the entry makes that one in place of the
    // shell.
    host->currentId = ids[1];
    AEffect* chosen = host->create(TarsisVST::pluginMain);
    ASSERT_NE(instance(), nullptr);
    EXPECT_EQ(instance()->mPluginID, ids[1]);
    EXPECT_EQ(chosen->uniqueID, ids[1]);
    EXPECT_EQ(host->text(effGetEffectName), "Second");
    EXPECT_EQ(host->dispatch(effGetPlugCategory), kPlugCategUnknown);

    host = std::make_unique<CVst2Host>();   // a host without shell support gets the first
    AEffect* first = host->create(TarsisVST::pluginMain);
    // The order of the descriptions decides here, so the first in the list is the one such a host
    // loads.
    EXPECT_EQ(first->uniqueID, ids[0]);
}

TEST_F(TarsisVSTTest, WithoutAnInstanceEveryCallAnswersNothing)
{
    // createTarsisInstance now returns null, yet the entry still hands out an effect, so every
    // call below has to cope without an instance.
    gBundle.failCreation = true;
    AEffect* e = createAndStart();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->numInputs, 1);   // the layer's defaults
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(host->dispatch(effGetPlugCategory), kPlugCategShell);
    host->setParameter(0, 0.5f);
    EXPECT_FLOAT_EQ(host->getParameter(0), 0.0f);
    EXPECT_EQ(host->text(effGetParamName, 0), "");
    EXPECT_EQ(host->text(effGetProgramName), "");
    EXPECT_EQ(host->chunk(false).size(), 0u);
    std::vector<char> bytes(8, 0);
    EXPECT_EQ(host->setChunk(bytes, true), 0);
    EXPECT_EQ(host->dispatch(effSetBypass, 0, 1), 0);
    EXPECT_EQ(host->dispatch(effVendorSpecific, fourCC("qAud"), fourCC("qRST")), 0);
    VstParameterProperties properties;
    EXPECT_EQ(host->dispatch(effGetParameterProperties, 0, 0, &properties), 0);
    std::vector<std::vector<float>> out;
    // Nothing is compared: the block just has to run through without an instance to process it.
    runBlock(16, out);
}

TEST_F(TarsisVSTTest, InstrumentIsASynthThatAsksForMidi)
{
    gBundle.descriptions[0].pluginType = Tarsis::kPluginTypeInstrument;
    // Made without starting, so switching the mains on below is the test's own step and its MIDI
    // request can be counted alone.
    AEffect* e = create();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flags & effFlagsIsSynth);
    EXPECT_EQ(host->dispatch(effGetPlugCategory), kPlugCategSynth);
    host->clearCalls();
    host->dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(host->count(audioMasterWantMidi), 1);
}

TEST_F(TarsisVSTTest, SuspendResumeAndBypassResetTheInstance)
{
    ASSERT_NE(createAndStart(), nullptr);
    // Starting the host may already have reset the instance, so the count is compared with this
    // one.
    const int before = instance()->mResets;
    host->dispatch(effMainsChanged, 0, 0);
    host->dispatch(effMainsChanged, 0, 1);
    // Switching the mains off and on again resets once each.
    EXPECT_EQ(instance()->mResets, before + 2);
    EXPECT_EQ(host->dispatch(effSetBypass, 0, 1), 1);
    EXPECT_TRUE(instance()->getBypass());
    EXPECT_EQ(host->dispatch(effSetBypass, 0, 0), 1);
    EXPECT_FALSE(instance()->getBypass());
    EXPECT_EQ(host->dispatch(effEditIdle), 0);
    EXPECT_EQ(host->dispatch(effEditGetRect), 0);   // no editor yet
}
