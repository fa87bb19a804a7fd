// Reads of one file descriptor (the X connection) driven by the host's run loop.
#pragma once

#include "Vst3RunLoop.h"

#include <atomic>

namespace Tarsis {

// A view registers one on its host's run loop for the display connection's descriptor, so the
// window's events are handled as they arrive, and unregisters it when removed. Reference
// counted like the timer handlers; after cancel() the handler does nothing. Main thread.
class CRunLoopFdHandler : public Steinberg::Linux::IEventHandler
{
public:
    using Proc = void (*)(void* userData);

    CRunLoopFdHandler(Proc proc, void* userData) : mProc(proc), mUserData(userData) {}

    CRunLoopFdHandler(const CRunLoopFdHandler&) = delete;
    CRunLoopFdHandler& operator=(const CRunLoopFdHandler&) = delete;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

    void cancel() { mProc = nullptr; }

private:
    virtual ~CRunLoopFdHandler() = default;

    Proc mProc;
    void* mUserData;
    std::atomic<Steinberg::uint32> mReferences{1};
};

}   // namespace Tarsis
