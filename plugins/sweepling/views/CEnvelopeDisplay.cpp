// CEnvelopeDisplay: construction, length, snapping, the right-click menus and the beat grid.
#include "CEnvelopeDisplay.h"

#include "CDrawContext.h"
#include "CFXSweepling.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "DisplayColors.h"
#include "MouseEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Sweepling {

namespace {

// Whatever the scale, a grid never draws more lines than this.
constexpr int kMaxGridLines = 4096;

// Works on a copy, so the shared display colours passed in stay as they are. Fade must lie in
// 0..1, because the product goes back into a uint8_t: alpha 200 at 0.5 gives 100. drawGridX keeps
// to that range by clamping before the call.
CColor fadedBy(CColor colour, float fade)
{
    colour.alpha = uint8_t(float(colour.alpha) * fade);
    return colour;
}

}   // namespace

CEnvelopeDisplay::CEnvelopeDisplay(const CRect& rect, CFXSweepling* effect, DSP::CNPointEnvelope* envelope,
                                   int envelopeIndex)
    : Meruv_NPointEnvelopeDisplay(rect, envelope, nullptr, false), mEffect(effect),
      mEnvelopeIndex(envelopeIndex)
{
    mFillUnderCurve = true;
    mCentreBaseline = false;
    mShadowWidth = 0.0f;
    loadEnvelopePointsFromDSPEnvelope();
    preCalculateDraw(0);
}

void CEnvelopeDisplay::setDisplayTime(float)
{
    Meruv_NPointEnvelopeDisplay::setDisplayTime(kDisplayTimeMs);
    preCalculateDraw(1);
}

// The horizontal scale does not depend on the length, so only the grid labels change here. The
// caller asks for the redraw, as the editor's valueChanged does with setDirty.
void CEnvelopeDisplay::setLength(float quarters)
{
    mLengthQuarters = quarters;
    setDisplayTime(kDisplayTimeMs);
    loadEnvelopePointsFromDSPEnvelope();
}

void CEnvelopeDisplay::updateEnvelopeState()
{
    Meruv_NPointEnvelopeDisplay::updateEnvelopeState();
}

void CEnvelopeDisplay::handlePointTimeChange(CEnvelopePoint* point, float& time)
{
    // Snapping comes first so that the base class handles the time already pulled onto the grid.
    snapSegmentEnd(point, time, kSixteenth, kSnapPixels);
    Meruv_NPointEnvelopeDisplay::handlePointTimeChange(point, time);
}

int64_t CEnvelopeDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    PointTypes kind = kHitNothing;
    CEnvelopePoint* point = getEnvelopePointFromCPoint(where, kind);
    if (point != nullptr && (kind == kHitCurve || kind == kHitPoint)) {
        // The base class never sees a right click on an envelope of two entries or on a level-only
        // point, so its point menu can't open for them. With three entries the click passes
        // through. A hit on the curve is held to the same test.
        if ((buttons & kRButton) != 0 && (mPoints.size() <= 2 || point->kind == kPointLevelOnly)) {
            return kMouseDownCaptured;
        }
        return Meruv_NPointEnvelopeDisplay::onMouseDown(where, buttons);
    }
    if ((buttons & kRButton) != 0 && mEffect != nullptr) {
        openEnvelopeMenu();
    }
    // Clicks on empty space are captured as well, even when no menu was opened for them.
    return kMouseDownCaptured;
}

// Needs a non-null mEffect, which onMouseDown tests before calling. The menu is not added to a
// parent view, so it is given the frame by hand and has it taken away again before it is released.
void CEnvelopeDisplay::openEnvelopeMenu()
{
    if (mFrame == nullptr) {
        return;
    }
    CRect at;
    at.moveTo(mFrame->getLastMousePosition());
    auto* menu = new COptionMenu(at, nullptr, 0, nullptr, nullptr, 0);
    menu->setFrame(mFrame);
    CMenuItem* invert = menu->addEntry("Invert");
    CMenuItem* reverse = menu->addEntry("Reverse");
    menu->addSeparator();
    CMenuItem* reset = menu->addEntry("Reset");
    if (menu->popUp()) {
        const CMenuItem* chosen = menu->getCurrent();
        bool ran = true;
        // Entries are told apart by pointer. A result that matches none of the three leaves ran
        // false, and the display is neither reloaded nor redrawn.
        if (chosen == invert) {
            mEffect->invertEnvelope(mEnvelopeIndex);
        } else if (chosen == reverse) {
            mEffect->reverseEnvelope(mEnvelopeIndex);
        } else if (chosen == reset) {
            mEffect->resetEnvelope(mEnvelopeIndex);
        } else {
            ran = false;
        }
        if (ran) {
            // The commands act on the effect's envelope by index, so the points held by this view
            // have to be fetched again before the redraw.
            loadEnvelopePointsFromDSPEnvelope();
            setDirty(true);
        }
    }
    mFrame->setFocusView(nullptr);
    menu->setFrame(nullptr);
    menu->forget();
}

// Chooses a line spacing of a thirty-seconds, b pixels wide, then draws line k at k times that
// spacing. Odd lines fade with the zoom, so lines appear and vanish gradually when a doubles or
// halves.
void CEnvelopeDisplay::drawGridX(CDrawContext* context, CRect& rect)
{
    CRect saved;
    context->getClipRect(saved);
    // The clip area reaches 12 pixels below the grid to let the labels through, but stays within
    // the caller's clip area, which is put back at the end.
    context->setClipRect(CRect(rect.left, rect.top, rect.right, rect.bottom + 12.0).bound(saved));
    const float x0 = convertTimeToX(nullptr, mScrollTime);

    const float unit = convertTimeToX(nullptr, kThirtySecond);
    int a = 1;
    int b = 0;
    int c = 60;
    if (int(unit) >= 60) {
        b = int(unit);
    } else {
        c = 15;
        // Doubles the spacing until lines are at least 15 pixels apart. The bound on a ends the
        // loop even if the width never grows, before a can overflow.
        do {
            a *= 2;
            b = int(convertTimeToX(nullptr, float(a) * kThirtySecond));
        } while (b < 15 && a < (1 << 24));
    }
    // At b = 20 and c = 15 the fade is 5/15, about 0.33; from b = 30 it is 1. With c = 60 it
    // starts at 0 for b = 60 and is full at 120.
    const float fade = std::min(1.0f, float(b - c) / float(c));

    context->setFont(kNormalFont, 9.0, 0);
    wuRzAGG* renderer = context->getAGGRenderer();
    const double width = rect.width();
    if (width >= 0.0 && b > 0) {
        char text[32];
        for (int k = 1; k <= kMaxGridLines; ++k) {
            // Each position is computed from k, not added up, so rounding errors don't accumulate
            // along the grid. Starting at k = 1 leaves out the line at time 0.
            const float position = convertTimeToX(nullptr, kThirtySecond * float(a) * float(k));
            const int x = int(std::floor(position - x0));
            // Odd lines are the ones that drop out when the spacing doubles; even ones stay, so
            // they keep full strength.
            const float alpha = k % 2 != 0 ? std::max(0.0f, fade) : 1.0f;
            const double lineX = rect.left + double(x);
            context->setLineWidth(k % 4 == 0 ? 1.5 : 0.5);
            context->setFrameColor(fadedBy(kDisplayColor3, alpha));
            context->setFontColor(fadedBy(kDisplayTextColorDARK, alpha));
            context->line(lineX, rect.top + 1.0, lineX, rect.bottom - 1.0);
            beatGridLabel(k, mLengthQuarters, text);
            const double half = (context->getStringWidth(text) + 10.0) / 2.0;
            context->drawString(
                text, CRect(lineX - half, mInnerRect.bottom, lineX + half, mInnerRect.bottom + 12.0), true,
                kCenterText);
            if (renderer != nullptr) {
                renderer->masterAlpha(1.0);
            }
            // Tested after drawing, so the first line beyond the right edge is still handled: its
            // centred label can reach back into view.
            if (double(x) > width) {
                break;
            }
        }
    }
    if (renderer != nullptr) {
        renderer->masterAlpha(1.0);
    }
    context->setClipRect(saved);
}

}   // namespace Sweepling
