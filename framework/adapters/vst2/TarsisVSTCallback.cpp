// TarsisVST: what the instance asks of the host (Tarsis::TarsisCallback).
#include "TarsisVST.h"

void TarsisVST::CB_giveHostIdleTime()
{
    masterIdle();
}

int TarsisVST::CB_sendMidiEventToHost(Tarsis::TarsisMidiEvent*)
{
    return 0;
}

int TarsisVST::CB_getHostVendorString(char* out)
{
    return getHostVendorString(out) ? 1 : 0;
}

int TarsisVST::CB_getHostProductString(char* out)
{
    return getHostProductString(out) ? 1 : 0;
}

int TarsisVST::CB_getHostVendorVersion()
{
    return getHostVendorVersion();
}

int TarsisVST::CB_updateHostDisplay()
{
    if (!mHostKnowsEffect) {
        mDisplayUpdateHeld = true;
        return 0;
    }
    return updateDisplay() ? 1 : 0;
}

int TarsisVST::CB_ioChanged()
{
    if (!mHostKnowsEffect) {
        mIoChangeHeld = true;   // the new values are in the AEffect already
        return 0;
    }
    return ioChanged() ? 1 : 0;
}

int TarsisVST::CB_setNumStereoInputs(int count)
{
    mStereoInputs = count;
    setNumInputs(2 * count);
    return CB_ioChanged();
}

int TarsisVST::CB_setNumStereoOutputs(int count)
{
    mStereoOutputs = count;
    setNumOutputs(2 * count);
    return CB_ioChanged();
}

int TarsisVST::CB_setOutputLatency(int samples)
{
    setInitialDelay(samples);
    return CB_ioChanged();
}

int TarsisVST::CB_beginEdit(int index)
{
    if (index >= 0) {
        beginEdit(index);
    }
    return 1;
}

int TarsisVST::CB_endEdit(int index)
{
    if (index >= 0) {
        endEdit(index);
    }
    return 1;
}

void TarsisVST::CB_performEdit(int index, float value)
{
    if (index < 0 || !audioMaster) {
        return;
    }
    mReporting = true;
    callHost(audioMasterAutomate, index, 0, nullptr, value);
    mReporting = false;
}

float TarsisVST::CB_getHostTempo()
{
    const VstTimeInfo* time = getTimeInfo(kVstTempoValid);
    return static_cast<float>(time ? time->tempo : mDefaultTime.tempo);
}

int TarsisVST::CB_getHostedPluginType() const
{
    return 1;   // "VST2"
}

void TarsisVST::CB_parameterInfoChanged(const char*)
{
    CB_updateHostDisplay();
    CB_ioChanged();
}
