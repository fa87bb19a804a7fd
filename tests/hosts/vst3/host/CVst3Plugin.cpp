// Driving one plug-in instance through its VST 3 interfaces.
#include "CVst3Plugin.h"

#include <algorithm>
#include <cstring>

namespace TarsisTestHost {

// Creates one plug-in instance from a module's factory and drives it as a host would: initialize,
// setup, setActive, then blocks of audio. The component, processor and controller pointers come
// from the same object, each with its own reference. render cuts a signal into blocks and sends
// them through process or processWithSideChain, which both end in processBuses. Apart from query,
// the calls use these pointers unchecked, so isValid has to be true first. The module must outlive
// the instance.
std::string classIdFor(const char fourCharacters[4])
{
    return std::string("qAudOSDRWRPR") + std::string(fourCharacters, 4);
}

CVst3Plugin::CVst3Plugin(CVst3Module& module, const std::string& classId)
{
    // A class id is 16 raw bytes, and createInstance gets only a pointer without a length, so any
    // other size is refused here. The pointers then stay null and isValid answers false.
    if (!module.isLoaded() || classId.size() != 16) {
        return;
    }
    void* object = nullptr;
    if (module.factory()->createInstance(classId.data(), IComponent::iid.bytes, &object) != kResultOk) {
        return;
    }
    mComponent = static_cast<IComponent*>(object);
    mProcessor = query<IAudioProcessor>();
    mController = query<IEditController>();
}

CVst3Plugin::~CVst3Plugin()
{
    // Has to come before the releases, as terminate still uses the controller and the component.
    if (mInitialized) {
        terminate();
    }
    if (mController != nullptr) {
        mController->release();
    }
    if (mProcessor != nullptr) {
        mProcessor->release();
    }
    if (mComponent != nullptr) {
        mComponent->release();
    }
}

tresult CVst3Plugin::initialize()
{
    const tresult result = mComponent->initialize(&application);
    // The handler is handed over only after a successful initialize; after a failure the
    // destructor skips terminate.
    if (result == kResultOk) {
        mInitialized = true;
        mController->setComponentHandler(&handler);
    }
    return result;
}

tresult CVst3Plugin::terminate()
{
    // Cleared first so that the destructor does not terminate a second time after an explicit
    // call.
    mInitialized = false;
    mController->setComponentHandler(nullptr);
    return mComponent->terminate();
}

tresult CVst3Plugin::setup(double sampleRate, int32 maxBlock)
{
    ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
    return mProcessor->setupProcessing(setup);
}

tresult CVst3Plugin::setActive(bool active)
{
    const tresult result = mComponent->setActive(active ? 1 : 0);
    mProcessor->setProcessing(active ? 1 : 0);
    return result;
}

CVst3Plugin::Rendered CVst3Plugin::render(const std::vector<float>& signal, int32 block,
                                          IParameterChanges* changes, const std::vector<float>* sideChain,
                                          const ProcessContext* transport)
{
    // Each channel gets its own copy: the bus buffers take non-const pointers, and a plug-in
    // writing to one input must not change the caller's signal or the other channel.
    std::vector<float> inLeft(signal), inRight(signal);
    std::vector<float> keyLeft, keyRight;
    if (sideChain != nullptr) {
        keyLeft = keyRight = *sideChain;
    }
    Rendered rendered{std::vector<float>(signal.size()), std::vector<float>(signal.size())};
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        // 1000 samples in blocks of 512 give n = 512 at 0 and n = 488 at 512. block must be
        // positive, since the loop advances by it.
        const auto n = int32(std::min<size_t>(size_t(block), signal.size() - at));
        float* in[2] = {inLeft.data() + at, inRight.data() + at};
        float* out[2] = {rendered.left.data() + at, rendered.right.data() + at};
        ProcessContext context{};
        if (transport != nullptr) {
            context = *transport;
            context.projectTimeSamples += TSamples(at);
            // Samples to quarter notes: at 24000 with tempo 120 and rate 48000 this adds 24000 *
            // 120 / (60 * 48000) = 1. The caller's transport therefore needs a nonzero sample
            // rate.
            context.projectTimeMusic += double(at) * context.tempo / (60.0 * context.sampleRate);
        }
        ProcessContext* blockContext = transport != nullptr ? &context : nullptr;
        // The changes go out once, so their sample offsets count within the first block.
        IParameterChanges* blockChanges = at == 0 ? changes : nullptr;
        tresult result;
        if (sideChain != nullptr) {
            float* key[2] = {keyLeft.data() + at, keyRight.data() + at};
            result = processWithSideChain(in, key, out, n, blockChanges, blockContext);
        } else {
            result = process(in, out, n, blockChanges, blockContext);
        }
        // Keeps the first failure; the remaining blocks are still rendered.
        if (result != kResultOk && rendered.result == kResultOk) {
            rendered.result = result;
        }
    }
    return rendered;
}

std::vector<float> CVst3Plugin::renderLeft(const std::vector<float>& signal, int32 block,
                                           IParameterChanges* changes, const std::vector<float>* sideChain)
{
    return render(signal, block, changes, sideChain).left;
}

tresult CVst3Plugin::process(float** in, float** out, int32 frames, IParameterChanges* changes,
                             ProcessContext* context, int32 channelsIn, IEventList* events)
{
    AudioBusBuffers input{};
    input.numChannels = channelsIn;
    // With no channels the array pointer is null too, while the bus itself is still passed.
    input.channelBuffers32 = channelsIn > 0 ? in : nullptr;
    return processBuses(&input, 1, out, frames, changes, context, events);
}

tresult CVst3Plugin::processWithSideChain(float** in, float** sideChain, float** out, int32 frames,
                                          IParameterChanges* changes, ProcessContext* context)
{
    AudioBusBuffers inputs[2] = {};
    inputs[0].numChannels = 2;
    inputs[0].channelBuffers32 = in;
    inputs[1].numChannels = 2;
    inputs[1].channelBuffers32 = sideChain;
    return processBuses(inputs, 2, out, frames, changes, context, nullptr);
}

tresult CVst3Plugin::processBuses(AudioBusBuffers* inputs, int32 inputCount, float** out, int32 frames,
                                  IParameterChanges* changes, ProcessContext* context, IEventList* events)
{
    AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = out;
    // Gives the plug-in somewhere to write its parameter output; it lives for this call only, and
    // its contents are dropped.
    CParameterChanges outputChanges;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = inputCount;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = &output;
    data.inputParameterChanges = changes;
    data.outputParameterChanges = &outputChanges;
    data.inputEvents = events;
    data.processContext = context;
    return mProcessor->process(data);
}

tresult CVst3Plugin::flushParameters(IParameterChanges* changes)
{
    CParameterChanges outputChanges;
    // Zeroed, so the sample count, the bus counts and the buffer pointers need no further setting.
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.inputParameterChanges = changes;
    data.outputParameterChanges = &outputChanges;
    return mProcessor->process(data);
}

std::vector<uint8_t> CVst3Plugin::saveState()
{
    CMemoryStream stream;
    if (mComponent->getState(&stream) != kResultOk) {
        // An empty result can mean a failed getState or a state that wrote nothing.
        return {};
    }
    return stream.bytes();
}

tresult CVst3Plugin::loadState(const std::vector<uint8_t>& bytes)
{
    CMemoryStream stream(bytes);
    const tresult result = mComponent->setState(&stream);
    // setState has moved the read position, and the controller must read the same bytes from the
    // start. Only the component's result is returned.
    stream.rewind();
    mController->setComponentState(&stream);
    return result;
}

int64_t CVst3Plugin::findParameter(const std::string& title) const
{
    const int32 count = mController->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (mController->getParameterInfo(i, info) == kResultOk && utf16ToUtf8(info.title) == title) {
            // The first matching title wins. The id is an unsigned 32-bit value, so in the int64_t
            // result it cannot be mistaken for -1.
            return info.id;
        }
    }
    return -1;
}

}   // namespace TarsisTestHost
