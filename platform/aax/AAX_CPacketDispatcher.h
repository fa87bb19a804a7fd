// Posts the values of registered parameters into fields of the algorithm context.
#pragma once

#include "AAX.h"

#include <cstdint>
#include <string>
#include <vector>

class AAX_CParameterManager;
class AAX_IController;
class AAX_IParameter;

struct AAX_CPacket
{
    AAX_CFieldIndex fieldIndex = 0;
    uint32_t size = 0;
    unsigned char data[8] = {};
};

// Fills the packet for one parameter; answers AAX_SUCCESS when it is to be posted.
using AAX_CPacketHandler = AAX_Result (*)(const AAX_IParameter& parameter, AAX_CPacket& packet);

// A registered parameter is posted on the first Dispatch and again after each SetDirty.
// Main thread (the host copies the packet into the context between audio calls).
class AAX_CPacketDispatcher
{
public:
    void Initialize(AAX_IController* controller, const AAX_CParameterManager* parameters);
    AAX_Result RegisterPacket(AAX_CParamID id, AAX_CFieldIndex field, AAX_CPacketHandler handler);
    void SetDirty(AAX_CParamID id);
    AAX_Result Dispatch();

    // The parameter's value as one 4-byte packet (see AAX_IParameter::GetPacketValue).
    static AAX_Result GenerateSingleValuePacket(const AAX_IParameter& parameter, AAX_CPacket& packet);

private:
    struct Registration
    {
        std::string id;
        AAX_CFieldIndex field;
        AAX_CPacketHandler handler;
        bool dirty;
    };

    std::vector<Registration> mRegistrations;
    AAX_IController* mController = nullptr;
    const AAX_CParameterManager* mParameters = nullptr;
};
