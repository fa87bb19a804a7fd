// The Prismel editor's LFO page: two panels, one per LFO, with a preview of one cycle, drawn dials,
// the sync button with its triplet and dotted modifiers, the filter links and the depth dials.
#pragma once

#include "CControlListener.h"
#include "CFilterLinkView.h"
#include "CViewContainer.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <cstdint>

namespace Prismel {

class CFXFEQ1;

// One cycle of the LFO as the effect would run it with the page's shape, phase offset and offset.
// The two random shapes show a fixed pattern.
class CLFOShapeDisplay : public Meruv::CView, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kPreviewPoints = 500;

    CLFOShapeDisplay(const Meruv::CRect& size, Tarsis::ParameterProperty* shape,
                     Tarsis::ParameterProperty* offset, Tarsis::ParameterProperty* phase);
    ~CLFOShapeDisplay() override;

    void draw(Meruv::CDrawContext* context) override;
    // Any thread: asks for a redraw.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CLFOShapeDisplay"; }

    // The fixed random patterns for a drawing width: held values and their interpolation.
    void fillPreviewTables(int width);
    // The curve's y for each pixel column 0 .. width - 3 (what draw strokes), for tests.
    int curvePoints(double* ys, int capacity);

private:
    float mHeld[kPreviewPoints] = {};
    float mInterpolated[kPreviewPoints] = {};
    Tarsis::ParameterProperty* mShape;
    Tarsis::ParameterProperty* mOffset;
    Tarsis::ParameterProperty* mPhase;
};

// A dial drawn as arcs with its label and value text beside it.
class CLFODisplayDial : public Meruv::Meruv_AnimKnob
{
public:
    CLFODisplayDial(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter, const char* label);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    bool hitTest(const Meruv::CPoint& where, int64_t buttons = -1) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CLFODisplayDial"; }

    void setFromCenter(bool flag) { mFromCenter = flag; }
    void setMenu(bool flag) { mMenu = flag; }
    bool isFromCenter() const { return mFromCenter; }
    const char* getValueText() const { return mValueText; }

protected:
    void applyPostedChanges() override;
    void renderValueText();

    bool mFromCenter = true;
    Meruv::CRect mKnobRect;
    Meruv::CRect mLabelRect;
    Meruv::CRect mValueRect;
    char mLabel[64] = {};
    char mValueText[64] = {};
    bool mMenu = false;
};

// The speed dial: eleven resting places while synced (the straight note lengths).
class CLFODisplaySpeedDial : public CLFODisplayDial
{
public:
    CLFODisplaySpeedDial(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter,
                         Tarsis::ParameterProperty* sync, const char* label);
    ~CLFODisplaySpeedDial() override;

    void bounceValue() override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    bool isSynced() const { return mSynced; }

protected:
    void applyPostedChanges() override;

private:
    void takeSync();

    Tarsis::ParameterProperty* mSync;
    bool mSynced = false;
    std::atomic<bool> mSyncChanged{false};
};

// A rounded text button.
class CLFODisplayButton : public Meruv_ActionButton
{
public:
    CLFODisplayButton(const Meruv::CRect& size, Tarsis::ParameterProperty* parameter, const char* text);
    CLFODisplayButton(const Meruv::CRect& size, Meruv::CControlListener* listener, long tag,
                      const char* text);

    void draw(Meruv::CDrawContext* context) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CLFODisplayButton"; }

protected:
    // The view rectangle on half pixels.
    Meruv::CRect buttonRect() const;

    char mText[64] = {};
};

// The sync button: switching sync converts the speed so the LFO keeps close to its rate.
class CLFODisplaySyncButton : public CLFODisplayButton
{
public:
    CLFODisplaySyncButton(const Meruv::CRect& size, Tarsis::ParameterProperty* sync,
                          Tarsis::ParameterProperty* speed, Meruv::CControlListener* listener, long tag);
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;

    // The synced speed value nearest in rate to a free speed at the tempo (speed unchanged for a
    // tempo that is not above 0), and the free speed of a synced one.
    static float syncedSpeed(float freeSpeed, double tempo);
    static float freeSpeed(float syncedSpeed, double tempo);

private:
    Tarsis::ParameterProperty* mSpeed;
};

// "T" or "D": the LFO's note-length modifier (0 straight, 1 triplet, 2 dotted), written into the
// effect directly.
class CLFODisplayButtonWithNotify : public CLFODisplayButton
{
public:
    CLFODisplayButtonWithNotify(const Meruv::CRect& size, CFXFEQ1* effect, int lfo, int modifier,
                                const char* text);

    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CLFODisplayButtonWithNotify"; }

private:
    CFXFEQ1* mEffect;
    std::atomic<int32_t>* mModifier;
    int mOwnModifier;   // 1 triplet, 2 dotted
};

// Four toggles one above the other that link the LFO to the filters.
class CLFOFFTLinkView : public CFilterLinkView
{
public:
    CLFOFFTLinkView(const Meruv::CRect& size, CFXFEQ1* effect, int lfo);
    const char* getClassName() const override { return "CLFOFFTLinkView"; }
    const Meruv::CRect& getButton(int k) const { return getCell(k); }
};

// The page: panel 0 above panel 1. Transparent.
class CLFODisplay : public Meruv::CViewContainer, public Meruv::CControlListener
{
public:
    CLFODisplay(const Meruv::CRect& size, CFXFEQ1* effect);

    void valueChanged(Meruv::CControl* control) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CLFODisplay"; }

    // The T and D buttons of an LFO, the sync button, the dials by their place in the panel.
    CLFODisplayButtonWithNotify* getModifierButton(int lfo, int modifier) const;
    CLFODisplaySyncButton* getSyncButton(int lfo) const { return mSyncButtons[lfo]; }
    CLFODisplayDial* getShapeDial(int lfo) const { return mShapeDials[lfo]; }
    CLFODisplaySpeedDial* getSpeedDial(int lfo) const { return mSpeedDials[lfo]; }
    CLFOShapeDisplay* getShapeDisplay(int lfo) const { return mShapeDisplays[lfo]; }
    CLFOFFTLinkView* getLinkView(int lfo) const { return mLinkViews[lfo]; }
    CLFODisplayDial* getDepthDial(int lfo, int target) const { return mDepthDials[lfo][target]; }

    static long syncTag(int lfo);

private:
    void createLFO(int index, CFXFEQ1* effect);

    // T of LFO 1, T of LFO 2, D of LFO 1, D of LFO 2.
    CLFODisplayButtonWithNotify* mModifierButtons[4] = {};
    CLFODisplaySyncButton* mSyncButtons[2] = {};
    CLFODisplayDial* mShapeDials[2] = {};
    CLFODisplaySpeedDial* mSpeedDials[2] = {};
    CLFOShapeDisplay* mShapeDisplays[2] = {};
    CLFOFFTLinkView* mLinkViews[2] = {};
    CLFODisplayDial* mDepthDials[2][7] = {};
};

}   // namespace Prismel
