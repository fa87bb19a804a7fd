// TarsisVST: sample rate, block size, speaker arrangements, bypass, MIDI events and the block.
#include "TarsisVST.h"

#include "AudioBusInformation.h"
#include "BeatHelpers.h"
#include "TarsisOS.h"

#include <algorithm>

// Runs the VST 2 side of the plug-in: host settings go to the base class and to mPlugin, and each
// block is copied into buffers owned here, processed and copied back. MIDI events collect in
// mMidiEvents until processReplacing hands them over ahead of the audio. The buffers depend on
// both block size and speaker arrangement, so a change to either passes through allocateBuffers.
// Without an mPlugin the settings still reach the base class, while events and audio are ignored.
void TarsisVST::suspend()
{
    if (mPlugin) {
        mPlugin->reset();
    }
}

void TarsisVST::resume()
{
    if (mPlugin) {
        mPlugin->reset();
    }
    AudioEffectX::resume();
}

void TarsisVST::setSampleRate(float rate)
{
    AudioEffectX::setSampleRate(rate);
    if (mPlugin) {
        mPlugin->setSampleRate(rate);
    }
}

// Main thread when the host announces a size; audio thread when a block arrives longer than any
// before (the instance then reallocates its own buffers under their locks).
void TarsisVST::setBlockSize(VstInt32 size)
{
    // The base class stores the size in blockSize, which setSpeakerArrangement allocates from and
    // processReplacing compares against, so a longer block triggers this path once and not on
    // every later call.
    AudioEffectX::setBlockSize(size);
    if (mPlugin) {
        mPlugin->setBlockSize(size);
    }
    allocateBuffers(size);
}

void TarsisVST::allocateBuffers(VstInt32 length)
{
    // A negative length has to become 0 before the cast, since -1 as an unsigned long would be a
    // huge size.
    const unsigned long samples = static_cast<unsigned long>(std::max(length, 0));
    // Channels are counted in stereo pairs per bus: a description with 2 inputs needs 4 channels
    // even if the host announced only 2. The floor of 2 guarantees that processReplacing can write
    // own[1] for a mono host.
    const VstInt32 inputs = std::max({2, mInputChannels, 2 * mDescription.numInputs});
    const VstInt32 outputs = std::max({2, mOutputChannels, 2 * mDescription.numOutputs});
    mInputBuffer.alloc(samples, static_cast<unsigned long>(inputs));
    mOutputBuffer.alloc(samples, static_cast<unsigned long>(outputs));
}

bool TarsisVST::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output)
{
    // A negative channel count is no arrangement; it must not become a huge allocation.
    if (input && input->numChannels >= 0) {
        mInputChannels = input->numChannels;
    }
    if (output && output->numChannels >= 0) {
        mOutputChannels = output->numChannels;
    }
    allocateBuffers(blockSize);
    return true;
}

bool TarsisVST::setBypass(bool on)
{
    if (!mPlugin) {
        return false;
    }
    // The instance is reset before the bypass state changes, so the switch starts from a reset
    // state.
    suspend();
    mPlugin->setBypass(on);
    return true;
}

VstInt32 TarsisVST::processEvents(VstEvents* events)
{
    if (!mPlugin) {
        return 0;
    }
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        // Other event types, such as system exclusive, have a different layout behind the common
        // VstEvent header; the cast below is valid only after this test.
        if (!event || event->type != kVstMidiType) {
            continue;
        }
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        Tarsis::TarsisMidiEvent received;
        received.deltaFrames = midi->deltaFrames;
        received.status = static_cast<uint8_t>(midi->midiData[0]);
        received.data1 = static_cast<uint8_t>(midi->midiData[1]);
        received.data2 = static_cast<uint8_t>(midi->midiData[2]);
        // The low four bits carry the MIDI channel and are dropped: status 0x93 gives type 0x90.
        // Velocity maps 0..127 to 0..1, so a data2 of 64 becomes about 0.504.
        received.type = received.status & 0xF0;
        received.velocity = static_cast<float>(received.data2 & 0x7F) / 127.0f;
        mMidiEvents.push_back(received);   // grows only past the reserved storage
    }
    return 1;
}

VstTimeInfo* TarsisVST::currentTimeInfo()
{
    // The mask asks for every time field at once. A host may answer null, and mDefaultTime then
    // stands in, so callers can use the result without a test.
    VstTimeInfo* time = getTimeInfo(0xFFFF);
    return time ? time : &mDefaultTime;
}

// Audio thread. Allocates only when a block is longer than any before.
void TarsisVST::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    if (!mPlugin || sampleFrames <= 0) {
        return;
    }
    // The list is cleared once delivered, otherwise the same notes would be played again in the
    // next block.
    if (!mMidiEvents.empty()) {
        mPlugin->processMidiEventList(mMidiEvents);
        mMidiEvents.clear();
    }
    if (sampleFrames > blockSize) {
        setBlockSize(sampleFrames);
    }
    if (mInputBuffer.getChannelLength() < static_cast<unsigned long>(sampleFrames) ||
        mOutputBuffer.getChannelLength() < static_cast<unsigned long>(sampleFrames)) {
        return;   // the buffers could not be had: the host's outputs stay as they are
    }
    const VstTimeInfo* time = currentTimeInfo();

    mInputBuffer.copy_from(inputs, static_cast<unsigned long>(std::max(mInputChannels, 0)),
                           static_cast<unsigned long>(sampleFrames));
    float** own = mInputBuffer.getChannels();
    // A host with fewer than two input channels gets its first channel duplicated, because the
    // buses are built from channel pairs.
    if (mInputChannels < 2) {
        std::copy(own[0], own[0] + sampleFrames, own[1]);
    }

    Tarsis::AudioBusInformation buses(own, static_cast<int>(mInputBuffer.getChannelCount() / 2),
                                      mOutputBuffer.getChannels(),
                                      static_cast<int>(mOutputBuffer.getChannelCount() / 2), sampleFrames);
    // This is a reference into buses, not a copy: the updates in the loop below are what the next
    // processAudio call sees.
    Tarsis::CHostTimeInfo& hostTime = buses.hostTime;
    hostTime.samplePosition = time->samplePos;
    hostTime.quarterNotePosition = time->ppqPos;
    hostTime.barStart = time->barStartPos;
    hostTime.tempo = static_cast<float>(time->tempo);
    hostTime.samplesToNextBeat =
        Tarsis::Helpers::getSamplesToNextBeat(time->tempo, time->ppqPos, static_cast<double>(sampleRate));
    hostTime.transportChanged = time->flags & kVstTransportChanged;
    hostTime.playing = time->flags & kVstTransportPlaying;
    hostTime.cycleActive = time->flags & kVstTransportCycleActive;
    hostTime.recording = time->flags & kVstTransportRecording;
    hostTime.automationWriting = time->flags & kVstAutomationWriting;
    hostTime.automationReading = time->flags & kVstAutomationReading;

    // Read once, so that the preparation here and the parameter sync in the loop make the same
    // choice for the whole block even if the flag changes meanwhile.
    const bool hostSetting = mHostSetting.load();
    if (!hostSetting) {
        mPlugin->prepareSyncParameterSet(hostTime, sampleFrames);
    }

    long subBlock = mPlugin->getDesiredProcessBlockSize();
    if (subBlock == -1 || subBlock > sampleFrames || subBlock <= 0) {
        subBlock = sampleFrames;   // -1 asks for the whole block; a nonsense size gets it too
    }
    const double tempo = static_cast<double>(hostTime.tempo);
    // At 120 BPM and 48000 Hz a beat lasts 0.5 s or 24000 samples, giving 1/24000 beat per sample.
    // A tempo or rate of zero gives 0, which avoids the division and keeps the musical position
    // still.
    const double beatsPerSample =
        tempo > 0.0 && sampleRate > 0.0f ? 1.0 / ((60.0 / tempo) * sampleRate) : 0.0;

    int remaining = sampleFrames;
    while (remaining > 0) {
        // The last piece takes what is left: 512 frames with a subBlock of 200 run as 200, 200 and
        // 112.
        int length = std::min(remaining, static_cast<int>(subBlock));
        if (mPlugin->getAutomationSyncResoltution() != Tarsis::kAutomationSyncOff && !hostSetting) {
            // Set only around syncSetParameters, so parameter changes made by that call can be
            // told from others.
            mApplying = true;
            mPlugin->syncSetParameters(length);
            mApplying = false;
        }
        buses.frames = length;
        mPlugin->processAudio(buses);
        // Channel pointers and host time must move by the same length, or the next piece would
        // read audio and position from different places.
        buses.advanceInput(length);
        buses.advanceOutput(length);
        hostTime.samplePosition += length;
        hostTime.quarterNotePosition += length * beatsPerSample;
        hostTime.samplesToNextBeat -= length;
        remaining -= length;
    }
    mPlugin->clearSyncSetEvents();
    mOutputBuffer.copy_to(outputs, static_cast<unsigned long>(std::max(mOutputChannels, 0)),
                          static_cast<unsigned long>(sampleFrames));
}
