// Tarsis_AAX_Editor_Wrapper: the plug-in's editor in the host's view container.
#include "Tarsis_AAX_Editor_Wrapper.h"

#include "AAX_IViewContainer.h"
#include "CEditorIdleEventLoop.h"
#include "CMeruvineEditor.h"
#include "CX11Platform.h"
#include "IFrame.h"
#include "Tarsis_AAX_Wrapper.h"

AAX_IEffectGUI* Tarsis_AAX_Editor_Wrapper::Create()
{
    return new Tarsis_AAX_Editor_Wrapper();
}

Tarsis_AAX_Editor_Wrapper::~Tarsis_AAX_Editor_Wrapper()
{
    DeleteViewContainer();
}

Meruv::CMeruvineEditor* Tarsis_AAX_Editor_Wrapper::findEditor() const
{
    auto* wrapper = dynamic_cast<Tarsis_AAX_Wrapper*>(GetEffectParameters());
    if (wrapper == nullptr || wrapper->getPlugin() == nullptr) {
        return nullptr;
    }
    return dynamic_cast<Meruv::CMeruvineEditor*>(wrapper->getPlugin()->getEditor());
}

void Tarsis_AAX_Editor_Wrapper::CreateViewContainer()
{
    mResizePending = true;
    if (GetViewContainerType() == AAX_eViewContainer_Type_NSView) {
        CreateEffectView(GetViewContainerPtr());
    }
}

void Tarsis_AAX_Editor_Wrapper::CreateEffectView(void* view)
{
    Meruv::CMeruvineEditor* editor = findEditor();
    if (editor == nullptr) {
        return;
    }
    // The editor's timers run on the bundle's editor loop, which the host's timer wake-ups tick.
    Tarsis::CEditorIdleEventLoop& loop = Tarsis::CEditorIdleEventLoop::bundleLoop();
    loop.setUIThread();
    Core::setCurrentEventLoop(&loop);
    // The native view is an X11 window id unless a test installed its own backend.
    if (Meruv::IFrame::getPlatformFactory() == nullptr) {
        Meruv::X11::CX11Platform::install();
    }
    mEditor = editor;
    mEditor->open(view);
}

void Tarsis_AAX_Editor_Wrapper::DeleteViewContainer()
{
    if (mEditor != nullptr) {
        mEditor->close();
        mEditor = nullptr;
    }
    mResizePending = true;
}

AAX_Result Tarsis_AAX_Editor_Wrapper::GetViewSize(AAX_Point* size)
{
    Meruv::CRect* rect = nullptr;
    if (size != nullptr && mEditor != nullptr && mEditor->getRect(&rect) && rect != nullptr) {
        size->horz = static_cast<float>(rect->right - rect->left);
        size->vert = static_cast<float>(rect->bottom - rect->top);
    }
    return AAX_SUCCESS;
}

AAX_Result Tarsis_AAX_Editor_Wrapper::Draw(AAX_Rect*)
{
    return AAX_SUCCESS;   // the editor draws itself
}

AAX_Result Tarsis_AAX_Editor_Wrapper::TimerWakeup()
{
    // The host's periodic call is the only one an AAX editor gets: it ticks the editor's timers.
    if (mEditor != nullptr) {
        Tarsis::CEditorIdleEventLoop::bundleLoop().idle();
    }
    // Once after a container came or went, and whenever the open editor took another size.
    AAX_Point size = mReportedSize;
    GetViewSize(&size);
    if (!mResizePending && size.horz == mReportedSize.horz && size.vert == mReportedSize.vert) {
        return AAX_SUCCESS;
    }
    mResizePending = false;
    mReportedSize = size;
    if (AAX_IViewContainer* container = GetViewContainer()) {
        container->SetViewSize(size);
    }
    return AAX_SUCCESS;
}
