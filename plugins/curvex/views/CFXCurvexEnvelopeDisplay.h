// One half-wave's transfer curve: the curve editor and the container that places it in the panel.
#pragma once

#include "CAnimator.h"
#include "CBezierCurveLinFade.h"
#include "CViewContainer.h"
#include "INPointChangeListener.h"
#include "Meruv_NPointEnvelopeDisplay.h"

namespace Curvex {

class CFXCurvex;

// The curve editor: time 0..1000 ms stands for the input level from the noise floor (dbRange, dB)
// up to 0 dB, the level 0..1 for the output level. No segment gets shorter than 15 ms. Main thread.
class CFXCurvexEnvelope : public Meruv::Meruv_NPointEnvelopeDisplay
{
public:
    static constexpr float kMinSegmentMs = 15.0f;

    CFXCurvexEnvelope(const Meruv::CRect& size, DSP::CNPointEnvelope* envelope);

    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    void updateReadout() override;
    void handlePointTimeChange(CEnvelopePoint* point, float& time) override;
    // Places every point; the display time stays at 1000 ms (no fitting).
    void preCalculateDraw(int flags) override;
    void drawMouseOver(Meruv::CDrawContext*, CEnvelopePoint*) override {}
    float getDeadZonePixelWidth() override { return 0.0f; }
    // The dB grid with input labels along the bottom and output labels beside the curve.
    void drawGrid(Meruv::CDrawContext* context, Meruv::CRect& r) override;
    // The raw points as a thin line and the smoothed curve the engine renders as a thick one.
    void drawEnvelopeLines(Meruv::CDrawContext* context, Meruv::CRect& r) override;
    // A single left click on the curve is swallowed (curves cannot be bent); so is a right click
    // with fewer than 3 points or on the fixed point.
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    // Adds on a curve handle (before its point) or after the last point, inside 0..1000 ms.
    bool addNewEnvelopePoint(Meruv::CPoint where) override;
    bool isDeletePointAllowed(CEnvelopePoint* point) override
    {
        return point != nullptr && point->kind != kPointLevelOnly;
    }

    // The point under where: a handle (kHitPoint; none for a point that cannot be taken), the curve
    // anywhere along a segment within 10 pixels (kHitCurve), or the segment itself (kHitNothing
    // with the segment's end point); null when nothing answers.
    CEnvelopePoint* hitTest(const Meruv::CPoint& where, PointTypes& type);
    // The input labels' step in dB for an inner width and a (negative) range.
    static int inputLabelStep(double width, float range);

    // The readout text for a point of the list (the start point included), in dB.
    void formatPointReadout(const CEnvelopePoint& point, char* out, size_t size) const;

    float dbRange = 0.0f;
    int labelsRight = 0;
    float smooth = 0.0f;

private:
    Core::Math::CBezierCurveLinFade mCurve;
};

// A transparent container around the curve editor that passes smoothing and noise floor to it,
// re-renders the shaper after each edit and takes part in the link animation. Main thread.
class CFXCurvexEnvelopeDisplay : public Meruv::CViewContainer,
                                 public CAnimationObject,
                                 public Meruv::INPointChangeListener
{
public:
    CFXCurvexEnvelopeDisplay(const Meruv::CRect& size, CFXCurvex* effect, DSP::CNPointEnvelope* envelope,
                             int side);

    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    void setSmooth(float smooth);
    void setNoiseFloor(float dB);
    void loadEnvelopePointsFromDSPEnvelope();

    void ani_setPosition(Meruv::CPoint& topLeft) override;
    void ani_setWidth(float width) override;
    void ani_update() override { setDirty(true); }

    void NPointPerformEdit(Meruv::Meruv_NPointEnvelopeDisplay*) override;
    void NPointPointRemoved(Meruv::Meruv_NPointEnvelopeDisplay*) override;
    void NPointPointAdded(Meruv::Meruv_NPointEnvelopeDisplay*) override;

    CFXCurvexEnvelope* getCurveEditor() const { return mEditor; }
    float getSmooth() const { return mSmooth; }
    float getNoiseFloor() const { return mNoiseFloor; }
    const Meruv::CRect& getBox() const { return mBox; }
    int getSide() const { return mSide; }

private:
    CFXCurvex* mEffect;
    DSP::CNPointEnvelope* mEnvelope;
    int mSide;
    CFXCurvexEnvelope* mEditor = nullptr;
    float mSmooth = 0.0f;
    float mNoiseFloor = -100.0f;
    Meruv::CRect mBox;
};

}   // namespace Curvex
