// Audio Unit adapter: the render path and the host's transport.
#include "TarsisAU.h"

#include "AudioBusInformation.h"
#include "AutomationSync.h"
#include "BeatHelpers.h"

#include <algorithm>

namespace Tarsis {

// Render carries one host block through the plug-in: queued MIDI first, then pulled input and
// prepared output buffers, then the host's transport, then the audio in one or more sub-blocks.
// refreshHostTime fills the transport for two callers. Render starts it from mHostTime and writes
// the result back, while CB_getHostTempo starts from a fresh struct and keeps just the tempo. Both
// fall back on mLastTempo, which Render's call updates and the tempo callback's call leaves alone.
void TarsisAU::refreshHostTime(CHostTimeInfo& time, bool storeTempo)
{
    time.tempo = float(mLastTempo.load(std::memory_order_relaxed));
    Float64 beat = 0.0;
    Float64 tempo = 0.0;
    // A host answering a tempo of 0 or less would turn every position into infinity: such an
    // answer is taken as no answer.
    if (CallHostBeatAndTempo(&beat, &tempo) == noErr && tempo > 0.0) {
        time.tempo = float(tempo);
        if (storeTempo) {
            mLastTempo.store(tempo, std::memory_order_relaxed);
        }
        time.quarterNotePosition = beat;
        // Seconds per beat times beats times rate: tempo 120, beat 4 and 48000 Hz give 0.5 * 4 *
        // 48000 = 96000 samples. This value stands only if the transport call further down gets no
        // answer.
        time.samplePosition = 60.0 / tempo * beat * mSampleRate;
    }
    UInt32 deltaToNextBeat = 0;
    Float32 numerator = 0.0f;
    UInt32 denominator = 0;
    Float64 measureDownBeat = 0.0;
    if (CallHostMusicalTimeLocation(&deltaToNextBeat, &numerator, &denominator, &measureDownBeat) == noErr) {
        // Depends on the tempo and quarter-note position settled above, so the beat-and-tempo call
        // has to come first. If that call failed, these are the stored tempo and the position the
        // caller passed in.
        time.samplesToNextBeat =
            Helpers::getSamplesToNextBeat(time.tempo, time.quarterNotePosition, mSampleRate);
        time.timeSignatureNumerator = int64_t(numerator);
        time.timeSignatureDenominator = int64_t(denominator);
    }
    Boolean playing = false;
    Boolean changed = false;
    Boolean cycling = false;
    Float64 sampleInTimeLine = 0.0;
    Float64 cycleStart = 0.0;
    Float64 cycleEnd = 0.0;
    if (CallHostTransportState(&playing, &changed, &sampleInTimeLine, &cycling, &cycleStart, &cycleEnd) ==
        noErr) {
        time.playing = playing != 0;
        time.cycleActive = cycling != 0;
        time.transportChanged = changed != 0;
        // The host's own timeline position wins over the one derived from the beat, which is why
        // this step comes later.
        time.samplePosition = sampleInTimeLine;
    } else {
        // A host without transport information is taken to be playing, not looping and just
        // changed; samplePosition keeps what it had.
        time.transportChanged = true;
        time.playing = true;
        time.cycleActive = false;
    }
    time.barStart = 0.0;
    time.recording = false;
    time.automationWriting = false;
    time.automationReading = false;
}

float TarsisAU::CB_getHostTempo()
{
    CHostTimeInfo copy;
    refreshHostTime(copy, false);
    return copy.tempo;
}

OSStatus TarsisAU::Render(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp, UInt32 frames)
{
    mLastTimeStamp = timeStamp;

    // Events are handed over before the output checks, so they reach the plug-in even when this
    // block ends in an error.
    std::vector<TarsisMidiEvent>& midi = mMidiQueue.scratch();
    if (mMidiQueue.drainInto(midi)) {
        mPlugin->processMidiEventList(midi);
        midi.clear();
    }

    // Counts the leading buses whose pointers are valid. It stays 0 when the main bus fails, and
    // processing then goes on without input.
    int inputBuses = 0;
    if (mDescription.numInputs > 0) {
        // Each input bus is handed over only when its pull worked; the side chain only behind
        // the main bus, whose position it cannot take.
        const int wanted = mHasSideChain ? 2 : 1;
        for (int bus = 0; bus < wanted; ++bus) {
            AUInputElement* input = GetInput(UInt32(bus));
            if (input == nullptr ||
                input->PullInput(flags, timeStamp, AudioUnitElement(bus), frames) != noErr) {
                break;
            }
            float* left = input->GetChannelData(0);
            float* right = input->GetBufferList().mNumberBuffers >= 2 ? input->GetChannelData(1) : left;
            if (left == nullptr || right == nullptr) {
                break;
            }
            // Two slots per bus: the side chain, bus 1, fills indices 2 and 3. A mono bus has the
            // same pointer in both slots.
            mInputChannels[size_t(bus) * 2] = left;
            mInputChannels[size_t(bus) * 2 + 1] = right;
            inputBuses = bus + 1;
        }
    }

    const UInt32 outputElements = Outputs().GetNumberOfElements();
    for (int bus = 0; bus < mOutputBusCount; ++bus) {
        // Plug-in buses beyond the host's elements wrap round: with 4 buses and 2 elements, buses
        // 2 and 3 take elements 0 and 1 again.
        AUOutputElement* output = outputElements == 0 ? nullptr : GetOutput(UInt32(bus) % outputElements);
        if (output == nullptr) {
            return -1;
        }
        AudioBufferList& list = output->PrepareBuffer(frames);
        if (list.mNumberBuffers == 0 || list.mBuffers[0].mData == nullptr) {
            return -1;
        }
        float* left = static_cast<float*>(list.mBuffers[0].mData);
        float* right = list.mNumberBuffers >= 2 && list.mBuffers[1].mData != nullptr
                           ? static_cast<float*>(list.mBuffers[1].mData)
                           : left;
        mOutputChannels[size_t(bus) * 2] = left;
        mOutputChannels[size_t(bus) * 2 + 1] = right;
    }

    // The block size only grows here: after 512, a block of 256 changes nothing, while 1024 is set
    // between suspend and resume.
    if (int64_t(frames) > mLargestBlock) {
        mLargestBlock = frames;
        mPlugin->suspend();
        mPlugin->setBlockSize(long(frames));
        mPlugin->resume();
    }

    // Starting from the previous block's values keeps what the host leaves unanswered, such as the
    // time signature. The time stamp's position is the last resort, behind the beat and the
    // timeline.
    CHostTimeInfo time = mHostTime;
    time.samplePosition = timeStamp.mSampleTime;
    refreshHostTime(time, true);
    mHostTime = time;

    AudioBusInformation buses(mInputChannels.data(), inputBuses, mOutputChannels.data(), mOutputBusCount,
                              int(frames));
    buses.hostTime = time;

    mPlugin->prepareSyncParameterSet(buses.hostTime, int(frames));
    long subBlock = mPlugin->getDesiredProcessBlockSize();
    // A block is split only if it holds at least two sub-blocks: with 64, 100 frames run whole and
    // 128 run as two. A size of 0 or less also means the whole block, which keeps the loop below
    // moving.
    if (subBlock <= 0 || int64_t(frames) < 2 * int64_t(subBlock)) {
        subBlock = long(frames);
    }
    int remaining = int(frames);
    while (remaining > 0) {
        // The last piece may be shorter: 200 frames at 64 run as 64, 64, 64 and 8.
        int n = int(std::min<long>(remaining, subBlock));
        if (mPlugin->getAutomationSyncResoltution() != kAutomationSyncOff) {
            mPlugin->syncSetParameters(n);
        }
        buses.frames = n;
        mPlugin->processAudio(buses);
        buses.advanceInput(n);
        buses.advanceOutput(n);
        // Only the copy in buses moves on, so mHostTime still describes the start of the block.
        buses.hostTime.advance(n, mSampleRate);
        remaining -= n;
    }
    mPlugin->clearSyncSetEvents();
    // The same flags went through the input pull, which may have marked silence; that says nothing
    // about what the plug-in produced.
    flags &= ~AudioUnitRenderActionFlags(kAudioUnitRenderAction_OutputIsSilence);
    return noErr;
}

}   // namespace Tarsis
