// Tarsis_AAX_Editor_Wrapper: creation.
#include "Tarsis_AAX_Editor_Wrapper.h"

AAX_IEffectGUI* Tarsis_AAX_Editor_Wrapper::Create()
{
    return new Tarsis_AAX_Editor_Wrapper();
}
