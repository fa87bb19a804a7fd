// AAX_CEffectGUI: lifecycle and view container.
#include "AAX_CEffectGUI.h"

#include "AAX_Enums.h"
#include "AAX_IController.h"
#include "AAX_IViewContainer.h"
#include "AAX_LiveObjects.h"

// Ties an editor to its controller, effect parameters and view container, and turns a change of
// container into a call to the subclass. The live-object count raised here and lowered in the
// destructor keeps ACFCanUnloadNow from answering ACF_OK while an editor exists.
AAX_CEffectGUI::AAX_CEffectGUI()
{
    AAX_AddLiveObject();
}

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    AAX_RemoveLiveObject();
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IController* controller)
{
    if (!controller) {
        return AAX_ERROR_NULL_OBJECT;
    }
    mController = controller;
    mEffectParameters = controller->GetEffectParameters();
    // Comes last so that the subclass finds the controller and the effect parameters set.
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    // The subclass drops its view while the controller is still set.
    if (mViewContainer) {
        SetViewContainer(nullptr);
    }
    mEffectParameters = nullptr;
    mController = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
    mViewContainer = container;
    if (container) {
        CreateViewContainer();
    } else {
        DeleteViewContainer();
    }
    return AAX_SUCCESS;
}

int32_t AAX_CEffectGUI::GetViewContainerType() const
{
    return mViewContainer ? mViewContainer->GetType() : AAX_eViewContainer_Type_NULL;
}

void* AAX_CEffectGUI::GetViewContainerPtr() const
{
    return mViewContainer ? mViewContainer->GetPtr() : nullptr;
}
