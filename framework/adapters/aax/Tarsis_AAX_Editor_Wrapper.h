// Tarsis_AAX_Editor_Wrapper: the AAX face of a plug-in's editor.
#pragma once

#include "AAX_CEffectGUI.h"

class AAX_IEffectGUI;

namespace Meruv {
class CMeruvineEditor;
}

// Registered with every effect as its GUI procedure. Between the host's creation and deletion
// of the view container the plug-in's editor is open in the container's native view (the
// platform's native view type: an X11 window id on Linux, or a test's headless parent). The host
// learns the editor's size on its next timer wake-up after a container was created or deleted,
// or after the editor took another size;
// the wake-ups also tick the bundle's editor loop, the editor's only periodic hook here. Main
// thread.
class Tarsis_AAX_Editor_Wrapper : public AAX_CEffectGUI
{
public:
    static AAX_IEffectGUI* AAX_CALLBACK Create();

    Tarsis_AAX_Editor_Wrapper() = default;
    ~Tarsis_AAX_Editor_Wrapper() override;

    // The open editor's rectangle: horizontal = width, vertical = height; nothing written while
    // no editor is open.
    AAX_Result GetViewSize(AAX_Point* size) override;
    AAX_Result Draw(AAX_Rect* rect) override;
    // The host's periodic call: ticks the editor's timers (idle list, toolkit) while a view is
    // open, and hands a pending size to the host's view container.
    AAX_Result TimerWakeup() override;

    bool isResizePending() const { return mResizePending; }
    Meruv::CMeruvineEditor* getOpenEditor() const { return mEditor; }

protected:
    void CreateViewContents() override {}
    void CreateViewContainer() override;
    void DeleteViewContainer() override;
    // Opens the plug-in's editor in view.
    virtual void CreateEffectView(void* view);

private:
    // The plug-in's editor, open or not; null when the plug-in has none.
    Meruv::CMeruvineEditor* findEditor() const;

    Meruv::CMeruvineEditor* mEditor = nullptr;   // while open in the host's view; not owned
    bool mResizePending = true;
    AAX_Point mReportedSize{};   // the size the container was last given
};
