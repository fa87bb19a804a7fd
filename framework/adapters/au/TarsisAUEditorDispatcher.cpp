// Editor dispatcher of the Audio Unit view.
#include "TarsisAUEditorDispatcher.h"

#include "CFrame.h"
#include "CMeruvineEditor.h"
#include "CX11Platform.h"
#include "IFrame.h"
#include "TarsisOS.h"

bool TARSIS_AU_IPluginEditorDispatcher(Tarsis::TarsisOS* plugin, int32_t operation, void* pointer, int32_t* a,
                                       int32_t* b)
{
    if (plugin == nullptr) {
        return false;
    }
    auto* editor = dynamic_cast<Meruv::CMeruvineEditor*>(plugin->getEditor());
    if (editor == nullptr) {
        return false;
    }
    switch (operation) {
    case kAUEditorSize: {
        Meruv::CRect* rect = nullptr;
        if (!editor->getRect(&rect) || rect == nullptr) {
            return false;
        }
        if (a != nullptr) {
            *a = static_cast<int32_t>(rect->right - rect->left);
        }
        if (b != nullptr) {
            *b = static_cast<int32_t>(rect->bottom - rect->top);
        }
        return true;
    }
    case kAUEditorResize:
        if (a == nullptr || b == nullptr || editor->getFrame() == nullptr) {
            return false;
        }
        return editor->getFrame()->setSize(double(*a), double(*b));
    case kAUEditorOpen:
        // The native parent is an X11 window id unless a test installed its own backend.
        if (Meruv::IFrame::getPlatformFactory() == nullptr) {
            Meruv::X11::CX11Platform::install();
        }
        return editor->open(pointer);
    case kAUEditorClose:
        editor->close();
        return true;
    default:
        return false;
    }
}
