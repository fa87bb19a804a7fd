// The Velumbra's editor view: the two bands' controls, the split, the EQ display and five dials.
#pragma once

#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"

#include <atomic>

namespace Meruv {
class CBitmap;
}

namespace Velumbra {

class CFXTessivar;
class CEQDisplay;

// The bundle's shared images (reference counted by every editor of the process; the first loads
// them, the last one destroyed frees them).
extern Meruv::CBitmap* gCorvaneDial;     // "DialFilmstrip.png": 128 frames
extern Meruv::CBitmap* gPrePostButton;   // "ButtonPrePost.png": Post above, Pre below, 18 px a frame
extern Meruv::CBitmap* gSoloButton;      // "ButtonSolo.png": off above, on below, 18 px a frame

// Made by the effect's first getEditor and kept for the effect's life; the shell's wrapper puts it
// into each new frame. A band's controls are enabled only while "SplitFreq" leaves that band
// audible: the lower band above 0 Hz, the upper band below 22050 Hz; disabled ones are veiled.
//
// Threads: notifyProcessedSamples on the audio thread while the editor is open (it hands the block
// to the display's spectrum, which never allocates, and posts a redraw). parameterChanged for the
// split may come from automation on any thread: it only records the value, and the next idle tick
// enables and veils the controls. Everything else on the main thread.
class CFXTessivarEditor : public Meruv::CFXGenericEditor, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kCorvaneFrames = 128;
    static constexpr int kButtonFrameHeight = 18;
    static constexpr float kHighestSplit = 22050.0f;

    // One band's controls, for the split rule (null where a parameter is missing).
    struct CBandControls
    {
        Meruv::CView* transposeKnob = nullptr;
        Meruv::CView* transposeBox = nullptr;
        Meruv::CView* fineKnob = nullptr;
        Meruv::CView* volumeKnob = nullptr;
        Meruv::CView* solo = nullptr;
    };

    explicit CFXTessivarEditor(CFXTessivar* effect);
    ~CFXTessivarEditor() override;

    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXTessivarEditor"; }

    // "SplitFreq" only: recorded for the next idle tick.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    void onIdle() override;

    // Audio thread: the processed block (two channels) into the spectrum.
    void notifyProcessedSamples(float** channels, long frames);
    using Meruv::CFXGenericEditor::notifyProcessedSamples;
    // Main thread: the host rate the spectrum reads its bins at.
    void sampleRateChanged(float rate);

    CEQDisplay* getEQDisplay() const { return mEQDisplay; }
    const CBandControls& getBand(int band) const { return mBands[band]; }

private:
    void prepareControls();
    void createBandDial(Meruv::CView** knob, Meruv::CView** box, int x, int y, int tx, int ty,
                        Tarsis::ParameterProperty* parameter, bool snap, bool filmstripDial, bool withBox);
    Meruv::CView* addSolo(int x, int y, Tarsis::ParameterProperty* parameter);
    void applySplitRule(float split);

    CFXTessivar* mTessivar;
    Tarsis::ParameterProperty* mSplit = nullptr;
    std::atomic<float> mSplitValue{0.0f};
    std::atomic<bool> mSplitPending{false};
    CBandControls mBands[2];
    CEQDisplay* mEQDisplay = nullptr;
};

}   // namespace Velumbra
