// The step envelope editor: a row of bars, one per active step of a step envelope, drawn with the
// mouse.
#pragma once

#include "CView.h"
#include "CriticalSection.h"
#include "StepEnvelope.h"

#include <atomic>

namespace Holdwane {

// The bars fill the drawing rectangle side by side with a 2-pixel gap. Value mode 0 draws values
// 0..1 up from the bottom, mode 1 the same down from the top, mode 2 values -1..1 from the middle.
// A left press or drag sets the value under the pointer, a middle press sets 0; the step that plays
// is lit.
//
// Threads: drawing, the mouse and setStepEnvelope on the main thread; the lock guards the envelope
// pointer and the layout. Step values are written with single atomic stores, which the engine reads
// on the audio thread without a common lock. updateEnvelopeState runs on the audio thread and only
// stores the playing position (one atomic float).
class StepEnvelopeEditor : public Meruv::CView
{
public:
    using step_t = libFX::StepEnvelope::step_t;

    StepEnvelopeEditor(const Meruv::CRect& size, Meruv::CFrame* frame);
    StepEnvelopeEditor(const StepEnvelopeEditor& other);
    ~StepEnvelopeEditor() override;

    // kNotifyPatternChanged lays the bars out again and redraws (answers 0); other messages go to
    // the view.
    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "StepEnvelopeEditor"; }

    // The envelope is not owned; null shows nothing.
    virtual void setStepEnvelope(libFX::StepEnvelope* envelope);
    virtual void drawStep(Meruv::CDrawContext* context, const Meruv::CRect& rect, bool playing,
                          const step_t& step);
    virtual void drawStepBackground(Meruv::CDrawContext* context, const Meruv::CRect& rect, bool playing);
    virtual void drawGridX(Meruv::CDrawContext*, Meruv::CRect&) {}
    virtual void drawGridY(Meruv::CDrawContext*, Meruv::CRect&) {}
    // "Level: …%" in the frame's readout, or an empty text for no step.
    virtual void updateReadout(const step_t* step);
    // x in the parent's coordinates; the active step there, or null.
    virtual step_t* getStepFromX(float x);
    // y in the parent's coordinates; the value the height stands for in the envelope's mode.
    virtual float getValueFromY(float y);
    // Step width and pitch from the active step count and the drawing rectangle.
    virtual void update_draw_data();

    // Audio thread: the step the engine played last. The sample count is not used.
    void updateEnvelopeState(int samples);

    libFX::StepEnvelope* getStepEnvelope() const { return mEnvelope; }
    const Meruv::CRect& getDrawingRect() const { return mDrawingRect; }
    const Meruv::CRect& getStepRect() const { return mStepRect; }
    float getStepPitch() const { return mStepPitch; }
    float getPlayingPosition() const { return mPlayingPosition.load(std::memory_order_relaxed); }

protected:
    // The active step count, at least 1 and at most the capacity.
    int activeSteps() const;
    // The left press: the value under the pointer into the step under it.
    void paintAt(const Meruv::CPoint& where);

    libFX::StepEnvelope* mEnvelope = nullptr;
    Core::Threads::CriticalSection mLock;
    Meruv::CRect mDrawingRect;
    Meruv::CRect mStepRect;
    float mStepPitch = 0.0f;
    float mGap = 2.0f;
    Meruv::CRect mGridRectX;
    Meruv::CRect mGridRectY;
    step_t* mCurrentStep = nullptr;
    std::atomic<float> mPlayingPosition{-1.0f};
};

}   // namespace Holdwane
