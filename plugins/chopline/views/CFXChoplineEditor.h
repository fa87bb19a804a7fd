// The Chopline's editor view: knobs, value boxes, the two switches and the pattern display.
#pragma once

#include "CFXChoplinePresetInterface.h"
#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"

#include <memory>
#include <thread>

namespace Meruv {
class Meruv_AnimKnob;
}

namespace Chopline {

class CFXChopline;
class CChoplineDisplay;

// Shared bitmaps of the Chopline editors of the process (loaded by the first, freed by the last):
// the Mix knob's filmstrip, the Mode switch and the FreeRun switch.
extern Meruv::CBitmap* gCorvaneDial;
extern Meruv::CBitmap* gHorizDip;
extern Meruv::CBitmap* gOnOffButton;

// Made once by the effect (getEditor, main thread) and kept for its life; the shell's editor
// wrapper shows it. Offers the pattern files to the preset browser, keeps the Offset knob's step
// count equal to Offset's range (which follows Length), and passes the processed-sample
// notifications on to the pattern display's play position.
//
// Threads: main thread, except notifyProcessedSamples (audio thread, while the editor is open)
// and an Offset range change made by automation on the audio thread, which only posts a redraw.
class CFXChoplineEditor : public Meruv::CFXGenericEditor, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kMixFrames = 128;
    static constexpr int kSpeedSteps = 24;

    explicit CFXChoplineEditor(CFXChopline* effect);
    ~CFXChoplineEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXChoplineEditor"; }
    Meruv::CSingleFXPresetInterface* getPresetInterface() override { return mPatternPresets.get(); }
    void notifyProcessedSamples(long frames) override;
    void notifyOpen() override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Main thread: the display takes the engine's pattern and settings again (after a chunk or
    // default load).
    void updateDisplay();

    CChoplineDisplay* getDisplay() const { return mDisplay; }
    Meruv::Meruv_AnimKnob* getOffsetKnob() const { return mOffsetKnob; }
    Meruv::CView* getSpeedBox() const { return mSpeedBox; }

private:
    Meruv::Meruv_AnimKnob* addKnob(int x, int y, int parameterID, Meruv::CBitmap* bitmap, int frames,
                                   bool snap);
    void addSwitch(const Meruv::CRect& rect, int parameterID, Meruv::CBitmap* bitmap, int frameHeight,
                   bool fade, double mouseInset);
    Tarsis::ParameterProperty* parameter(int numericID);
    void updateOffsetKnob();

    CFXChopline* mChopline;
    CChoplineDisplay* mDisplay = nullptr;
    Meruv::Meruv_AnimKnob* mOffsetKnob = nullptr;
    Meruv::CView* mSpeedBox = nullptr;
    Tarsis::ParameterProperty* mOffsetParameter = nullptr;
    std::unique_ptr<Meruv::CFXChoplinePresetInterface> mPatternPresets;
    std::thread::id mMainThread;
};

}   // namespace Chopline
