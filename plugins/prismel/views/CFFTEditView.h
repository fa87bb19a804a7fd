// The EQ-point editor of one spectral filter: peaks and shelves placed, moved and shaped with the mouse.
#pragma once

#include "CFFTEdit_Free.h"
#include "CSpectralConverter.h"

namespace Prismel {

// Edits filter k in its "EQ-like" style: the curve comes from up to 100 points held by the
// filter's converter in the effect. Each point shows as a handle 17 pixels wide at its frequency and
// gain: a ring whose arc shows its width (Q) and a dot in the centre.
// - double click on an empty place: a Peak at 0 dB wherever the plot puts the click, Q 0.5;
// - double click on a handle: the point goes;
// - drag the centre: frequency (25 Hz .. 20 kHz) and gain;
// - drag the ring: Q, the whole range over 200 pixels upward;
// - right click on a handle: a menu with the point's type and "Delete".
// After each change the effect makes the filter's curve again. The handles are measured on every
// drawing, so points changed elsewhere (presets, Random, Reset) show at the next redraw. Clicks that
// are neither a plain double click nor a plain right click neither add, delete nor open the menu.
//
// Threads: main thread (the parameter notifications of the base aside).
class CFFTEditView : public CFFTEdit_Free
{
public:
    static constexpr int kHandleSize = 17;
    static constexpr int kCentreInset = 3;

    CFFTEditView(const Meruv::CRect& size, CFXFEQ1* effect, int filter);

    void setFFTSize(int n) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CFFTEditView"; }

    // The handles of the last drawing, local to the view; an empty rectangle past the point count.
    Meruv::CRect getHandleRect(int point) const;
    int getDrawnPointCount() const { return mPointCount; }
    int getSelectedPoint() const { return mSelected; }
    int getHoveredPoint() const { return mHovered; }
    // 0 none, 1 the ring (Q), 2 the centre (move).
    int getHitMode() const { return mHitMode; }

private:
    enum HitMode : int
    {
        kHitNone = 0,
        kHitRing = 1,
        kHitCentre = 2
    };

    void measureHandles();
    void drawHandles(Meruv::CDrawContext* context);
    // The first handle holding the local point (edges included), with its hit mode; -1 for none.
    int handleAt(const Meruv::CPoint& local, int& hitMode) const;
    // The point's menu; true when it deleted the point.
    bool runPointMenu(int point);
    void recompute();

    CSpectralConverter* mConverter = nullptr;
    int mPointCount = 0;
    Meruv::CRect mHandles[CSpectralConverter::kMaxPoints];
    int mSelected = -1;
    int mHovered = -1;
    int mHitMode = kHitNone;
    CSpectralConverter::eq_point_t* mSelectedRecord = nullptr;
    float mFrequencyAtPress = 0.0f;
    float mGainAtPress = 0.0f;
    float mQAtPress = 0.0f;
    Meruv::CPoint mGrabOffset;
    Meruv::CPoint mPressPoint;
};

}   // namespace Prismel
