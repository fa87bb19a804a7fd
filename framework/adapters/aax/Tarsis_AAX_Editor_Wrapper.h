// Tarsis_AAX_Editor_Wrapper: the AAX face of a plug-in's editor.
#pragma once

#include "AAX_CEffectGUI.h"

class AAX_IEffectGUI;

// Registered with every effect as its GUI procedure. Until the editor hosting lands it shows
// nothing: the host gets a valid editor object with an empty view. Main thread.
class Tarsis_AAX_Editor_Wrapper : public AAX_CEffectGUI
{
public:
    static AAX_IEffectGUI* AAX_CALLBACK Create();

protected:
    void CreateViewContents() override {}
    void CreateViewContainer() override {}
    void DeleteViewContainer() override {}
};
