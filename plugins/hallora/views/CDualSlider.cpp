// CDualSlider: gliding handles, the lit LED range and the handle drags.
#include "CDualSlider.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Hallora {
namespace {

// Bounds included on all four sides.
bool insideInclusive(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}   // namespace

// Registration comes before the targets are read, since AddListener can report the current values
// through parameterChanged. A null property leaves its target at the default, 0 for the lower and
// 1 for the upper. mHandleSize has to be set before handleAt is used.
CDualSlider::CDualSlider(const CRect& size, const CRect& ledRect, const CRect& trackRect, int pitch,
                         int startOffset, int endExtra, Tarsis::ParameterProperty* lower,
                         Tarsis::ParameterProperty* upper, CBitmap* ledBitmap, CBitmap* handleBitmap)
    : CControl(size, nullptr, 0, nullptr), mLedRect(ledRect), mTrackRect(trackRect),
      mPitch(std::max(1, pitch)), mStartOffset(startOffset), mEndExtra(endExtra), mLower(lower),
      mUpper(upper), mLedBitmap(ledBitmap), mHandleBitmap(handleBitmap)
{
    // mPitch is at least 1, so the division is defined. A strip 200 wide with a start offset of 4
    // and an end extra of 6 leaves 190; at a pitch of 10 that gives 19, and any remainder is
    // dropped.
    mLedLength = int(mLedRect.right - mStartOffset - mEndExtra - mLedRect.left);
    mSegmentCount = mLedLength / mPitch;
    if (mHandleBitmap)
        mHandleSize = CRect(0, 0, mHandleBitmap->getWidth(), mHandleBitmap->getHeight());
    if (mLower)
        mLower->AddListener(this, true);
    if (mUpper)
        mUpper->AddListener(this, true);
    mLowerShown = mLowerTarget.load();
    mUpperShown = mUpperTarget.load();
    mLowerHandle = handleAt(mLowerShown);
    mUpperHandle = handleAt(mUpperShown);
}

// An atomic cannot be copied, so the targets are loaded one by one. Later changes reach the
// targets only through parameterChanged, so a copy that nobody registers keeps these values.
CDualSlider::CDualSlider(const CDualSlider& other)
    : CControl(other), mLedRect(other.mLedRect), mTrackRect(other.mTrackRect), mPitch(other.mPitch),
      mStartOffset(other.mStartOffset), mEndExtra(other.mEndExtra), mLedLength(other.mLedLength),
      mSegmentCount(other.mSegmentCount), mLower(other.mLower), mUpper(other.mUpper),
      mLedBitmap(other.mLedBitmap), mHandleBitmap(other.mHandleBitmap), mHandleSize(other.mHandleSize),
      mLowerShown(other.mLowerShown), mUpperShown(other.mUpperShown), mLowerTarget(other.mLowerTarget.load()),
      mUpperTarget(other.mUpperTarget.load()), mLowerHandle(other.mLowerHandle),
      mUpperHandle(other.mUpperHandle), mDragged(other.mDragged), mPressPoint(other.mPressPoint)
{}

CDualSlider::~CDualSlider()
{
    // A copy never registered: forgetting an unknown listener does nothing.
    if (mLower)
        mLower->ForgetListener(this);
    if (mUpper)
        mUpper->ForgetListener(this);
}

bool CDualSlider::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CDualSlider") == 0 || CControl::isTypeOf(name));
}

// A target that differs from the shown position counts as dirty by itself, so a glide goes on even
// if the base flag has been cleared.
bool CDualSlider::isDirty() const
{
    return CView::isDirty() || mLowerShown != mLowerTarget.load() || mUpperShown != mUpperTarget.load();
}

// Stores the normalised value and leaves the shown positions alone; draw moves those. The targets
// are atomic because this may run while the main thread is drawing.
void CDualSlider::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    if (parameter == mLower)
        mLowerTarget.store(parameter->getCurrentValue_normalized());
    else if (parameter == mUpper)
        mUpperTarget.store(parameter->getCurrentValue_normalized());
    if (isOwnerThread())
        setDirty(true);
    else
        postDirty();
}

CRect CDualSlider::handleAt(float position) const
{
    const double x =
        double(float(position * (mTrackRect.right - mTrackRect.left) - mHandleSize.width() / 2.0)) +
        mTrackRect.left;
    return CRect(x, mTrackRect.top, x + mHandleSize.width(), mTrackRect.top + mHandleSize.height());
}

// Both ends are pixel columns that belong to the part, hence the + 1 for the right edge. An empty
// range draws nothing, and drawLeds relies on that. It also checks mLedBitmap beforehand, as this
// method does not.
void CDualSlider::drawLedPart(CDrawContext* context, int from, int to, int alpha) const
{
    if (to < from || alpha <= 0)
        return;
    const CRect part(mLedRect.left + from, mLedRect.top, mLedRect.left + to + 1, mLedRect.bottom);
    mLedBitmap->drawAlphaBlend(context, part, CPoint(from, 0), (unsigned char)std::min(alpha, 255));
}

// Splits the strip into a partly lit first segment, a fully lit middle and a partly lit last
// segment. With 16 segments, a lower value of 0.28125 gives 4.5: segment 4 at alpha 255 - 127 =
// 128. An upper value of 0.703125 gives 11.25: segment 11 at alpha 63, with 5 to 10 fully lit
// between them.
void CDualSlider::drawLeds(CDrawContext* context) const
{
    if (mLedBitmap == nullptr || mSegmentCount <= 0)
        return;
    // Segment 0 also takes the mStartOffset columns in front of it, so the strip is lit from its
    // left edge.
    const auto segmentStart = [this](int s) { return s == 0 ? 0 : s * mPitch + mStartOffset; };
    const auto segmentEnd = [this](int s) {
        return s * mPitch + mStartOffset + mPitch - 1 + (s == mSegmentCount ? mEndExtra : 0);
    };
    // Position 1.0 gives the index mSegmentCount itself, which is the one segmentEnd lengthens by
    // mEndExtra.
    const float a = std::clamp(mLowerShown, 0.0f, 1.0f) * float(mSegmentCount);
    const float b = std::clamp(mUpperShown, 0.0f, 1.0f) * float(mSegmentCount);
    const int i = int(a);
    const int j = int(b);
    const int fade = int((a - float(i)) * 255.0f);
    int endLevel = int(255.0f * (b - float(j)));
    // An upper position exactly on a segment boundary lights the segment that begins there in
    // full.
    if (endLevel == 0)
        endLevel = 255;

    const CDrawMode mode = context->getDrawMode();
    context->setDrawMode(kAdditiveMode);
    drawLedPart(context, segmentStart(i), segmentEnd(i), fade == 0 ? 255 : 255 - fade);
    // Empty if both ends share a segment or lie in neighbouring ones, because the start then lies
    // past the end.
    drawLedPart(context, segmentEnd(i) + 1, segmentStart(j) - 1, 255);
    // Skipped if both ends share a segment: in additive mode a second pass would brighten the same
    // pixels twice.
    if (j > i)
        drawLedPart(context, j * mPitch + mStartOffset, segmentEnd(j), endLevel);
    context->setDrawMode(mode == kAdditiveMode ? kCopyMode : mode);
}

// Moves the shown positions first and then draws from them. The handle rectangles stored here are
// the ones onMouseDown tests, so a press hits what was last drawn.
void CDualSlider::draw(CDrawContext* context)
{
    // Glide: half the way to the targets each frame, exactly onto them at the end.
    const float lowerTarget = mLowerTarget.load();
    const float upperTarget = mUpperTarget.load();
    // From 0.2 towards 1.0 the first frame gives 0.2 + 0.8 / 2 = 0.6, the next one 0.8.
    const float lower = float(double(mLowerShown) + 1e-19 - double(mLowerShown - lowerTarget) / 2.0);
    const float upper = float(double(mUpperShown) + 1e-19 - double(mUpperShown - upperTarget) / 2.0);
    // Both positions go on gliding while either is further than kGlideEnd from its target, and
    // they land in the same frame.
    if (std::fabs(lower - lowerTarget) > kGlideEnd || std::fabs(upper - upperTarget) > kGlideEnd) {
        mLowerShown = lower;
        mUpperShown = upper;
    } else {
        mLowerShown = lowerTarget;
        mUpperShown = upperTarget;
    }
    // A target that is no number (never from a clamping property) shows the handle at its end.
    if (!std::isfinite(mLowerShown))
        mLowerShown = 0.0f;
    if (!std::isfinite(mUpperShown))
        mUpperShown = 1.0f;

    drawLeds(context);
    mLowerHandle = handleAt(mLowerShown);
    mUpperHandle = handleAt(mUpperShown);
    if (mHandleBitmap) {
        mHandleBitmap->draw(context, mLowerHandle);
        mHandleBitmap->draw(context, mUpperHandle);
    }
    // Cleared before the check below, which may set it again; the other order would wipe out that
    // request.
    CView::setDirty(false);
    // Still gliding: the next frame goes on.
    if (mLowerShown != lowerTarget || mUpperShown != upperTarget)
        setDirty(true);
}

// The lower handle is tested first and wins where the two overlap. A handle whose property is null
// leaves mDragged null, and the press then counts as not handled.
int64_t CDualSlider::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (insideInclusive(mLowerHandle, where))
        mDragged = mLower;
    else if (insideInclusive(mUpperHandle, where))
        mDragged = mUpper;
    else
        return kMouseDownNotHandled;
    mPressPoint = where;
    // Runs with where equal to mPressPoint, so a bare click refreshes the readout without changing
    // the value.
    onMouseMoved(where, buttons);
    return mDragged ? kMouseDownCaptured : kMouseDownNotHandled;
}

int64_t CDualSlider::onMouseMoved(const CPoint& where, int64_t buttons)
{
    if (mDragged == nullptr)
        return CControl::onMouseMoved(where, buttons);
    const double w = mTrackRect.width();
    if (w <= 0.0)
        return 1;
    const double hw = mHandleSize.width();
    // Puts the handle's centre under the pointer: on a track from 100 to 300 with a handle 20
    // wide, a pointer at 180 gives a left edge of 170.
    double x = double(float(float((where.x - mTrackRect.left) / w) * w - hw / 2.0)) + mTrackRect.left;
    // Keep the handle inside its limits: the centres stay kMinimumDistance apart, and each outer edge
    // may pass the track by the same distance (the property clamps the value).
    if (mDragged == mLower) {
        // mUpperHandle.right - hw is the upper handle's left edge; with that at 200 the lower
        // handle stops at 185. The outer limit on the next line is applied last and wins if the
        // two conflict.
        x = std::min(x, mUpperHandle.right - kMinimumDistance - hw);
        x = std::max(x, mTrackRect.left - kMinimumDistance);
    } else {
        x = std::max(x, mLowerHandle.left + kMinimumDistance);
        x = std::min(x, mTrackRect.right + kMinimumDistance - hw);
    }
    // The reverse of handleAt: a left edge of 170 gives (170 + 10 - 100) / 200 = 0.4.
    const double value = (x + hw / 2.0 - mTrackRect.left) / w;
    if (where.x != mPressPoint.x || where.y != mPressPoint.y) {
        mDragged->setValue_Normalized(float(value));
        // Taken from the targets instead of from value, so the handle shows what the property
        // reported back through parameterChanged. Setting the shown positions directly skips the
        // glide.
        mLowerShown = mLowerTarget.load();
        mUpperShown = mUpperTarget.load();
        mLowerHandle = handleAt(mLowerShown);
        mUpperHandle = handleAt(mUpperShown);
    }
    setDirty(true);
    updateReadout();
    return 1;
}

int64_t CDualSlider::onMouseUp(const CPoint&, int64_t)
{
    // With no dragged property, later moves go to the base class.
    mDragged = nullptr;
    return 1;
}

void CDualSlider::updateReadout()
{
    if (mFrame == nullptr)
        return;
    char text[512] = {};
    Tarsis::renderDualPropertyText(mLower, mUpper, text);
    mFrame->setDataReadOutText(text);
}

}   // namespace Hallora
