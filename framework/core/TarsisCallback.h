// What the instance may ask of the host adapter that created it.
#pragma once

#include "TarsisMidiEvent.h"

namespace Tarsis {

// Every host adapter implements this for its instance and keeps it alive as long as the
// instance; the instance never deletes it (no virtual destructor on purpose). The defaults
// are what an adapter inherits when it does not override an operation; 0 means nothing done.
// Called on the thread the instance is called on (edit gestures from the main thread). The four
// notifications CB_updateHostDisplay, CB_ioChanged, CB_setOutputLatency and
// CB_parameterInfoChanged may come from any thread, the audio thread included: an adapter never
// calls its host from them, it queues the news and sends it from the host's main thread.
class TarsisCallback
{
public:
    virtual void initCallback() {}
    virtual void CB_giveHostIdleTime() {}
    virtual int CB_sendMidiEventToHost(TarsisMidiEvent*) { return 0; }
    virtual int CB_getHostVendorString(char*) { return 0; }
    virtual int CB_getHostProductString(char*) { return 0; }
    virtual int CB_getHostVendorVersion() { return -1; }
    virtual int CB_updateHostDisplay() { return 0; }
    virtual int CB_ioChanged() { return 0; }
    virtual int CB_setNumStereoInputs(int) { return 0; }
    virtual int CB_setNumStereoOutputs(int) { return 0; }
    virtual int CB_setOutputLatency(int) { return 0; }
    virtual int CB_beginEdit(int) { return 0; }
    virtual int CB_endEdit(int) { return 0; }
    virtual void CB_performEdit(int, float) {}
    virtual float CB_getHostTempo() { return 10.0f; }
    // 1 VST 2, 2 VST 3, 4 Audio Unit, 5 AAX (see getHostedPluginTypeString).
    virtual int CB_getHostedPluginType() const { return 0; }
    virtual void CB_parameterInfoChanged(const char*) {}
    // Main thread, editor open: asks the host to give the editor's window this size. The adapter
    // resizes the editor once the host agreed and answers true; false when the host refused or
    // cannot be asked, and the editor keeps its size.
    virtual bool CB_sizeEditorWindow(int, int) { return false; }
};

// "-", "VST2", "VST3", "RTAS", "AU", "AAX", "Tarsis" for 0 to 6; "" for anything else.
const char* getHostedPluginTypeString(int type);

}   // namespace Tarsis
