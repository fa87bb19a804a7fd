// A test instance that shows through its audio and its records how an adapter drove it.
#pragma once

#include "CPropertyManager.h"
#include "TarsisOS.h"

#include <atomic>
#include <vector>

namespace TarsisProbe {

enum : int
{
    kGain,        // output = input x gain, 0..2
    kBlockSize,   // desired sub-block size, 0 = the whole host block
    kBypass,      // present only when gProbeHasBypass is set at creation
};

// When set before an instance is created, the instance has a "kBypass" parameter.
extern bool gProbeHasBypass;
// When set before the description is read, the probe describes itself with a side chain.
extern bool gProbeHasSidechain;

// Processing: output = input x gain while resumed, output = input while suspended, so a
// host-side bypass shows in the audio. Program 1 sets the gain to 0.25 (a program switch
// shows in the audio too). The chunk is the parameter manager's 'ppCh' chunk.
//
// Every processAudio call is recorded (length, gain, host time) into fixed arrays: the
// recording allocates nothing on the audio thread.
class CProbeInstance : public Tarsis::TarsisOS
{
public:
    static constexpr int kMaxRecords = 4096;

    struct SubBlock
    {
        int frames;
        float gain;
        float tempo;
        bool playing;
        double samplePosition;
        // The side chain's right channel, summed after the output was written (0 without one):
        // shows whether the plug-in's own writes reached an input it still reads.
        float sideChainRightSum;
    };

    explicit CProbeInstance(Tarsis::TarsisCallback* callback);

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
    void setProgram(int program) override;
    bool getProgramNameIndexed(int index, char* out) override;
    void resume() override;
    void suspend() override;
    long getDesiredProcessBlockSize() override;

    Tarsis::CPropertyManager& parameters() { return mParameters; }
    void clearRecords() { mSubBlockCount = mMidiCount = 0; }

    SubBlock mSubBlocks[kMaxRecords];
    int mSubBlockCount = 0;
    Tarsis::TarsisMidiEvent mMidi[kMaxRecords];
    int mMidiCount = 0;
    int mResumeCount = 0;
    int mSuspendCount = 0;
    int mChunkLoads = 0;
    bool mSuspended = false;
    // Set by a test: the next processAudio reports this latency and a changed range of kGain, as
    // an effect that changes them while it processes does (-1: nothing to report).
    std::atomic<int> mLatencyToReport{-1};

private:
    Tarsis::CPropertyManager mParameters;
};

}   // namespace TarsisProbe
