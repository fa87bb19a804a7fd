// The Sibilo's editor view: detection and processing displays, their knobs, solos and zooms.
#pragma once

#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"
#include "ParameterProperty.h"

namespace Meruv {
class CBitmap;
}

namespace Sibilo {

class CFXSibilo;
class CDetectionDisplay;
class CProcessingDisplay;

// The bundle's shared images (reference counted by every editor of the process; the first loads
// them, the last one destroyed frees them).
extern Meruv::CBitmap* gOnOffButton;   // "OnOff_Button.png": off above on, 29 pixels a frame
extern Meruv::CBitmap* gCorvaneDial;   // "DialFilmstrip.png": 128 frames
extern Meruv::CBitmap* gMiniDial;      // "MiniDial.png": 65 frames of 15 pixels

// Made by the effect's first getEditor and kept for the effect's life; the shell's wrapper puts it
// into each new frame. "ZM_X" and "ZM_Y" are view settings of the editor alone: never automated,
// never saved. The Sidechain parameter has no control here.
//
// Threads: everything on the main thread except copyBuffer, which the effect calls from processing
// while the editor is open; it reaches only the two displays' own buffers and posts their redraws.
class CFXSibiloEditor : public Meruv::CFXGenericEditor, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kOnOffFrameHeight = 29;
    static constexpr int kMiniDialFrames = 65;

    explicit CFXSibiloEditor(CFXSibilo* effect);
    ~CFXSibiloEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXSibiloEditor"; }

    // Audio thread: the block's input and output, the detection signal and the reduction trace.
    // The scope shows the output while the detection solo is on, else the input.
    void copyBuffer(float** in, float** out, float** detection, float* reduction, long frames);
    // "ZM_X": the scope shows (1 - value) x 7900 + 100 ms; "ZM_Y": it zooms 999 x value + 1 times.
    void parameterChanged(Tarsis::ParameterProperty* property) override;

    CDetectionDisplay* getDetectionDisplay() const { return mDetectionDisplay; }
    CProcessingDisplay* getProcessingDisplay() const { return mProcessingDisplay; }
    Tarsis::ParameterProperty* getZoomX() { return &mZoomX; }
    Tarsis::ParameterProperty* getZoomY() { return &mZoomY; }

private:
    void prepareControls();
    void createCorvaneDial(int knobX, int knobY, int boxX, int boxY, Tarsis::ParameterProperty* property);
    void addSoloButton(const Meruv::CRect& size, Tarsis::ParameterProperty* property);

    CFXSibilo* mSibilo;
    CDetectionDisplay* mDetectionDisplay = nullptr;
    CProcessingDisplay* mProcessingDisplay = nullptr;
    Tarsis::ParameterProperty mZoomX;
    Tarsis::ParameterProperty mZoomY;
};

}   // namespace Sibilo
