// The drawing state through which every view paints into a pixel buffer.
#pragma once

#include <cstdint>

#include "CBaseObject.h"
#include "CColor.h"
#include "CRect.h"
#include "wuRzAGG.h"

namespace Meruv {

class CFrame;
class CFontDesc;
class IOSBitmap;

// 0 outline only, 1 filled only, 2 filled and outlined; 3 filled and outlined with the renderer's
// fill and line as they are (a gradient set on the renderer just before, say), not the context's.
enum CDrawStyle : int32_t
{
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
    kDrawWithRendererPaint = 3
};

// 0 left, 1 centre, 2 right.
enum CHoriTxtAlign : int32_t
{
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2
};

// 4 blends additively; every other mode is plain alpha blending.
using CDrawMode = int32_t;
constexpr CDrawMode kCopyMode = 0;
constexpr CDrawMode kAdditiveMode = 4;

// A context wraps one renderer bound to one pixel buffer. Made on a frame, it borrows the frame's
// renderer and back buffer for one redraw; made without a frame, it owns a 1000 x 1000 buffer and a
// renderer of its own; a bitmap points its embedded context at the bitmap's own renderer and pixels
// (setAGGRenderer, setPixelBuffer). Views hand local coordinates; the context adds the drawing
// offset, which containers shift while they draw their children. The clip rectangle is kept in
// buffer coordinates (offset included). Every operation that draws or sets renderer state does
// nothing while the context has no renderer. One thread at a time (the main thread); no lock.
class CDrawContext : public CBaseObject
{
public:
    CDrawContext(CFrame* frame, void* systemContext, void* window);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    // Same as the base object's: the last release deletes.
    void forget() override;

    // Hands the whole pixel buffer to systemContext (an IOSGraphicsContext), or to the stored one
    // when null.
    void blit(void* systemContext = nullptr);

    // Lines in the frame colour and line width. line() leaves the pen where it was.
    void line(double x1, double y1, double x2, double y2);
    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    const CPoint& getPenPosition() const { return mPenPosition; }

    // Shapes: filled in the fill colour, outlined in the frame colour, by style. Arc angles in degrees.
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawRoundRect(const CRect& rect, float radius, CDrawStyle style = kDrawStroked);
    void drawRoundRect(const CRect& rect, float radius1, float radius2, float radius3, float radius4,
                       CDrawStyle style = kDrawStroked);
    void drawArc(const CRect& rect, float startDegrees, float sweepDegrees, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // A closed polygon through points given in unit coordinates (0..1 across rect), drawn by a
    // CDrawPath in the context's colours; nothing for fewer than one point.
    void drawVectorShape(const CPoint* points, int count, const CRect& rect, CDrawStyle style);
    // A polygon through the points in the frame colour, fill colour and line width: style 0
    // outlined, 1 filled, 2 both; any other style builds the path and draws nothing. The first
    // point also starts the line list, so the first segment has no length; close joins the last
    // point to the first; align puts every point on a pixel centre. The renderer's path is empty
    // afterwards; with no points (count below 1) nothing happens, and the path stays as it was.
    void drawPolygon(const CPoint* points, long count, CDrawStyle style, bool close, bool align);

    // The whole buffer, whatever the clip: to (0, 0, 0, 0), or to the colour.
    void clear();
    void clear(const CColor& color);

    void setLineWidth(double width);
    double getLineWidth() const { return mLineWidth; }
    void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return mDrawMode; }

    // rect in local coordinates; stored and set into the renderer with the drawing offset added.
    void setClipRect(const CRect& rect);
    // Back to the frame's rectangle, or (0, 0, 1000, 1000) without a frame.
    void resetClipRect();
    // The clip in local coordinates (drawing offset taken off), and as stored.
    CRect& getClipRect(CRect& clip) const;
    const CRect& getAbsoluteClipRect() const { return mClipRect; }

    // Colours set into the renderer apply the renderer's master alpha as it is now.
    void setFillColor(CColor color);
    void setFrameColor(CColor color);
    void setFontColor(CColor color) { mFontColor = color; }
    CColor getFillColor() const { return mFillColor; }
    CColor getFrameColor() const { return mFrameColor; }
    CColor getFontColor() const { return mFontColor; }
    void setMasterAlpha_32f(float alpha);

    // Writes the style (0 regular, 1 bold) and a non-zero size into the description (it is shared,
    // so later users see them), then loads the face into the renderer. A description without data
    // for the style leaves the renderer's previous font.
    void setFont(CFontDesc* font, const double& size = 0.0, const long& style = 0);
    CFontDesc* getFont() const { return mFont; }
    double getFontSize() const { return mFontSize; }
    // The width of a UTF-8 text in the current font; 0 without a renderer.
    double getStringWidth(const char* utf8);
    // One line, anchored at the rectangle's vertical centre and aligned horizontally in it, clipped
    // to the rectangle (less its bottom row) and the current clip. With useFontColour false the text
    // takes the renderer's current fill colour.
    void drawString(const char* utf8, const CRect& rect, bool useFontColour = true,
                    CHoriTxtAlign align = kCenterText);
    // Lines split at '\n', one line height apart; centred vertically when all of them fit, else as
    // many as fit from the top.
    void drawStringMultiline(const char* utf8, const CRect& rect, bool useFontColour = true,
                             CHoriTxtAlign align = kCenterText);

    // Draws through another renderer from now on (not owned); an own renderer and buffer are freed
    // first. The pixel buffer is left to the caller (setPixelBuffer).
    void setAGGRenderer(wuRzAGG* renderer);
    wuRzAGG* getAGGRenderer() const { return mRenderer; }
    void setPixelBuffer(IOSBitmap* buffer) { mPixelBuffer = buffer; }
    IOSBitmap* getPixelBuffer() const { return mPixelBuffer; }

    // Containers shift both offsets while their children draw and put them back afterwards.
    const CPoint& getOffset() const { return mOffset; }
    void setOffset(const CPoint& offset) { mOffset = offset; }
    const CPoint& getScreenOffset() const { return mScreenOffset; }
    void setScreenOffset(const CPoint& offset) { mScreenOffset = offset; }

    CFrame* getFrame() const { return mFrame; }
    void* getSystemContext() const { return mSystemContext; }
    void* getWindow() const { return mWindow; }

    // What a context made on a frame borrows from it. Filled in by the frame's side of the context
    // (CDrawContextFrame.cpp); answers false when the frame offers none.
    struct FrameParts
    {
        CRect viewSize;   // the frame's rectangle
        bool hasPlatformFrame = false;
        CPoint platformTopLeft;            // top-left of the platform frame's size rectangle
        wuRzAGG* renderer = nullptr;       // the frame's renderer, or null
        IOSBitmap* backBuffer = nullptr;   // the frame's back buffer
    };
    static bool getFrameParts(CFrame* frame, FrameParts& parts);

private:
    void prepareShape(CDrawStyle style);
    void setRendererClip(const CRect& absolute);
    void releaseOwnRenderer();
    CRect defaultClipRect() const;

    CPoint mScreenOffset;
    CPoint mOffset;
    void* mSystemContext = nullptr;
    void* mWindow = nullptr;
    CFrame* mFrame = nullptr;
    CFontDesc* mFont = nullptr;
    CColor mFontColor = kWhiteCColor;
    CPoint mPenPosition;
    double mLineWidth = 1.0;
    CColor mFrameColor = kWhiteCColor;
    CColor mFillColor = kBlackCColor;
    CDrawMode mDrawMode = kCopyMode;
    CRect mClipRect;
    bool mOwnsRenderer = false;
    wuRzAGG* mRenderer = nullptr;
    IOSBitmap* mPixelBuffer = nullptr;
    double mFontSize = 0.0;
};

}   // namespace Meruv
