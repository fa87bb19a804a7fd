// The Quietor's editor view: the gate's knobs, the side-chain switch, the scope and its zoom.
#pragma once

#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"
#include "ParameterProperty.h"

namespace Meruv {
class CBitmap;
}

namespace Quietor {

class CFXQuietor;
class CQuietorDisplay;

// The bundle's shared images (reference counted by every editor of the process; the first loads
// them, the last one destroyed frees them).
extern Meruv::CBitmap* gOnOffButton;   // "OnOff_Button.png": off above on, 29 pixels a frame
extern Meruv::CBitmap* gCorvaneDial;   // "DialFilmstrip.png": 128 frames

// Made by the effect's first getEditor and kept for the effect's life; the shell's wrapper puts it
// into each new frame. "ZOOM" is a view setting of the editor alone: never automated, never saved.
//
// Threads: everything on the main thread except copyBuffer, which the effect calls from processing
// while the editor is open; it reaches only the scope's renderer and posts its redraw.
class CFXQuietorEditor : public Meruv::CFXGenericEditor, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kOnOffFrameHeight = 29;

    explicit CFXQuietorEditor(CFXQuietor* effect);
    ~CFXQuietorEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXQuietorEditor"; }
    int getNumSyspageViews() override { return 1; }
    // A new "De-Click" row for each opening of the system page (the page owns it).
    Meruv::CView* getSyspageView(int index) override;

    // Audio thread: the detector's stereo signal, the applied gain and the frame count.
    void copyBuffer(float** stereo, float* gain, long frames);
    // "ZOOM": the scope shows (1 - value) x 7400 + 100 ms.
    void parameterChanged(Tarsis::ParameterProperty* property) override;

    CQuietorDisplay* getDisplay() const { return mDisplay; }
    Tarsis::ParameterProperty* getZoomProperty() { return &mZoom; }

private:
    void prepareControls();

    CFXQuietor* mQuietor;
    CQuietorDisplay* mDisplay = nullptr;
    Tarsis::ParameterProperty mZoom;
};

}   // namespace Quietor
