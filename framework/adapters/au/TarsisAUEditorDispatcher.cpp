// Editor dispatcher of the Audio Unit view.
#include "TarsisAUEditorDispatcher.h"

#include "TarsisOS.h"

bool TARSIS_AU_IPluginEditorDispatcher(Tarsis::TarsisOS* plugin, int32_t operation, void*, int32_t*, int32_t*)
{
    if (plugin == nullptr || plugin->getEditor() == nullptr) {
        return false;
    }
    switch (operation) {
    case kAUEditorSize:
    case kAUEditorResize:
    case kAUEditorOpen:
    case kAUEditorClose:
        // Sizing, opening and closing need the toolkit's editor base (its rectangle, frame and
        // open/close), which the plug-in's editor does not offer yet: nothing is done.
        return false;
    default:
        return false;
    }
}
