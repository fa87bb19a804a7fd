// CProbeInstance, and the identity and factory of the probe bundle.
#include "CProbeInstance.h"

#include "TarsisFactory.h"

#include <cstdio>
#include <cstring>

namespace TarsisProbe {

// Scales the first input bus by a gain parameter and logs the processing calls and MIDI events it
// receives, so that a test can compare what it asked of an adapter with what arrived. The
// constructor registers the parameters with one manager, which the accessors, the chunk methods
// and processAudio all share. Resume and suspend flip a flag that processAudio consults for its
// gain. The free functions at the end supply the bundle's name, ID, side-chain flag and instances.
bool gProbeHasBypass = false;
bool gProbeHasSidechain = false;

namespace {

// Each row sits at the position of its enum value, because the constructor picks rows with
// kRows[kGain] and the like. Reorder the enum and the table together.
const Tarsis::ParameterPropertySetup kRows[] = {
    {"kGain", "Gain", "Gain", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, 10, kGain},
    {"kBlockSize", "Block Size", "Block", 0.0f, 2048.0f, 0.0f, 0.0f, true, 0.0f, 13, kBlockSize},
    {"kBypass", "Bypass", "Bypass", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, 8, kBypass},
};

}   // namespace

CProbeInstance::CProbeInstance(Tarsis::TarsisCallback* callback) : TarsisOS(callback)
{
    mParameters.CreateProperty(&kRows[kGain]);
    mParameters.CreateProperty(&kRows[kBlockSize]);
    // The optional parameter is created last, so leaving it out does not change the creation order
    // of the other two.
    if (gProbeHasBypass) {
        mParameters.CreateProperty(&kRows[kBypass]);
    }
}

Tarsis::ParameterProperty* CProbeInstance::getParameterProperty(int index)
{
    return mParameters.getProperty(index);
}

Tarsis::ParameterProperty* CProbeInstance::getParameterPropertyByID(int id)
{
    return mParameters.getPropertyByID(id);
}

Tarsis::ParameterProperty* CProbeInstance::getParameterProperty_automateable(int index)
{
    return mParameters.getProperty_automateable(index);
}

Tarsis::ParameterProperty* CProbeInstance::getParameterProperty(const char* id)
{
    return mParameters.getProperty(id);
}

int CProbeInstance::getParameterCount()
{
    return mParameters.getPropertyCount();
}

int CProbeInstance::getParameterCount_automateable()
{
    return mParameters.getAutomateAblePropertyCount();
}

void CProbeInstance::processAudio(Tarsis::AudioBusInformation& buses)
{
    // The exchange takes the request and clears it in one atomic step, so a stored 64 is reported
    // by one call and not again by the next. Zero is a valid latency, hence the -1 marker.
    if (const int latency = mLatencyToReport.exchange(-1); latency >= 0) {
        setOutputLatency(latency);
        if (mCallback) {
            mCallback->CB_parameterInfoChanged("kGain");
        }
    }
    // Read once per call, so the recorded gain is the one applied to every frame of this
    // sub-block.
    const float gain = mSuspended ? 1.0f : mParameters.getProperty(kGain)->getCurrentValue();
    const Tarsis::AudioStereoBus& in = buses.inputs[0];
    Tarsis::AudioStereoBus& out = buses.outputs[0];
    for (int i = 0; i < buses.frames; ++i) {
        out.left[i] = in.left[i] * gain;
        out.right[i] = in.right[i] * gain;
    }
    float sideChainRightSum = 0.0f;
    if (buses.inputCount > 1) {
        for (int i = 0; i < buses.frames; ++i) {
            sideChainRightSum += buses.inputs[1].right[i];
        }
    }
    // Once the array is full the audio is still processed but no longer recorded, until
    // clearRecords resets the count.
    if (mSubBlockCount < kMaxRecords) {
        mSubBlocks[mSubBlockCount++] = {buses.frames,
                                        gain,
                                        buses.hostTime.tempo,
                                        buses.hostTime.playing,
                                        buses.hostTime.samplePosition,
                                        sideChainRightSum};
    }
}

void CProbeInstance::processMidiEvent(Tarsis::TarsisMidiEvent* event)
{
    if (mMidiCount < kMaxRecords) {
        mMidi[mMidiCount++] = *event;
    }
}

long CProbeInstance::getDataChunk(char** out)
{
    return mParameters.getChunk(out);
}

bool CProbeInstance::setDataChunk(char* data, long length)
{
    // Counted before parsing, so a chunk that is refused counts as well.
    ++mChunkLoads;
    mParameters.beginSetProgram();
    // The result is held back so that endSetProgram also runs after a failed load.
    const bool read = mParameters.setChunkWithConverter(data, static_cast<unsigned long>(length), nullptr);
    mParameters.endSetProgram();
    return read;
}

void CProbeInstance::setProgram(int program)
{
    TarsisOS::setProgram(program);
    if (program == 1) {
        mParameters.getProperty(kGain)->setValue(0.25f);
    }
}

bool CProbeInstance::getProgramNameIndexed(int index, char* out)
{
    // The caller's buffer must have room for 256 characters; no index is refused.
    std::snprintf(out, 256, "Probe Program %d", index);
    return true;
}

void CProbeInstance::resume()
{
    ++mResumeCount;
    mSuspended = false;
}

void CProbeInstance::suspend()
{
    ++mSuspendCount;
    mSuspended = true;
}

long CProbeInstance::getDesiredProcessBlockSize()
{
    const int size = mParameters.getProperty(kBlockSize)->getCurrentValue_asINT();
    // Zero, the parameter's default, becomes -1, while a setting of 64 is returned as 64.
    return size > 0 ? size : -1;
}

}   // namespace TarsisProbe

const char* getPluginName()
{
    return "Tarsis Probe";
}

long getPluginID()
{
    // Packs the four characters with 'T' in the highest byte, giving 0x54707262.
    return ('T' << 24) | ('p' << 16) | ('r' << 8) | 'b';
}

bool getPluginHasSidechain()
{
    return TarsisProbe::gProbeHasSidechain;
}

Tarsis::TarsisOS* createTarsisInstance(Tarsis::TarsisCallback* callback, long)
{
    return new TarsisProbe::CProbeInstance(callback);
}
