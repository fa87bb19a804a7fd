// Parameter display: converters, look settings and the shared box-and-text drawing.
#include "CParamDisplay.h"

#include <cstdio>
#include <cstring>

#include "CBitmap.h"
#include "CFontDesc.h"

namespace Meruv {

// Turns a control's value into text and draws it in a box. draw has convertValueToText fill a
// local buffer and passes it to drawText, which paints the box, the 3D border and the clipped text
// in that order. COptionMenu uses the same drawText with an item title in place of a converted
// value. The setters store the look that drawText reads and mark the display dirty, so a change
// shows at the next drawing.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, long style)
    : CControl(size, nullptr, 0, background), mStyle(style), mFontId(kNormalFont)
{
    mBackOffset = CPoint();
    if ((style & kNoDrawStyle) != 0)
        setDirty(false);
}

// Lists the fields by hand: a field added to the class must be added here too, or copies silently
// get its default. The font and user data are copied as plain pointers, shared with the source.
CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other), mStringConvert(other.mStringConvert),
      mStringConvertWithData(other.mStringConvertWithData), mString2FloatConvert(other.mString2FloatConvert),
      mUserData(other.mUserData), mHoriTxtAlign(other.mHoriTxtAlign), mStyle(other.mStyle),
      mFontId(other.mFontId), mTxtFace(other.mTxtFace), mFontColor(other.mFontColor),
      mBackColor(other.mBackColor), mFrameColor(other.mFrameColor), mShadowColor(other.mShadowColor),
      mTextTransparency(other.mTextTransparency), mAntialias(other.mAntialias), mFontSize(other.mFontSize)
{}

CParamDisplay::~CParamDisplay() = default;

bool CParamDisplay::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "CParamDisplay") == 0 || CControl::isTypeOf(name));
}

CView* CParamDisplay::newCopy() const
{
    return new CParamDisplay(*this);
}

void CParamDisplay::setFont(CFontDesc* font, int size)
{
    // No comparison with the old font here, so setting the same font again also causes a redraw.
    setDirty(true);
    mFontId = font;
    mFontSize = size;
}

void CParamDisplay::setFontColor(CColor color)
{
    if (!(color == mFontColor))
        setDirty(true);
    mFontColor = color;
}

void CParamDisplay::setBackColor(CColor color)
{
    if (!(color == mBackColor))
        setDirty(true);
    mBackColor = color;
}

void CParamDisplay::setFrameColor(CColor color)
{
    if (!(color == mFrameColor))
        setDirty(true);
    mFrameColor = color;
}

void CParamDisplay::setShadowColor(CColor color)
{
    if (!(color == mShadowColor))
        setDirty(true);
    mShadowColor = color;
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    if (align != mHoriTxtAlign)
        setDirty(true);
    mHoriTxtAlign = align;
}

void CParamDisplay::setStringConvert(StringConvertWithData convert, void* userData)
{
    // The plain converter stays stored but is passed over while this one is set; a null convert
    // brings it back into use. The display is not marked dirty, so the text changes at its next
    // drawing.
    mStringConvertWithData = convert;
    mUserData = userData;
}

void CParamDisplay::setStyle(long style)
{
    if (style != mStyle)
        setDirty(true);
    mStyle = style;
}

void CParamDisplay::setTxtFace(CTxtFace face)
{
    if (face != mTxtFace)
        setDirty(true);
    mTxtFace = face;
}

void CParamDisplay::convertValueToText(char* text) const
{
    const float value = float(mValue);
    // Converter with user data, then the plain one, then the two-decimal print, which turns 0.5
    // into "0.50".
    if (mStringConvertWithData != nullptr)
        mStringConvertWithData(value, text, mUserData);
    else if (mStringConvert != nullptr)
        mStringConvert(value, text);
    else
        std::snprintf(text, 256, "%2.2f", double(value));
    text[255] = 0;   // a converter that overruns its text is cut at the buffer's end
}

void CParamDisplay::draw(CDrawContext* context)
{
    // Zeroed so that a converter that writes nothing leaves an empty text, for which drawText
    // draws just the box.
    char text[256] = {};
    convertValueToText(text);
    drawText(context, text, nullptr);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, CBitmap* background)
{
    // Comes before the early return, so a display that is not drawn does not stay dirty.
    setDirty(false);
    if ((mStyle & kNoDrawStyle) != 0 || context == nullptr)
        return;

    // A bitmap replaces the filled box and its outline. Without one, a transparent display paints
    // no box at all.
    CBitmap* box = background != nullptr ? background : mBackground;
    if (box != nullptr) {
        if (mTransparent)
            box->drawTransparent(context, mSize, mBackOffset);
        else
            box->draw(context, mSize, mBackOffset);
    } else if (!mTransparent) {
        context->setFillColor(mBackColor);
        context->drawRect(mSize, kDrawFilled);
        // The plain outline gives way to a 3D border, which is drawn below.
        if ((mStyle & (kNoFrame | k3DIn | k3DOut)) == 0) {
            context->setLineWidth(1.0);
            context->setFrameColor(mFrameColor);
            context->drawRect(mSize, kDrawStroked);
        }
    }

    // Also drawn over a bitmap or a transparent display, and kNoFrame does not suppress it.
    if ((mStyle & (k3DIn | k3DOut)) != 0) {
        CRect r(mSize);
        // Pulls the right and top strokes one unit inwards. For a box from (0, 0) to (100, 20) the
        // first colour runs (0, 20), (0, 1), (99, 1) and the second (99, 1), (99, 20), (0, 20).
        r.right -= 1.0;
        r.top += 1.0;
        context->setLineWidth(1.0);
        // Inset puts the back colour on the left and top edges and the frame colour on the right
        // and bottom; outset swaps them. With both bits set, inset wins.
        const bool inset = (mStyle & k3DIn) != 0;
        context->setFrameColor(inset ? mBackColor : mFrameColor);
        context->moveTo(CPoint(mSize.left, mSize.bottom));
        context->lineTo(CPoint(mSize.left, r.top));
        context->lineTo(CPoint(r.right, r.top));
        context->setFrameColor(inset ? mFrameColor : mBackColor);
        context->moveTo(CPoint(r.right, r.top));
        context->lineTo(CPoint(r.right, mSize.bottom));
        context->lineTo(CPoint(mSize.left, mSize.bottom));
    }

    // Returns before the clip is changed, so there is nothing to restore on this path.
    if ((mStyle & kNoTextStyle) != 0 || text == nullptr || text[0] == 0)
        return;

    CRect savedClip;
    context->getClipRect(savedClip);
    CRect clip(savedClip);
    // Intersecting with the present clip keeps long text inside the box without widening the area
    // the caller allowed.
    clip.bound(mSize);
    context->setClipRect(clip);

    context->setFont(mFontId, double(mFontSize), long(mTxtFace));
    // The shadow, one unit right and down, goes first so that the text lies on top of it.
    if ((mStyle & kShadowText) != 0) {
        CRect shadowRect(mSize);
        shadowRect.offset(1.0, 1.0);
        context->setFontColor(mShadowColor);
        context->drawString(text, shadowRect, !mTextTransparency, mHoriTxtAlign);
    }
    context->setFontColor(mFontColor);
    context->drawString(text, mSize, true, mHoriTxtAlign);

    // The context outlives this call, so the caller's clip must be put back for whatever is drawn
    // next.
    context->setClipRect(savedClip);
}

}   // namespace Meruv
