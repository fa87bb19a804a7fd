// Reads of one file descriptor (the X connection) driven by the host's run loop.
#pragma once

#include "CRunLoopHandler.h"

namespace Tarsis {

// A view registers one on its host's run loop for the display connection's descriptor, so the
// window's events are handled as they arrive, and unregisters it when removed. Reference
// counted like the timer handlers; after cancel() the handler does nothing. Main thread.
class CRunLoopFdHandler : public CRunLoopHandler<Steinberg::Linux::IEventHandler>
{
public:
    using Proc = void (*)(void* userData);

    CRunLoopFdHandler(Proc proc, void* userData) : mProc(proc), mUserData(userData) {}

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

    void cancel() { mProc = nullptr; }

private:
    ~CRunLoopFdHandler() override = default;

    Proc mProc;
    void* mUserData;
};

}   // namespace Tarsis
