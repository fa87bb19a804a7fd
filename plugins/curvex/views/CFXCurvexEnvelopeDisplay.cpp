// The curve editor's point rules and dB readout, and its container in the panel.
#include "CFXCurvexEnvelopeDisplay.h"

#include "CFXCurvex.h"
#include "CFrame.h"
#include "MouseEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Meruv;

namespace Curvex {

namespace {

CRect snapped(const CRect& r)
{
    return CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                 std::floor(r.bottom) - 0.5);
}

}   // namespace

// Editor

CFXCurvexEnvelope::CFXCurvexEnvelope(const CRect& size, DSP::CNPointEnvelope* envelope)
    : Meruv_NPointEnvelopeDisplay(size, envelope, nullptr, false)
{}

void CFXCurvexEnvelope::setViewSize(const CRect& rect, bool invalid)
{
    Meruv_NPointEnvelopeDisplay::setViewSize(rect, invalid);
    setMouseableArea(rect);
    setInnerEnvelopeSize(CRect(rect.left + 11, rect.top + 1, rect.right - 1, rect.bottom - 11));
}

void CFXCurvexEnvelope::handlePointTimeChange(CEnvelopePoint* point, float& time)
{
    if (point == nullptr || point->envPoint == nullptr)
        return;
    time = std::max(time, kMinSegmentMs);
    if (point->nextIndex <= 0 || size_t(point->nextIndex) >= mPoints.size())
        return;
    DSP::CNPointEnvelope::ENV_POINT* following = mPoints[size_t(point->nextIndex)].envPoint;
    if (following == nullptr)
        return;
    const float rest = float(following->timeMs) - (time - float(point->envPoint->timeMs));
    if (rest < kMinSegmentMs) {
        following->timeMs = kMinSegmentMs;
        time -= kMinSegmentMs - rest;
    } else {
        following->timeMs = rest;
    }
}

void CFXCurvexEnvelope::formatPointReadout(const CEnvelopePoint& point, char* out, size_t size) const
{
    const float r = dbRange;
    if (point.envPoint != nullptr) {
        double sum = 0.0;
        for (const CEnvelopePoint& before : mPoints) {
            if (&before == &point)
                break;
            if (before.envPoint != nullptr)
                sum += before.envPoint->timeMs;
        }
        const double input = r - (sum + point.envPoint->timeMs) * r * 0.001;
        const double output = r - point.envPoint->level * r;
        std::snprintf(out, size, "%.2fdB -> %.2fdB", input, output);
    } else {
        const double b = std::pow(10.0, 0.05 * r);
        const double level = std::clamp(double(point.level), 0.0, 1.0);
        std::snprintf(out, size, "%.2fdB -> %.2fdB", double(r), 20.0 * std::log10(b + (1.0 - b) * level));
    }
}

void CFXCurvexEnvelope::updateReadout()
{
    CFrame* frame = getFrame();
    if (frame == nullptr)
        return;
    frame->setCursor(kCursorDefault);
    mPointReadoutText[0] = 0;
    if (mHoverKind == kHitPoint && mEnvelope != nullptr && mHoverPoint != nullptr) {
        formatPointReadout(*mHoverPoint, mPointReadoutText, sizeof(mPointReadoutText));
        frame->setCursor(kCursorCrosshair);
    }
    frame->setDataReadOutText(mPointReadoutText);
}

// Container

CFXCurvexEnvelopeDisplay::CFXCurvexEnvelopeDisplay(const CRect& size, CFXCurvex* effect,
                                                   DSP::CNPointEnvelope* envelope, int side)
    : CViewContainer(size, nullptr), mEffect(effect), mEnvelope(envelope), mSide(side)
{
    setTransparency(true);
    mEditor = new CFXCurvexEnvelope(CRect(12, 12, size.getWidth() - 12, size.getHeight() - 12), envelope);
    mEditor->dbRange = 0.0f;
    mEditor->labelsRight = side;
    mEditor->smooth = 0.0f;
    mEditor->clearPoints();
    mEditor->mAutoFitDisplayTime = false;
    mEditor->setMinimumDisplayTime(1000.0f);
    mEditor->setMaximumDisplayTime(1000.0f);
    mEditor->setDisplayTime(1000.0f);
    mEditor->loadEnvelopePointsFromDSPEnvelope();
    mEditor->setPointListener(this);
    addView(mEditor);
    setViewSize(size, true);
}

void CFXCurvexEnvelopeDisplay::setViewSize(const CRect& rect, bool invalid)
{
    const CRect old = getViewSize();
    CViewContainer::setViewSize(rect, invalid);
    CRect box(rect.left + (mSide == 0 ? 13 : 5), rect.top + 5, rect.right - (mSide == 1 ? 13 : 5),
              rect.bottom - 8);
    mBox = snapped(box);
    setDirty(true);
    setMouseableArea(rect);
    if (mEditor != nullptr) {
        const CRect local(0, 0, rect.getWidth(), rect.getHeight());
        mEditor->setViewSize(local, invalid);
        mEditor->setMouseableArea(local);
        mEditor->setInnerEnvelopeSize(CRect(mBox.left - rect.left, mBox.top - rect.top,
                                            mBox.right - rect.left, mBox.bottom - rect.top));
    }
    if (getFrame() != nullptr)
        getFrame()->invalidRect(old);
}

void CFXCurvexEnvelopeDisplay::setSmooth(float smooth)
{
    mSmooth = smooth;
    if (mEditor != nullptr) {
        mEditor->smooth = smooth;
        mEditor->setDirty(true);
    }
}

void CFXCurvexEnvelopeDisplay::setNoiseFloor(float dB)
{
    mNoiseFloor = std::isfinite(dB) ? std::floor(dB + 0.5f) : -100.0f;
    if (mEditor != nullptr) {
        mEditor->dbRange = mNoiseFloor;
        mEditor->setDirty(true);
    }
    setDirty(true);
}

void CFXCurvexEnvelopeDisplay::loadEnvelopePointsFromDSPEnvelope()
{
    if (mEditor != nullptr)
        mEditor->loadEnvelopePointsFromDSPEnvelope();
}

void CFXCurvexEnvelopeDisplay::ani_setPosition(CPoint& topLeft)
{
    const CRect r = getViewSize();
    setViewSize(CRect(topLeft.x, topLeft.y, topLeft.x + r.getWidth(), topLeft.y + r.getHeight()), false);
}

void CFXCurvexEnvelopeDisplay::ani_setWidth(float width)
{
    const CRect r = getViewSize();
    setViewSize(CRect(r.left, r.top, r.left + width, r.bottom), false);
}

void CFXCurvexEnvelopeDisplay::NPointPerformEdit(Meruv_NPointEnvelopeDisplay*)
{
    if (mEffect != nullptr)
        mEffect->updateShapeData();
}

void CFXCurvexEnvelopeDisplay::NPointPointRemoved(Meruv_NPointEnvelopeDisplay*)
{
    if (mEffect != nullptr)
        mEffect->updateShapeData();
}

void CFXCurvexEnvelopeDisplay::NPointPointAdded(Meruv_NPointEnvelopeDisplay*)
{
    if (mEffect != nullptr)
        mEffect->updateShapeData();
}

}   // namespace Curvex
