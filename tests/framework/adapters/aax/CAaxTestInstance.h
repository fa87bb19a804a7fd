// A recording instance for the AAX adapter's tests, and the test bundle's identity switches.
#pragma once

#include "CPropertyManager.h"
#include "TarsisOS.h"

#include <vector>

namespace TarsisAaxTest {

enum : int
{
    kGain,     // 0..2, output = input x gain
    kDepth,    // 0..1, does nothing
    kHidden,   // not automatable
    kBypass,   // "BYPASS", only with gTestHasBypass
};

extern bool gTestHasSideChain;   // getPluginHasSidechain
extern bool gTestHasBypass;      // instances made afterwards have a "BYPASS" parameter

// Output bus b: left = input left x gain, right = input right x gain + mRightOffset, written
// left first. Records every processAudio call and every bypass and chunk call.
// Values it sets by itself follow mSelfSet and mDepthInProcessing.
class CAaxTestInstance : public Tarsis::TarsisOS
{
public:
    // How the instance changes values by itself when one is set.
    enum class SelfSet
    {
        kNothing,
        kDepthSnapsToQuarters,   // kDepth is stepped: 0, 0.25, 0.5, 0.75, 1
        kGainTurnsDepthOff,      // any gain sets kDepth to 0 (as one solo takes the other's away)
    };

    struct SubBlock
    {
        int frames;
        int inputCount;
        int outputCount;
        Tarsis::CHostTimeInfo time;
        float firstInput[4];   // bus 0 left, right, bus 1 left, right (0 without the bus)
    };

    explicit CAaxTestInstance(Tarsis::TarsisCallback* callback);
    ~CAaxTestInstance() override;

    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    Tarsis::ParameterProperty* getParameterPropertyByID(int id) override;
    Tarsis::ParameterProperty* getParameterProperty_automateable(int index) override;
    Tarsis::ParameterProperty* getParameterProperty(const char* id) override;
    int getParameterCount() override;
    int getParameterCount_automateable() override;
    void processAudio(Tarsis::AudioBusInformation& buses) override;
    void processMidiEvent(Tarsis::TarsisMidiEvent* event) override;
    void processMidiEventList(std::vector<Tarsis::TarsisMidiEvent>& events) override
    {
        ++mMidiLists;
        TarsisOS::processMidiEventList(events);
    }
    long getDataChunk(char** out) override;
    bool setDataChunk(char* data, long length) override;
    void setBypass(bool bypass) override;
    long getDesiredProcessBlockSize() override { return mDesiredBlockSize; }

    Tarsis::CPropertyManager& parameters() { return mParameters; }

    long mDesiredBlockSize = -1;
    float mRightOffset = 0.0f;
    std::vector<SubBlock> mSubBlocks;
    std::vector<Tarsis::TarsisMidiEvent> mMidi;
    int mMidiLists = 0;
    std::vector<bool> mBypassCalls;
    std::vector<std::vector<char>> mChunkLoads;
    // Set by a test: the next processAudio reports this latency and widens kGain's range to 0..4,
    // as an effect that changes them while it processes does (-1: nothing to report).
    int mLatencyToReport = -1;
    SelfSet mSelfSet = SelfSet::kNothing;
    // Set by a test: the next processAudio sets kDepth to this normalised value (-1: nothing).
    float mDepthInProcessing = -1.0f;

    void parameterChanged(Tarsis::ParameterProperty* property) override;

private:
    Tarsis::CPropertyManager mParameters;
};

}   // namespace TarsisAaxTest
