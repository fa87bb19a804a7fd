// The instance the in-process VST 2 adapter tests drive, and the switches of its bundle identity.
#pragma once

#include "CPropertyManager.h"
#include "TarsisOS.h"
#include "TarsisPluginList.h"

#include <vector>

namespace Vst2Test {

enum : int
{
    kFrequency,   // automatable, Hz
    kGain,        // automatable, gain in dB
    kHidden,      // not automatable
    kNumParams
};

// What the test bundle's identity answers; reset() restores one plain effect description.
struct BundleSetup
{
    std::vector<Tarsis::TarsisFX_Description> descriptions;
    bool failCreation = false;
    int latencyAtCreation = 0;   // reported through the callback while the instance is made
    long desiredBlockSize = -1;
    bool withEditor = false;   // the instance gets the adapters' test editor (320 x 200)
    void reset();
};
extern BundleSetup gBundle;

constexpr const char* kProgramName = "A program name far longer than hosts keep";

// Records what the adapter did: sub-block lengths and their host time, MIDI, resets, bypass.
// Output = input x 2, so the audio shows every sample went through.
class CVst2TestInstance : public Tarsis::TarsisOS
{
public:
    struct SubBlock
    {
        int frames;
        double samplePosition;
        double quarterNotePosition;
        float leftInput;   // first input sample of the sub-block
        float rightInput;
    };

    CVst2TestInstance(Tarsis::TarsisCallback* callback, long pluginID);
    ~CVst2TestInstance() override;

    static CVst2TestInstance* last;   // the most recently made instance (null after its deletion)

    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    Tarsis::ParameterProperty* getParameterPropertyByID(int id) override;
    Tarsis::ParameterProperty* getParameterProperty_automateable(int index) override;
    Tarsis::ParameterProperty* getParameterProperty(const char* id) override;
    int getParameterCount() override;
    int getParameterCount_automateable() override;
    void processAudio(Tarsis::AudioBusInformation& buses) override;
    void processMidiEvent(Tarsis::TarsisMidiEvent* event) override;
    long getDataChunk(char** out) override;
    bool setDataChunk(char* data, long length) override;
    void reset() override;
    int getProgramName(char* out) override;   // kProgramName, longer than any host buffer
    bool getProgramNameIndexed(int index, char* out) override;
    long getDesiredProcessBlockSize() override { return gBundle.desiredBlockSize; }

    Tarsis::CPropertyManager& parameters() { return mParameters; }

    long mPluginID;
    std::vector<SubBlock> mSubBlocks;
    std::vector<Tarsis::TarsisMidiEvent> mMidi;
    int mResets = 0;
    int mChunkLoads = 0;
    // Set by a test: the next processAudio reports this latency and a changed parameter range, as
    // an effect that changes them while it processes does (-1: nothing to report).
    int mLatencyToReport = -1;

private:
    Tarsis::CPropertyManager mParameters;
};

}   // namespace Vst2Test
