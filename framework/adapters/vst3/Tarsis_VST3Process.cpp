// Tarsis_VST3::process: automation at sample offsets, buses, MIDI, host time and sub-blocks.
#include "Tarsis_VST3.h"

#include "AudioBusInformation.h"
#include "BeatHelpers.h"
#include "TarsisVST3Parameter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Limits the output buses passed on, and sizes the channel pointer arrays in process at two
// pointers per bus.
constexpr int kMaxBuses = Tarsis::AudioBusInformation::kMaxBuses;

Tarsis::TarsisMidiEvent rawEvent(int32 offset, uint8 status, uint8 data1, uint8 data2, uint8 data3 = 0)
{
    Tarsis::TarsisMidiEvent event;
    event.deltaFrames = offset;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    event.data3 = data3;
    return event;
}

}   // namespace

void Tarsis_VST3::queueControllerEvent(uint32 tag, int32 offset, double value)
{
    // Undoes the tag layout. Offset 267 gives channel 267 / 130 = 2 and controller 267 % 130 = 7,
    // sent as status 0xB2 with data byte 7.
    const uint32 index = tag - kFirstControllerTag;
    const auto channel = static_cast<uint8>(index / kControllerCount);
    const uint32 controller = index % kControllerCount;
    // VST 3 numbers pitch bend 129 and channel pressure 128, just above the 128 MIDI controllers.
    if (controller == 129) {
        // Scales to 14 bits and sends the low seven first: 0.25 gives 4095, so the data bytes are
        // 0x7F and 0x1F.
        const auto bend = static_cast<int32>(value * 16383.0);
        mMidiEvents.push_back(rawEvent(offset, static_cast<uint8>(0xE0 | channel),
                                       static_cast<uint8>(bend & 0x7F),
                                       static_cast<uint8>((bend >> 7) & 0x7F)));
    } else if (controller == 128) {
        mMidiEvents.push_back(rawEvent(offset, 0, 0, 0));   // the plug-in ignores it
    } else {
        // The fraction is cut off, not rounded: 0.5 becomes 63 and only 1.0 reaches 127.
        mMidiEvents.push_back(rawEvent(offset, static_cast<uint8>(0xB0 | channel),
                                       static_cast<uint8>(controller),
                                       static_cast<uint8>(static_cast<int32>(value * 127.0))));
    }
}

// Sorts the host's changes three ways: controller tags become MIDI events for takeEvents, the
// component's own bypass switches the plug-in, and mirrored parameters are queued for
// syncSetParameters.
void Tarsis_VST3::takeParameterChanges(IParameterChanges* changes)
{
    if (changes == nullptr) {
        return;
    }
    const int32 queueCount = changes->getParameterCount();
    for (int32 q = 0; q < queueCount; ++q) {
        IParamValueQueue* queue = changes->getParameterData(q);
        if (queue == nullptr) {
            continue;
        }
        const int32 points = queue->getPointCount();
        int32 offset = 0;
        ParamValue value = 0.0;
        // Only the last point of a queue counts.
        if (points <= 0 || queue->getPoint(points - 1, offset, value) != kResultOk) {
            continue;
        }
        const uint32 tag = queue->getParameterId();
        if (tag >= kFirstControllerTag && tag < kFirstControllerTag + kControllerTagCount) {
            queueControllerEvent(tag, offset, value);
        } else if (tag == kOwnBypassTag) {
            setActive(value == 0.0 ? 1 : 0);
        } else if (auto* mirror = dynamic_cast<TarsisVST3Parameter*>(parameters.getParameter(tag))) {
            // Program changes go through setParamNormalized instead. A parameter the user is
            // holding keeps the user's value, and a value equal to the mirror's is dropped so that
            // steady automation queues nothing.
            if (tag != kProgramChangeTag && !mirror->isEditing() && mirror->getProperty() != nullptr &&
                value != mirror->getNormalized()) {
                mPlugin->addSyncParameterSetEvent(mirror->getProperty(), static_cast<float>(value), offset);
                // Updates the mirror at once, so the next block compares with the value just
                // queued.
                mirror->storeNormalized(value);
            }
        }
    }
}

// Appends the host's notes and data to the controller events already waiting in mMidiEvents, then
// hands over the whole list. A null event list still delivers those controller events.
void Tarsis_VST3::takeEvents(IEventList* events)
{
    if (events != nullptr) {
        const int32 count = events->getEventCount();
        for (int32 i = 0; i < count; ++i) {
            Event event{};
            if (events->getEvent(i, event) != kResultOk) {
                continue;
            }
            if (event.type == Event::kNoteOnEvent) {
                // Maps 0..1 to 0..127 by truncation, so 0.5 gives 63; the mask keeps the result a
                // valid MIDI data byte.
                const auto velocity =
                    static_cast<uint8>(static_cast<int32>(event.noteOn.velocity * 127.0) & 0x7F);
                mMidiEvents.push_back(rawEvent(event.sampleOffset,
                                               static_cast<uint8>(0x90 | (event.noteOn.channel & 0x0F)),
                                               static_cast<uint8>(event.noteOn.pitch & 0x7F), velocity));
            } else if (event.type == Event::kNoteOffEvent) {
                // The host's release velocity is not passed on; the third byte is 0.
                mMidiEvents.push_back(rawEvent(event.sampleOffset,
                                               static_cast<uint8>(0x80 | (event.noteOff.channel & 0x0F)),
                                               static_cast<uint8>(event.noteOff.pitch & 0x7F), 0));
            } else if (event.type == Event::kDataEvent) {
                uint8 bytes[4] = {0, 0, 0, 0};
                if (event.data.bytes != nullptr) {
                    // Copies at most four bytes. A shorter message leaves the rest zero, and a
                    // longer one is cut.
                    std::memcpy(bytes, event.data.bytes, std::min<uint32>(event.data.size, 4));
                }
                Tarsis::TarsisMidiEvent midi =
                    rawEvent(event.sampleOffset, bytes[0], bytes[1], bytes[2], bytes[3]);
                // Drops the channel from the status byte: 0x93 gives 0x90.
                midi.type = bytes[0] & 0xF0;
                mMidiEvents.push_back(midi);
            }
        }
    }
    // Emptied once delivered; otherwise the next block would play the same events again.
    if (!mMidiEvents.empty()) {
        mPlugin->processMidiEventList(mMidiEvents);
        mMidiEvents.clear();
    }
}

void Tarsis_VST3::fillHostTime(Tarsis::CHostTimeInfo& time, const ProcessContext* context,
                               double& contextSampleRate)
{
    if (context != nullptr) {
        time.samplePosition = static_cast<double>(context->projectTimeSamples);
        time.quarterNotePosition = context->projectTimeMusic;
        time.barStart = context->barPositionMusic;
        // The tempo field means something only with its flag set.
        const bool hasTempo = (context->state & ProcessContext::kTempoValid) != 0 &&
                              std::isfinite(context->tempo) && context->tempo > 0.0;
        time.tempo = hasTempo ? static_cast<float>(context->tempo) : kDefaultTempo;
        time.playing = (context->state & ProcessContext::kPlaying) != 0;
        time.cycleActive = (context->state & ProcessContext::kCycleActive) != 0;
        time.recording = (context->state & ProcessContext::kRecording) != 0;
        // A host that leaves the rate out would make the beat arithmetic divide by zero.
        contextSampleRate = context->sampleRate > 0.0 ? context->sampleRate : processSetup.sampleRate;
    } else {
        time.samplePosition = 0.0;
        time.quarterNotePosition = 0.0;
        time.barStart = 0.0;
        time.tempo = kDefaultTempo;
        time.playing = time.cycleActive = time.recording = false;
        // Without a context the position stands at zero and the transport is stopped, with a rate
        // of 44100 for the beat arithmetic.
        contextSampleRate = 44100.0;
    }
    time.transportChanged = true;
    time.automationWriting = true;
    time.automationReading = true;
    time.samplesToNextBeat =
        Tarsis::Helpers::getSamplesToNextBeat(time.tempo, time.quarterNotePosition, processSetup.sampleRate);
    // Kept for CB_getHostTempo, which answers with the tempo of the latest block.
    mHostTempo = time.tempo;
}

tresult PLUGIN_API Tarsis_VST3::process(ProcessData& data)
{
    if (mPlugin == nullptr) {
        return kNotInitialized;
    }
    if (data.numSamples < 0 || data.symbolicSampleSize != kSample32) {
        return kInvalidArgument;
    }
    // Comes before the checks on buffers and length, so parameter changes are taken in even when
    // the block carries no audio.
    takeParameterChanges(data.inputParameterChanges);

    // Only the buses the component declared are passed on (a host may not offer more).
    const int32 inputCount = data.inputs != nullptr ? std::clamp(data.numInputs, 0, mScratchInputBuses) : 0;
    const int32 outputCount = data.outputs != nullptr ? std::clamp(data.numOutputs, 0, kMaxBuses) : 0;
    const int32 frames = data.numSamples;
    // Missing inputs count only if the plug-in has a main input; an instrument goes on with none.
    if (frames == 0 || (inputCount == 0 && mDescription.numInputs > 0) || outputCount == 0) {
        // A block without samples or without buffers is how hosts flush parameter changes while
        // not playing: apply them now, so that a state saved before the next block holds them.
        takeEvents(data.inputEvents);
        Tarsis::CHostTimeInfo time;
        double contextSampleRate = 44100.0;
        fillHostTime(time, data.processContext, contextSampleRate);
        // Zero frames, then one call to syncSetParameters and the clear: the same sequence as a
        // sounding block, without processAudio.
        mPlugin->prepareSyncParameterSet(time, 0);
        int applyAll = 1;
        mPlugin->syncSetParameters(applyAll);
        mPlugin->clearSyncSetEvents();
        return kResultOk;
    }
    // Checked before anything is copied into a scratch channel, which holds only this many.
    if (frames > processSetup.maxSamplesPerBlock || frames > mScratchLength) {
        return kResultFalse;   // the queued changes wait for the next block
    }

    // Channels the host does not supply come from scratch channels, one per role so that the
    // plug-in's writes never reach an input it still reads: each input bus has its own (a mono
    // bus's copy of its first channel, or silence for channels left out), and the output
    // channels the host left out write into one more.
    float* inputs[2 * kMaxBuses];
    float* outputs[2 * kMaxBuses];
    for (int32 i = 0; i < inputCount; ++i) {
        const AudioBusBuffers& bus = data.inputs[i];
        float* scratch = scratchChannel(i);
        if (bus.channelBuffers32 == nullptr || bus.numChannels <= 0) {
            // Both channels can point to the same silence, since the bus supplies nothing to tell
            // them apart.
            std::fill_n(scratch, frames, 0.0f);
            inputs[2 * i] = inputs[2 * i + 1] = scratch;
            continue;
        }
        float* first = bus.channelBuffers32[0];
        if (first == nullptr) {
            std::fill_n(scratch, frames, 0.0f);
            first = scratch;
        }
        inputs[2 * i] = first;
        if (bus.numChannels >= 2 && bus.channelBuffers32[1] != nullptr) {
            inputs[2 * i + 1] = bus.channelBuffers32[1];
        } else {
            // If the first channel was missing, scratch already holds silence and is the source
            // itself, so there is nothing to copy.
            if (first != scratch) {
                std::copy_n(first, frames, scratch);
            }
            inputs[2 * i + 1] = scratch;
        }
    }
    for (int32 i = 0; i < outputCount; ++i) {
        const AudioBusBuffers& bus = data.outputs[i];
        float** channels = bus.channelBuffers32;
        const bool hasFirst = channels != nullptr && bus.numChannels >= 1 && channels[0] != nullptr;
        const bool hasSecond = channels != nullptr && bus.numChannels >= 2 && channels[1] != nullptr;
        // The last scratch channel, after those of the inputs: with 2 input buses it starts at 2 *
        // mScratchLength. The missing output channels share it, as nobody reads what lands there.
        float* discard = scratchChannel(mScratchInputBuses);
        outputs[2 * i] = hasFirst ? channels[0] : discard;
        outputs[2 * i + 1] = hasSecond ? channels[1] : discard;
    }
    Tarsis::AudioBusInformation buses(inputs, inputCount, outputs, outputCount, frames);

    // Placed after the length check, so controller events from a refused block stay in mMidiEvents
    // and go out with the next accepted one.
    takeEvents(data.inputEvents);

    double contextSampleRate = 44100.0;
    fillHostTime(buses.hostTime, data.processContext, contextSampleRate);
    const long desired = mPlugin->getDesiredProcessBlockSize();
    // Splits only when at least two desired blocks fit. With 64 desired, 100 frames run whole,
    // while 150 run as 64, 64 and 22.
    const int32 subBlock = desired <= 0 || frames < 2 * desired ? frames : static_cast<int32>(desired);
    // At tempo 120 and 44100 Hz a beat lasts 60 / 120 * 44100 = 22050 samples, so each sample
    // advances the position by 1 / 22050 of a beat.
    const double beatsPerSample = 1.0 / (60.0 / buses.hostTime.tempo * contextSampleRate);

    // Runs once for the whole block, before the loop; clearSyncSetEvents closes it afterwards, so
    // queued changes are not applied again in the next block.
    mPlugin->prepareSyncParameterSet(buses.hostTime, frames);
    int32 remaining = frames;
    while (remaining > 0) {
        int n = std::min(remaining, subBlock);
        // Applied before the audio of each sub-block, so that a queued parameter change takes
        // effect between sub-blocks.
        mPlugin->syncSetParameters(n);
        // Whatever syncSetParameters leaves in n, at least one sample is processed, so the loop
        // ends, and no more than remain, so the buffers are not overrun.
        n = std::clamp(n, 1, remaining);
        buses.frames = n;
        mPlugin->processAudio(buses);
        buses.advanceInput(n);
        buses.advanceOutput(n);
        // The host gives its time once per block, so position and beat are carried forward here
        // for the next sub-block to see its own start time.
        buses.hostTime.samplePosition += n;
        buses.hostTime.quarterNotePosition += n * beatsPerSample;
        buses.hostTime.samplesToNextBeat -= n;
        remaining -= n;
    }
    mPlugin->clearSyncSetEvents();
    return kResultOk;
}
