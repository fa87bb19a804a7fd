// Read-only pixel access to a wuRzAGG::Image for AGG's image accessors and span generators.
#pragma once

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_pixfmt_rgba.h"
#include "wuRzAGG.h"

// Pixel (x, y) is the four bytes at row y's start plus 4 * x, read as blue, green, red, alpha
// (premultiplied). Row addresses are computed in pointer-sized arithmetic; callers only hand over images
// that passed Image::isUsable(). AGG's image_accessor_clip around it answers for coordinates outside.
class wuRzImageAdaptor
{
public:
    typedef agg::rgba8 color_type;
    typedef agg::order_bgra order_type;
    typedef agg::int8u value_type;
    enum
    {
        pix_width = 4
    };

    explicit wuRzImageAdaptor(const wuRzAGG::Image& image) : mImage(image) {}

    unsigned width() const { return mImage.width; }
    unsigned height() const { return mImage.height; }
    const agg::int8u* row_ptr(int y) const { return mImage.rowStart(uint32_t(y)); }
    const agg::int8u* pix_ptr(int x, int y) const { return row_ptr(y) + ptrdiff_t(x) * 4; }

    static void make_pix(agg::int8u* p, const color_type& c)
    {
        p[order_type::R] = c.r;
        p[order_type::G] = c.g;
        p[order_type::B] = c.b;
        p[order_type::A] = c.a;
    }

private:
    const wuRzAGG::Image& mImage;
};
