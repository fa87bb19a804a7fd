// The recording instance and the identity of the Audio Unit test executable.
#include "CAUProbeInstance.h"

#include "TarsisFactory.h"

#include <new>
#include <stdexcept>

namespace AUTestHost {

// Supplies the plug-in side of the tests: an instance that applies a gain and logs the calls it
// gets, and the free functions that give its name, id, side chain and creation. The global
// settings link a test to that instance. Parameter rows are read once, in the constructor, while
// the chunk, its length and the records flag are read at each use and so can change on an open
// unit.
ProbeSettings gProbe;
int gLiveProbes = 0;

void ProbeSettings::reset()
{
    *this = ProbeSettings();
    // Assigning the defaults leaves no rows, so they are filled in here. Their order matches the
    // enum, because the code uses kMix to kHidden as indices.
    rows = {
        {"kMix", "Mix amount", "Mix", 0.0f, 200.0f, 100.0f, 100.0f, true, 0.0f, Tarsis::kUnitPercent, kMix},
        {"kMode", "Mode", "Mode", 0.0f, 3.0f, 0.0f, 1.0f, true, 0.0f, Tarsis::kUnitInteger, kMode},
        {"kGain", "Gain", "Gain", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitGainDb, kGain},
        {"kHidden", "Hidden", "Hidden", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, kHidden},
    };
}

CAUProbeInstance::CAUProbeInstance(Tarsis::TarsisCallback* callback) : TarsisOS(callback)
{
    for (const Tarsis::ParameterPropertySetup& row : gProbe.rows) {
        mParameters.CreateProperty(&row);
    }
    // Counted last, so a constructor that throws earlier leaves the count unchanged, as its
    // destructor would not run.
    ++gLiveProbes;
}

CAUProbeInstance::~CAUProbeInstance()
{
    --gLiveProbes;
}

void CAUProbeInstance::processAudio(Tarsis::AudioBusInformation& buses)
{
    if (mLatencyToReport >= 0) {
        setOutputLatency(mLatencyToReport);
        mCallback->CB_parameterInfoChanged("kGain");
        // Back to -1 so that the report is made for one block only; 0 is a latency that can be
        // reported.
        mLatencyToReport = -1;
    }
    // A test may set rows without a gain parameter; the input then passes unchanged.
    const float gain = mParameters.getProperty(kGain) != nullptr ? plain(kGain) : 1.0f;
    Tarsis::AudioStereoBus& out = buses.outputs[0];
    for (int i = 0; i < buses.frames; ++i) {
        out.left[i] = buses.inputCount > 0 ? buses.inputs[0].left[i] * gain : 0.25f;
        out.right[i] = buses.inputCount > 0 ? buses.inputs[0].right[i] * gain : 0.25f;
    }
    if (!gProbe.records) {
        return;
    }
    const float sideChain = buses.inputCount > 1 ? buses.inputs[1].left[0] : 0.0f;
    mBlocks.push_back({buses.frames, buses.inputCount, buses.hostTime, sideChain});
    mCalls.push_back("process " + std::to_string(buses.frames));
}

void CAUProbeInstance::setSampleRate(float sampleRate)
{
    TarsisOS::setSampleRate(sampleRate);
    // The cast drops the fraction, so 44100.0 is logged as "setSampleRate 44100", the text tests
    // compare with.
    mCalls.push_back("setSampleRate " + std::to_string(int(sampleRate)));
}

void CAUProbeInstance::setBlockSize(long blockSize)
{
    TarsisOS::setBlockSize(blockSize);
    mCalls.push_back("setBlockSize " + std::to_string(blockSize));
}

void CAUProbeInstance::setBypass(bool bypass)
{
    TarsisOS::setBypass(bypass);
    mCalls.push_back(std::string("setBypass ") + (bypass ? "1" : "0"));
}

long CAUProbeInstance::getBankDataChunk(char** out)
{
    // The copy keeps the returned pointer valid after the call, until the next save replaces it.
    mChunk = gProbe.chunk;
    *out = gProbe.chunkLengthOverride > 0 || gProbe.chunk.empty() ? nullptr : mChunk.data();
    return gProbe.chunkLengthOverride != 0 ? gProbe.chunkLengthOverride : long(mChunk.size());
}

bool CAUProbeInstance::setBankDataChunk(char* data, long length)
{
    // The text is built from the length, so the data needs no terminator. A refusal returns before
    // mRestoredChunk changes.
    if (std::string(data, size_t(length)) == "damaged") {
        mCalls.push_back("setBankDataChunk refused");
        return false;
    }
    mRestoredChunk.assign(data, size_t(length));
    mCalls.push_back("setBankDataChunk " + mRestoredChunk);
    // Like a preset load: values change without an edit gesture.
    if (mRestoredChunk == "mix50") {
        setQuietly(kMix, 50.0f);
    }
    return true;
}

void CAUProbeInstance::setProgram(int program)
{
    TarsisOS::setProgram(program);
    mCalls.push_back("setProgram " + std::to_string(program));
}

void CAUProbeInstance::editorMove(int index, float plainValue)
{
    Tarsis::ParameterProperty* parameter = mParameters.getProperty(index);
    beginEdit(parameter);
    // The value is in place before performEdit announces the edit.
    parameter->setValue(plainValue);
    performEdit(parameter);
    endEdit(parameter);
}

std::vector<std::string> CAUProbeInstance::takeCalls()
{
    std::vector<std::string> calls;
    // The swap hands over the whole log and leaves mCalls empty.
    calls.swap(mCalls);
    return calls;
}

}   // namespace AUTestHost

const char* getPluginName()
{
    return "Quarvo Probe";
}

long getPluginID()
{
    // The first letter goes into the top byte, which gives 0x51707262.
    return ('Q' << 24) | ('p' << 16) | ('r' << 8) | 'b';
}

bool getPluginHasSidechain()
{
    return AUTestHost::gProbe.hasSideChain;
}

Tarsis::TarsisOS* createTarsisInstance(Tarsis::TarsisCallback* callback, long)
{
    // The throwing cases cover a standard exception for memory, a plain int and another standard
    // exception. None of them reaches the constructor, so gLiveProbes stays as it was.
    switch (AUTestHost::gProbe.failCreation) {
    case 1:
        throw std::bad_alloc();
    case 2:
        throw int(-10875);
    case 3:
        throw std::runtime_error("probe");
    default:
        return new AUTestHost::CAUProbeInstance(callback);
    }
}
