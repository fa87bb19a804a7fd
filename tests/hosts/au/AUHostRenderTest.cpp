// Rendering through the host: sub-blocks, longer blocks, buses, host time and MIDI.
#include "AUHostFixture.h"

namespace AUTestHost {

// Renders known sines or constants through the unit and compares the host's output with what the
// probe recorded for each block it processed: frames, input buses, host time and MIDI. A host
// block may reach the plug-in as several sub-blocks, so one render can leave several records.
// Settings in gProbe are made before the unit is opened. Tests that loop over cases close the host
// at the end of each one and open a new one for the next.
class AUHostRenderTest : public AUHostFixture
{
protected:
    std::vector<int> blockFrames()
    {
        std::vector<int> frames;
        for (const CAUProbeInstance::Block& block : probe().mBlocks) {
            frames.push_back(block.frames);
        }
        // Emptied after reading, so a later call reports just the renders made since.
        probe().mBlocks.clear();
        return frames;
    }
};

TEST_F(AUHostRenderTest, HostBlocksAreCutIntoTheDesiredSubBlocks)
{
    struct Case
    {
        long desired;
        UInt32 frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {-1, 1000, {1000}},                // no desired size: whole
        {512, 1000, {1000}},               // shorter than twice the size: whole
        {512, 1024, {512, 512}},           // exactly twice
        {512, 1100, {512, 512, 76}},       // remainder last
        {100, 350, {100, 100, 100, 50}},   // several
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // SetUp runs once per test and not once per case, so each case writes its own setting
        // before opening the unit.
        gProbe.desiredBlockSize = c.desired;
        openAndInitialise();
        ASSERT_EQ(host->render(c.frames), noErr);
        EXPECT_EQ(blockFrames(), c.expected);
        host->close();
    }
}

TEST_F(AUHostRenderTest, ALongerBlockThanEverBeforeRaisesTheBlockSizeFirst)
{
    // The three renders take 1024 + 4096 + 2048 = 7168 samples, which the signal must cover.
    openAndInitialise(20000);
    const UInt32 maxFrames = 1024;
    ASSERT_EQ(host->set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, maxFrames),
              noErr);
    // Drops the calls from opening, initialising and the size change.
    probe().takeCalls();

    ASSERT_EQ(host->render(1024), noErr);
    EXPECT_EQ(probe().takeCalls(), std::vector<std::string>{"process 1024"});

    // Four times the announced maximum. The block is accepted, but the plug-in has to be
    // suspended, resized and resumed before it may see 4096 frames.
    ASSERT_EQ(host->render(4096), noErr);
    EXPECT_EQ(probe().takeCalls(),
              (std::vector<std::string>{"suspend", "setBlockSize 4096", "resume", "process 4096"}));
    EXPECT_EQ(adapter().getLargestBlock(), 4096);

    // Shorter blocks afterwards keep the size.
    ASSERT_EQ(host->render(2048), noErr);
    EXPECT_EQ(probe().takeCalls(), std::vector<std::string>{"process 2048"});

    // The longer block's audio came through whole, sub-block boundaries included.
    const std::vector<float> left = sine(20000, 441.0f);
    for (size_t i = 0; i < 2048; ++i) {
        // The third render starts after 1024 + 4096 = 5120 samples, so a sample lost or repeated
        // in the earlier blocks would shift this comparison.
        ASSERT_FLOAT_EQ(host->mOutput[0][i], left[1024 + 4096 + i]) << i;
    }
}

TEST_F(AUHostRenderTest, SignalPassesWithTheGainParameterAppliedAtOnce)
{
    openAndInitialise();
    const float quarter = 0.25f;   // normalised: a plain gain of 0.5 in 0..2
    // Sent with a buffer offset of 300 in a block of 512; samples before 300 must be scaled as
    // well.
    ASSERT_EQ(AudioUnitSetParameter(host->unit(), kGain, kAudioUnitScope_Global, 0, quarter, 300), noErr);
    ASSERT_EQ(host->render(512), noErr);
    const std::vector<float> left = sine(512, 441.0f);
    const std::vector<float> right = sine(512, 882.0f);
    // The buffer offset of the host's change is not used: the whole block has the new gain.
    for (size_t i = 0; i < 512; ++i) {
        ASSERT_FLOAT_EQ(host->mOutput[0][i], left[i] * 0.5f) << i;
        ASSERT_FLOAT_EQ(host->mOutput[1][i], right[i] * 0.5f) << i;
    }
    // The silence flag would let a host ignore the buffers, so it must be clear when there is
    // signal.
    EXPECT_EQ(host->mLastFlags & kAudioUnitRenderAction_OutputIsSilence, 0u);
}

TEST_F(AUHostRenderTest, ChannelLayouts)
{
    struct Case
    {
        const char* name;
        UInt32 inputChannels;
        UInt32 outputChannels;
        bool hostBuffers;
    };
    const Case cases[] = {
        {"stereo", 2, 2, true},
        {"mono in: right is the left", 1, 2, true},
        {"mono out: both channels into one buffer", 2, 1, true},
        {"unit's own buffers", 2, 2, false},
    };
    const std::vector<float> left = sine(256, 441.0f);
    const std::vector<float> right = sine(256, 882.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openUnit();
        // Formats are set before AudioUnitInitialize, because an initialised unit does not
        // normally take a new stream format.
        AudioStreamBasicDescription in = CAStreamBasicDescription::canonical(44100.0, c.inputChannels);
        AudioStreamBasicDescription out = CAStreamBasicDescription::canonical(44100.0, c.outputChannels);
        ASSERT_EQ(host->set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, in), noErr);
        ASSERT_EQ(host->set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, out), noErr);
        // Both channels are supplied even for the mono input, where the right one must not show up
        // in the output.
        host->setInput(0, {left, right});
        ASSERT_EQ(AudioUnitInitialize(host->unit()), noErr);
        ASSERT_EQ(host->render(256, c.outputChannels, c.hostBuffers), noErr);
        for (size_t i = 0; i < 256; ++i) {
            const float expectedLeft = left[i];
            // With one input channel the left signal feeds both sides of the plug-in.
            const float expectedRight = c.inputChannels == 1 ? left[i] : right[i];
            if (c.outputChannels == 1) {
                // The right channel is written last.
                ASSERT_FLOAT_EQ(host->mOutput[0][i], expectedRight) << i;
            } else {
                ASSERT_FLOAT_EQ(host->mOutput[0][i], expectedLeft) << i;
                ASSERT_FLOAT_EQ(host->mOutput[1][i], expectedRight) << i;
            }
        }
        host->close();
    }
}

TEST_F(AUHostRenderTest, FailedInputPullsLeaveTheirBusesOut)
{
    struct Case
    {
        const char* name;
        bool sideChain;
        bool mainFails;
        bool sideChainFails;
        int expectedBuses;
    };
    // The main bus decides: if it fails, a working side chain is left out too, giving 0 buses and
    // not 1. A failed side chain costs just itself.
    const Case cases[] = {
        {"main only", false, false, false, 1},
        {"main fails", false, true, false, 0},
        {"main and side chain", true, false, false, 2},
        {"side chain fails", true, false, true, 1},
        {"main fails, side chain works", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, since the value from the case before would otherwise remain.
        gProbe.hasSideChain = c.sideChain;
        openUnit();
        if (c.mainFails) {
            host->failInput(0);
        } else {
            host->setInput(0, {std::vector<float>(512, 0.5f)});
        }
        if (c.sideChain) {
            if (c.sideChainFails) {
                host->failInput(1);
            } else {
                host->setInput(1, {std::vector<float>(512, 0.75f)});
            }
        }
        ASSERT_EQ(AudioUnitInitialize(host->unit()), noErr);
        // A failed pull does not fail the render; the plug-in is still called, with fewer buses.
        ASSERT_EQ(host->render(256), noErr);
        ASSERT_EQ(probe().mBlocks.size(), 1u);
        EXPECT_EQ(probe().mBlocks[0].inputBuses, c.expectedBuses);
        // Without an input bus the probe's output is 0.25, which differs from the main signal's
        // 0.5 and the side chain's 0.75, so the value tells which source was heard.
        EXPECT_FLOAT_EQ(host->mOutput[0][0], c.expectedBuses == 0 ? 0.25f : 0.5f);
        if (c.expectedBuses == 2) {
            EXPECT_FLOAT_EQ(probe().mBlocks[0].sideChainFirstSample, 0.75f);
        }
        host->close();
    }
}

TEST_F(AUHostRenderTest, WithoutHostCallbacksThePluginSeesADefaultPlayingTransport)
{
    openAndInitialise();
    // Without a transport callback, the render time stamp is the source of the sample position.
    host->mSampleTime = 5000.0;
    ASSERT_EQ(host->render(256), noErr);
    const Tarsis::CHostTimeInfo& time = probe().mBlocks.at(0).time;
    EXPECT_FLOAT_EQ(time.tempo, 10.0f);
    EXPECT_TRUE(time.playing);
    EXPECT_TRUE(time.transportChanged);
    EXPECT_FALSE(time.cycleActive);
    EXPECT_DOUBLE_EQ(time.samplePosition, 5000.0);
    // The adapter answers with the same default tempo when the plug-in asks outside the time
    // structure.
    EXPECT_FLOAT_EQ(adapter().CB_getHostTempo(), 10.0f);
}

TEST_F(AUHostRenderTest, HostTransportIsReadAndAdvancedPerSubBlock)
{
    gProbe.desiredBlockSize = 256;
    openAndInitialise();
    host->mTransport.offersBeatAndTempo = true;
    host->mTransport.beat = 8.0;
    host->mTransport.tempo = 120.0;
    host->mTransport.offersMusicalTime = true;
    host->mTransport.numerator = 7.0f;
    host->mTransport.denominator = 8;
    host->installTransport();

    // 512 is exactly twice the desired 256, so two sub-blocks arrive, each with its own time.
    ASSERT_EQ(host->render(512), noErr);
    ASSERT_EQ(probe().mBlocks.size(), 2u);
    const Tarsis::CHostTimeInfo& first = probe().mBlocks[0].time;
    EXPECT_FLOAT_EQ(first.tempo, 120.0f);
    EXPECT_DOUBLE_EQ(first.quarterNotePosition, 8.0);
    // The position is worked out from the beat: 8 beats at 120 per minute last 4 s, which is
    // 176400 samples.
    EXPECT_DOUBLE_EQ(first.samplePosition, 60.0 / 120.0 * 8.0 * 44100.0);
    EXPECT_EQ(first.timeSignatureNumerator, 7);
    EXPECT_EQ(first.timeSignatureDenominator, 8);
    // One beat at 120 lasts 0.5 s, or 22050 samples. Standing on a beat counts as the full
    // distance to the next one, not as 0.
    EXPECT_EQ(first.samplesToNextBeat, 22050);   // on a beat: a whole beat
    EXPECT_TRUE(first.playing);                  // no transport callback

    const Tarsis::CHostTimeInfo& second = probe().mBlocks[1].time;
    EXPECT_DOUBLE_EQ(second.samplePosition, first.samplePosition + 256);
    // 256 samples of a 22050-sample beat are about 0.0116 beats, so the second sub-block starts
    // near 8.0116.
    EXPECT_NEAR(second.quarterNotePosition, 8.0 + 256.0 * 120.0 / 60.0 / 44100.0, 1e-9);
    // The distance shrinks by the frames already played: 22050 - 256 = 21794.
    EXPECT_EQ(second.samplesToNextBeat, 22050 - 256);

    // The transport callback's position wins, and the tempo is remembered.
    host->mTransport.offersTransport = true;
    host->mTransport.playing = false;
    host->mTransport.cycling = true;
    host->mTransport.sampleInTimeLine = 777.0;
    // Installed again so that the unit gets the transport callback, which was not offered the
    // first time.
    host->installTransport();
    // Ends the life of the records that first and second refer to; neither may be used from here
    // on.
    probe().mBlocks.clear();
    ASSERT_EQ(host->render(256), noErr);
    const Tarsis::CHostTimeInfo& third = probe().mBlocks.at(0).time;
    EXPECT_FALSE(third.playing);
    EXPECT_TRUE(third.cycleActive);
    EXPECT_FALSE(third.transportChanged);
    // The beat is still 8.0 and would give 176400, so 777 shows which source is preferred.
    EXPECT_DOUBLE_EQ(third.samplePosition, 777.0);
    EXPECT_FLOAT_EQ(adapter().CB_getHostTempo(), 120.0f);

    // A tempo of zero is not taken: the last tempo stays.
    host->mTransport.tempo = 0.0;
    host->installTransport();
    probe().mBlocks.clear();
    ASSERT_EQ(host->render(256), noErr);
    EXPECT_FLOAT_EQ(probe().mBlocks.at(0).time.tempo, 120.0f);
    // Turning beats into samples divides by the tempo, and a zero taken over would give infinity.
    EXPECT_TRUE(std::isfinite(probe().mBlocks.at(0).time.samplePosition));
}

TEST_F(AUHostRenderTest, MidiReachesThePluginAtTheNextRender)
{
    openAndInitialise();
    // Status 0x91 is a note-on for the second MIDI channel. The status byte stays whole, and the
    // offset 17 comes out as deltaFrames.
    ASSERT_EQ(MusicDeviceMIDIEvent(host->unit(), 0x91, 60, 100, 17), noErr);
    ASSERT_EQ(MusicDeviceMIDIEvent(host->unit(), 0xB0, 7, 64, 30), noErr);
    // Events wait in a queue until a render hands them over; the plug-in is not called from the
    // MIDI entry.
    EXPECT_TRUE(probe().mMidi.empty());
    ASSERT_EQ(host->render(256), noErr);
    ASSERT_EQ(probe().mMidi.size(), 2u);
    EXPECT_EQ(probe().mMidi[0].status, 0x91);
    EXPECT_EQ(probe().mMidi[0].data1, 60);
    EXPECT_EQ(probe().mMidi[0].data2, 100);
    EXPECT_EQ(probe().mMidi[0].deltaFrames, 17);
    EXPECT_EQ(probe().mMidi[1].status, 0xB0);

    // The queue was emptied; beyond its capacity events are dropped, not reallocated for.
    probe().mMidi.clear();
    // A second render without new events must not deliver the old ones again.
    ASSERT_EQ(host->render(256), noErr);
    EXPECT_TRUE(probe().mMidi.empty());
    // Ten more than fit. The remainder by 128 keeps the note number within MIDI's 7 bits.
    for (UInt32 i = 0; i < Tarsis::CAUMidiQueue::kCapacity + 10; ++i) {
        MusicDeviceMIDIEvent(host->unit(), 0x90, i % 128, 1, 0);
    }
    ASSERT_EQ(host->render(256), noErr);
    // Exactly the capacity arrives, so the ten surplus events are gone and the full queue still
    // works.
    EXPECT_EQ(probe().mMidi.size(), size_t(Tarsis::CAUMidiQueue::kCapacity));
}

TEST_F(AUHostRenderTest, BadHostBuffersAreRefused)
{
    openAndInitialise();
    // 100 samples are 400 bytes, while 256 frames need 1024 for each channel.
    std::vector<float> small(100);
    std::vector<unsigned char> bytes(audioBufferListSize(2));
    auto* list = reinterpret_cast<AudioBufferList*>(bytes.data());
    list->mNumberBuffers = 2;
    list->mBuffers[0] = {1, UInt32(small.size() * sizeof(float)), small.data()};
    list->mBuffers[1] = {1, UInt32(small.size() * sizeof(float)), small.data()};
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp timeStamp{};
    EXPECT_EQ(AudioUnitRender(host->unit(), &flags, &timeStamp, 0, 256, list),
              kAudioUnitErr_TooManyFramesToProcess);
    // One buffer for a two-channel output. 50 frames would fit into the 100 samples, so the buffer
    // count is the sole reason for this refusal.
    list->mNumberBuffers = 1;
    EXPECT_EQ(AudioUnitRender(host->unit(), &flags, &timeStamp, 0, 50, list),
              kAudioUnitErr_FormatNotSupported);
    // Both refusals come before the plug-in is called, so no block was recorded.
    EXPECT_TRUE(probe().mBlocks.empty());
}

}   // namespace AUTestHost
