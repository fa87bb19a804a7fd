// The filter page's top bar: its buttons, the style menu and the percentage drag.
#include "CDisplayTopMenu.h"

#include "CDrawContext.h"
#include "CFFTEditor.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "MouseEvents.h"
#include "PrismelPopupMenu.h"

#include <algorithm>
#include <cstdio>

using namespace Meruv;

namespace Prismel {

namespace {

// One hit rectangle in the bar's local coordinates, stored as position and size. getZoneRect and
// zoneAt both turn it into edges, so drawing and hit testing share the same numbers.
struct ZoneRect
{
    int32_t zone;
    double left, top, width, height;
};

// In the order of the zone search.
constexpr ZoneRect kZones[] = {
    {CDisplayTopMenu::kStyle, 344.5, 2.5, 73.0, 14.0},
    {CDisplayTopMenu::kReset, 258.5, 2.5, 73.0, 14.0},
    {CDisplayTopMenu::kComb, 45.5, 2.5, 73.0, 14.0},
    {CDisplayTopMenu::kCombValue, 0.5, 2.5, 43.0, 14.0},
    {CDisplayTopMenu::kRandom, 173.5, 2.5, 73.0, 14.0},
    {CDisplayTopMenu::kRandomValue, 128.5, 2.5, 43.0, 14.0},
};

// The style button's label for each edit style, and the menu's entries (tagged by their style).
const char* const _btn_label[] = {"Free", "EQ-like"};
// A drag over this many pixels covers the whole range 0 to 1, so 30 pixels change the value by
// 0.1.
constexpr float kDragPixelsForFullRange = 300.0f;
constexpr int64_t kButtonsAndModifiers = kLButton | kMButton | kRButton | kModifierBits;

}   // namespace

CDisplayTopMenu::CDisplayTopMenu(const CRect& size, CFXFEQ1* effect, CFFTEditor* owner)
    : CView(size), mEffect(effect), mOwner(owner),
      mEditState(effect != nullptr ? effect->getEditState() : nullptr)
{}

// Looks the code up in kZones, so a zone added there can be drawn and hit without a change here.
CRect CDisplayTopMenu::getZoneRect(int32_t zone)
{
    for (const ZoneRect& z : kZones) {
        if (z.zone == zone) {
            return CRect(z.left, z.top, z.left + z.width, z.top + z.height);
        }
    }
    return CRect();
}

// The rectangles in kZones leave gaps between them: 44.5 lies between COVL, which ends at 43.5,
// and COMB, which starts at 45.5, and gives kNoZone.
int32_t CDisplayTopMenu::zoneAt(const CPoint& local)
{
    for (const ZoneRect& z : kZones) {
        if (local.x >= z.left && local.x <= z.left + z.width && local.y >= z.top &&
            local.y <= z.top + z.height) {
            return z.zone;
        }
    }
    return kNoZone;
}

void CDisplayTopMenu::setCurrentFilter(int filter)
{
    // The clamp lets the other methods index editStyle with mCurrentFilter unchecked.
    mCurrentFilter = std::clamp(filter, 0, kNumFilters - 1);
    setDirty(true);
}

CPoint CDisplayTopMenu::toLocal(const CPoint& where) const
{
    return CPoint(where.x - mSize.left, where.y - mSize.top);
}

// Without an edit state the bar counts as free-drawn, so draw then shows "Free" and a percentage
// of 1%.
bool CDisplayTopMenu::isFreeDrawn() const
{
    return mEditState == nullptr || mEditState->editStyle[mCurrentFilter].load() == CFXFEQ1::kEditStyleFree;
}

void CDisplayTopMenu::draw(CDrawContext* context)
{
    if (context == nullptr) {
        return;
    }
    const CPoint origin = context->getOffset();
    // Zone rectangles are local, so the view's origin is added to the drawing offset. The old
    // offset has to be put back at the end, or whatever is drawn next with this context would be
    // shifted.
    context->setOffset(CPoint(origin.x + mSize.left, origin.y + mSize.top));
    const auto button = [&](int32_t zone, const char* text) {
        drawRoundLabelButton(context, getZoneRect(zone), text, mPressedZone == zone, mHoveredZone == zone,
                             true);
    };
    button(kRandom, "Random");
    if (isFreeDrawn()) {
        const float amount = mEditState != nullptr ? mEditState->randomAmount.load() : 0.0f;
        // Maps 0 .. 1 to 1 .. 100 and truncates: 0 gives 1%, 0.5 gives 50.5 and so 50%, 1 gives
        // 100%. The text stays in mAmountText unchanged while the filter isn't free-drawn.
        std::snprintf(mAmountText, sizeof(mAmountText), "%i%%", int(amount * 99.0f + 1.0f));
        button(kRandomValue, mAmountText);
    }
    button(kReset, "Reset");
    const int style = isFreeDrawn() ? 0 : 1;
    button(kStyle, _btn_label[style]);
    // The line along the bottom in the colour and width the buttons left.
    context->line(0.0, mSize.height() - 0.5, mSize.width(), mSize.height() - 0.5);
    context->setOffset(origin);
    setDirty(false);
}

// Opens the menu over the style button and applies the choice to the current filter. The popup
// takes frame coordinates, so the zone's corner goes from local to parent coordinates and then
// through localToFrame, which changes the point in place.
void CDisplayTopMenu::chooseStyle()
{
    if (mEditState == nullptr) {
        return;
    }
    const CRect zone = getZoneRect(kStyle);
    CPoint topLeft(zone.left + mSize.left, zone.top + mSize.top);
    localToFrame(topLeft);
    // The entries in the order of the edit styles.
    const int style =
        popUpMenu(mFrame, CRect(topLeft.x, topLeft.y, topLeft.x + zone.width(), topLeft.y + zone.height()),
                  {"Free", "EQ-Like"});
    // A negative result means nothing was chosen: the style stays and neither the owner nor the
    // effect is told.
    if (style < 0) {
        return;
    }
    // Stored before the owner and the effect are called, so both find the new style in the edit
    // state.
    mEditState->editStyle[mCurrentFilter] = style;
    mPressedZone = 0;
    if (mOwner != nullptr) {
        mOwner->applyVisibilityRule();
    }
    if (mEffect != nullptr) {
        mEffect->onEditStyleChanged(mCurrentFilter);
    }
    setDirty(true);
}

int64_t CDisplayTopMenu::onMouseDown(const CPoint& where, int64_t)
{
    const CPoint local = toLocal(where);
    mPressedZone = zoneAt(local);
    setDirty(true);
    // The menu and the toggle act on the press. Reset and Random only set mPressedZone here and
    // wait for onMouseUp.
    switch (mPressedZone) {
    case kStyle:
        chooseStyle();
        break;
    case kComb:
        if (mEditState != nullptr) {
            if (mEditState->topMenuIndex.load() == 0) {
                mEditState->topMenuIndex = 1;
                if (mEffect != nullptr) {
                    mEffect->reset_free_filter(mCurrentFilter);
                }
            } else {
                mEditState->topMenuIndex = 0;
            }
        }
        if (mEffect != nullptr) {
            mEffect->filter_dirty();
        }
        refreshFilterViews();
        break;
    default:
        break;
    }
    // The start of a possible drag, together with mValueAtPress. chooseStyle may have set
    // mPressedZone to 0 by now, in which case the test below starts no drag.
    mPressPoint = local;
    if ((mPressedZone == kRandomValue || mPressedZone == kCombValue) && mEditState != nullptr) {
        if (mFrame != nullptr) {
            mFrame->setCursor(kCursorVSize);
        }
        // Points straight into the edit state, so the drag writes the shared value itself. The
        // pointer is dropped on release or on the next press outside a value box.
        mDraggedValue = mPressedZone == kRandomValue ? &mEditState->randomAmount : &mEditState->topMenuValue;
        mValueAtPress = mDraggedValue->load();
    } else {
        mDraggedValue = nullptr;
    }
    return kMouseDownCaptured;
}

int64_t CDisplayTopMenu::onMouseMoved(const CPoint& where, int64_t buttons)
{
    const CPoint local = toLocal(where);
    const int32_t zone = zoneAt(local);
    if (zone != mHoveredZone) {
        mHoveredZone = zone;
        setDirty(true);
        // The cursor follows the hovered zone only while no button or modifier is down, so a
        // running drag keeps its vertical cursor when the mouse leaves the box.
        if ((buttons & kButtonsAndModifiers) == 0 && mFrame != nullptr) {
            mFrame->setCursor(zone == kCombValue || zone == kRandomValue ? kCursorVSize : kCursorDefault);
        }
    }
    if ((mPressedZone == kCombValue || mPressedZone == kRandomValue) && mDraggedValue != nullptr) {
        // Measured from the press and not from the last move, so rounding can't add up. Upwards
        // raises the value: from 0.5, 60 pixels up give 0.7 and 150 or more give 1.
        const float value =
            std::clamp(float(mPressPoint.y - local.y) / kDragPixelsForFullRange + mValueAtPress, 0.0f, 1.0f);
        mDraggedValue->store(value);
        setDirty(true);
    }
    return 1;
}

int64_t CDisplayTopMenu::onMouseUp(const CPoint&, int64_t)
{
    if (mFrame != nullptr) {
        mFrame->setCursor(kCursorDefault);
    }
    if (mEffect != nullptr && (mPressedZone == kReset || mPressedZone == kRandom)) {
        // Decided by the zone that was pressed, which is why mPressedZone is cleared only after
        // this block.
        if (mPressedZone == kReset) {
            mEffect->onResetEQ(mCurrentFilter);
        } else {
            mEffect->onRandomEQ(mCurrentFilter);
        }
        refreshFilterViews();
    }
    mPressedZone = 0;
    mDraggedValue = nullptr;
    setDirty(true);
    return 1;
}

int64_t CDisplayTopMenu::onMouseExited(const CPoint&, int64_t)
{
    mHoveredZone = 0;
    setDirty(true);
    return 1;
}

void CDisplayTopMenu::refreshFilterViews()
{
    if (mOwner != nullptr) {
        mOwner->refreshFilterViews(mCurrentFilter);
    }
}

}   // namespace Prismel
