// One plug-in instance in the VST 3 test host: created by class id, initialised,
// set up and driven block by block as a Linux host drives it.
#pragma once

#include "CHostObjects.h"
#include "CVst3Module.h"
#include "Vst3EditController.h"
#include "Vst3Processor.h"

#include <string>
#include <vector>

namespace TarsisTestHost {

// The class id of a product: "qAudOSDRWRPR" followed by its four-character id in reading order.
std::string classIdFor(const char fourCharacters[4]);

// Main thread, except process() which the tests call from the same thread as
// a host's audio thread would.
class CVst3Plugin
{
public:
    // Creates the class from the module's factory; check isValid().
    CVst3Plugin(CVst3Module& module, const std::string& classId);
    ~CVst3Plugin();

    CVst3Plugin(const CVst3Plugin&) = delete;
    CVst3Plugin& operator=(const CVst3Plugin&) = delete;

    bool isValid() const { return mComponent != nullptr && mProcessor != nullptr && mController != nullptr; }

    // initialize with our host context and hand over the component handler.
    tresult initialize();
    tresult terminate();
    tresult setup(double sampleRate, int32 maxBlock);
    tresult setActive(bool active);

    // One host block over stereo in and out (each a pair of channel pointers).
    // channelsIn is the input bus's channel count (2, 1 for a mono bus, 0 for
    // a missing channel array).
    tresult process(float** in, float** out, int32 frames, IParameterChanges* changes = nullptr,
                    ProcessContext* context = nullptr, int32 channelsIn = 2, IEventList* events = nullptr);

    // One host block with a second input bus, the side chain (a pair of channel pointers), as hosts
    // pass an auxiliary input.
    tresult processWithSideChain(float** in, float** sideChain, float** out, int32 frames,
                                 IParameterChanges* changes = nullptr, ProcessContext* context = nullptr);

    // Both outputs of a render, and the first block result that was not kResultOk (kResultOk when
    // every block's was).
    struct Rendered
    {
        std::vector<float> left, right;
        tresult result = kResultOk;
    };
    // Runs one signal through both channels in blocks of block frames (the last one shorter), the
    // changes with the first block. With a side chain given, a second input bus carries it on both
    // channels. With a transport given, each block gets it moved on to the block's start (in samples,
    // and in quarter notes at its tempo and rate).
    Rendered render(const std::vector<float>& signal, int32 block, IParameterChanges* changes = nullptr,
                    const std::vector<float>* sideChain = nullptr, const ProcessContext* transport = nullptr);
    // render's output 0.
    std::vector<float> renderLeft(const std::vector<float>& signal, int32 block,
                                  IParameterChanges* changes = nullptr,
                                  const std::vector<float>* sideChain = nullptr);

    // A block without samples and without bus buffers: how hosts hand over parameter changes
    // while the transport stands.
    tresult flushParameters(IParameterChanges* changes);

    std::vector<uint8_t> saveState();
    tresult loadState(const std::vector<uint8_t>& bytes);

    IComponent* component() const { return mComponent; }
    IAudioProcessor* processor() const { return mProcessor; }
    IEditController* controller() const { return mController; }
    // Asks the instance for another interface; null when it has none. The caller releases it.
    template <class I> I* query() const
    {
        void* face = nullptr;
        return mComponent != nullptr && mComponent->queryInterface(I::iid.bytes, &face) == kResultOk
                   ? static_cast<I*>(face)
                   : nullptr;
    }

    // The parameter tag whose title matches, or -1.
    int64_t findParameter(const std::string& title) const;

    CComponentHandler handler;
    CHostApplication application;

private:
    tresult processBuses(AudioBusBuffers* inputs, int32 inputCount, float** out, int32 frames,
                         IParameterChanges* changes, ProcessContext* context, IEventList* events);

    IComponent* mComponent = nullptr;
    IAudioProcessor* mProcessor = nullptr;
    IEditController* mController = nullptr;
    bool mInitialized = false;
};

}   // namespace TarsisTestHost
