// The compositing table: AGG's operations where the installed AGG has a sound one, ours for the rest.
#include "wuRzCompOpTable.h"

namespace {

using Color = agg::rgba8;
using Order = agg::order_bgra;
using Base = agg::blender_base<Color, Order>;

// Dca' = Sca.Da + Dca.(1 - Sa), Da' = Da. AGG's version mixes the destination's green into the new
// blue, so the canvas uses its own.
void srcAtop(agg::int8u* p, agg::int8u r, agg::int8u g, agg::int8u b, agg::int8u a, agg::cover_type cover)
{
    agg::rgba s = Base::get(r, g, b, a, cover);
    agg::rgba d = Base::get(p);
    double s1a = 1 - s.a;
    d.r = s.r * d.a + d.r * s1a;
    d.g = s.g * d.a + d.g * s1a;
    d.b = s.b * d.a + d.b * s1a;
    Base::set(p, agg::clip(d));
}

// Pushes each channel away from (Sa < 2.Sca) or towards (Sa > 2.Sca) half the destination alpha:
// Dca' = (Dca - Da/2).(2.(Sca - Sa/2) + 1) + Da/2, clamped to 0..Da; Da' = Da.
void contrast(agg::int8u* p, agg::int8u r, agg::int8u g, agg::int8u b, agg::int8u a, agg::cover_type cover)
{
    agg::rgba s = Base::get(r, g, b, a, cover);
    if (s.a <= 0) {
        return;
    }
    agg::rgba d = Base::get(p);
    double halfDa = d.a / 2;
    double halfSa = s.a / 2;
    d.r = (d.r - halfDa) * (2 * (s.r - halfSa) + 1) + halfDa;
    d.g = (d.g - halfDa) * (2 * (s.g - halfSa) + 1) + halfDa;
    d.b = (d.b - halfDa) * (2 * (s.b - halfSa) + 1) + halfDa;
    Base::set(p, agg::clip(d));
}

// Dca' = (Da - Dca).Sa + Dca.(1 - Sa), Da' = Sa + Da - Sa.Da: the destination inverted by the source's
// coverage, whatever the source colour.
void invert(agg::int8u* p, agg::int8u r, agg::int8u g, agg::int8u b, agg::int8u a, agg::cover_type cover)
{
    agg::rgba s = Base::get(r, g, b, a, cover);
    if (s.a <= 0) {
        return;
    }
    agg::rgba d = Base::get(p);
    double s1a = 1 - s.a;
    d.r = (d.a - d.r) * s.a + d.r * s1a;
    d.g = (d.a - d.g) * s.a + d.g * s1a;
    d.b = (d.a - d.b) * s.a + d.b * s1a;
    d.a += s.a - s.a * d.a;
    Base::set(p, agg::clip(d));
}

// Dca' = (Da - Dca).Sca + Dca.(1 - Sa), Da' = Sa + Da - Sa.Da: each channel inverted by the source's
// own channel.
void invertRgb(agg::int8u* p, agg::int8u r, agg::int8u g, agg::int8u b, agg::int8u a, agg::cover_type cover)
{
    agg::rgba s = Base::get(r, g, b, a, cover);
    if (s.a <= 0) {
        return;
    }
    agg::rgba d = Base::get(p);
    double s1a = 1 - s.a;
    d.r = (d.a - d.r) * s.r + d.r * s1a;
    d.g = (d.a - d.g) * s.g + d.g * s1a;
    d.b = (d.a - d.b) * s.b + d.b * s1a;
    d.a += s.a - s.a * d.a;
    Base::set(p, agg::clip(d));
}

}   // namespace

const wuRzCompOpTable::Func wuRzCompOpTable::kFuncs[kCount] = {
    agg::comp_op_rgba_clear<Color, Order>::blend_pix,         // 0
    agg::comp_op_rgba_src<Color, Order>::blend_pix,           // 1
    agg::comp_op_rgba_dst<Color, Order>::blend_pix,           // 2
    agg::comp_op_rgba_src_over<Color, Order>::blend_pix,      // 3
    agg::comp_op_rgba_dst_over<Color, Order>::blend_pix,      // 4
    agg::comp_op_rgba_src_in<Color, Order>::blend_pix,        // 5
    agg::comp_op_rgba_dst_in<Color, Order>::blend_pix,        // 6
    agg::comp_op_rgba_src_out<Color, Order>::blend_pix,       // 7
    agg::comp_op_rgba_dst_out<Color, Order>::blend_pix,       // 8
    srcAtop,                                                  // 9
    agg::comp_op_rgba_dst_atop<Color, Order>::blend_pix,      // 10
    agg::comp_op_rgba_xor<Color, Order>::blend_pix,           // 11
    agg::comp_op_rgba_plus<Color, Order>::blend_pix,          // 12
    agg::comp_op_rgba_minus<Color, Order>::blend_pix,         // 13
    agg::comp_op_rgba_multiply<Color, Order>::blend_pix,      // 14
    agg::comp_op_rgba_screen<Color, Order>::blend_pix,        // 15
    agg::comp_op_rgba_overlay<Color, Order>::blend_pix,       // 16
    agg::comp_op_rgba_darken<Color, Order>::blend_pix,        // 17
    agg::comp_op_rgba_lighten<Color, Order>::blend_pix,       // 18
    agg::comp_op_rgba_color_dodge<Color, Order>::blend_pix,   // 19
    agg::comp_op_rgba_color_burn<Color, Order>::blend_pix,    // 20
    agg::comp_op_rgba_hard_light<Color, Order>::blend_pix,    // 21
    agg::comp_op_rgba_soft_light<Color, Order>::blend_pix,    // 22
    agg::comp_op_rgba_difference<Color, Order>::blend_pix,    // 23
    agg::comp_op_rgba_exclusion<Color, Order>::blend_pix,     // 24
    contrast,                                                 // 25
    invert,                                                   // 26
    invertRgb,                                                // 27
};

wuRzCompOpTable::Func wuRzCompOpTable::at(unsigned op)
{
    return op < kCount ? kFuncs[op] : kFuncs[3];
}
