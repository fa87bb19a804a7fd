// The drawing context: construction, renderer state, lines and shapes.
#include "CDrawContext.h"

#include <algorithm>

#include "AggColor.h"
#include "CDrawPath.h"
#include "CFontDesc.h"
#include "CMACBitmap.h"

namespace Meruv {
namespace {

// Paints lines and shapes by adding the drawing offset to local coordinates and passing them to a
// renderer, either borrowed from a frame or made here with its own pixel buffer. Colours, line
// width, blend mode and clip are kept in the context and also set into the renderer. prepareShape
// sets the colours again before a shape, unless the style keeps the renderer's paint, because an
// earlier shape may have switched fill or line off. blit hands the resulting buffer to a system
// context.
constexpr double kDegreesToRadians = 0.017453292519943295;

// A negative, zero or NaN length gives 0, since converting a negative double to unsigned is
// undefined; -5.0 gives 0 and a length above kMaxSide gives kMaxSide.
unsigned bufferSide(double length)
{
    return length > 0.0 ? unsigned(std::min(length, double(CMACBitmap::kMaxSide))) : 0u;
}

}   // namespace

// A frame whose renderer is null is treated like no frame: getFrameParts answers false, the clip
// becomes 1000 x 1000 and the context makes its own buffer.
CDrawContext::CDrawContext(CFrame* frame, void* systemContext, void* window)
    : mSystemContext(systemContext), mWindow(window), mFrame(frame)
{
    FrameParts parts;
    if (frame != nullptr && getFrameParts(frame, parts)) {
        mClipRect = parts.viewSize;
        if (parts.hasPlatformFrame)
            mScreenOffset = parts.platformTopLeft;
        mRenderer = parts.renderer;
        mPixelBuffer = parts.backBuffer;
    } else {
        mClipRect = CRect(0.0, 0.0, 1000.0, 1000.0);
    }

    if (mRenderer == nullptr) {
        // No renderer to borrow: a buffer of the clip's size and a renderer on it, both our own.
        CMACBitmap* buffer = new CMACBitmap;
        buffer->setSize(bufferSide(mClipRect.width()), bufferSide(mClipRect.height()));
        mRenderer = new wuRzAGG;
        mRenderer->attach(buffer->getPixelPtr(), buffer->getWidth(), buffer->getHeight(),
                          int(buffer->getBytesPerRow()));
        mPixelBuffer = buffer;
        // releaseOwnRenderer frees the renderer and buffer only when this is set; borrowed ones
        // stay with their owner.
        mOwnsRenderer = true;
    }

    // From here on a renderer is needed, so this follows the choice above. It also replaces the
    // paint, line width and blend mode that a borrowed renderer had.
    mRenderer->lineColor(aggColorFromCColor(mFrameColor));
    setLineWidth(1.0);
    mRenderer->fillColor(aggColorFromCColor(mFillColor));
    setFont(kNormalFont, 0.0, 0);
    setDrawMode(kCopyMode);
}

CDrawContext::~CDrawContext()
{
    releaseOwnRenderer();
}

// Clears the pointers and the flag after freeing, so a second call, such as the destructor's after
// setAGGRenderer, returns at once.
void CDrawContext::releaseOwnRenderer()
{
    if (!mOwnsRenderer)
        return;
    if (mPixelBuffer != nullptr) {
        mPixelBuffer->destroy();
        delete mPixelBuffer;
    }
    delete mRenderer;
    mPixelBuffer = nullptr;
    mRenderer = nullptr;
    mOwnsRenderer = false;
}

void CDrawContext::forget()
{
    CBaseObject::forget();
}

// Freeing an own renderer also nulls mPixelBuffer, so blit does nothing until setPixelBuffer is
// called; a borrowed buffer stays set. The kept clip, line width and blend mode are not passed on
// to the new renderer here.
void CDrawContext::setAGGRenderer(wuRzAGG* renderer)
{
    releaseOwnRenderer();
    mRenderer = renderer;
}

void CDrawContext::blit(void* systemContext)
{
    if (mPixelBuffer == nullptr)
        return;
    mPixelBuffer->drawToContext(systemContext != nullptr ? systemContext : mSystemContext, nullptr, nullptr);
}

void CDrawContext::line(double x1, double y1, double x2, double y2)
{
    if (mRenderer == nullptr)
        return;
    mRenderer->line(x1 + mOffset.x, y1 + mOffset.y, x2 + mOffset.x, y2 + mOffset.y);
}

// The pen is kept with the offset already added, so a later setOffset does not move it. With
// offset (10, 20), moveTo (1, 2) stores (11, 22).
void CDrawContext::moveTo(const CPoint& point)
{
    mPenPosition = point + mOffset;
}

void CDrawContext::lineTo(const CPoint& point)
{
    const CPoint target = point + mOffset;
    if (mRenderer != nullptr)
        mRenderer->line(mPenPosition.x, mPenPosition.y, target.x, target.y);
    // The pen moves even without a renderer, so the next segment starts at the right point.
    mPenPosition = target;
}

// Uses mRenderer unchecked, so callers test it first. noLine and noFill outlast the shape, which
// is why the other styles set the colours they need again.
void CDrawContext::prepareShape(CDrawStyle style)
{
    switch (style) {
    case kDrawFilledAndStroked:
        mRenderer->fillColor(aggColorFromCColor(mFillColor));
        mRenderer->lineColor(aggColorFromCColor(mFrameColor));
        break;
    case kDrawFilled:
        mRenderer->noLine();
        mRenderer->fillColor(aggColorFromCColor(mFillColor));
        break;
    case kDrawWithRendererPaint:
        break;
    default:
        mRenderer->noFill();
        mRenderer->lineColor(aggColorFromCColor(mFrameColor));
        break;
    }
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (mRenderer == nullptr)
        return;
    prepareShape(style);
    mRenderer->rectangle(rect.left + mOffset.x, rect.top + mOffset.y, rect.right + mOffset.x,
                         rect.bottom + mOffset.y);
}

void CDrawContext::drawRoundRect(const CRect& rect, float radius, CDrawStyle style)
{
    if (mRenderer == nullptr)
        return;
    prepareShape(style);
    mRenderer->roundedRect(rect.left + mOffset.x, rect.top + mOffset.y, rect.right + mOffset.x,
                           rect.bottom + mOffset.y, radius);
}

void CDrawContext::drawRoundRect(const CRect& rect, float radius1, float radius2, float radius3,
                                 float radius4, CDrawStyle style)
{
    if (mRenderer == nullptr)
        return;
    prepareShape(style);
    // Copies are needed because alignPoint changes its arguments in place; the offset goes in
    // first, so the alignment applies to buffer positions.
    double x1 = rect.left + mOffset.x;
    double y1 = rect.top + mOffset.y;
    double x2 = rect.right + mOffset.x;
    double y2 = rect.bottom + mOffset.y;
    // Corners on pixel centres, so one-pixel outlines stay sharp.
    mRenderer->alignPoint(x1, y1);
    mRenderer->alignPoint(x2, y2);
    mRenderer->roundedRect(x1, y1, x2, y2, radius1, radius2, radius3, radius4);
}

void CDrawContext::drawArc(const CRect& rect, float startDegrees, float sweepDegrees, CDrawStyle style)
{
    if (mRenderer == nullptr)
        return;
    prepareShape(style);
    // The rectangle bounds the full ellipse: left 10 and right 50 give centre x 30, before the
    // offset, and x radius 20.
    const CPoint centre((rect.left + rect.right) / 2.0 + mOffset.x,
                        (rect.top + rect.bottom) / 2.0 + mOffset.y);
    mRenderer->arc(centre.x, centre.y, (rect.right - rect.left) / 2.0, (rect.bottom - rect.top) / 2.0,
                   double(startDegrees) * kDegreesToRadians, double(sweepDegrees) * kDegreesToRadians);
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    if (mRenderer == nullptr)
        return;
    prepareShape(style);
    const CPoint centre((rect.left + rect.right) / 2.0 + mOffset.x,
                        (rect.top + rect.bottom) / 2.0 + mOffset.y);
    mRenderer->ellipse(centre.x, centre.y, (rect.right - rect.left) / 2.0, (rect.bottom - rect.top) / 2.0);
}

void CDrawContext::drawVectorShape(const CPoint* points, int count, const CRect& rect, CDrawStyle style)
{
    if (points == nullptr || count < 1)
        return;
    const float left = float(rect.left);
    const float top = float(rect.top);
    const float width = float(rect.width());
    const float height = float(rect.height());
    // No offset is added here because CDrawPath adds it; adding it twice would displace the shape.
    // In a 200 x 40 rectangle at (100, 20), the unit point (0.5, 1) lands on (200, 60).
    auto scaled = [&](const CPoint& unit) { return CPoint(unit.x * width + left, unit.y * height + top); };
    CDrawPath path(this);
    path.moveTo(scaled(points[0]));
    for (int i = 1; i < count; ++i)
        path.lineTo(scaled(points[i]));
    path.closePath();
    path.finish(style, true);
}

void CDrawContext::drawPolygon(const CPoint* points, long count, CDrawStyle style, bool close, bool align)
{
    if (mRenderer == nullptr || points == nullptr || count < 1)
        return;
    // Offset first, then alignment, so that a fractional offset cannot push the point off the
    // pixel centre again.
    auto placed = [&](const CPoint& point) {
        double x = point.x + mOffset.x;
        double y = point.y + mOffset.y;
        if (align)
            mRenderer->alignPoint(x, y);
        return CPoint(x, y);
    };
    mRenderer->resetPath();
    const CPoint first = placed(points[0]);
    mRenderer->moveTo(first.x, first.y);
    for (long i = 0; i < count; ++i) {
        const CPoint next = placed(points[i]);
        mRenderer->lineTo(next.x, next.y);
    }
    if (close)
        mRenderer->closePolygon();
    if (style == kDrawStroked || style == kDrawFilled || style == kDrawFilledAndStroked) {
        // Sets colours and width afresh, since an earlier shape may have switched paint off and
        // CDrawPath can change the renderer's line width without the context knowing.
        mRenderer->fillColor(aggColorFromCColor(mFillColor));
        mRenderer->lineColor(aggColorFromCColor(mFrameColor));
        mRenderer->lineWidth(mLineWidth);
        const wuRzAGG::DrawPathFlag flag = style == kDrawStroked  ? wuRzAGG::StrokeOnly
                                           : style == kDrawFilled ? wuRzAGG::FillOnly
                                                                  : wuRzAGG::FillAndStroke;
        mRenderer->drawPath(flag);
    }
    // Empties the path so that these points do not join the next one built on the same renderer.
    mRenderer->resetPath();
}

void CDrawContext::clear()
{
    if (mRenderer != nullptr)
        mRenderer->clearAll(0, 0, 0, 0);
}

void CDrawContext::clear(const CColor& color)
{
    if (mRenderer != nullptr)
        mRenderer->clearAll(color.red, color.green, color.blue, color.alpha);
}

void CDrawContext::setLineWidth(double width)
{
    mLineWidth = width;
    if (mRenderer != nullptr)
        mRenderer->lineWidth(width);
}

void CDrawContext::setDrawMode(CDrawMode mode)
{
    mDrawMode = mode;
    if (mRenderer != nullptr)
        mRenderer->blendMode(mode == kAdditiveMode ? wuRzAGG::BlendPlus : wuRzAGG::BlendAlpha);
}

// Takes buffer coordinates. The rectangle is stored even without a renderer, so getClipRect still
// answers with it.
void CDrawContext::setRendererClip(const CRect& absolute)
{
    mClipRect = absolute;
    if (mRenderer != nullptr)
        mRenderer->clipBox(absolute.left, absolute.top, absolute.right, absolute.bottom);
}

void CDrawContext::setClipRect(const CRect& rect)
{
    // offset changes the rectangle it is called on, hence the copy. With offset (10, 20), the clip
    // (0, 0, 100, 50) is stored as (10, 20, 110, 70).
    setRendererClip(CRect(rect).offset(mOffset));
}

// Asks the frame each time, so a changed frame size is picked up; a frame without a renderer gives
// the fallback rectangle.
CRect CDrawContext::defaultClipRect() const
{
    FrameParts parts;
    if (mFrame != nullptr && getFrameParts(mFrame, parts))
        return parts.viewSize;
    return CRect(0.0, 0.0, 1000.0, 1000.0);
}

void CDrawContext::resetClipRect()
{
    setClipRect(defaultClipRect());
}

// The inverse of setClipRect: saving with this and restoring with that gives the same clip as long
// as the drawing offset is equal at both moments.
CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = mClipRect;
    clip.offset(-mOffset.x, -mOffset.y);
    return clip;
}

void CDrawContext::setFillColor(CColor color)
{
    mFillColor = color;
    if (mRenderer != nullptr)
        mRenderer->fillColor(aggColorFromCColor(color));
}

void CDrawContext::setFrameColor(CColor color)
{
    mFrameColor = color;
    if (mRenderer != nullptr)
        mRenderer->lineColor(aggColorFromCColor(color));
}

// The context keeps no copy of the alpha, unlike the colours, so without a renderer the value is
// lost.
void CDrawContext::setMasterAlpha_32f(float alpha)
{
    if (mRenderer != nullptr)
        mRenderer->masterAlpha(double(alpha));
}

}   // namespace Meruv
