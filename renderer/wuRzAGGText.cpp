// Text on the canvas: font selection, UTF-8 decoding, measuring and drawing by glyph advances.
#include <cmath>

#include "agg_conv_transform.h"
#include "wuRzAGG.h"
#include "wuRzAGGRenderer.h"

namespace {

// Decodes the next character and moves text past it. Returns false at the end of the text: at the
// terminating NUL, also when it cuts a sequence short, so nothing past the NUL is ever read.
// Stray continuation bytes are skipped.
bool nextCharacter(const unsigned char*& text, unsigned& code)
{
    for (;;) {
        unsigned lead = *text;
        if (lead == 0) {
            return false;
        }
        ++text;
        if (lead < 0x80) {
            code = lead;
            return true;
        }
        if ((lead & 0xC0) == 0x80) {
            continue;
        }
        int ones = 0;
        while (ones < 8 && (lead & (0x80u >> ones)) != 0) {
            ++ones;
        }
        unsigned value = lead & (0x3Fu >> (ones - 1));
        for (int i = 1; i < ones; ++i) {
            unsigned next = *text;
            if (next == 0) {
                return false;
            }
            ++text;
            value = (value << 6) + (next & 0x3F);
        }
        code = value;
        return true;
    }
}

}   // namespace

void wuRzAGG::font(const char* name, const char* data, long size, double height, FontCacheType mode,
                   double angle)
{
    Pipeline& agg = *mAgg;
    mTextAngle = angle;
    mFontHeight = height;
    mFontCacheType = mode;
    agg::glyph_ft2_lcd_type engineMode = agg::glyph_ft2_mono;
    if (mode == GrayFontCache || mode == LcdFontCache || mode == VectorFontCache) {
        engineMode = agg::glyph_ft2_lcd_type(mode);
    }
    agg.fontEngine.load_font(name, 0, engineMode, data, size);
    agg.fontEngine.hinting((mTextHints == NativeHinting || mTextHints == AutoHinting)
                               ? agg::glyph_ft2_hining(mTextHints)
                               : agg::glyph_ft2_hinting_none);
    // Outline glyphs are transformed as paths when drawn; the others are rendered at pixel size.
    agg.fontEngine.height(mode == VectorFontCache ? height : userToPixels(height));
    agg.fontEngine.width(mode == LcdFontCache ? userToPixels(height) * 3.0 * agg.fontEngine.lcd_oversampling()
                                              : 0.0);
}

double wuRzAGG::measureText(const char* text)
{
    Pipeline& agg = *mAgg;
    double width = 0.0;
    if (text == nullptr || !agg.fontEngine.has_face()) {
        return 0.0;
    }
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(text);
    unsigned code = 0;
    while (nextCharacter(cursor, code)) {
        if (const agg::glyph_cache* glyph = agg.fontCache.glyph(code)) {
            width += glyph->advance_x;
        }
    }
    if (mFontCacheType == LcdFontCache) {
        width /= 3.0 * agg.fontEngine.lcd_oversampling();
    }
    return width;
}

double wuRzAGG::textWidth(const char* text)
{
    double width = measureText(text);
    return mFontCacheType == VectorFontCache ? width : pixelsToUser(width);
}

void wuRzAGG::text(double x, double y, const char* text, bool roundOff, double ddx, double ddy)
{
    Pipeline& agg = *mAgg;
    if (text == nullptr || *text == 0 || mBuffer == nullptr || !agg.fontEngine.has_face()) {
        return;
    }
    // Text at a position that is not finite is not drawn; a huge one is held at the coordinate
    // bound, outside any buffer (the glyph adaptors add it to ints).
    if (!wuRzAGGGeometry::allFinite({x, y, ddx, ddy})) {
        return;
    }
    x = wuRzAGGGeometry::clampCoordinate(x);
    y = wuRzAGGGeometry::clampCoordinate(y);
    ddx = wuRzAGGGeometry::clampCoordinate(ddx);
    ddy = wuRzAGGGeometry::clampCoordinate(ddy);
    bool outline = mFontCacheType == VectorFontCache;
    bool lcd = mFontCacheType == LcdFontCache;

    double dx = 0.0;
    if (mTextAlignX == AlignCenter) {
        dx = -textWidth(text) / 2.0;
    } else if (mTextAlignX == AlignRight) {
        dx = -textWidth(text);
    }

    // Ascent of a capital letter where the face has one, so vertical centring ignores the descender.
    double ascent = agg.fontEngine.ascender();
    if (const agg::glyph_cache* capital = agg.fontCache.glyph('H')) {
        ascent = capital->bounds.y2 - capital->bounds.y1;
    }
    if (!outline) {
        ascent = pixelsToUser(ascent);
    }
    double dy = 0.0;
    if (mTextAlignY == AlignCenter) {
        dy = -ascent / 2.0;
    } else if (mTextAlignY == AlignTop) {
        dy = -ascent;
    }
    if (agg.fontEngine.flip_y()) {
        dy = -dy;
    }

    double startX = x + dx;
    double startY = y + dy;
    if (roundOff) {
        startX = std::trunc(startX);
        startY = std::trunc(startY);
    }
    startX = wuRzAGGGeometry::clampCoordinate(startX + ddx);
    startY = wuRzAGGGeometry::clampCoordinate(startY + ddy);

    // Only outline glyphs turn; they rotate about the anchor point.
    agg::trans_affine glyphMatrix;
    if (mTextAngle > 0.01) {
        glyphMatrix *= agg::trans_affine_translation(-x, -y);
        glyphMatrix *= agg::trans_affine_rotation(mTextAngle);
        glyphMatrix *= agg::trans_affine_translation(x, y);
    }
    if (!outline) {
        agg.transform.transform(&startX, &startY);
        startX = wuRzAGGGeometry::clampCoordinate(startX);
        startY = wuRzAGGGeometry::clampCoordinate(startY);
        if (lcd) {
            startX *= 3.0;   // sub-pixel columns
        }
    }

    agg::renderer_scanline_bin_solid<Pipeline::RendererBase> monoRenderer(agg.base);
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(text);
    unsigned code = 0;
    while (nextCharacter(cursor, code)) {
        const agg::glyph_cache* glyph = agg.fontCache.glyph(code);
        if (glyph == nullptr) {
            continue;
        }
        // A glyph without coverage (a space) only advances: AGG's scanline readers would shift the
        // empty storage's sentinel bounds past the integer range.
        bool inked = glyph->data_type == agg::glyph_data_outline || glyph->bounds.x1 < glyph->bounds.x2;
        if (inked) {
            agg.fontCache.init_embedded_adaptors(glyph, startX, startY);
        }
        switch (inked ? glyph->data_type : agg::glyph_data_invalid) {
        case agg::glyph_data_mono:
            monoRenderer.color(mFillColor);
            agg::render_scanlines(agg.fontCache.mono_adaptor(), agg.fontCache.mono_scanline(), monoRenderer);
            break;
        case agg::glyph_data_gray8:
            if (lcd) {
                agg.solidLcd.color(mFillColor);
                agg::render_scanlines(agg.fontCache.gray8_adaptor(), agg.fontCache.gray8_scanline(),
                                      agg.solidLcd);
            } else if (isCompositing()) {
                wuRzAGGRenderer::render(*this, agg.fontCache.gray8_adaptor(), agg.fontCache.gray8_scanline(),
                                        agg.baseComp, agg.solidComp, true);
            } else {
                wuRzAGGRenderer::render(*this, agg.fontCache.gray8_adaptor(), agg.fontCache.gray8_scanline(),
                                        agg.base, agg.solid, true);
            }
            break;
        case agg::glyph_data_outline: {
            agg::conv_transform<Pipeline::FontCache::path_adaptor_type> placed(agg.fontCache.path_adaptor(),
                                                                               glyphMatrix);
            resetPath();
            agg.path.concat_path(placed);
            drawPath(FillAndStroke);
            break;
        }
        default:
            break;
        }
        startX += lcd ? glyph->advance_x / agg.fontEngine.lcd_oversampling() : glyph->advance_x;
        startY += glyph->advance_y;
    }
}
