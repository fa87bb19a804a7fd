// The base class of an effect's editor: controller, effect parameters and view container.
#pragma once

#include "AAX_IEffectGUI.h"

class AAX_IEffectParameters;

// Initialize keeps the controller and the instance's effect parameters, then calls
// CreateViewContents; SetViewContainer keeps the container and calls CreateViewContainer (or
// DeleteViewContainer for null). Main thread.
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    AAX_Result Initialize(AAX_IController* controller) override;
    AAX_Result Uninitialize() override;
    AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
    AAX_Result GetViewSize(AAX_Point*) override { return AAX_SUCCESS; }
    AAX_Result Draw(AAX_Rect*) override { return AAX_SUCCESS; }
    AAX_Result TimerWakeup() override { return AAX_SUCCESS; }

protected:
    virtual void CreateViewContents() = 0;
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;

    AAX_IController* GetController() const { return mController; }
    AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
    AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }
    int32_t GetViewContainerType() const;   // AAX_eViewContainer_Type_NULL without one
    void* GetViewContainerPtr() const;

private:
    AAX_IController* mController = nullptr;
    AAX_IEffectParameters* mEffectParameters = nullptr;
    AAX_IViewContainer* mViewContainer = nullptr;
};
