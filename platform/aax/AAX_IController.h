// What a plug-in instance may ask of the host that runs it.
#pragma once

#include "AAX.h"

class AAX_IAutomationDelegate;
class AAX_IEffectParameters;
class AAX_IString;
class AAX_ITransport;

// Implemented by the host, one per plug-in instance, and handed to the effect parameters and to
// the editor in Initialize. Alive until both are uninitialised. Main thread, except that the
// transport may be read on the audio thread.
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
    virtual AAX_Result GetHostName(AAX_IString* name) const = 0;
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    // Copies size bytes into the field of the instance's algorithm context.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
    virtual AAX_IAutomationDelegate* GetAutomationDelegate() = 0;
    virtual AAX_ITransport* GetTransport() = 0;
    virtual AAX_IEffectParameters* GetEffectParameters() = 0;   // the instance's, for its editor
};
