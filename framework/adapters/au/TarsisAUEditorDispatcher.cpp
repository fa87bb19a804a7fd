// Editor dispatcher of the Audio Unit view.
#include "TarsisAUEditorDispatcher.h"

#include "CEditorIdleEventLoop.h"
#include "CFrame.h"
#include "CMeruvineEditor.h"
#include "CX11Platform.h"
#include "IFrame.h"
#include "TarsisAU.h"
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
    case kAUEditorOpen: {
        // The timers the editor's open installs (idle list, toolkit, window events) go to the
        // bundle's editor loop, which the unit's main-loop timer ticks while the editor is open.
        Tarsis::CEditorIdleEventLoop& loop = Tarsis::CEditorIdleEventLoop::bundleLoop();
        loop.setUIThread();
        Core::setCurrentEventLoop(&loop);
        // The native parent is an X11 window id unless a test installed its own backend.
        if (Meruv::IFrame::getPlatformFactory() == nullptr) {
            Meruv::X11::CX11Platform::install();
        }
        const bool opened = editor->open(pointer);
        if (auto* unit = dynamic_cast<Tarsis::TarsisAU*>(plugin->getCallback())) {
            unit->setEditorOpen(opened);
        }
        return opened;
    }
    case kAUEditorClose:
        editor->close();
        if (auto* unit = dynamic_cast<Tarsis::TarsisAU*>(plugin->getCallback())) {
            unit->setEditorOpen(false);
        }
        return true;
    default:
        return false;
    }
}
