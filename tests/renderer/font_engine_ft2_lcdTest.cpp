// The glyph engine: faces, signature, glyph kinds, LCD coverage and kerning.
#include <algorithm>

#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "font_engine_ft2_lcd.h"

using RendererTest::fontBytes;

namespace {

const std::vector<char>& regular()
{
    return fontBytes("LiberationSans-Regular.ttf");
}

const std::vector<char>& bold()
{
    return fontBytes("LiberationSans-Bold.ttf");
}

bool loadRegular(agg::font_engine_ft2_lcd& engine, const char* name, agg::glyph_ft2_lcd_type mode)
{
    return engine.load_font(name, 0, mode, regular().data(), long(regular().size()));
}

}   // namespace

TEST(font_engine_ft2_lcdTest, FontsArePresent)
{
    ASSERT_GT(regular().size(), 10000u) << "fonts-liberation2 is needed by the renderer tests";
    ASSERT_GT(bold().size(), 10000u);
}

TEST(font_engine_ft2_lcdTest, SameNameKeepsFirstFaceAndBadDataLeavesNoFace)
{
    agg::font_engine_ft2_lcd engine(32);
    ASSERT_TRUE(loadRegular(engine, "Sans", agg::glyph_ft2_gray));
    engine.height(40);
    ASSERT_TRUE(engine.prepare_glyph('r'));
    double regularAdvance = engine.advance_x();

    ASSERT_TRUE(engine.load_font("Sans", 0, agg::glyph_ft2_gray, bold().data(), long(bold().size())));
    engine.height(40);
    ASSERT_TRUE(engine.prepare_glyph('r'));
    EXPECT_DOUBLE_EQ(engine.advance_x(), regularAdvance);
    EXPECT_EQ(engine.num_faces(), 1u);

    ASSERT_TRUE(engine.load_font("Bold", 0, agg::glyph_ft2_gray, bold().data(), long(bold().size())));
    engine.height(40);
    ASSERT_TRUE(engine.prepare_glyph('r'));
    EXPECT_NE(engine.advance_x(), regularAdvance);

    const char garbage[] = "not a font at all";
    EXPECT_FALSE(engine.load_font("Garbage", 0, agg::glyph_ft2_gray, garbage, sizeof(garbage)));
    EXPECT_FALSE(engine.has_face());
    EXPECT_NE(engine.last_error(), 0);
    EXPECT_FALSE(engine.height(12));
    EXPECT_FALSE(engine.prepare_glyph('r'));
    EXPECT_EQ(engine.ascender(), 0.0);
}

TEST(font_engine_ft2_lcdTest, ThirtyThirdFaceDropsTheFirst)
{
    agg::font_engine_ft2_lcd engine(32);
    for (int i = 0; i < 33; ++i) {
        ASSERT_TRUE(loadRegular(engine, ("Face" + std::to_string(i)).c_str(), agg::glyph_ft2_gray));
    }
    EXPECT_EQ(engine.num_faces(), 32u);
    // Without data the engine would open a file of that name: "Face1" is still loaded, "Face0" is gone.
    EXPECT_TRUE(engine.load_font("Face1", 0, agg::glyph_ft2_gray));
    EXPECT_FALSE(engine.load_font("Face0", 0, agg::glyph_ft2_gray));
}

TEST(font_engine_ft2_lcdTest, SignatureListsEverySetting)
{
    agg::font_engine_ft2_lcd engine(32);
    EXPECT_STREQ(engine.font_signature(), "");
    ASSERT_TRUE(loadRegular(engine, "N", agg::glyph_ft2_lcd));
    engine.hinting(agg::glyph_ft2_hinting_native);
    engine.height(12);
    int stamp = engine.change_stamp();
    engine.width(0);
    EXPECT_EQ(engine.change_stamp(), stamp + 1);
    EXPECT_STREQ(engine.font_signature(), "N,0,0,2,0:768x0,1,0,"
                                          "00010000"
                                          "00000000"
                                          "00000000"
                                          "00010000"
                                          "00000000"
                                          "00000000"
                                          ",0.000000,0.000000,1.000000");

    // Grey and LCD glyphs of the same face and size are different fonts for the cache.
    std::string lcd = engine.font_signature();
    ASSERT_TRUE(loadRegular(engine, "N", agg::glyph_ft2_gray));
    EXPECT_NE(lcd, engine.font_signature());
}

TEST(font_engine_ft2_lcdTest, GlyphKindsAndMissingGlyph)
{
    struct Case
    {
        agg::glyph_ft2_lcd_type mode;
        agg::glyph_data_type kind;
    };
    const Case cases[] = {
        {agg::glyph_ft2_mono, agg::glyph_data_mono},
        {agg::glyph_ft2_gray, agg::glyph_data_gray8},
        {agg::glyph_ft2_lcd, agg::glyph_data_gray8},
        {agg::glyph_ft2_outline, agg::glyph_data_outline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        agg::font_engine_ft2_lcd engine(32);
        ASSERT_TRUE(loadRegular(engine, "Sans", c.mode));
        engine.flip_y(true);
        engine.height(20);
        ASSERT_TRUE(engine.prepare_glyph('H'));
        EXPECT_EQ(engine.data_type(), c.kind);
        EXPECT_GT(engine.data_size(), 0u);
        EXPECT_GT(engine.glyph_index(), 0u);
        // With the flip, glyph rows grow downwards: the capital sits above the baseline (y < 0).
        EXPECT_LT(engine.bounds().y1, 0);
        EXPECT_LE(engine.bounds().y2, 1);
        std::vector<agg::int8u> data(engine.data_size() + 16, 0xEE);
        engine.write_glyph_to(data.data());
        EXPECT_EQ(data[engine.data_size()], 0xEE);   // exactly the data size written
        engine.write_glyph_to(nullptr);

        // A character the face lacks gives the missing-glyph shape.
        ASSERT_TRUE(engine.prepare_glyph(0x4E00));
        EXPECT_EQ(engine.glyph_index(), 0u);
    }
}

TEST(font_engine_ft2_lcdTest, LcdGlyphsAreThreeTimesWideWithFifteenfoldAdvance)
{
    agg::font_engine_ft2_lcd grey(32), lcd(32);
    ASSERT_TRUE(loadRegular(grey, "Sans", agg::glyph_ft2_gray));
    ASSERT_TRUE(loadRegular(lcd, "Sans", agg::glyph_ft2_lcd));
    grey.hinting(agg::glyph_ft2_hinting_none);
    lcd.hinting(agg::glyph_ft2_hinting_none);
    grey.height(24);
    lcd.height(24);
    lcd.width(24 * 15);
    ASSERT_TRUE(grey.prepare_glyph('M'));
    ASSERT_TRUE(lcd.prepare_glyph('M'));
    EXPECT_NEAR(lcd.advance_x() / 15.0, grey.advance_x(), 0.05);
    int greyWidth = grey.bounds().x2 - grey.bounds().x1;
    int lcdWidth = lcd.bounds().x2 - lcd.bounds().x1;
    // Three columns a pixel, plus up to two filter columns on each side.
    EXPECT_NEAR(lcdWidth, 3 * greyWidth + 4, 4);
    EXPECT_EQ(lcd.bounds().y1, grey.bounds().y1);
}

TEST(font_engine_ft2_lcdTest, LcdGlyphCoverageCarriesTheFilter)
{
    // The stem of "l" covers several whole sub-pixel columns: inside it the five taps add up to
    // 25 + 50 + 101 + 50 + 25 = 251, and the edges ramp up through the outer taps.
    agg::font_engine_ft2_lcd engine(32);
    ASSERT_TRUE(loadRegular(engine, "Sans", agg::glyph_ft2_lcd));
    engine.hinting(agg::glyph_ft2_hinting_none);
    engine.flip_y(true);
    engine.height(40);
    engine.width(40 * 15);
    ASSERT_TRUE(engine.prepare_glyph('l'));
    std::vector<agg::int8u> data(engine.data_size());
    engine.write_glyph_to(data.data());
    agg::font_engine_ft2_lcd::gray8_adaptor_type glyph;
    glyph.init(data.data(), unsigned(data.size()), 0, 0);
    agg::serialized_scanlines_adaptor_aa<agg::int8u>::embedded_scanline row;
    ASSERT_TRUE(glyph.rewind_scanlines());
    unsigned rows = 0;
    while (glyph.sweep_scanline(row)) {
        std::vector<int> covers;
        // AGG's serialised iterators read ahead: never step past the last span.
        auto span = row.begin();
        for (unsigned left = row.num_spans();;) {
            for (int k = 0; k < span->len; ++k) {
                covers.push_back(span->covers[k]);
            }
            if (--left == 0) {
                break;
            }
            ++span;
        }
        if (++rows == 15) {   // a row in the middle of the stem
            ASSERT_GE(covers.size(), 9u);
            EXPECT_EQ(*std::max_element(covers.begin(), covers.end()), 251);
            EXPECT_LE(covers.front(), 26);
            EXPECT_LE(covers.back(), 26);
        }
    }
    EXPECT_GT(rows, 20u);
}

TEST(font_engine_ft2_lcdTest, KerningAddsPairAdjustmentOnly)
{
    agg::font_engine_ft2_lcd engine(32);
    double x = 1.0, y = 2.0;
    EXPECT_FALSE(engine.add_kerning(1, 2, &x, &y));   // no face
    ASSERT_TRUE(loadRegular(engine, "Sans", agg::glyph_ft2_gray));
    engine.height(100);
    EXPECT_FALSE(engine.add_kerning(0, 5, &x, &y));   // glyph index 0
    EXPECT_EQ(x, 1.0);
    ASSERT_TRUE(engine.prepare_glyph('A'));
    unsigned a = engine.glyph_index();
    ASSERT_TRUE(engine.prepare_glyph('V'));
    unsigned v = engine.glyph_index();
    // Liberation Sans carries a kerning table: A and V move together.
    ASSERT_TRUE(engine.add_kerning(a, v, &x, &y));
    EXPECT_LT(x, 1.0);
    EXPECT_EQ(y, 2.0);
}
