// CAaxTestInstance, and the identity and factory of the test executable's bundle.
#include "CAaxTestInstance.h"

#include "TarsisFactory.h"

#include <cmath>

namespace TarsisAaxTest {

// Provides the plug-in that the adapter hosts in these tests: a gain effect that keeps a record of
// sub-blocks, MIDI events, bypass calls and chunk loads for the tests to read back. The free
// functions at the end give the adapter the bundle's name, ID, side-chain answer and instances.
// Tests arm requests in public members; processAudio carries them out first, then records its
// input, then writes audio. Listening to two of its own parameters lets the instance change one
// value in answer to another.
bool gTestHasSideChain = false;
bool gTestHasBypass = false;

namespace {

// The constructor picks rows by enum value, so the rows have to stay in the order of the enum in
// the header.
const Tarsis::ParameterPropertySetup kRows[] = {
    {"kGain", "Gain", "Gain", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, 10, kGain},
    {"kDepth", "Depth", "Depth", 0.0f, 1.0f, 0.25f, 0.25f, true, 0.0f, 10, kDepth},
    {"kHidden", "Hidden", "Hidden", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, 10, kHidden},
    {"BYPASS", "Bypass", "Bypass", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, 8, kBypass},
};

}   // namespace

CAaxTestInstance::CAaxTestInstance(Tarsis::TarsisCallback* callback) : TarsisOS(callback)
{
    mParameters.CreateProperty(&kRows[kGain]);
    mParameters.CreateProperty(&kRows[kDepth]);
    mParameters.CreateProperty(&kRows[kHidden]);
    // Bypass comes last, so leaving it out does not move the indexes of the other three.
    if (gTestHasBypass) {
        mParameters.CreateProperty(&kRows[kBypass]);
    }
    // Recording happens inside processAudio; the first 64 records need no reallocation there.
    mSubBlocks.reserve(64);
    mParameters.getProperty(kGain)->AddListener(this, false);
    mParameters.getProperty(kDepth)->AddListener(this, false);
}

CAaxTestInstance::~CAaxTestInstance()
{
    // The listeners are removed in the destructor's body, while mParameters still exists; as a
    // member it is destroyed only afterwards.
    mParameters.getProperty(kGain)->ForgetListener(this);
    mParameters.getProperty(kDepth)->ForgetListener(this);
}

void CAaxTestInstance::parameterChanged(Tarsis::ParameterProperty* property)
{
    Tarsis::ParameterProperty* depth = mParameters.getProperty(kDepth);
    if (mSelfSet == SelfSet::kDepthSnapsToQuarters && property == depth) {
        const float value = depth->getCurrentValue_normalized();
        // Rounds to the nearest quarter: 0.3 becomes 1.2, rounds to 1 and gives 0.25, while 0.4
        // becomes 1.6, rounds to 2 and gives 0.5. A value already on a quarter is not set again,
        // so a notification caused by the snap itself ends here.
        const float snapped = std::round(value * 4.0f) / 4.0f;
        if (snapped != value) {
            depth->setValue_Normalized(snapped);
        }
    } else if (mSelfSet == SelfSet::kGainTurnsDepthOff && property == mParameters.getProperty(kGain)) {
        depth->setValue_Normalized(0.0f);
    }
}

Tarsis::ParameterProperty* CAaxTestInstance::getParameterProperty(int index)
{
    return mParameters.getProperty(index);
}

Tarsis::ParameterProperty* CAaxTestInstance::getParameterPropertyByID(int id)
{
    return mParameters.getPropertyByID(id);
}

Tarsis::ParameterProperty* CAaxTestInstance::getParameterProperty_automateable(int index)
{
    return mParameters.getProperty_automateable(index);
}

Tarsis::ParameterProperty* CAaxTestInstance::getParameterProperty(const char* id)
{
    return mParameters.getProperty(id);
}

int CAaxTestInstance::getParameterCount()
{
    return mParameters.getPropertyCount();
}

int CAaxTestInstance::getParameterCount_automateable()
{
    return mParameters.getAutomateAblePropertyCount();
}

void CAaxTestInstance::processAudio(Tarsis::AudioBusInformation& buses)
{
    // Zero is a latency worth reporting, so only a negative value means no request. The new
    // maximum is in place before the callback, so a host that asks back at once sees the new
    // range. Resetting to -1 keeps the next sub-block from reporting again.
    if (mLatencyToReport >= 0) {
        setOutputLatency(mLatencyToReport);
        mParameters.getProperty(kGain)->setMax(4.0f);
        mCallback->CB_parameterInfoChanged("kGain");
        mLatencyToReport = -1;
    }
    if (mDepthInProcessing >= 0.0f) {
        mParameters.getProperty(kDepth)->setValue_Normalized(mDepthInProcessing);
        mDepthInProcessing = -1.0f;
    }
    SubBlock record{buses.frames, buses.inputCount, buses.outputCount, buses.hostTime, {}};
    // The record has room for two buses, and those without input keep the zeros from its
    // initialiser. Input is sampled before any output is written, because the host may process in
    // place. Frame 0 is read, so a sub-block needs at least one frame.
    for (int bus = 0; bus < 2 && bus < buses.inputCount; ++bus) {
        record.firstInput[2 * bus] = buses.inputs[bus].left[0];
        record.firstInput[2 * bus + 1] = buses.inputs[bus].right[0];
    }
    mSubBlocks.push_back(record);
    // Read once after the requests above, so one gain applies to the whole sub-block. It is the
    // plain value, not the normalised one: 0.25 normalised on the 0..2 range is 0.5 here.
    const float gain = mParameters.getProperty(kGain)->getCurrentValue();
    // Only buses present on both sides are written, so a side chain beyond the last output bus is
    // recorded but not heard.
    for (int bus = 0; bus < buses.outputCount && bus < buses.inputCount; ++bus) {
        for (int i = 0; i < buses.frames; ++i) {
            buses.outputs[bus].left[i] = buses.inputs[bus].left[i] * gain;
        }
        for (int i = 0; i < buses.frames; ++i) {
            buses.outputs[bus].right[i] = buses.inputs[bus].right[i] * gain + mRightOffset;
        }
    }
}

void CAaxTestInstance::processMidiEvent(Tarsis::TarsisMidiEvent* event)
{
    mMidi.push_back(*event);
}

long CAaxTestInstance::getDataChunk(char** out)
{
    return mParameters.getChunk(out);
}

bool CAaxTestInstance::setDataChunk(char* data, long length)
{
    // The bytes are copied before they are parsed, so a chunk that fails to load is recorded too.
    mChunkLoads.emplace_back(data, data + length);
    mParameters.beginSetProgram();
    const bool read = mParameters.setChunkWithConverter(data, static_cast<unsigned long>(length), nullptr);
    // Runs whether or not the chunk could be read, so each beginSetProgram has its end.
    mParameters.endSetProgram();
    return read;
}

void CAaxTestInstance::setBypass(bool bypass)
{
    mBypassCalls.push_back(bypass);
    TarsisOS::setBypass(bypass);
}

}   // namespace TarsisAaxTest

const char* getPluginName()
{
    return "Quarvo Sweepling";
}

long getPluginID()
{
    // Packs the four characters with the first in the highest byte, giving 0x51537770.
    return ('Q' << 24) | ('S' << 16) | ('w' << 8) | 'p';
}

bool getPluginHasSidechain()
{
    return TarsisAaxTest::gTestHasSideChain;
}

Tarsis::TarsisOS* createTarsisInstance(Tarsis::TarsisCallback* callback, long)
{
    return new TarsisAaxTest::CAaxTestInstance(callback);
}
