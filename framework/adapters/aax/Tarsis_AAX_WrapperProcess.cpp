// Tarsis_AAX_Wrapper: the three process procedures (audio thread).
#include "Tarsis_AAX_Wrapper.h"

#include "AAX_IMIDINode.h"
#include "AAX_ITransport.h"
#include "AudioBusInformation.h"
#include "BeatHelpers.h"
#include "TarsisAAXContext.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs the plug-in over the contexts the host passes on its audio thread. The three entry
// procedures differ only in the channel layout they hand to processContexts, which finds the
// wrapper in each context and calls processContext. That delivers MIDI first, then reads the
// transport, lays the host's channels out as stereo buses, fills in the time information and calls
// the plug-in in sub-blocks. The bus lists live on the stack, while the MIDI list and the mono
// scratch buffers are members reused from call to call.
constexpr double kUnsetTempo = 10.0;
constexpr int32_t kUnsetMeter = 4;   // 4/4 when the host reports no meter
constexpr int kMaxBuses = Tarsis::AudioBusInformation::kMaxBuses;

struct TransportState
{
    double tempo = kUnsetTempo;
    int32_t numerator = kUnsetMeter;
    int32_t denominator = kUnsetMeter;
    bool playing = false;
    int64_t samplePosition = 0;
};

// Each value starts at its default and is replaced only when its own query succeeds with a usable
// answer, so one failed query does not lose the others. Without a transport the result is tempo
// 10, 4/4, stopped, at sample 0.
TransportState readTransport(AAX_ITransport* transport)
{
    TransportState state;
    if (!transport) {
        return state;
    }
    double tempo = 0.0;
    if (transport->GetCurrentTempo(&tempo) == AAX_SUCCESS && tempo > 0.0) {
        state.tempo = tempo;
    }
    int32_t numerator = 0;
    int32_t denominator = 0;
    // The meter is taken as a pair or not at all, so a numerator from the host never meets a
    // default denominator.
    if (transport->GetCurrentMeter(&numerator, &denominator) == AAX_SUCCESS && numerator > 0 &&
        denominator > 0) {
        state.numerator = numerator;
        state.denominator = denominator;
    }
    bool playing = false;
    if (transport->IsTransportPlaying(&playing) == AAX_SUCCESS) {
        state.playing = playing;
    }
    int64_t position = 0;
    if (transport->GetCurrentNativeSampleLocation(&position) == AAX_SUCCESS) {
        // A position before the start of the timeline counts as 0, so the beat position derived
        // from it is never negative.
        state.samplePosition = std::max<int64_t>(position, 0);
    }
    return state;
}

}   // namespace

void Tarsis_AAX_Wrapper::static_process(void* const begin[], const void* end)
{
    processContexts(begin, end, Layout::kStereoToStereo);
}

void Tarsis_AAX_Wrapper::static_process_mono_to_stereo(void* const begin[], const void* end)
{
    processContexts(begin, end, Layout::kMonoToStereo);
}

void Tarsis_AAX_Wrapper::static_process_mono_to_mono(void* const begin[], const void* end)
{
    processContexts(begin, end, Layout::kMonoToMono);
}

void Tarsis_AAX_Wrapper::processContexts(void* const begin[], const void* end, Layout layout)
{
    if (!begin || !end) {
        return;
    }
    // The end pointer is one past the last context pointer, so equal pointers mean no work. A null
    // entry is skipped and the ones after it are still processed.
    for (void* const* instance = begin; instance < static_cast<void* const*>(end); ++instance) {
        const auto* context = static_cast<const TARSIS_AAX_PROCESS_CONTEXT*>(*instance);
        if (!context || !context->mWrapper) {
            continue;
        }
        Tarsis_AAX_Wrapper* wrapper = nullptr;
        // The context field holds the bytes of a wrapper pointer. Copying them out needs no
        // assumption about the field's type or alignment.
        std::memcpy(&wrapper, context->mWrapper, sizeof wrapper);
        if (wrapper) {
            wrapper->processContext(*context, layout);
        }
    }
}

// Sends the packets in arrival order, in lists of at most kMidiEventsPerList: 600 packets go as
// 256, 256 and 88. The node must not be null, which processContext checks.
void Tarsis_AAX_Wrapper::deliverMidi(AAX_IMIDINode* node)
{
    const AAX_CMidiStream* stream = node->GetNodeBuffer();
    if (!stream || !stream->mBuffer || !mPlugin) {
        return;
    }
    // The list's capacity was reserved in EffectInit: filling it never allocates.
    mMidiEvents.clear();
    for (uint32_t i = 0; i < stream->mBufferSize; ++i) {
        const AAX_CMidiPacket& packet = stream->mBuffer[i];
        Tarsis::TarsisMidiEvent event;
        event.deltaFrames = static_cast<int32_t>(packet.mTimestamp);
        event.status = packet.mData[0];
        event.data1 = packet.mData[1];
        event.data2 = packet.mData[2];
        event.data3 = packet.mData[3];
        mMidiEvents.push_back(event);
        if (mMidiEvents.size() == kMidiEventsPerList) {
            mPlugin->processMidiEventList(mMidiEvents);
            mMidiEvents.clear();
        }
    }
    if (!mMidiEvents.empty()) {
        mPlugin->processMidiEventList(mMidiEvents);
        mMidiEvents.clear();
    }
}

void Tarsis_AAX_Wrapper::processContext(const TARSIS_AAX_PROCESS_CONTEXT& context, Layout layout)
{
    AAX_ITransport* transport = context.mTransportNode ? context.mTransportNode->GetTransport() : nullptr;
    const int32_t frames = context.mBufferLength ? *context.mBufferLength : 0;
    // MIDI goes out before the early return below, so events still reach the plug-in in a call
    // that carries no audio frames.
    if (mReceivesMidi && context.mMidiNode) {
        deliverMidi(static_cast<AAX_IMIDINode*>(context.mMidiNode));
    }
    if (!mPlugin || frames <= 0 || !context.mInputs || !context.mOutputs) {
        return;
    }
    const TransportState state = readTransport(transport);

    // Bus lists on the stack, two channel pointers per bus; the plug-in always sees stereo.
    const int32_t sideChain = (mDescription.hasSideChain && context.mSideChain) ? *context.mSideChain : 0;
    // The side-chain field is an index into mInputs, and 0 means that none is connected.
    const bool hasSideChainBus = sideChain > 0;
    // One bus is held back for the side-chain, so the pointer arrays cannot overflow: a plug-in
    // asking for kMaxBuses inputs gets kMaxBuses - 1 of its own and the side-chain in the last
    // place.
    const int ownInputs = std::clamp(mPlugin->getNumInputBuses(), 0, kMaxBuses - (hasSideChainBus ? 1 : 0));
    const int outputCount = std::clamp(mPlugin->getNumOutputBuses(), 0, kMaxBuses);
    float* inputs[2 * kMaxBuses] = {};
    float* outputs[2 * kMaxBuses] = {};
    for (int bus = 0; bus < ownInputs; ++bus) {
        // In stereo, bus 1 reads host channels 2 and 3. In the mono layouts it reads host channel
        // 1 on both sides.
        if (layout == Layout::kStereoToStereo) {
            inputs[2 * bus] = context.mInputs[2 * bus];
            inputs[2 * bus + 1] = context.mInputs[2 * bus + 1];
        } else {
            inputs[2 * bus] = inputs[2 * bus + 1] = context.mInputs[bus];
        }
    }
    int inputCount = ownInputs;
    if (hasSideChainBus) {
        // The side-chain is a single host channel, shown on both sides of a bus that follows the
        // plug-in's own inputs.
        inputs[2 * inputCount] = inputs[2 * inputCount + 1] = context.mInputs[sideChain];
        ++inputCount;
    }
    // Without scratch buffers both output sides point at the host's one channel, and the loop
    // below is not held to the scratch length.
    const bool monoToMono = layout == Layout::kMonoToMono && !mMonoRightOut.empty();
    for (int bus = 0; bus < outputCount; ++bus) {
        if (layout == Layout::kMonoToMono) {
            outputs[2 * bus] = context.mOutputs[bus];
            outputs[2 * bus + 1] =
                monoToMono ? &mMonoRightOut[size_t(bus) * kMonoScratchFrames] : context.mOutputs[bus];
        } else {
            outputs[2 * bus] = context.mOutputs[2 * bus];
            outputs[2 * bus + 1] = context.mOutputs[2 * bus + 1];
        }
    }
    Tarsis::AudioBusInformation buses(inputs, inputCount, outputs, outputCount, frames);

    const double sampleRate = context.mSampleRate ? *context.mSampleRate : mPlugin->getSampleRate();
    Tarsis::CHostTimeInfo& time = buses.hostTime;
    // At 120 beats per minute and 48000 Hz a beat is 24000 samples, so sample 48000 is quarter
    // note 2.0. The check below avoids dividing by zero when the sample rate is 0.
    const double samplesPerBeat = 60.0 / state.tempo * sampleRate;
    time.samplePosition = static_cast<double>(state.samplePosition);
    time.tempo = static_cast<float>(state.tempo);
    time.quarterNotePosition = samplesPerBeat > 0.0 ? time.samplePosition / samplesPerBeat : 0.0;
    time.barStart = 0.0;
    time.timeSignatureNumerator = state.numerator;
    time.timeSignatureDenominator = state.denominator;
    time.playing = state.playing;
    time.samplesToNextBeat =
        Tarsis::Helpers::getSamplesToNextBeat(state.tempo, time.quarterNotePosition, sampleRate);

    // Sub-blocks of the plug-in's desired size, and never longer than its block size.
    const long desired = mPlugin->getDesiredProcessBlockSize();
    // A desired size outside 1 to frames means the whole call at once. With 1024 frames, a desired
    // size of 300 gives rounds of 300, 300, 300 and 124, while 0 with a block size of 512 gives
    // two rounds of 512.
    long subBlock = (desired >= 1 && desired <= frames) ? desired : frames;
    const long blockSize = mPlugin->getBlockSize();
    if (blockSize > 0 && subBlock > blockSize) {
        subBlock = blockSize;
    }
    if (monoToMono) {
        // The scratch buffers hold kMonoScratchFrames per bus, so a longer round would run into
        // the next bus's part or past the end.
        subBlock = std::min<long>(subBlock, kMonoScratchFrames);
    }
    for (int32_t done = 0; done < frames;) {
        const int32_t n = static_cast<int32_t>(std::min<long>(subBlock, frames - done));
        buses.frames = n;
        if (monoToMono) {
            // The right side reads its own copy of the mono input (the host's input may be the
            // output buffer) and writes into scratch; only the left side reaches the host.
            for (int bus = 0; bus < ownInputs; ++bus) {
                // The scratch is refilled from its start each round, so the right pointers are set
                // anew each time. Only the plug-in's own buses are covered, and a side-chain bus
                // keeps reading the host's channel on both sides.
                float* copy = &mMonoRightIn[size_t(bus) * kMonoScratchFrames];
                std::copy_n(context.mInputs[bus] + done, n, copy);
                buses.inputs[bus].right = copy;
            }
            for (int bus = 0; bus < outputCount; ++bus) {
                buses.outputs[bus].right = &mMonoRightOut[size_t(bus) * kMonoScratchFrames];
            }
        }
        mPlugin->processAudio(buses);
        // Buffers and time move on by the same n frames, so the next round starts with the
        // position that belongs to its first sample.
        buses.advanceInput(n);
        buses.advanceOutput(n);
        time.advance(n, sampleRate);
        done += n;
    }
}
