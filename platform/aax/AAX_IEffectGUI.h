// The editor of one effect instance, as the host drives it.
#pragma once

#include "AAX.h"

class AAX_IController;
class AAX_IViewContainer;

// Made by the effect's AAX_eProcPtrID_Create_EffectGUI procedure and deleted by the host after
// Uninitialize. The host hands a view container when it shows the editor and null when it
// hides it; TimerWakeup comes regularly while the editor exists. Main thread.
class AAX_IEffectGUI
{
public:
    virtual ~AAX_IEffectGUI() = default;
    virtual AAX_Result Initialize(AAX_IController* controller) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) = 0;
    virtual AAX_Result Draw(AAX_Rect* area) = 0;
    virtual AAX_Result TimerWakeup() = 0;
};
