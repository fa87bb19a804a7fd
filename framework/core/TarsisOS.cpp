// TarsisOS: the defaults every instance starts from.
#include "TarsisOS.h"

#include "ParameterProperty.h"

namespace Tarsis {

// Supplies the neutral behaviour of a plug-in instance: parameter lookups find nothing, audio and
// MIDI are ignored, and setters store their value for the matching getter. Requests to the host go
// through mCallback, and each has a fallback for a null callback. Several defaults call another
// virtual method, so overriding getDataChunk, getParameterProperty(int), suspend or resume also
// changes the methods built on it.
const char* getHostedPluginTypeString(int type)
{
    static const char* const kTypes[] = {"-", "VST2", "VST3", "RTAS", "AU", "AAX", "Tarsis"};
    if (type < 0 || type >= static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]))) {
        return "";
    }
    return kTypes[type];
}

TarsisOS::TarsisOS(TarsisCallback* callback) : mCallback(callback)
{}

TarsisOS::~TarsisOS()
{
    // Deleting null does nothing, so a subclass that deleted its own editor and cleared the
    // pointer can pass through here.
    delete mEditor;
    mEditor = nullptr;
    mEventList.release();
}

void TarsisOS::parameterChanged(ParameterProperty*)
{}

void TarsisOS::setProgramName(const char*)
{}

int TarsisOS::getProgramName(char* out)
{
    if (out) {
        // Ends the string at once, so a caller that ignores the result still reads valid text; the
        // buffer needs room for one char.
        out[0] = '\0';
    }
    return 0;
}

bool TarsisOS::getProgramNameIndexed(int, char*)
{
    return false;
}

ParameterProperty* TarsisOS::getParameterProperty(int)
{
    return nullptr;
}

ParameterProperty* TarsisOS::getParameterPropertyByID(int)
{
    return nullptr;
}

ParameterProperty* TarsisOS::getParameterProperty_automateable(int index)
{
    return getParameterProperty(index);
}

ParameterProperty* TarsisOS::getParameterProperty(const char*)
{
    return nullptr;
}

int TarsisOS::getAutomationIndex(ParameterProperty* parameter)
{
    if (!parameter) {
        return -1;
    }
    const int count = getParameterCount();
    for (int i = 0; i < count; ++i) {
        ParameterProperty* candidate = getParameterProperty_automateable(i);
        // Numeric IDs are compared, not pointers, so a different object with the same ID matches.
        // Indices without a parameter are skipped.
        if (candidate && candidate->getNumericID() == parameter->getNumericID()) {
            return i;
        }
    }
    return -1;
}

int TarsisOS::getParameterCount()
{
    return 0;
}

int TarsisOS::getParameterCount_automateable()
{
    return getParameterCount();
}

void TarsisOS::processAudio(AudioBusInformation&)
{}

void TarsisOS::setSampleRate(float sampleRate)
{
    mSampleRate = sampleRate;
}

float TarsisOS::getSampleRate()
{
    return mSampleRate;
}

void TarsisOS::setBlockSize(long blockSize)
{
    mBlockSize = blockSize;
}

long TarsisOS::getBlockSize() const
{
    // The field is 64 bits wide, while long has only 32 on some platforms, Windows among them.
    return static_cast<long>(mBlockSize);
}

void TarsisOS::processMidiEvent(TarsisMidiEvent*)
{}

long TarsisOS::getDataChunk(char**)
{
    return 0;
}

bool TarsisOS::setDataChunk(char*, long)
{
    return false;
}

long TarsisOS::getBankDataChunk(char** out)
{
    // A bank is the same data as a single chunk by default, so a subclass that overrides the chunk
    // pair gets bank support too.
    return getDataChunk(out);
}

bool TarsisOS::setBankDataChunk(char* data, long length)
{
    return setDataChunk(data, length);
}

void TarsisOS::setProgram(int program)
{
    mCurrentProgram = program;
}

int TarsisOS::getCurrentProgram()
{
    return mCurrentProgram;
}

int TarsisOS::setOutputLatency(int samples)
{
    // Stored before the callback, so an adapter that calls getOutputLatency() from inside it reads
    // the new value.
    mOutputLatency = samples;
    return mCallback ? mCallback->CB_setOutputLatency(samples) : 0;
}

int TarsisOS::getOutputLatency()
{
    return static_cast<int>(mOutputLatency);
}

int TarsisOS::getTailSize()
{
    return 0;
}

void TarsisOS::resume()
{}

void TarsisOS::suspend()
{}

void TarsisOS::reset()
{
    // Suspend comes first, so an override pair that stops and restarts processing ends up running,
    // even when the instance is bypassed.
    suspend();
    resume();
}

void TarsisOS::beginEdit(int automationIndex)
{
    if (mCallback) {
        mCallback->CB_beginEdit(automationIndex);
    }
}

void TarsisOS::endEdit(int automationIndex)
{
    if (mCallback) {
        mCallback->CB_endEdit(automationIndex);
    }
}

void TarsisOS::performEdit(int automationIndex, float normalized)
{
    if (mCallback) {
        mCallback->CB_performEdit(automationIndex, normalized);
    }
}

void TarsisOS::beginEdit(ParameterProperty* parameter)
{
    if (parameter && mCallback && parameter->isAutomateable()) {
        // The index comes from the parameter itself, without the search in getAutomationIndex; the
        // int overload forwards its index unchecked.
        mCallback->CB_beginEdit(static_cast<int>(parameter->mAutomationIndex));
    }
}

void TarsisOS::endEdit(ParameterProperty* parameter)
{
    if (parameter && mCallback && parameter->isAutomateable()) {
        mCallback->CB_endEdit(static_cast<int>(parameter->mAutomationIndex));
    }
}

void TarsisOS::performEdit(ParameterProperty* parameter)
{
    if (parameter && mCallback && parameter->isAutomateable()) {
        // The value is read at this moment, so the parameter must already hold its new value when
        // this is called.
        mCallback->CB_performEdit(static_cast<int>(parameter->mAutomationIndex),
                                  parameter->getCurrentValue_normalized());
    }
}

void TarsisOS::beginSetProgram()
{}

void TarsisOS::endSetProgram()
{}

void TarsisOS::setBypass(bool bypass)
{
    // The flag is set first, so overrides of suspend and resume see the new state through
    // getBypass(). Repeating the same value calls them again.
    mBypass = bypass;
    if (bypass) {
        suspend();
    } else {
        resume();
    }
}

bool TarsisOS::getBypass()
{
    return mBypass;
}

void TarsisOS::setNumInputBuses(int count)
{
    mInputBusCount = count;
    if (mCallback) {
        // The field counts buses but the callback gets two per bus: a count of 3 is stored as 3
        // and reported as 6.
        mCallback->CB_setNumStereoInputs(2 * count);
    }
}

void TarsisOS::setNumOutputBuses(int count)
{
    mOutputBusCount = count;
    if (mCallback) {
        mCallback->CB_setNumStereoOutputs(2 * count);
    }
}

int TarsisOS::getNumInputBuses()
{
    return mInputBusCount;
}

int TarsisOS::getNumOutputBuses()
{
    return mOutputBusCount;
}

bool TarsisOS::sizeEditorWindow(int width, int height)
{
    return mCallback ? mCallback->CB_sizeEditorWindow(width, height) : false;
}

void TarsisOS::giveHostIdleTime()
{
    if (mCallback) {
        mCallback->CB_giveHostIdleTime();
    }
}

float TarsisOS::getCurrentHostTempo()
{
    // The fallback equals the default of CB_getHostTempo, so a missing callback and an adapter
    // that does not override it give the same tempo.
    return mCallback ? mCallback->CB_getHostTempo() : 10.0f;
}

long TarsisOS::getDesiredProcessBlockSize()
{
    return -1;
}

const char* TarsisOS::getHostedPluginType() const
{
    if (!mCallback) {
        return "NO_CALLBACK";
    }
    return getHostedPluginTypeString(mCallback->CB_getHostedPluginType());
}

bool TarsisOS::setParameterByAutomation(int, float)
{
    return false;
}

void TarsisOS::setAutomationSyncResolution(AutomationSyncResolution resolution)
{
    // The setting is one global, so changing it through one instance changes it for all instances
    // that share this code.
    gAutomationSync = resolution;
}

AutomationSyncResolution TarsisOS::getAutomationSyncResoltution() const
{
    return gAutomationSync;
}

}   // namespace Tarsis
