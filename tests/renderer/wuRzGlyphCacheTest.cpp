// The glyph cache over the engine: fonts selected by signature, glyphs rendered once, oldest font dropped.
#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "font_engine_ft2_lcd.h"
#include "wuRzGlyphCache.h"

namespace {

bool loadRegular(agg::font_engine_ft2_lcd& engine, const char* name, agg::glyph_ft2_lcd_type mode)
{
    const std::vector<char>& face = RendererTest::fontBytes("LiberationSans-Regular.ttf");
    return engine.load_font(name, 0, mode, face.data(), long(face.size()));
}

// Counts how often the glyph cache asks the engine to render a glyph.
class CountingEngine : public agg::font_engine_ft2_lcd
{
public:
    bool prepare_glyph(unsigned code)
    {
        ++prepared;
        return agg::font_engine_ft2_lcd::prepare_glyph(code);
    }
    int prepared = 0;
};

}   // namespace

TEST(wuRzGlyphCacheTest, ReusesGlyphsBySignatureAndDropsTheOldestFont)
{
    CountingEngine engine;
    wuRzGlyphCache<CountingEngine> cache(engine, 32);
    auto select = [&](double height) {
        loadRegular(engine, "Sans", agg::glyph_ft2_gray);
        engine.height(height);
    };
    select(12);
    const agg::glyph_cache* first = cache.glyph('a');
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine.prepared, 1);
    select(14);   // another height: another font of the pool
    cache.glyph('a');
    EXPECT_EQ(engine.prepared, 2);
    select(12);   // back by signature: found without rendering
    EXPECT_EQ(cache.glyph('a'), first);
    EXPECT_EQ(engine.prepared, 2);

    // 32 more signatures push height 12 out of the pool: its glyph is rendered anew.
    for (int h = 20; h < 52; ++h) {
        select(h);
        cache.glyph('a');
    }
    EXPECT_EQ(cache.fontCount(), 32u);
    int before = engine.prepared;
    select(12);
    cache.glyph('a');
    EXPECT_EQ(engine.prepared, before + 1);
    EXPECT_EQ(cache.fontCount(), 32u);

    // A character the engine cannot prepare (here: no face at all) is not cached and is asked for again.
    CountingEngine faceless;
    wuRzGlyphCache<CountingEngine> empty(faceless, 32);
    EXPECT_EQ(empty.glyph('a'), nullptr);
    EXPECT_EQ(empty.glyph('a'), nullptr);
    EXPECT_EQ(faceless.prepared, 2);
}
