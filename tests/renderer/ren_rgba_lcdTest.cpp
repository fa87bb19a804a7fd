// The LCD renderer: one colour channel per sub-pixel column, clipping, alpha byte untouched.
#include <gtest/gtest.h>

#include "RendererTestSupport.h"
#include "ren_rgba_lcd.h"

using RendererTest::Pixel;
using RendererTest::PixelBuffer;

TEST(ren_rgba_lcdTest, BlendsOneChannelPerSubPixel)
{
    PixelBuffer buffer(4, 1);
    buffer.fill(Pixel{0, 0, 0, 255});
    agg::rendering_buffer rows(buffer.data(), 4, 1, buffer.stride());
    agg::ren_rgba_lcd<wuRzAGG::LcdOrder> lcd(rows);
    lcd.clip_box(0, 0, 11, 0);
    const agg::int8u full = 255;

    // Third sub-pixel of pixel 1 (column 5): blue only; white at full coverage reaches 254.
    lcd.blend_solid_hspan(5, 0, 1, agg::rgba8(255, 255, 255, 255), &full);
    EXPECT_EQ(buffer.at(1, 0), (Pixel{254, 0, 0, 255}));
    EXPECT_EQ(buffer.at(0, 0), (Pixel{0, 0, 0, 255}));

    // A span from column 2 to 4: blue of pixel 0, red and green of pixel 1.
    const agg::int8u covers[3] = {255, 255, 255};
    lcd.blend_solid_hspan(2, 0, 3, agg::rgba8(255, 255, 255, 255), covers);
    EXPECT_EQ(buffer.at(0, 0), (Pixel{254, 0, 0, 255}));
    EXPECT_EQ(buffer.at(1, 0), (Pixel{254, 254, 254, 255}));

    // Clipped columns and transparent colours change nothing.
    lcd.clip_box(0, 0, 8, 0);
    lcd.blend_solid_hspan(9, 0, 3, agg::rgba8(255, 255, 255, 255), covers);
    lcd.blend_solid_hspan(0, 0, 1, agg::rgba8(255, 255, 255, 0), covers);
    lcd.blend_solid_hspan(0, 1, 1, agg::rgba8(255, 255, 255, 255), covers);
    EXPECT_EQ(buffer.at(3, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(buffer.at(0, 0), (Pixel{254, 0, 0, 255}));
    EXPECT_TRUE(buffer.guardsIntact());
}
