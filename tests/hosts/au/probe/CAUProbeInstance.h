// A plug-in instance for the Audio Unit test host that records how the adapter drives it.
#pragma once

#include "CPropertyManager.h"
#include "ParameterProperty.h"
#include "TarsisOS.h"

#include <string>
#include <vector>

namespace AUTestHost {

enum : int
{
    kMix,      // percent 0..200, automatable
    kMode,     // indexed 0..3, automatable
    kGain,     // gain 0..2, automatable; the output is the input times this
    kHidden,   // not automatable
};

// What a test sets before opening the unit; reset() restores the defaults.
struct ProbeSettings
{
    std::vector<Tarsis::ParameterPropertySetup> rows;
    bool hasSideChain = false;
    long desiredBlockSize = -1;
    int failCreation = 0;   // 1: out of memory, 2: throws an error code, 3: throws something else
    std::string chunk = "probe-chunk";
    long chunkLengthOverride = 0;   // used instead of the chunk's length when not 0
    int tailSamples = 0;
    bool records = true;   // false: process and MIDI keep no log (they then allocate nothing)

    void reset();
};
extern ProbeSettings gProbe;
extern int gLiveProbes;

// Output bus 0 = input bus 0 times the gain parameter (0.25 when there is no input), left and
// right written in that order. Every call the adapter makes is logged in order.
class CAUProbeInstance : public Tarsis::TarsisOS
{
public:
    struct Block
    {
        int frames;
        int inputBuses;
        Tarsis::CHostTimeInfo time;
        float sideChainFirstSample;
    };

    explicit CAUProbeInstance(Tarsis::TarsisCallback* callback);
    ~CAUProbeInstance() override;

    Tarsis::ParameterProperty* getParameterProperty(int index) override
    {
        return mParameters.getProperty(index);
    }
    Tarsis::ParameterProperty* getParameterPropertyByID(int id) override
    {
        return mParameters.getPropertyByID(id);
    }
    Tarsis::ParameterProperty* getParameterProperty_automateable(int index) override
    {
        return mParameters.getProperty_automateable(index);
    }
    Tarsis::ParameterProperty* getParameterProperty(const char* id) override
    {
        return mParameters.getProperty(id);
    }
    int getParameterCount() override { return mParameters.getPropertyCount(); }
    int getParameterCount_automateable() override { return mParameters.getAutomateAblePropertyCount(); }

    void processAudio(Tarsis::AudioBusInformation& buses) override;
    void processMidiEvent(Tarsis::TarsisMidiEvent* event) override
    {
        if (gProbe.records) {
            mMidi.push_back(*event);
        }
    }
    void setSampleRate(float sampleRate) override;
    void setBlockSize(long blockSize) override;
    void suspend() override { mCalls.push_back("suspend"); }
    void resume() override { mCalls.push_back("resume"); }
    void reset() override { mCalls.push_back("reset"); }
    void setBypass(bool bypass) override;
    long getBankDataChunk(char** out) override;
    // "damaged" is refused, as a chunk reader refuses bytes it cannot read.
    bool setBankDataChunk(char* data, long length) override;
    void setProgram(int program) override;
    long getDesiredProcessBlockSize() override { return gProbe.desiredBlockSize; }
    int getTailSize() override { return gProbe.tailSamples; }

    // An edit in the editor: begin, set the plain value, perform, end.
    void editorMove(int index, float plain);
    // A change the plug-in makes by itself (a preset load): no gesture.
    void setQuietly(int index, float plain) { mParameters.getProperty(index)->setValue(plain); }
    float plain(int index) { return mParameters.getProperty(index)->getCurrentValue(); }
    // Calls since the last take, then forgets them.
    std::vector<std::string> takeCalls();

    std::vector<std::string> mCalls;
    std::vector<Block> mBlocks;
    std::vector<Tarsis::TarsisMidiEvent> mMidi;
    std::string mRestoredChunk;
    // Set by a test: the next processAudio reports this latency and a changed parameter range, as
    // an effect that changes them while it processes does (-1: nothing to report).
    int mLatencyToReport = -1;

private:
    Tarsis::CPropertyManager mParameters;
    std::string mChunk;
};

}   // namespace AUTestHost
