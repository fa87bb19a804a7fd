// Every AGG object of the canvas, kept out of the public header. Private to the renderer.
#pragma once

#include <cmath>
#include <initializer_list>

#include "agg_conv_curve.h"
#include "agg_conv_stroke.h"
#include "agg_conv_transform.h"
#include "agg_font_cache_manager.h"
#include "agg_image_filters.h"
#include "agg_path_storage.h"
#include "agg_pixfmt_rgba.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_renderer_base.h"
#include "agg_renderer_scanline.h"
#include "agg_rendering_buffer.h"
#include "agg_scanline_bin.h"
#include "agg_scanline_u.h"
#include "agg_span_allocator.h"
#include "agg_span_interpolator_linear.h"
#include "agg_trans_affine.h"
#include "font_engine_ft2_lcd.h"
#include "ren_rgba_lcd.h"
#include "wuRzAGG.h"
#include "wuRzCompOpTable.h"
#include "wuRzGlyphCache.h"

struct wuRzAGG::Pipeline
{
    using PixFmt =
        agg::pixfmt_alpha_blend_rgba<agg::blender_rgba<agg::rgba8, agg::order_bgra>, agg::rendering_buffer>;
    using PixFmtComp = agg::pixfmt_custom_blend_rgba<wuRzCompOpAdaptor, agg::rendering_buffer>;
    using PixFmtPre = agg::pixfmt_alpha_blend_rgba<agg::blender_rgba_pre<agg::rgba8, agg::order_bgra>,
                                                   agg::rendering_buffer>;
    using PixFmtCompPre = agg::pixfmt_custom_blend_rgba<wuRzCompOpAdaptorPre, agg::rendering_buffer>;
    using RendererBase = agg::renderer_base<PixFmt>;
    using RendererBaseComp = agg::renderer_base<PixFmtComp>;
    using RendererBasePre = agg::renderer_base<PixFmtPre>;
    using RendererBaseCompPre = agg::renderer_base<PixFmtCompPre>;
    using LcdRenderer = agg::ren_rgba_lcd<wuRzAGG::LcdOrder>;
    using Curves = agg::conv_curve<agg::path_storage>;
    using Stroke = agg::conv_stroke<Curves>;
    using FontCache = wuRzGlyphCache<agg::font_engine_ft2_lcd>;

    Pipeline() = default;
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    agg::rendering_buffer buffer;
    PixFmt pixFmt{buffer};
    PixFmtComp pixFmtComp{buffer, 3};
    PixFmtPre pixFmtPre{buffer};
    PixFmtCompPre pixFmtCompPre{buffer, 3};
    RendererBase base{pixFmt};
    RendererBaseComp baseComp{pixFmtComp};
    RendererBasePre basePre{pixFmtPre};
    RendererBaseCompPre baseCompPre{pixFmtCompPre};
    LcdRenderer lcd{buffer};
    agg::renderer_scanline_aa_solid<RendererBase> solid{base};
    agg::renderer_scanline_aa_solid<RendererBaseComp> solidComp{baseComp};
    agg::renderer_scanline_aa_solid<LcdRenderer> solidLcd{lcd};
    agg::span_allocator<agg::rgba8> spans;
    agg::scanline_u8 scanline;
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::trans_affine gradientMatrix;
    agg::image_filter_lut filterTable{agg::image_filter_bilinear(), true};
    agg::span_interpolator_linear<> gradientInterpolator{gradientMatrix};
    agg::path_storage path;
    agg::trans_affine transform;
    Curves curves{path};
    Stroke stroke{curves};
    agg::conv_transform<Curves> fillPath{curves, transform};
    agg::conv_transform<Stroke> strokePath{stroke, transform};
    agg::font_engine_ft2_lcd fontEngine{32};
    FontCache fontCache{fontEngine, 32};
    agg::scanline_bin monoScanline;
};

// Every coordinate that reaches AGG is finite and within kCoordinateLimit: AGG turns coordinates
// into ints scaled by 256 and flattens curves by recursive subdivision, so a larger value overflows
// and a NaN makes the subdivision run to its depth limit on every curve.
namespace wuRzAGGGeometry {

// Far outside any buffer the canvas binds, and the clip box's bound.
constexpr double kCoordinateLimit = 1.0e6;

// NaN goes to the lower bound.
inline double clampCoordinate(double v)
{
    if (!(v > -kCoordinateLimit)) {
        return -kCoordinateLimit;
    }
    return v < kCoordinateLimit ? v : kCoordinateLimit;
}

inline bool allFinite(std::initializer_list<double> values)
{
    for (const double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// A vertex source with each vertex held within the bound (after the canvas transform).
template <class Source> class ClampedVertices
{
public:
    explicit ClampedVertices(Source& source) : mSource(source) {}
    void rewind(unsigned pathId) { mSource.rewind(pathId); }
    unsigned vertex(double* x, double* y)
    {
        const unsigned command = mSource.vertex(x, y);
        if (agg::is_vertex(command)) {
            *x = clampCoordinate(*x);
            *y = clampCoordinate(*y);
        }
        return command;
    }

private:
    Source& mSource;
};

template <class Source> ClampedVertices<Source> clamped(Source& source)
{
    return ClampedVertices<Source>(source);
}

}   // namespace wuRzAGGGeometry
