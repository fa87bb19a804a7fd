// The drawing context: fonts and text.
#include <cstring>
#include <string>

#include "AggColor.h"
#include "CDrawContext.h"
#include "CFontDesc.h"

namespace Meruv {

// Loads fonts into the renderer, then measures and draws UTF-8 text with them. drawStringMultiline
// cuts the text into lines and gives each its own box, and drawString narrows the clip to that
// box, draws and restores the clip. Both work in local coordinates; the drawing offset is added
// only when the text and the clip reach the renderer. Text needs a font loaded by setFont
// beforehand.
void CDrawContext::setFont(CFontDesc* font, const double& size, const long& style)
{
    if (mRenderer == nullptr)
        return;
    mFont = font;
    if (font == nullptr)
        return;
    font->setStyle(style);
    // Zero keeps the description's own size, which is then read back into mFontSize.
    if (size != 0.0)
        font->setSize(size);
    mFontSize = font->getSize();

    const char* data = nullptr;
    long length = 0;
    font->getFont(data, length);
    if (data != nullptr)
        mRenderer->font(font->getName(), data, length, mFontSize, font->getCacheType(), 0.0);
}

double CDrawContext::getStringWidth(const char* utf8)
{
    if (mRenderer == nullptr || utf8 == nullptr)
        return 0.0;
    return mRenderer->textWidth(utf8);
}

void CDrawContext::drawString(const char* utf8, const CRect& rect, bool useFontColour, CHoriTxtAlign align)
{
    if (utf8 == nullptr || mRenderer == nullptr)
        return;

    CRect savedClip;
    getClipRect(savedClip);
    // The renderer's clip box includes its right column and bottom row, which lie outside the
    // rectangle (and outside what a redraw of it repaints): glyphs keep off both.
    CRect textClip(rect);
    // Both rectangles are local here, as getClipRect took the offset off. For a rectangle from 10
    // to 50 inside the clip, the right edge becomes 49.
    textClip.bound(savedClip);
    textClip.right -= 1.0;
    textClip.bottom -= 1.0;
    setClipRect(textClip);

    if (!textClip.isEmpty()) {
        double x = rect.left + (rect.right - rect.left) * 0.5;
        const double y = rect.top + (rect.bottom - rect.top) * 0.5;
        // Saved only when the font colour is used; otherwise the text takes the renderer's present
        // fill, and nothing needs restoring.
        agg::rgba8 savedFill;
        agg::rgba8 savedLine;
        if (useFontColour) {
            savedFill = mRenderer->fillColor();
            savedLine = mRenderer->lineColor();
            mRenderer->fillColor(aggColorFromCColor(mFontColor));
            mRenderer->lineColor(aggColorFromCColor(mFontColor));
        }
        wuRzAGG::TextAlignment horizontal = wuRzAGG::AlignCenter;
        if (align == kLeftText) {
            x = rect.left;
            horizontal = wuRzAGG::AlignLeft;
        } else if (align == kRightText) {
            x = rect.right;
            horizontal = wuRzAGG::AlignRight;
        }
        mRenderer->textAlignment(horizontal, wuRzAGG::AlignCenter);
        mRenderer->text(x + mOffset.x, y + mOffset.y, utf8, false, 0.0, 0.0);
        if (useFontColour) {
            // The saved colours already carry the master alpha; set them back as they were.
            const double masterAlpha = mRenderer->masterAlpha();
            // With master alpha 0.5, an alpha saved as 0.25 would be scaled again to 0.125; at 1.0
            // it goes back unchanged.
            mRenderer->masterAlpha(1.0);
            mRenderer->fillColor(savedFill);
            mRenderer->lineColor(savedLine);
            mRenderer->masterAlpha(masterAlpha);
        }
    }

    // Runs for an empty text clip too, because the clip was already replaced above.
    setClipRect(savedClip);
}

void CDrawContext::drawStringMultiline(const char* utf8, const CRect& rect, bool useFontColour,
                                       CHoriTxtAlign align)
{
    if (utf8 == nullptr || mRenderer == nullptr)
        return;

    long lineCount = 1;
    for (const char* c = utf8; *c != 0; ++c)
        if (*c == '\n')
            ++lineCount;

    const long lineHeight = long(mRenderer->fontHeight());
    if (lineHeight <= 0)
        return;   // a font below one pixel fits no line
    // Whole lines only: a height of 50 with lines of 16 gives 3 rows. A rectangle lower than one
    // line gives none, and nothing is drawn.
    const long rows = long((rect.bottom - rect.top) / double(lineHeight));

    double boxTop = rect.top;
    double boxBottom = rect.top + double(lineHeight) + 2.0;
    if (rows >= lineCount) {
        // Half the space left over: two lines of 16 in a height of 50 leave 18, so the first box
        // starts 9 below the top.
        const float shift = float(rect.bottom - double(lineCount * lineHeight) - rect.top) * 0.5f;
        boxTop += shift;
        boxBottom += shift;
    }

    const long drawnLines = rows < lineCount ? rows : lineCount;
    const char* lineStart = utf8;
    std::string line;
    for (long i = 0; i < drawnLines; ++i) {
        const char* lineEnd = std::strchr(lineStart, '\n');
        const size_t length = lineEnd != nullptr ? size_t(lineEnd - lineStart) : std::strlen(lineStart);
        line.assign(lineStart, length);

        CRect box(rect.left, boxTop, rect.right, boxBottom);
        // The box is 2 taller than a line, so the last one could reach below the rectangle without
        // this.
        box.bound(rect);
        drawString(line.c_str(), box, useFontColour, align);

        boxTop += double(lineHeight);
        boxBottom += double(lineHeight);
        if (lineEnd == nullptr)
            break;
        lineStart = lineEnd + 1;
    }
}

}   // namespace Meruv
