// The function through which the Audio Unit editor view opens, sizes and closes the editor.
#pragma once

#include <cstdint>

namespace Tarsis {
class TarsisOS;
}

// Operations of the editor dispatcher.
enum TarsisAUEditorOperation : int32_t
{
    kAUEditorSize = 1,     // width into *a, height into *b (each when given)
    kAUEditorResize = 2,   // needs a and b and an open editor: the frame takes *a by *b
    kAUEditorOpen = 3,     // pointer: the native parent view
    kAUEditorClose = 4,
};

typedef bool (*TarsisAUEditorDispatcherProc)(Tarsis::TarsisOS* plugin, int32_t operation, void* pointer,
                                             int32_t* a, int32_t* b);

// Main thread. False without a plug-in or an editor, and for unknown operations. The Audio Unit
// hands its address to the view through custom property 70003.
bool TARSIS_AU_IPluginEditorDispatcher(Tarsis::TarsisOS* plugin, int32_t operation, void* pointer, int32_t* a,
                                       int32_t* b);
