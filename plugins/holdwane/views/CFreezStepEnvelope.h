// The step editor of one Holdwane envelope: the bars follow the envelope's step count, a right
// click opens Copy, Paste, Flip, Reverse and Reset, and the pitch envelope gets a row of semitone
// labels that can be dragged.
#pragma once

#include "CEnvelopeHelper.h"
#include "ParameterChangeListener.h"
#include "StepEnvelopeEditor.h"

namespace Holdwane {

class CFXHoldwane;

// Envelope index 0 Time, 1 Pitch, 2..5 Misc 1..4. The pitch editor keeps 16 pixels under its bars
// for its labels: a label dragged up or down sets its step in semitones (250 pixels per 36
// semitones, towards zero), a middle press sets 0.
//
// Threads: as the step editor; parameterChanged may come from the audio thread (automation of the
// step count) and only posts a redraw.
class CFreezStepEnvelope : public StepEnvelopeEditor,
                           public Tarsis::ParameterChangeListener,
                           public CEnvelopeHelper::IMenuActions
{
public:
    static constexpr float kSemitones = 36.0f;
    static constexpr float kPixelsPerUnit = 250.0f;
    static constexpr double kLabelRowHeight = 16.0;

    // Listens to the envelope's step-count parameter and edits the engine's step envelope of that
    // index (none for an index outside 0..5 or without an effect).
    CFreezStepEnvelope(const Meruv::CRect& size, CFXHoldwane* effect, int envelopeIndex);
    ~CFreezStepEnvelope() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    void update_draw_data() override;
    // "Pitch: +n" in semitones for the pitch envelope, the level for the others.
    void updateReadout(const step_t* step) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // The menu's actions on the step values, also for owners and tests (main thread).
    void copyEnvelope() override;
    void pasteEnvelope() override;
    void flipEnvelope() override;
    void reverseEnvelope() override;
    void resetEnvelope() override;

    // A pitch label's text: the semitones of a value on the semitone grid, else "-".
    static void labelText(float value, char (&text)[16]);

    bool isPitchEnvelope() const { return mIsPitch; }
    int getEnvelopeIndex() const { return mEnvelopeIndex; }
    int getDragStep() const { return mDragStep; }
    // The label box of step 0, in the parent's coordinates.
    const Meruv::CRect& getLabelBox() const { return mLabelBox; }

private:
    // The step whose label lies under x (only the index, not the height), or -1.
    int labelStepAt(double x) const;

    Tarsis::ParameterProperty* mStepCountProperty = nullptr;
    bool mIsPitch;
    int mEnvelopeIndex;
    int mDragStep = -1;
    float mDragStartY = 0.0f;
    float mDragStartValue = 0.0f;
    Meruv::CRect mLabelBox;
    Meruv::CPoint mMousePoint;
};

}   // namespace Holdwane
