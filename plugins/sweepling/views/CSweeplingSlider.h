// The Sweepling's horizontal depth slider: a label and a bar with the value box over it.
#pragma once

#include "CControl.h"

#include <string>

namespace Meruv {
class CViewContainer;
class Meruv_TextEdit;
}   // namespace Meruv

namespace Sweepling {

// Dragged horizontally (three quarters of the value range per bar width, a tenth of that with
// shift); a bipolar slider fills from the bar's centre. With the centre detent the raw drag value
// has a dead zone of 0.2 around the middle that reads 0.5, so a depth is easily put back to zero.
// A middle click sets the default. A value box over the bar shows the value and opens text entry
// on a double click. Main thread; parameter notifications from other threads only post a redraw.
class CSweeplingSlider : public Meruv::CControl
{
public:
    struct SLIDER_INFO
    {
        Tarsis::ParameterProperty* property = nullptr;
        Meruv::CRect rect;
        std::string name;
        float labelWidth = 45.0f;
        bool bipolar = false;
        bool detent = false;
        bool steppedDisplay = false;
        Meruv::CViewContainer* container = nullptr;   // takes the value box, added after the slider
    };

    explicit CSweeplingSlider(const SLIDER_INFO& info);
    // Same record, geometry and state, sharing the value box; not registered with the parameter.
    CSweeplingSlider(const CSweeplingSlider& other);
    ~CSweeplingSlider() override;

    // Adds the value box to the record's container; the creator calls it right after adding the
    // slider, so the box lies over the bar and sees presses first (other presses fall through).
    void placeValueBox();

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseEntered(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CSweeplingSlider"; }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    const Meruv::CRect& getBarRect() const { return mBarRect; }
    const Meruv::CRect& getLabelRect() const { return mLabelRect; }
    Meruv::Meruv_TextEdit* getValueBox() const { return mValueBox; }
    bool isDragging() const { return mDragging; }
    float getDragStartValue() const { return mDragStartValue; }
    // The fill span the slider draws for its value (left and right edge).
    void getFillSpan(double& left, double& right) const;

protected:
    void applyPostedChanges() override;

private:
    SLIDER_INFO mInfo;
    Meruv::CRect mBarRect;
    Meruv::CRect mLabelRect;
    bool mHover = false;
    bool mDragging = false;
    float mDragStartValue = 0.0f;
    double mDragStartX = 0.0;
    float mDetentWidth = 0.1f;
    Meruv::Meruv_TextEdit* mValueBox = nullptr;
    bool mListening = false;
    bool mBoxPlaced = false;
    bool mCopy = false;   // shares the box of the slider it was copied from
};

}   // namespace Sweepling
