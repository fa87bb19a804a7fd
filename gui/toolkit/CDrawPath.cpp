// The path builder: points shifted by the drawing offset, paint and the final fill and stroke.
#include "CDrawPath.h"

#include "AggColor.h"

namespace Meruv {

// Builds a path inside the context's renderer and paints it in finish. The points live in the
// renderer, so making another CDrawPath on the same renderer, or calling reset, discards those
// gathered so far. The offset is read once here; a later setOffset on the context does not affect
// this path. Without a context or renderer the calls do nothing.
CDrawPath::CDrawPath(CDrawContext* context) : mContext(context)
{
    if (context == nullptr)
        return;
    mOffsetX = context->getOffset().x;
    mOffsetY = context->getOffset().y;
    mRenderer = context->getAGGRenderer();
    reset();
}

void CDrawPath::reset()
{
    if (mRenderer != nullptr)
        mRenderer->resetPath();
}

void CDrawPath::moveTo(const CPoint& point)
{
    moveTo(float(point.x), float(point.y));
}

void CDrawPath::lineTo(const CPoint& point)
{
    lineTo(float(point.x), float(point.y));
}

void CDrawPath::moveTo(float x, float y)
{
    if (mRenderer != nullptr)
        mRenderer->moveTo(double(x) + mOffsetX, double(y) + mOffsetY);
}

void CDrawPath::lineTo(float x, float y)
{
    if (mRenderer != nullptr)
        mRenderer->lineTo(double(x) + mOffsetX, double(y) + mOffsetY);
}

void CDrawPath::closePath()
{
    if (mRenderer != nullptr)
        mRenderer->closePolygon();
}

// Goes straight to the renderer and stays there after the path; the context's getLineWidth does
// not show it.
void CDrawPath::setLineWidth(float width)
{
    if (mRenderer != nullptr)
        mRenderer->lineWidth(double(width));
}

void CDrawPath::setLineColor(const CColor& color)
{
    if (mRenderer == nullptr)
        return;
    mRenderer->lineColor(color.red, color.green, color.blue, color.alpha);
    // Tells finish to leave the line colour alone instead of setting the context's frame colour.
    mHasOwnLine = true;
}

void CDrawPath::setFillColorLinearGradient(const CPoint& p1, const CPoint& p2, const CColor& c1,
                                           const CColor& c2, float profile)
{
    if (mRenderer == nullptr)
        return;
    // The gradient's end points get the same offset as the path's points, so the colours stay in
    // place relative to the shape.
    mRenderer->fillLinearGradient(p1.x + mOffsetX, p1.y + mOffsetY, p2.x + mOffsetX, p2.y + mOffsetY,
                                  aggColorFromCColor(c1), aggColorFromCColor(c2), double(profile));
    mHasOwnFill = true;
}

void CDrawPath::setFillColorLinearGradient(const CPoint& p1, const CPoint& p2, const CColor& c1,
                                           const CColor& c2, const CColor& c3)
{
    if (mRenderer == nullptr)
        return;
    mRenderer->fillLinearGradient(p1.x + mOffsetX, p1.y + mOffsetY, p2.x + mOffsetX, p2.y + mOffsetY,
                                  aggColorFromCColor(c1), aggColorFromCColor(c2), aggColorFromCColor(c3));
    mHasOwnFill = true;
}

void CDrawPath::finish(CDrawStyle style, bool)
{
    if (mRenderer == nullptr)
        return;
    // Styles other than stroked or filled, kDrawWithRendererPaint among them, both fill and
    // stroke.
    wuRzAGG::DrawPathFlag flag = wuRzAGG::FillAndStroke;
    if (style == kDrawStroked)
        flag = wuRzAGG::StrokeOnly;
    else if (style == kDrawFilled)
        flag = wuRzAGG::FillOnly;

    const double keptAlpha = mRenderer->masterAlpha();
    // Set before the context's colours, because a colour takes the master alpha in force when it
    // is set. An mAlpha of 51 gives 0.2.
    mRenderer->masterAlpha(double(mAlpha) / 255.0);
    // A shape drawn before may have switched the renderer's fill or line off: take the context's
    // colours again, unless the path has paint of its own or the style asks for the renderer's.
    if (style != kDrawWithRendererPaint && mContext != nullptr) {
        if (flag != wuRzAGG::StrokeOnly && !mHasOwnFill)
            mRenderer->fillColor(aggColorFromCColor(mContext->getFillColor()));
        if (flag != wuRzAGG::FillOnly && !mHasOwnLine)
            mRenderer->lineColor(aggColorFromCColor(mContext->getFrameColor()));
    }
    mRenderer->drawPath(flag);
    // Puts the caller's alpha back, so that this path's own does not carry over to later drawing.
    mRenderer->masterAlpha(keptAlpha);
}

}   // namespace Meruv
