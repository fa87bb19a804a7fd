// The Sweepling's editor view: main knobs, slope switches, Play and Time Offset, and the five
// display pages (two envelopes, the EQ, two LFOs with their modulation matrices).
#pragma once

#include "CControlListener.h"
#include "CFXGenericEditor.h"
#include "ParameterChangeListener.h"
#include "ParameterProperty.h"

#include <atomic>

namespace Meruv {
class CEQDisplay;
}

namespace Sweepling {

class CEnvelopeDisplay;
class CFXSweepling;
class CSweeplingDial;
class CSweeplingDisplaySwitch;
class CSweeplingOptionMenu;

// Made once by the effect (getEditor, main thread) and kept for the effect's life; the editor
// wrapper inserts it when the plug-in window opens and takes it out when it closes. Exactly one of
// the five pages is visible; the effect stores which one in its chunk.
//
// Threads: everything on the main thread except notifyProcessedSamples, which the effect calls on
// the audio thread after each block while the editor is open. It reads only atomic flags (which
// pages are shown, set here on the main thread), the envelopes' play positions and hands the block
// to the EQ display's analyser; redraws are asked for with postDirty, which the main thread's
// idle tick turns into real ones.
class CFXSweeplingEditor : public Meruv::CFXGenericEditor,
                           public Meruv::CControlListener,
                           public Tarsis::ParameterChangeListener
{
public:
    enum Page : int
    {
        kEnvelope1Page,
        kEnvelope2Page,
        kEQPage,
        kLFO1Page,
        kLFO2Page,
        kPageCount
    };
    // Tags of the editor's own controls (four-character codes).
    static constexpr long kResetEQTag = 0x45515254;      // 'EQRT'
    static constexpr long kFlipEQTag = 0x45514650;       // 'EQFP'
    static constexpr long kEnvLength1Tag = 0x454C6E31;   // 'ELn1'
    static constexpr long kEnvLength2Tag = 0x454C6E32;   // 'ELn2'
    static constexpr int64_t kPlayID = 0x504C4159;       // 'PLAY'

    explicit CFXSweeplingEditor(CFXSweepling* effect);
    ~CFXSweeplingEditor() override;

    // Shows page index and hides the others; indexes outside 0..4 are ignored.
    void setActiveDisplay(int index);
    int getActiveDisplay() const { return mActiveDisplay; }
    // Audio thread, after each processed block while the editor is open (see the class comment).
    void notifyProcessedSamples(float** buffers, long frames);
    // Main thread, after the effect applied a chunk, a preset or the defaults.
    void presetLoadDone();
    void sampleRateChanged(float sampleRate);

    void setVisible(bool visible) override;
    // Inserted into a frame: the displays' shown flags follow the active page again.
    bool attached(Meruv::CView* parent) override;
    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXSweeplingEditor"; }
    void valueChanged(Meruv::CControl* control) override;
    void parameterChanged(Tarsis::ParameterProperty* property) override;

    // For tests and the screenshots (main thread).
    Meruv::CViewContainer* getPage(int index) const;
    CEnvelopeDisplay* getEnvelopeDisplay(int index) const;
    CSweeplingOptionMenu* getEnvelopeLengthMenu(int index) const;
    Meruv::CEQDisplay* getEQDisplay() const { return mEQDisplay; }
    CSweeplingDial* getTimeOffsetDial() const { return mTimeOffsetDial; }
    CSweeplingDisplaySwitch* getDisplaySwitch() const { return mDisplaySwitch; }
    Tarsis::ParameterProperty* getPlayProperty() { return &mPlayProperty; }

private:
    void prepareControls();
    void createEnvelopePage(Meruv::CViewContainer* page, int envelope);
    void createEQPage(Meruv::CViewContainer* page);
    void createLFOPage(Meruv::CViewContainer* page, int lfo);
    void showPages();
    void updateTimeOffsetSteps();

    CFXSweepling* mSweepling;
    CSweeplingDisplaySwitch* mDisplaySwitch = nullptr;
    int mActiveDisplay = 0;
    Meruv::CViewContainer* mPages[kPageCount] = {};
    CEnvelopeDisplay* mEnvelopeDisplays[2] = {};
    CSweeplingOptionMenu* mEnvelopeLengthMenus[2] = {};
    Meruv::CEQDisplay* mEQDisplay = nullptr;
    CSweeplingDial* mTimeOffsetDial = nullptr;
    Tarsis::ParameterProperty mPlayProperty;
    Tarsis::ParameterProperty* mTimeOffsetProperty = nullptr;
    Tarsis::ParameterProperty* mEnvelopeLengthProperties[2] = {};
    // Which envelope pages are shown, for the audio thread.
    std::atomic<bool> mEnvelopeShown[2] = {};
};

}   // namespace Sweepling
