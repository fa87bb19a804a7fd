// The exported VST 2 entry points of the product library.
#include "TarsisVST.h"

#define TARSIS_VST_EXPORT extern "C" __attribute__((visibility("default")))

TARSIS_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return TarsisVST::pluginMain(audioMaster);
}

TARSIS_VST_EXPORT AEffect* main_macho(audioMasterCallback audioMaster)
{
    return TarsisVST::pluginMain(audioMaster);
}

// Older Linux hosts look the entry up as "main". C++ reserves that name for the program, so the
// function gets another name here and the symbol is given through the assembler.
TARSIS_VST_EXPORT AEffect* tarsisVSTLegacyMain(audioMasterCallback audioMaster) __asm__("main");
AEffect* tarsisVSTLegacyMain(audioMasterCallback audioMaster)
{
    return TarsisVST::pluginMain(audioMaster);
}
