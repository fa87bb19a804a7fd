// The Curvex editor view: the animated panel, the Mix and Filter knobs, the filter position switch,
// and the oversampling row of the system page.
#pragma once

#include "CColor.h"
#include "CFXGenericEditor.h"

namespace Meruv {
class CBitmap;
}

namespace Curvex {

class CFXCurvex;
class CFXCurvexDisplay;

// The filter position switch's image, shared by every editor of the process: "OnOff_Button.png",
// off above on, 29 pixels a frame.
extern Meruv::CBitmap* gOnOffButton;

// The text colour of the selected oversampling option.
inline constexpr Meruv::CColor kDisplayTextColorBlue = {44, 46, 70, 255};

// The "Oversampling" parameter's plain values 0..4 as texts.
extern const char* const OversamplingItems[5];

// Made by the effect's first getEditor and kept for the effect's life.
// Threads: main thread, except setScopeDirty, which the effect calls from processing while the
// editor is open; it only posts the scope's redraw.
class CFXCurvexEditor : public Meruv::CFXGenericEditor
{
public:
    static constexpr int kOnOffFrameHeight = 29;

    explicit CFXCurvexEditor(CFXCurvex* effect);
    ~CFXCurvexEditor() override;

    void setScopeDirty();
    // After a state or preset load and default settings: the curves reload and the link layout
    // jumps to the loaded "LinkCurves" (linked above 0.5).
    void presetLoadDone();

    int getNumSyspageViews() override { return 1; }
    // A new oversampling row for index 0 (the system page owns it); null for any other index.
    Meruv::CView* getSyspageView(int index) override;
    bool isTypeOf(const char* name) const override;
    const char* getClassName() const override { return "CFXCurvexEditor"; }

    CFXCurvexDisplay* getDisplay() const { return mDisplay; }

private:
    void prepareControls();

    CFXCurvex* mCurvex;
    CFXCurvexDisplay* mDisplay = nullptr;
};

// The system page's "Oversampling" row: a label and five options, the current one filled.
class CAdditionalSystemPageView : public Meruv::CView
{
public:
    explicit CAdditionalSystemPageView(CFXCurvex* effect);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;

    const Meruv::CRect& getOptionRect(int index) const { return mOptions[index]; }
    // The option under the point, or -1.
    int optionAt(const Meruv::CPoint& where) const;

private:
    CFXCurvex* mEffect;
    Tarsis::ParameterProperty* mParameter;
    Meruv::CRect mLabelRect;
    Meruv::CRect mOptions[5];
};

}   // namespace Curvex
