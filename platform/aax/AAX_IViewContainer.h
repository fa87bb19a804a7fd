// The host's window that a plug-in's editor is shown in.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

// Owned by the host; handed to the editor with AAX_IEffectGUI::SetViewContainer. Main thread.
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;
    virtual int32_t GetType() = 0;   // an AAX_EViewContainer_Type
    virtual void* GetPtr() = 0;      // the native view of that type
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;
};
