// One plug-in instance as our AAX test host runs it: controller, context record and state.
#pragma once

#include "AAX_IAutomationDelegate.h"
#include "AAX_IController.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SPlugInChunk.h"
#include "AaxRecords.h"
#include "CHostNodes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TarsisAaxHost {

// A chunk record as the host keeps it: header and data in one buffer.
struct ChunkRecord
{
    AAX_CTypeID id = 0;
    std::vector<uint64_t> storage;   // 8-byte aligned

    static ChunkRecord make(AAX_CTypeID id, int32_t version, const char* name, const std::vector<char>& data);
    static ChunkRecord withCapacity(AAX_CTypeID id, uint32_t dataBytes);
    AAX_SPlugInChunk* get() { return reinterpret_cast<AAX_SPlugInChunk*>(storage.data()); }
    const AAX_SPlugInChunk* get() const { return reinterpret_cast<const AAX_SPlugInChunk*>(storage.data()); }
    std::vector<char> data() const;   // fSize bytes (none when negative)
    std::string name() const;         // up to 32 bytes, to the first NUL
};

// Creates the effect through its description, initialises it with itself as controller,
// automation delegate and transport, and lays out the component's context record: every
// declared field gets host storage and every private field is filled by ResetFieldData.
// Like a host, it keeps its own value of every parameter (what its automation lanes and generic
// controls show): read from the plug-in once the instance is made, then changed only by its own
// automation and by the plug-in's set requests it answers. Set requests are answered at once
// (a host that applies them synchronously) or, deferred, on answerSetRequests; requests made
// while a chunk is being set are answered as updates from a chunk.
// Main thread, except process, which stands for the host's audio thread.
class CAaxInstance : public AAX_IController, public AAX_IAutomationDelegate
{
public:
    CAaxInstance(const EffectRecord& effect, const ComponentRecord& component, float sampleRate = 48000.0f);
    ~CAaxInstance() override;

    CAaxInstance(const CAaxInstance&) = delete;
    CAaxInstance& operator=(const CAaxInstance&) = delete;

    bool isReady() const { return mEffect && mInitializeResult == AAX_SUCCESS; }
    AAX_Result initializeResult() const { return mInitializeResult; }
    AAX_IEffectParameters* effect() const { return mEffect; }

    // Audio. Channels follow the component's stem formats; a declared side chain adds one
    // input channel after them, connected (its index in the side-chain field) by default.
    int inputChannels() const { return static_cast<int>(mInputs.size()); }
    int outputChannels() const { return static_cast<int>(mOutputs.size()); }
    std::vector<float>& input(int channel) { return mInputs[static_cast<size_t>(channel)]; }
    std::vector<float>& output(int channel) { return mOutputs[static_cast<size_t>(channel)]; }
    void setSideChainIndex(int32_t index) { mSideChainIndex = index; }
    // Sizes every channel to frames (outputs filled with mOutputFill) and runs the process
    // procedure once.
    void process(int frames);
    // Runs one signal through every input channel in blocks of block frames (the last one
    // shorter); answers output 0. With a side chain given, the last input channel (the side chain's)
    // takes it instead.
    std::vector<float> renderLeft(const std::vector<float>& signal, int block = 512,
                                  const std::vector<float>* sideChain = nullptr);
    // One call of the component's procedure over several instances of the same component.
    static void processTogether(const std::vector<CAaxInstance*>& instances, int frames);
    void* contextField(AAX_CFieldIndex index) const;

    // Parameters: what the host's automation does (the host's own value follows).
    AAX_Result setParameter(const char* id, double normalized,
                            AAX_EUpdateSource source = AAX_eUpdateSource_Unspecified);
    double parameter(const char* id) const;   // the plug-in's answer; -1 when unknown
    double hostValue(const char* id) const;   // the host's own value; -1 when unknown
    std::vector<std::string> parameterIDs() const;
    // Answers the deferred set requests in the order they came; returns how many.
    int answerSetRequests();

    // State.
    std::vector<ChunkRecord> saveState();   // every chunk, in index order
    AAX_Result restoreState(const std::vector<ChunkRecord>& chunks);

    // Editor.
    AAX_IEffectGUI* createEditor();   // made and initialised once; owned here

    // AAX_IController
    AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const override;
    AAX_Result GetHostName(AAX_IString* name) const override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;
    AAX_IAutomationDelegate* GetAutomationDelegate() override { return this; }
    AAX_ITransport* GetTransport() override { return &mTransport; }
    AAX_IEffectParameters* GetEffectParameters() override { return mEffect; }

    // AAX_IAutomationDelegate
    AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override;
    AAX_Result PostTouchRequest(AAX_CParamID id) override;
    AAX_Result PostReleaseRequest(AAX_CParamID id) override;

    CHostTransport mTransport;
    CHostMidiNode mMidiInput;
    std::string mHostName = "Tarsis AAX Test Host";
    int32_t mLatency = -1;
    float mOutputFill = 0.0f;
    bool mDeferSetRequests = false;
    std::vector<std::string> mRequests;   // "set kGain 0.5", "touch kGain", "release kGain"
    std::vector<std::pair<AAX_CFieldIndex, std::vector<unsigned char>>> mPackets;

private:
    struct SetRequest
    {
        std::string id;
        double value;
        AAX_EUpdateSource source;
    };

    void layOutContext();
    AAX_Result answer(const char* id, double normalized, AAX_EUpdateSource source);

    EffectRecord mEffectRecord;
    ComponentRecord mComponent;
    float mSampleRate;
    AAX_IEffectParameters* mEffect = nullptr;
    AAX_IEffectGUI* mEditor = nullptr;
    AAX_Result mInitializeResult = AAX_ERROR_NULL_OBJECT;
    CHostMidiNode mTransportNode{&mTransport};

    std::vector<void*> mContext;
    std::vector<std::vector<float>> mInputs;
    std::vector<std::vector<float>> mOutputs;
    std::vector<float*> mInputPointers;
    std::vector<float*> mOutputPointers;
    int32_t mSideChainIndex = 0;
    int32_t mBufferLength = 0;
    AAX_CSampleRate mContextSampleRate = 0.0f;
    std::map<AAX_CFieldIndex, std::vector<uint64_t>> mFieldBlocks;   // private data and ports
    std::map<std::string, double> mHostValues;
    std::vector<SetRequest> mDeferredRequests;
    bool mSettingChunk = false;
};

}   // namespace TarsisAaxHost
