// TarsisVST: what the instance asks of the host (Tarsis::TarsisCallback).
#include "TarsisVST.h"

#include "CMeruvineEditor.h"
#include "CTarsisVST2_Editor.h"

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
    // Only marks the news, since this may run on any thread; sendHostNotifications makes the
    // updateDisplay call later.
    mNotifications.raise(Tarsis::CHostNotificationQueue::kDisplay);
    return 1;
}

int TarsisVST::CB_ioChanged()
{
    mNotifications.raise(Tarsis::CHostNotificationQueue::kIo);
    return 1;
}

int TarsisVST::CB_setNumStereoInputs(int count)
{
    // Counts stereo buses, while the AEffect counts channels: 3 buses become 6 inputs. The AEffect
    // changes at once, but the host hears of it only when the queue is sent.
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
    // The AEffect's delay changes on the main thread, just before the host is told.
    mLatency = samples;
    mNotifications.raise(Tarsis::CHostNotificationQueue::kLatency);
    return 1;
}

int TarsisVST::CB_beginEdit(int index)
{
    // A negative index names no host parameter, so the host is not called, yet the answer is still
    // 1.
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
    // While the flag is up, setParameter treats a value the host sends back from inside this call
    // as an echo. The call is made directly, not queued, which keeps it between the instance's
    // beginEdit and endEdit.
    mReporting = true;
    callHost(audioMasterAutomate, index, 0, nullptr, value);
    mReporting = false;
}

float TarsisVST::CB_getHostTempo()
{
    // The host may return no time info; the default tempo of 120 is used then.
    const VstTimeInfo* time = getTimeInfo(kVstTempoValid);
    return static_cast<float>(time ? time->tempo : mDefaultTime.tempo);
}

int TarsisVST::CB_getHostedPluginType() const
{
    return 1;   // "VST2"
}

void TarsisVST::CB_parameterInfoChanged(const char*)
{
    mNotifications.raise(Tarsis::CHostNotificationQueue::kParameterInfo);
}

bool TarsisVST::CB_sizeEditorWindow(int width, int height)
{
    auto* wrapper = dynamic_cast<CTarsisVST2_Editor*>(getEditor());
    // A resize needs a host that knows the effect and a window that is open, so requests made
    // during construction or after closing are refused.
    if (!mHostKnowsEffect || wrapper == nullptr || !wrapper->isOpen() ||
        wrapper->getPluginEditor() == nullptr) {
        return false;
    }
    if (callHost(audioMasterSizeWindow, width, height) == 0) {
        return false;   // the host keeps its window as it is, and so does the editor
    }
    wrapper->getPluginEditor()->setSize(width, height);
    return true;
}
