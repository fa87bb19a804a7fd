// Reference counting and interface answers shared by the handlers a view registers on its
// host's run loop.
#pragma once

#include "Vst3RunLoop.h"

#include <atomic>

namespace Tarsis {

// A handler answers its one interface and FUnknown. Reference counted, because a host may keep
// its own reference for a while after the handler was unregistered; the counter is atomic only
// because hosts may release from another thread.
template <class Interface> class CRunLoopHandler : public Interface
{
public:
    CRunLoopHandler(const CRunLoopHandler&) = delete;
    CRunLoopHandler& operator=(const CRunLoopHandler&) = delete;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (obj == nullptr) {
            return Steinberg::kInvalidArgument;
        }
        if (Steinberg::answerInterface<Interface>(iid, this, obj)) {
            return Steinberg::kResultOk;
        }
        if (Steinberg::iidEqual(iid, Steinberg::FUnknown::iid.bytes)) {
            addRef();
            *obj = static_cast<Steinberg::FUnknown*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++mReferences; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const Steinberg::uint32 left = --mReferences;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    CRunLoopHandler() = default;
    virtual ~CRunLoopHandler() = default;

private:
    std::atomic<Steinberg::uint32> mReferences{1};
};

}   // namespace Tarsis
