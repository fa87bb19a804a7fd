// CPassThroughInstance and the bundle identity and factory of the test executable.
#include "CPassThroughInstance.h"

#include "TarsisFactory.h"

namespace TarsisTest {

namespace {

// The rows stand in enum order, so a row's position equals its ID and getProperty(kGain) finds the
// gain by index. Both parameters start at a range end or middle: gain at 1 on 0..2, mode at 0 on
// 0..1. The tests rely on kGain being automatable and kMode not.
const Tarsis::ParameterPropertySetup kRows[kNumParams] = {
    {"kGain", "Gain", "Gain", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, 10, kGain},
    {"kMode", "Mode", "Mode", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, 8, kMode},
};

}   // namespace

CPassThroughInstance::CPassThroughInstance(Tarsis::TarsisCallback* callback) : TarsisOS(callback)
{
    for (const Tarsis::ParameterPropertySetup& row : kRows) {
        // Registration order sets the index each property gets, so this loop must run through the
        // table from front to back.
        mParameters.CreateProperty(&row);
    }
}

Tarsis::ParameterProperty* CPassThroughInstance::getParameterProperty(int index)
{
    return mParameters.getProperty(index);
}

Tarsis::ParameterProperty* CPassThroughInstance::getParameterPropertyByID(int id)
{
    return mParameters.getPropertyByID(id);
}

Tarsis::ParameterProperty* CPassThroughInstance::getParameterProperty_automateable(int index)
{
    return mParameters.getProperty_automateable(index);
}

Tarsis::ParameterProperty* CPassThroughInstance::getParameterProperty(const char* id)
{
    return mParameters.getProperty(id);
}

int CPassThroughInstance::getParameterCount()
{
    return mParameters.getPropertyCount();
}

int CPassThroughInstance::getParameterCount_automateable()
{
    return mParameters.getAutomateAblePropertyCount();
}

void CPassThroughInstance::processAudio(Tarsis::AudioBusInformation& buses)
{
    mSubBlockLengths.push_back(buses.frames);
    // The gain is read once per call, so a change reaches the sound with the next call and not in
    // the middle of a block.
    const float gain = mParameters.getProperty(kGain)->getCurrentValue();
    const Tarsis::AudioStereoBus& in = buses.inputs[0];
    Tarsis::AudioStereoBus& out = buses.outputs[0];
    // Bus 0 must exist on both sides with at least this many frames in each channel. Each output
    // sample depends on the input sample at the same position alone.
    for (int i = 0; i < buses.frames; ++i) {
        out.left[i] = in.left[i] * gain;
        out.right[i] = in.right[i] * gain;
    }
}

void CPassThroughInstance::processMidiEvent(Tarsis::TarsisMidiEvent* event)
{
    // Stores a copy, so the record stays valid after the caller's event list is gone.
    mMidi.push_back(*event);
}

}   // namespace TarsisTest

const char* getPluginName()
{
    return "Quarvo Passthrough";
}

long getPluginID()
{
    // Packs four characters with the first in the top byte, which gives 0x51707468.
    return ('Q' << 24) | ('p' << 16) | ('t' << 8) | 'h';
}

bool getPluginHasSidechain()
{
    return false;
}

Tarsis::TarsisOS* createTarsisInstance(Tarsis::TarsisCallback* callback, long)
{
    // The caller owns the new instance. The ID argument is ignored, so each ID yields the same
    // kind of instance.
    return new TarsisTest::CPassThroughInstance(callback);
}
