// A polygon path built on a drawing context's renderer in the context's local coordinates.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CDrawContext.h"
#include "CPoint.h"

namespace Meruv {

// Call order: construct on a context (the renderer's current path is cleared), moveTo, lineTo …,
// closePath where a sub-path should close, then finish; reset() starts a new path on the same
// context. Points are shifted by the context's drawing offset as it was at construction.
//
// finish draws in the context's fill colour and frame colour as they are then, at the renderer's
// line width; a path given its own line colour (setLineColor) or fill (setFillColorLinearGradient)
// draws with that instead. While finish draws, the renderer's master alpha is the path's alpha
// (always opaque, 255), so each colour's own alpha applies as it stands. Main thread, one drawing.
class CDrawPath
{
public:
    explicit CDrawPath(CDrawContext* context);
    CDrawPath(const CDrawPath&) = delete;
    CDrawPath& operator=(const CDrawPath&) = delete;

    // Clears every sub-path; offset, renderer and the path's own paint stay.
    void reset();
    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void closePath();

    // The renderer's stroke width.
    void setLineWidth(float width);
    void setLineColor(const CColor& color);
    // A linear gradient from p1 in c1 to p2 in c2 (local coordinates); profile is the share of the
    // distance over which the colours blend, centred on the middle.
    void setFillColorLinearGradient(const CPoint& p1, const CPoint& p2, const CColor& c1, const CColor& c2,
                                    float profile);
    // A linear gradient through three colours: c1 at p1, c2 half-way, c3 at p2.
    void setFillColorLinearGradient(const CPoint& p1, const CPoint& p2, const CColor& c1, const CColor& c2,
                                    const CColor& c3);

    // 0 stroked, 1 filled, any other style filled and stroked (3 with the renderer's paint as it
    // is). The flag is not used.
    void finish(CDrawStyle style, bool flag);

    uint32_t getAlpha() const { return mAlpha; }
    CPoint getOffset() const { return CPoint(mOffsetX, mOffsetY); }

private:
    CDrawContext* mContext;
    double mOffsetX = 0.0;
    double mOffsetY = 0.0;
    wuRzAGG* mRenderer = nullptr;
    uint32_t mAlpha = 255;
    bool mHasOwnFill = false;
    bool mHasOwnLine = false;
};

}   // namespace Meruv
