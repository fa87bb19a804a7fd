// The sequencer tab's horizontal value slider ("Length", "Offset"): a value box with a bar and the
// parameter's text, a label under it.
#pragma once

#include "CControl.h"
#include "qAudioString.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Holdwane {

struct sequencer_info_t;

// The value is the attached parameter's normalised value. A left drag moves it by 0.2 per box
// width of travel (a tenth of that with Shift), inside one host edit gesture; with the centre
// detent the value rests at 0.5 over 0.2 of travel. With whole steps the bar and the written
// value sit on whole plain values. A middle press sets the parameter's default.
//
// Threads: made, drawn and dragged on the main thread. A parameter change on another thread
// (automation) only posts; the main thread's idle tick takes the new value and text.
class CStepSequencerSlider : public Meruv::CControl
{
public:
    struct SLIDER_INFO
    {
        Meruv::CRect size;
        Meruv::CRect valueBox;   // relative to the slider's top-left corner
        qAudio::String label;    // drawn under the box
        bool bipolar = false;    // the bar grows from the box's centre
        Tarsis::ParameterProperty* property = nullptr;
        bool wholeSteps = false;
        sequencer_info_t* sequencer = nullptr;   // kept, not used by the slider
        long tag = 0;
        bool centreDetent = false;
    };

    // Attaches the record's parameter (when there is one), takes its value and listens to it.
    explicit CStepSequencerSlider(const SLIDER_INFO& info);
    CStepSequencerSlider(const CStepSequencerSlider& other);
    ~CStepSequencerSlider() override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CStepSequencerSlider"; }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    const SLIDER_INFO& getInfo() const { return mInfo; }
    const char* getValueText() const { return mValueText; }
    bool isDragging() const { return mDragging; }

protected:
    void applyPostedChanges() override;

private:
    // The parameter's value and text into the slider.
    void takeParameterValue();
    // The normalised position of a whole plain value (the truncated plain value of normalized).
    float wholeStepPosition(float normalized) const;
    void setCursor(Meruv::CCursorType type);

    SLIDER_INFO mInfo;
    bool mDragging = false;
    Meruv::CPoint mPressPoint;
    bool mWholeSteps = false;
    float mStartValue = 0.0f;
    char mValueText[256] = {};   // a parameter text holds at most 255 characters
    float mDetentHalfWidth = 0.1f;
    bool mGestureOpen = false;
};

}   // namespace Holdwane
