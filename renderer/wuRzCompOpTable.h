// The canvas's 28 compositing operations, numbered as wuRzAGG::BlendMode, and the two blenders that
// plug them into AGG's custom-blend pixel format (straight colours for shapes, premultiplied for images).
#pragma once

#include "agg_pixfmt_rgba.h"

struct wuRzCompOpTable
{
    using Func = void (*)(agg::int8u* p, agg::int8u r, agg::int8u g, agg::int8u b, agg::int8u a,
                          agg::cover_type cover);
    static constexpr unsigned kCount = 28;

    // The installed AGG lacks minus in its table and contrast, invert and invert_rgb altogether, so its
    // own table is numbered differently: never index it with our numbers. An operation outside 0..27
    // falls back to source-over.
    static Func at(unsigned op);

    static const Func kFuncs[kCount];
};

// Straight source colour (shapes, text): premultiplied on the way in, as AGG's comp_op_adaptor_rgba does.
struct wuRzCompOpAdaptor
{
    using color_type = agg::rgba8;
    using order_type = agg::order_bgra;
    using value_type = agg::int8u;

    static void blend_pix(unsigned op, value_type* p, value_type r, value_type g, value_type b, value_type a,
                          agg::cover_type cover)
    {
        wuRzCompOpTable::at(op)(p, color_type::multiply(r, a), color_type::multiply(g, a),
                                color_type::multiply(b, a), a, cover);
    }
};

// Premultiplied source (images): handed over unchanged.
struct wuRzCompOpAdaptorPre
{
    using color_type = agg::rgba8;
    using order_type = agg::order_bgra;
    using value_type = agg::int8u;

    static void blend_pix(unsigned op, value_type* p, value_type r, value_type g, value_type b, value_type a,
                          agg::cover_type cover)
    {
        wuRzCompOpTable::at(op)(p, r, g, b, a, cover);
    }
};
