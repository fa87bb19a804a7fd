// AAX_CPacketDispatcher: registration and posting through the host's controller.
#include "AAX_CPacketDispatcher.h"

#include "AAX_CParameterManager.h"
#include "AAX_IController.h"
#include "AAX_IParameter.h"

// Feeds parameter values to the algorithm context through the controller. RegisterPacket ties a
// parameter ID to a field and a handler, SetDirty flags every registration of that ID, and
// Dispatch lets the handlers of flagged registrations build packets and posts them. Dispatch
// answers AAX_ERROR_NULL_OBJECT until both pointers given here are set; neither is owned.
void AAX_CPacketDispatcher::Initialize(AAX_IController* controller, const AAX_CParameterManager* parameters)
{
    mController = controller;
    mParameters = parameters;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket(AAX_CParamID id, AAX_CFieldIndex field,
                                                 AAX_CPacketHandler handler)
{
    if (!id || !handler) {
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    // The ID text is copied, so the caller's pointer need not outlive the call. Repeated IDs are
    // kept, which lets one parameter feed several fields.
    mRegistrations.push_back({id, field, handler, true});
    return AAX_SUCCESS;
}

void AAX_CPacketDispatcher::SetDirty(AAX_CParamID id)
{
    if (!id) {
        return;
    }
    for (Registration& registration : mRegistrations) {
        if (registration.id == id) {
            registration.dirty = true;
        }
    }
}

AAX_Result AAX_CPacketDispatcher::Dispatch()
{
    if (!mController || !mParameters) {
        return AAX_ERROR_NULL_OBJECT;
    }
    AAX_Result result = AAX_SUCCESS;
    for (Registration& registration : mRegistrations) {
        if (!registration.dirty) {
            continue;
        }
        const AAX_IParameter* parameter = mParameters->GetParameterByID(registration.id.c_str());
        if (!parameter) {
            // The flag stays set for an ID the manager does not know, so the lookup is tried again
            // on the next dispatch.
            continue;
        }
        AAX_CPacket packet;
        packet.fieldIndex = registration.field;
        if (registration.handler(*parameter, packet) == AAX_SUCCESS) {
            const AAX_Result posted = mController->PostPacket(packet.fieldIndex, packet.data, packet.size);
            if (posted != AAX_SUCCESS) {
                // The loop goes on after a failure; with several, the last error is the one
                // returned.
                result = posted;
                continue;   // stays dirty: posted again on the next dispatch
            }
        }
        registration.dirty = false;
    }
    return result;
}

AAX_Result AAX_CPacketDispatcher::GenerateSingleValuePacket(const AAX_IParameter& parameter,
                                                            AAX_CPacket& packet)
{
    parameter.GetPacketValue(packet.data);
    packet.size = 4;
    return AAX_SUCCESS;
}
