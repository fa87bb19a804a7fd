// Host-side interfaces a component meets: IHostApplication, IConnectionPoint, IMessage.
#pragma once

#include "Vst3Strings.h"

namespace Steinberg::Vst {

class IAttributeList;

// Main thread. Only the message id is read here; attributes are left to a peer that uses them.
class IMessage : public FUnknown
{
public:
    virtual FIDString PLUGIN_API getMessageID() = 0;
    virtual void PLUGIN_API setMessageID(FIDString id) = 0;
    virtual IAttributeList* PLUGIN_API getAttributes() = 0;

    TARSIS_VST3_IID(IMessage, 0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
};

// Main thread. Hosts connect a component to its controller through this; a
// single-component effect is both ends.
class IConnectionPoint : public FUnknown
{
public:
    virtual tresult PLUGIN_API connect(IConnectionPoint* other) = 0;
    virtual tresult PLUGIN_API disconnect(IConnectionPoint* other) = 0;
    virtual tresult PLUGIN_API notify(IMessage* message) = 0;

    TARSIS_VST3_IID(IConnectionPoint, 0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
};

// Main thread. The context a host passes to initialize.
class IHostApplication : public FUnknown
{
public:
    virtual tresult PLUGIN_API getName(String128 name) = 0;
    virtual tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) = 0;

    TARSIS_VST3_IID(IHostApplication, 0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};

}   // namespace Steinberg::Vst
