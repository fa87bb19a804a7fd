// The Curvex editor's controls, its refresh requests and the oversampling row.
#include "CFXCurvexEditor.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFXCurvex.h"
#include "CFXCurvexDisplay.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "EditorImages.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_TextEdit.h"
#include "ParameterProperty.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Meruv;

namespace Curvex {

// EditorImages receives the address of this pointer through kImages. prepareControls leaves the
// button out while it is null.
CBitmap* gOnOffButton = nullptr;
// The index is the value of the oversampling parameter, so "4x" stands for 2. The order and the
// count must match the option boxes of the system page view.
const char* const OversamplingItems[5] = {"1x", "2x", "4x", "8x", "16x"};

namespace {

const EditorImages::Image kImages[] = {{&gOnOffButton, "OnOff_Button.png"}};
constexpr int kNormalDialFrameCount = 65;

// Puts the edges on half coordinates inside the rectangle: 255..280 becomes 255.5..279.5, so
// neighbouring boxes keep their gap.
CRect snapped(const CRect& r)
{
    return CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                 std::floor(r.bottom) - 0.5);
}

}   // namespace

CFXCurvexEditor::CFXCurvexEditor(CFXCurvex* effect) : CFXGenericEditor(effect), mCurvex(effect)
{
    setMouseEnabled(true);
    // Has to come before prepareControls, which tests gOnOffButton and passes it to a control.
    EditorImages::take(kImages);
    prepareControls();
}

CFXCurvexEditor::~CFXCurvexEditor()
{
    // Controls go before the images are released, because the position button was given the
    // bitmap. Clearing mDisplay turns later calls to setScopeDirty and presetLoadDone into no-ops
    // for the panel.
    removeAll(true);
    mDisplay = nullptr;
    EditorImages::release(kImages);
}

bool CFXCurvexEditor::isTypeOf(const char* name) const
{
    // The null test comes first because strcmp may not be given a null pointer. Other names are
    // left to the base class.
    return name != nullptr && (std::strcmp(name, "CFXCurvexEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

void CFXCurvexEditor::prepareControls()
{
    auto parameter = [this](int row) {
        return mCurvex != nullptr ? mCurvex->getParameterProperty(row) : nullptr;
    };

    mDisplay = new CFXCurvexDisplay(CRect(139, 92, 139 + 420, 92 + 268), mCurvex, getFrame());
    addView(mDisplay);
    createDial(212, 368, 268, 378, parameter(kMix), false, false);
    // Knob and value box are made as a pair, and only when the parameter exists. The box is
    // display only; the value is changed with the knob.
    if (Tarsis::ParameterProperty* filter = parameter(kFilter)) {
        Meruv_AnimKnob::CInfo knob;
        fillKnobInfo(knob, 422, 368, filter, gNormalDial, kNormalDialFrameCount, true);
        addView(knob.createObject());
        Meruv_TextEdit* box = newValueBox(CRect(348, 378, 408, 392), 0, filter);
        box->setEditable(false);
        addView(box);
    }
    if (gOnOffButton != nullptr) {
        const CRect size(466, 372, 466 + 32, 372 + 29);
        auto* position = new Meruv_ActionButton(size, parameter(kFilterPosition), gOnOffButton,
                                                kOnOffFrameHeight, true, 1.0f);
        // The second rectangle is the button's own, inset by 8 on each side, which leaves 16 by
        // 13.
        addView(position, CRect(size.left + 8, size.top + 8, size.right - 8, size.bottom - 8));
    }
    // The curve views exist only now: hand them the current noise floors.
    for (int row : {kNoisePositive, kNoiseNegative})
        if (Tarsis::ParameterProperty* noise = parameter(row))
            noise->notifyListeners();
}

void CFXCurvexEditor::setScopeDirty()
{
    if (mDisplay != nullptr)
        mDisplay->setScopeDirty();
}

// Brings the panel in line with the loaded state: the curves and dial links first, then the
// layout, which jumps to its end state when linked and to its start state otherwise. Jumping also
// deactivates the records of a run in progress. A missing link parameter counts as unlinked.
void CFXCurvexEditor::presetLoadDone()
{
    Tarsis::ParameterProperty* link =
        mCurvex != nullptr ? mCurvex->getParameterProperty(kLinkCurves) : nullptr;
    const bool linked = link != nullptr && link->getCurrentValue() > 0.5f;
    if (mDisplay != nullptr) {
        mDisplay->refreshEnvelopeDisplays();
        mDisplay->setAllAnimatorValues(linked);
    }
}

CView* CFXCurvexEditor::getSyspageView(int index)
{
    // Each call for index 0 creates a new view, and the editor keeps no pointer to it. Other
    // indexes have no page view.
    return index == 0 ? new CAdditionalSystemPageView(mCurvex) : nullptr;
}

// Oversampling row

CAdditionalSystemPageView::CAdditionalSystemPageView(CFXCurvex* effect)
    : CView(CRect(175, 150, 175 + 250, 150 + 22)), mEffect(effect),
      mParameter(effect != nullptr ? effect->getParameterProperty(kOversampling) : nullptr),
      mLabelRect(175, 150, 250, 170)
{
    // Boxes are 25 wide at a pitch of 30, from 255..280 to 375..400. They use the same coordinates
    // as the view's own rectangle, which starts at 175, so mouse positions are compared without an
    // offset.
    for (int i = 0; i < 5; ++i)
        mOptions[i] = CRect(255 + 30 * i, 150, 255 + 30 * i + 25, 168);
    setMouseEnabled(true);
}

// Returns the index of the box under the point, or -1 over the label and the gaps. At y 160, x 290
// gives 1 and x 282 gives -1.
int CAdditionalSystemPageView::optionAt(const CPoint& where) const
{
    for (int i = 0; i < 5; ++i)
        if (mOptions[i].pointInside(where))
            return i;
    return -1;
}

void CAdditionalSystemPageView::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    context->setFont(kNormalFont, 11.0, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("Oversampling", mLabelRect, true, kLeftText);
    context->setFrameColor(kDisplayColor3);
    context->setFillColor(kDisplayColor3);
    // Without a parameter the value is -1, which matches no box, so the row is drawn with nothing
    // selected.
    const int current = mParameter != nullptr ? mParameter->getCurrentValue_asINT() : -1;
    for (int i = 0; i < 5; ++i) {
        const bool selected = i == current;
        context->drawRect(snapped(mOptions[i]), selected ? kDrawFilledAndStroked : kDrawStroked);
        // Set again for each box, because the selected one changes the text colour.
        context->setFontColor(selected ? kDisplayTextColorBlue : kDisplayColor5);
        context->drawString(OversamplingItems[i], mOptions[i], true, kCenterText);
    }
    setDirty(false);
}

int64_t CAdditionalSystemPageView::onMouseDown(const CPoint& where, int64_t)
{
    const int option = optionAt(where);
    if (option >= 0 && mParameter != nullptr) {
        // The box index is stored as the plain value, the form draw reads back as an integer.
        mParameter->setValue(float(option));
        // The constructor registers no listener on the parameter, so the view asks for its own
        // redraw.
        setDirty(true);
    }
    // Clicks beside the boxes are taken as well, but change nothing.
    return kMouseDownTakenNoCapture;
}

int64_t CAdditionalSystemPageView::onMouseMoved(const CPoint& where, int64_t)
{
    if (getFrame() != nullptr) {
        const int option = optionAt(where);
        // Stays empty off the boxes, so moving into a gap clears the readout instead of leaving
        // the last option there.
        char text[64] = {};
        if (option >= 0)
            std::snprintf(text, sizeof(text), "Oversampling: %s", OversamplingItems[option]);
        getFrame()->setDataReadOutText(text);
    }
    return 1;
}

int64_t CAdditionalSystemPageView::onMouseExited(const CPoint&, int64_t)
{
    // Leaving the view straight from a box brings no further move event here, so the text is
    // cleared on exit.
    if (getFrame() != nullptr)
        getFrame()->setDataReadOutText("");
    return 1;
}

}   // namespace Curvex
