// Text on the canvas: widths by advances, alignment, UTF-8 handling, faces, glyph modes and blending.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "RendererTestSupport.h"
#include "wuRzAGG.h"

using RendererTest::fontBytes;
using RendererTest::Pixel;
using RendererTest::PixelBuffer;

namespace {

// Opaque black is the ground the scenes start from, so a channel above the threshold in inkOf must
// come from drawing.
const Pixel kBlack{0, 0, 0, 255};

// Passed on by reference because FT_New_Memory_Face does not copy the bytes: they must stay in
// place until FT_Done_Face, and a copy returned from here would be gone before the face is used.
const std::vector<char>& regular()
{
    return fontBytes("LiberationSans-Regular.ttf");
}

void selectRegular(wuRzAGG& canvas, double height, wuRzAGG::FontCacheType mode, double angle = 0.0)
{
    canvas.font("Liberation Sans", regular().data(), long(regular().size()), height, mode, angle);
}

// Advance width straight from FreeType with the load flags of the hinting mode: the unhinted linear
// advance for LCD glyphs, the loaded glyph's advance for the others. No kerning.
double freetypeWidth(const std::string& text, double height, wuRzAGG::FontCacheType mode,
                     wuRzAGG::TextHintsType hints)
{
    FT_Library library;
    FT_Face face;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so cannot
    // stand in a function that returns double.
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(regular().data()),
                                 FT_Long(regular().size()), 0, &face),
              0);
    // Height goes to 26.6 fixed point and loses its fraction: 12.0 becomes 768 and then 12, and
    // 17.5 would become 1120 and then 17.
    unsigned pixels = unsigned(height * 64) >> 6;
    // For LCD the horizontal size is 15 times the vertical one, so a height of 12 asks for 180 by
    // 12. In the other modes the zero width tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, mode == wuRzAGG::LcdFontCache ? pixels * 15 : 0, pixels);
    FT_Int32 flags = hints == wuRzAGG::NativeHinting ? FT_LOAD_DEFAULT
                     : hints == wuRzAGG::AutoHinting ? FT_LOAD_FORCE_AUTOHINT
                                                     : FT_LOAD_NO_HINTING;
    double width = 0.0;
    // Each byte is taken as one character code, so this holds for ASCII text only. The unsigned
    // type keeps a byte above 0x7F from turning into a negative code.
    for (unsigned char c : text) {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, c), flags);
        // linearHoriAdvance is in 16.16 fixed point and unhinted; dividing by 15 undoes the
        // widened horizontal size. advance.x is in 26.6 fixed point and carries the effect of the
        // load flags.
        width += mode == wuRzAGG::LcdFontCache ? face->glyph->linearHoriAdvance / 65536.0 / 15.0
                                               : face->glyph->advance.x / 64.0;
    }
    // The face goes first: FT_Done_FreeType releases the faces of its library too, so the face
    // pointer would be stale afterwards.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return width;
}

// Bounding box of the drawn pixels, with all four edges inclusive, which is why widths and centres
// computed from it add 1.
struct Ink
{
    // The box starts inside out, so the first inked pixel sets all four edges through min and max.
    // A right edge still at -1 means that no pixel was found.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    bool any() const { return right >= 0; }
};

Ink inkOf(const PixelBuffer& buffer)
{
    Ink ink;
    for (unsigned y = 0; y < buffer.height(); ++y) {
        for (unsigned x = 0; x < buffer.width(); ++x) {
            Pixel p = buffer.at(x, y);
            // The threshold leaves out the faintest antialiased fringe. One bright channel is
            // enough, since LCD text can light the channels of a pixel separately.
            if (p.r > 40 || p.g > 40 || p.b > 40) {
                ink.left = std::min(ink.left, int(x));
                ink.right = std::max(ink.right, int(x));
                ink.top = std::min(ink.top, int(y));
                ink.bottom = std::max(ink.bottom, int(y));
            }
        }
    }
    return ink;
}

// A canvas attached to a buffer of its own, black with a white fill, so that each case starts
// without state from the one before.
struct TextScene
{
    TextScene(unsigned width = 160, unsigned height = 60) : buffer(width, height)
    {
        buffer.fill(kBlack);
        canvas.attach(buffer.data(), width, height, buffer.stride());
        canvas.fillColor(255, 255, 255, 255);
    }
    // Declared before the canvas, so it is built first and destroyed last: the canvas is attached
    // to these bytes and must not outlive them.
    PixelBuffer buffer;
    wuRzAGG canvas;
};

}   // namespace

TEST(wuRzAGGTextTest, WidthIsTheSumOfAdvancesInEveryModeAndSize)
{
    const wuRzAGG::FontCacheType modes[] = {wuRzAGG::MonoFontCache, wuRzAGG::GrayFontCache,
                                            wuRzAGG::LcdFontCache, wuRzAGG::VectorFontCache};
    const wuRzAGG::TextHintsType hintings[] = {wuRzAGG::NoHinting, wuRzAGG::NativeHinting,
                                               wuRzAGG::AutoHinting};
    // "AVAVAV To" is full of pairs that a font usually kerns, so a canvas that applied kerning
    // would come out narrower than the plain sum of advances.
    const char* texts[] = {"Hello, World", "AVAVAV To", "0123456789 dB"};
    for (wuRzAGG::TextHintsType hints : hintings) {
        for (wuRzAGG::FontCacheType mode : modes) {
            for (double height : {9.0, 12.0, 24.0}) {
                TextScene s;
                // The hints have to be set before the font is selected, because they take effect
                // only at a font call.
                s.canvas.textHints(hints);
                selectRegular(s.canvas, height, mode);
                for (const char* text : texts) {
                    SCOPED_TRACE(std::to_string(int(hints)) + " " + std::to_string(int(mode)) + " " +
                                 std::to_string(height) + " " + text);
                    EXPECT_NEAR(s.canvas.textWidth(text), freetypeWidth(text, height, mode, hints), 0.02);
                }
            }
        }
    }
    // A fresh canvas hints with FreeType's own hinter: whole-pixel advances in grey mode.
    TextScene s;
    selectRegular(s.canvas, 12, wuRzAGG::GrayFontCache);
    double width = s.canvas.textWidth("Hello, World");
    EXPECT_DOUBLE_EQ(width,
                     freetypeWidth("Hello, World", 12, wuRzAGG::GrayFontCache, wuRzAGG::NativeHinting));
    EXPECT_DOUBLE_EQ(width, std::round(width));
}

TEST(wuRzAGGTextTest, AlignmentPutsInkWhereExpected)
{
    const double anchorX = 80, anchorY = 30;
    struct Case
    {
        wuRzAGG::TextAlignment x, y;
    };
    // Four pairs are enough to use each of the three horizontal and three vertical alignments
    // listed here at least once, without running all nine combinations.
    const Case cases[] = {
        {wuRzAGG::AlignLeft, wuRzAGG::AlignTop},
        {wuRzAGG::AlignRight, wuRzAGG::AlignTop},
        {wuRzAGG::AlignCenter, wuRzAGG::AlignCenter},
        {wuRzAGG::AlignLeft, wuRzAGG::AlignBaseline},
    };
    for (wuRzAGG::FontCacheType mode :
         {wuRzAGG::GrayFontCache, wuRzAGG::LcdFontCache, wuRzAGG::MonoFontCache}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(int(mode)) + " " + std::to_string(int(c.x)) + "/" +
                         std::to_string(int(c.y)));
            TextScene s;
            selectRegular(s.canvas, 20, mode);
            s.canvas.textAlignment(c.x, c.y);
            double width = s.canvas.textWidth("HIH");
            s.canvas.text(anchorX, anchorY, "HIH");
            Ink ink = inkOf(s.buffer);
            ASSERT_TRUE(ink.any());
            // "HIH" has side bearings of about a pixel at this size.
            if (c.x == wuRzAGG::AlignLeft) {
                // Accepts a left edge from 80 to 83: the ink may start up to three pixels after
                // the anchor, but not before it.
                EXPECT_NEAR(ink.left, anchorX + 1.5, 1.5);
            } else if (c.x == wuRzAGG::AlignRight) {
                EXPECT_NEAR(ink.right, anchorX - 1.5, 1.5);
            } else {
                // Adding 1 turns the inclusive right column into an edge: ink in columns 70 to 89
                // spans 70 to 90, and its centre is 80.
                EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, anchorX, 1.0);
            }
            // The ink has to be between 0.5 and 5.5 pixels narrower than the advance width, which
            // ties textWidth to what text really draws.
            EXPECT_NEAR(ink.right - ink.left + 1, width - 3, 2.5);
            if (c.y == wuRzAGG::AlignTop) {
                // Top alignment is measured at the top of the capitals, so no room for accents or
                // line spacing may appear between the anchor and the ink.
                EXPECT_NEAR(ink.top, anchorY, 1.0);
            } else if (c.y == wuRzAGG::AlignCenter) {
                EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, anchorY, 1.0);
            } else {
                // The lower edge of the last inked row, one more than its index, sits on the
                // baseline.
                EXPECT_NEAR(ink.bottom + 1, anchorY, 1.0);
            }
        }
    }
}

TEST(wuRzAGGTextTest, InvalidUtf8NeverReadsPastTheText)
{
    TextScene s;
    selectRegular(s.canvas, 12, wuRzAGG::GrayFontCache);
    double ab = s.canvas.textWidth("AB");
    double a = s.canvas.textWidth("A");
    // Exactly sized buffers: a read past the NUL shows up under the address sanitizer.
    auto width = [&](std::vector<char> bytes) {
        bytes.push_back('\0');
        // push_back may leave spare capacity behind the NUL, where a read too far would go
        // unnoticed. The copy is allocated for its own size, so such a read leaves the block.
        std::vector<char> exact(bytes);
        return s.canvas.textWidth(exact.data());
    };
    EXPECT_DOUBLE_EQ(width({'A', 'B', char(0xC3)}), ab);                     // cut lead byte: stops
    EXPECT_DOUBLE_EQ(width({'A', char(0x80), 'B'}), ab);                     // stray continuation: skipped
    EXPECT_DOUBLE_EQ(width({'A', char(0xE2), char(0x82)}), a);               // cut three-byte sequence
    EXPECT_DOUBLE_EQ(width({'A', char(0xFF), char(0x80), char(0x80)}), a);   // 8-byte lead cut short
    EXPECT_GT(width({'A', char(0xC3), char(0xA9)}), a);                      // a whole "é"
    EXPECT_EQ(s.canvas.textWidth(""), 0.0);
    EXPECT_EQ(s.canvas.textWidth(nullptr), 0.0);
    // Measuring is covered above; from here the same null and cut inputs go through drawing. The
    // null call has to return without touching the text pointer.
    s.canvas.text(10, 30, nullptr);
    std::vector<char> cut{'A', 'B', char(0xC3), '\0'};
    s.canvas.text(10, 30, cut.data());
    EXPECT_TRUE(inkOf(s.buffer).any());
}

TEST(wuRzAGGTextTest, MissingOrDamagedFaceDrawsNothing)
{
    const char garbage[] = "definitely not a font";
    struct Case
    {
        const char* name;
        const char* data;
        long size;
    };
    // A size of -1 is a marker of this table and never reaches the canvas: it stands for a canvas
    // on which font was not called at all.
    const Case cases[] = {
        {"none selected", nullptr, -1},
        {"garbage", garbage, long(sizeof(garbage))},
        {"empty", nullptr, 0},
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The name may be null, and building a trace message from a null pointer would fail before
        // the case is tried.
        SCOPED_TRACE(c.name ? c.name : "null name");
        TextScene s;
        if (c.size >= 0) {
            selectRegular(s.canvas, 12, wuRzAGG::GrayFontCache);
            s.canvas.text(5, 20, "seen before");   // glyphs cached under the previous face
            // Wipes what the good face drew, so any ink found at the end was drawn after the
            // damaged face was selected.
            s.buffer.fill(kBlack);
            s.canvas.font(c.name, c.data, c.size, 12, wuRzAGG::GrayFontCache);
        }
        s.canvas.text(5, 20, "seen before");
        EXPECT_EQ(s.canvas.textWidth("seen before"), 0.0);
        EXPECT_FALSE(inkOf(s.buffer).any());
    }
}

TEST(wuRzAGGTextTest, LcdTextStepsBySubPixels)
{
    // The same stem drawn a third of a pixel further right moves its coverage by one channel.
    auto channels = [](double x) {
        TextScene s(40, 30);
        selectRegular(s.canvas, 20, wuRzAGG::LcdFontCache);
        s.canvas.textAlignment(wuRzAGG::AlignLeft, wuRzAGG::AlignBaseline);
        s.canvas.text(x, 25, "l");
        // The row is laid out as one list of channels, three per pixel, so entry 31 is the green
        // of pixel 10. A third of a pixel is then one step in the list.
        std::vector<int> columns;
        for (unsigned px = 0; px < 40; ++px) {
            // Row 20 lies five rows above the baseline at 25, where the letter is nothing but its
            // upright stem.
            Pixel p = s.buffer.at(px, 20);
            columns.push_back(p.r);
            columns.push_back(p.g);
            columns.push_back(p.b);
        }
        return columns;
    };
    std::vector<int> base = channels(10.0);
    std::vector<int> shifted = channels(10.0 + 1.0 / 3.0);
    // Without strong coverage somewhere, two black rows would pass the comparisons below.
    ASSERT_GT(*std::max_element(base.begin(), base.end()), 200);
    for (size_t i = 1; i < base.size(); ++i) {
        // For example, the green of pixel 10 at x = 10 (entry 31) must turn up unchanged as the
        // blue of pixel 10 (entry 32) in the shifted row.
        EXPECT_EQ(shifted[i], base[i - 1]) << i;
    }
    // The filter spreads coverage over neighbouring channels: no channel jumps from 0 to full.
    for (size_t i = 1; i < base.size(); ++i) {
        EXPECT_LT(std::abs(base[i] - base[i - 1]), 160) << i;
    }
}

TEST(wuRzAGGTextTest, BlendModeActsOnGreyButNotOnLcdText)
{
    auto draw = [](wuRzAGG::FontCacheType mode, wuRzAGG::BlendMode blend) {
        TextScene s(60, 30);
        // Pixel lists blue first, so this is opaque red of 200, while fillColor takes red first
        // and sets blue to 100.
        s.buffer.fill(Pixel{0, 0, 200, 255});
        s.canvas.blendMode(blend);
        s.canvas.fillColor(0, 0, 100, 255);
        selectRegular(s.canvas, 24, mode);
        s.canvas.textAlignment(wuRzAGG::AlignLeft, wuRzAGG::AlignBaseline);
        s.canvas.text(5, 25, "I");
        // The most covered pixel of the stem: blue is added or blended over the red.
        Pixel best{0, 0, 0, 0};
        for (unsigned x = 0; x < 60; ++x) {
            Pixel p = s.buffer.at(x, 15);
            int strength = mode == wuRzAGG::LcdFontCache ? p.g + p.b : p.b;
            if (strength > (mode == wuRzAGG::LcdFontCache ? best.g + best.b : best.b)) {
                best = p;
            }
        }
        return best;
    };
    Pixel added = draw(wuRzAGG::GrayFontCache, wuRzAGG::BlendPlus);
    EXPECT_EQ(added.r, 200);   // plus keeps the red and adds blue
    // Full coverage would add the whole 100 to a blue of 0, so this asks for a pixel that is at
    // least nine tenths covered.
    EXPECT_GT(added.b, 90);
    Pixel blended = draw(wuRzAGG::GrayFontCache, wuRzAGG::BlendAlpha);
    // Red left over is 200 times the uncovered part, so a value under 100 means more than half of
    // it was replaced.
    EXPECT_LT(blended.r, 100);   // alpha blending replaces the red
    Pixel lcdPlus = draw(wuRzAGG::LcdFontCache, wuRzAGG::BlendPlus);
    Pixel lcdAlpha = draw(wuRzAGG::LcdFontCache, wuRzAGG::BlendAlpha);
    EXPECT_EQ(lcdPlus, lcdAlpha);
}

TEST(wuRzAGGTextTest, OnlyOutlineTextTurnsAndOnlyForPositiveAngles)
{
    auto draw = [](wuRzAGG::FontCacheType mode, double angle) {
        TextScene s(120, 120);
        s.canvas.noLine();
        selectRegular(s.canvas, 20, mode, angle);
        s.canvas.text(30, 60, "HHHH");
        // Returned by value, because the scene and its canvas end with the lambda.
        return s.buffer;
    };
    PixelBuffer flat = draw(wuRzAGG::VectorFontCache, 0.0);
    PixelBuffer turned = draw(wuRzAGG::VectorFontCache, 0.5);
    PixelBuffer negative = draw(wuRzAGG::VectorFontCache, -0.5);
    Ink flatInk = inkOf(flat), turnedInk = inkOf(turned);
    // With the angle in radians, a line of length w drops by w times sin 0.5, about 0.48 w, so 15
    // extra rows need a line of only some 31 pixels.
    EXPECT_GT(turnedInk.bottom - turnedInk.top, flatInk.bottom - flatInk.top + 15);
    EXPECT_GT(turnedInk.bottom, 65);   // turns clockwise on screen about (30, 60)
    // A negative angle has to give the flat text again, checked by the amount of ink and its top
    // row.
    EXPECT_EQ(flat.countNot(kBlack), negative.countNot(kBlack));
    EXPECT_EQ(inkOf(negative).top, flatInk.top);

    PixelBuffer greyFlat = draw(wuRzAGG::GrayFontCache, 0.0);
    PixelBuffer greyTurned = draw(wuRzAGG::GrayFontCache, 0.5);
    // Grey glyphs ignore the angle altogether, so here each pixel has to agree and not just the
    // extent.
    for (unsigned y = 0; y < 120; ++y) {
        for (unsigned x = 0; x < 120; ++x) {
            ASSERT_EQ(greyFlat.at(x, y), greyTurned.at(x, y));
        }
    }
}

TEST(wuRzAGGTextTest, HintingTakesEffectAtTheNextFontCall)
{
    auto draw = [](bool hintBeforeFont, bool fontAgain) {
        TextScene s(100, 40);
        if (hintBeforeFont) {
            s.canvas.textHints(wuRzAGG::AutoHinting);
        }
        selectRegular(s.canvas, 13, wuRzAGG::GrayFontCache);
        s.canvas.textHints(wuRzAGG::AutoHinting);
        if (fontAgain) {
            // The arguments are the same as in the first call, yet the new hinting has to be
            // picked up: a repeated font call cannot be skipped as no change.
            selectRegular(s.canvas, 13, wuRzAGG::GrayFontCache);
        }
        s.canvas.text(3.3, 25.4, "Sweep Hz");
        return s.buffer;
    };
    // "unhinted" means without the auto hinter: the font was selected under the default hinting,
    // and the later textHints call must leave that selection alone.
    PixelBuffer unhinted = draw(false, false);
    PixelBuffer hinted = draw(true, false);
    PixelBuffer hintedLater = draw(false, true);
    EXPECT_EQ(hinted.countNot(kBlack), hintedLater.countNot(kBlack));
    unsigned differences = 0;
    for (unsigned y = 0; y < 40; ++y) {
        for (unsigned x = 0; x < 100; ++x) {
            differences += unhinted.at(x, y) == hinted.at(x, y) ? 0 : 1;
        }
    }
    // Shows that the two hintings really draw differently; if they did not, the equal counts above
    // would prove nothing.
    EXPECT_GT(differences, 0u);
}

TEST(wuRzAGGTextTest, FontHeightAndRoundOff)
{
    TextScene s;
    selectRegular(s.canvas, 17.5, wuRzAGG::GrayFontCache);
    EXPECT_EQ(s.canvas.fontHeight(), 17.5);

    // Round-off truncates the start point before the extra offset is added.
    TextScene a, b;
    selectRegular(a.canvas, 16, wuRzAGG::GrayFontCache);
    selectRegular(b.canvas, 16, wuRzAGG::GrayFontCache);
    // 20.7 and 30.6 are cut to 20 and 30, and the offset of 1 makes 21 and 30, the point given to
    // b. Rounding to nearest would end at 22 and 31.
    a.canvas.text(20.7, 30.6, "Hz", true, 1.0, 0.0);
    b.canvas.text(21.0, 30.0, "Hz", false);
    for (unsigned y = 0; y < 60; ++y) {
        for (unsigned x = 0; x < 160; ++x) {
            ASSERT_EQ(a.buffer.at(x, y), b.buffer.at(x, y));
        }
    }
}

TEST(wuRzAGGTextTest, TextStaysInsideTheClipBoxInEveryMode)
{
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        TextScene s(100, 40);
        s.canvas.noLine();
        // The cast relies on the four font modes having the values 0 to 3.
        selectRegular(s.canvas, 24, wuRzAGG::FontCacheType(mode));
        s.canvas.clipBox(20, 10, 39, 29);   // pixels 20..39 and rows 10..29
        // Starts at x = 5, left of the box, and six letters this wide run past its right edge, so
        // the clipping has work to do on both sides.
        s.canvas.text(5, 8, "WWWWWW");
        Ink ink = inkOf(s.buffer);
        // Needed before the limits: an Ink that found nothing has left at 1 << 20 and right at -1
        // and would satisfy all four of them.
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.left, 20);
        EXPECT_LE(ink.right, 39);
        EXPECT_GE(ink.top, 10);
        EXPECT_LE(ink.bottom, 29);
        // inkOf looks only at pixels within the buffer's width and height, so memory around them
        // needs this separate check.
        EXPECT_TRUE(s.buffer.guardsIntact());
    }
}
