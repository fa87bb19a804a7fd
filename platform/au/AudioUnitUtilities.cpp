// The process-wide list of event and parameter listeners.
#include "AudioUnitUtilities.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

// Keeps one process-wide list of listener records and calls them when an event or a parameter
// change is announced. Creation fills exactly one of the two procs and each notify skips records
// whose matching proc is null, so both kinds can share the list. A notify works on a copy of the
// list, and a record lives until AUListenerDispose.
struct OpaqueAUListener
{
    AUEventListenerProc eventProc = nullptr;
    AUParameterListenerProc parameterProc = nullptr;
    void* userData = nullptr;
};

namespace {

// Guards gListeners and is not held while callbacks run: std::mutex is not recursive, so a
// callback that created or disposed a listener would otherwise deadlock.
std::mutex gListenerLock;
std::vector<OpaqueAUListener*> gListeners;

// Takes ownership of listener: it is freed here when out is null, otherwise kept in the list.
OSStatus addListener(OpaqueAUListener* listener, OpaqueAUListener** out)
{
    if (out == nullptr) {
        delete listener;
        return kAudioUnitErr_InvalidParameter;
    }
    std::lock_guard<std::mutex> guard(gListenerLock);
    gListeners.push_back(listener);
    *out = listener;
    return noErr;
}

// Leaves out the sender so that it does not hear its own change; a null sender matches no record,
// so every listener is included.
std::vector<OpaqueAUListener> snapshot(OpaqueAUListener* sender)
{
    std::vector<OpaqueAUListener> copies;
    std::lock_guard<std::mutex> guard(gListenerLock);
    for (OpaqueAUListener* listener : gListeners) {
        if (listener != sender) {
            copies.push_back(*listener);
        }
    }
    return copies;
}

}   // namespace

OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* userData, AUEventListenerRef* out)
{
    if (proc == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    auto* listener = new (std::nothrow) OpaqueAUListener{proc, nullptr, userData};
    return listener == nullptr ? memFullErr : addListener(listener, out);
}

OSStatus AUListenerCreate(AUParameterListenerProc proc, void* userData, AUParameterListenerRef* out)
{
    if (proc == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    auto* listener = new (std::nothrow) OpaqueAUListener{nullptr, proc, userData};
    return listener == nullptr ? memFullErr : addListener(listener, out);
}

OSStatus AUListenerDispose(OpaqueAUListener* listener)
{
    std::lock_guard<std::mutex> guard(gListenerLock);
    // The handle is searched for before it is dereferenced, so null or an unknown pointer gets an
    // error.
    auto found = std::find(gListeners.begin(), gListeners.end(), listener);
    if (found == gListeners.end()) {
        return kAudioUnitErr_InvalidParameter;
    }
    gListeners.erase(found);
    delete listener;
    return noErr;
}

OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject,
                               const AudioUnitEvent* event)
{
    if (event == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    for (const OpaqueAUListener& listener : snapshot(sendingListener)) {
        if (listener.eventProc != nullptr) {
            listener.eventProc(listener.userData, sendingObject, event);
        }
    }
    return noErr;
}

OSStatus AUParameterListenerNotify(AUParameterListenerRef sendingListener, void* sendingObject,
                                   const AudioUnitParameter* parameter)
{
    if (parameter == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    AudioUnitParameterValue value = 0.0f;
    // Read once, so all listeners get the same value. If the unit cannot answer, nobody is called
    // and the result is still noErr.
    if (AudioUnitGetParameter(parameter->mAudioUnit, parameter->mParameterID, parameter->mScope,
                              parameter->mElement, &value) != noErr) {
        return noErr;
    }
    for (const OpaqueAUListener& listener : snapshot(sendingListener)) {
        if (listener.parameterProc != nullptr) {
            listener.parameterProc(listener.userData, sendingObject, parameter, value);
        }
    }
    return noErr;
}
