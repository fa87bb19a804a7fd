// The sequencer tab's resolution drop-down: its box, label and current entry.
#include "CStepSequencerDropdown.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "DisplayColors.h"
#include "HoldwaneViewColors.h"

#include <cmath>

using namespace Meruv;

namespace Holdwane {

CStepSequencerDropdown::CStepSequencerDropdown(const CRect& size, Tarsis::ParameterProperty* parameter,
                                               const char** names, int count)
    : COptionMenu(size, parameter, names, count), mCreatedSize(size)
{
    setFont(kNormalFont, 10);
    setFontColor(kDisplayTextColorBlue);
    setTxtFace(kBoldFace);
}

void CStepSequencerDropdown::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const CRect box(std::floor(mSize.left + 3.0) + 0.5, std::floor(mSize.top + 1.0) + 0.5,
                    std::floor(mSize.right - 3.0) - 0.5, std::floor(mSize.top + 15.0) - 0.5);
    context->setFillColor(kDisplayColor3);
    context->drawRoundRect(box, 3.0f, kDrawFilled);

    context->setFont(kNormalFont, 10.0, 0);
    context->setFontColor(kDisplayColor5);
    context->drawString(mLabel.c_str(), CRect(mSize.left, mSize.top + 16.0, mSize.right, mSize.bottom), true,
                        kCenterText);

    // The menu's own drawing of the current entry, in the box above the label.
    const CRect whole = mSize;
    mSize.bottom -= 11.0;
    COptionMenu::draw(context);
    mSize = whole;
}

}   // namespace Holdwane
