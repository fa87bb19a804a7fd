// The canvas's span loops: solid and gradient fills, and transformed images. Private to the renderer.
#pragma once

#include "agg_image_accessors.h"
#include "agg_renderer_scanline.h"
#include "agg_span_converter.h"
#include "agg_span_gradient.h"
#include "agg_span_image_filter_rgba.h"
#include "wuRzAGGPipeline.h"
#include "wuRzImageAdaptor.h"

struct wuRzAGGRenderer
{
    // The canvas's 256-entry gradient table as AGG's colour function.
    struct GradientColors
    {
        const agg::rgba8* table;
        static unsigned size() { return 256; }
        const agg::rgba8& operator[](unsigned i) const { return table[i]; }
    };

    // Draws what the source (the rasteriser, or a glyph's stored scanlines) holds: with the fill colour
    // or the fill gradient (useFill) or with the line colour. Strokes never carry gradients.
    template <class Source, class Scanline, class Base, class Solid>
    static void render(wuRzAGG& canvas, Source& source, Scanline& scanline, Base& base, Solid& solid,
                       bool useFill)
    {
        wuRzAGG::Pipeline& agg = *canvas.mAgg;
        if (useFill && canvas.mFillKind == 1) {
            GradientColors colors{canvas.mGradientTable};
            agg::gradient_x shape;
            agg::span_gradient<agg::rgba8, agg::span_interpolator_linear<>, agg::gradient_x, GradientColors>
                gradient(agg.gradientInterpolator, shape, colors, canvas.mGradientD1, canvas.mGradientD2);
            agg::render_scanlines_aa(source, scanline, base, agg.spans, gradient);
        } else {
            solid.color(useFill ? canvas.mFillColor : canvas.mLineColor);
            agg::render_scanlines(source, scanline, solid);
        }
    }

    // Converts each span of image pixels before it is blended: the image blend mode's operation with
    // the image blend colour (confined to where the image is opaque), then the colour's alpha as the
    // opacity of the whole image.
    class SpanConvImageBlend
    {
    public:
        SpanConvImageBlend(wuRzAGG::BlendMode mode, agg::rgba8 color) : mMode(mode), mColor(color) {}

        void prepare() {}
        void generate(agg::rgba8* span, int, int, unsigned len)
        {
            if (mMode != wuRzAGG::BlendDst) {
                wuRzCompOpTable::Func op = wuRzCompOpTable::at(unsigned(mMode));
                for (unsigned i = 0; i < len; ++i) {
                    agg::rgba8& p = span[i];
                    unsigned alpha = p.a;
                    agg::int8u pixel[4];
                    pixel[agg::order_bgra::R] = p.r;
                    pixel[agg::order_bgra::G] = p.g;
                    pixel[agg::order_bgra::B] = p.b;
                    pixel[agg::order_bgra::A] = p.a;
                    op(pixel, agg::int8u((mColor.r * alpha + 255) / 256),
                       agg::int8u((mColor.g * alpha + 255) / 256), agg::int8u((mColor.b * alpha + 255) / 256),
                       agg::int8u((255 * alpha + 255) / 256), agg::cover_full);
                    p.r = pixel[agg::order_bgra::R];
                    p.g = pixel[agg::order_bgra::G];
                    p.b = pixel[agg::order_bgra::B];
                    p.a = pixel[agg::order_bgra::A];
                }
            }
            if (mColor.a < 255) {
                unsigned opacity = mColor.a;
                for (unsigned i = 0; i < len; ++i) {
                    agg::rgba8& p = span[i];
                    p.r = agg::int8u((p.r * opacity) / 256);
                    p.g = agg::int8u((p.g * opacity) / 256);
                    p.b = agg::int8u((p.b * opacity) / 256);
                    p.a = agg::int8u((p.a * opacity) / 256);
                }
            }
        }

    private:
        wuRzAGG::BlendMode mMode;
        agg::rgba8 mColor;
    };

    // The span loop of transformImage over the premultiplied base (blend mode 28) or the premultiplied
    // compositing base (any other). The rasteriser holds the destination rectangle.
    template <class Base>
    static void renderImage(wuRzAGG& canvas, const wuRzAGG::Image& image, Base& base,
                            agg::span_interpolator_linear<>& interpolator)
    {
        wuRzAGG::Pipeline& agg = *canvas.mAgg;
        using Accessor = agg::image_accessor_clip<wuRzImageAdaptor>;
        using Interpolator = agg::span_interpolator_linear<>;
        wuRzImageAdaptor source(image);
        Accessor accessor(source, agg::rgba8(0, 0, 0, 255));
        SpanConvImageBlend converter(canvas.mImageBlendMode, canvas.mImageBlendColor);

        switch (canvas.mImageFilter) {
        case wuRzAGG::NoFilter: {
            agg::span_image_filter_rgba_nn<Accessor, Interpolator> generator(accessor, interpolator);
            draw(agg, base, generator, converter);
            break;
        }
        case wuRzAGG::Bilinear: {
            agg::span_image_filter_rgba_bilinear_clip<wuRzImageAdaptor, Interpolator> generator(
                source, agg::rgba8(0, 0, 0, 0), interpolator);
            draw(agg, base, generator, converter);
            break;
        }
        default:
            if (agg.filterTable.diameter() == 2) {
                agg::span_image_filter_rgba_2x2<Accessor, Interpolator> generator(accessor, interpolator,
                                                                                  agg.filterTable);
                draw(agg, base, generator, converter);
            } else {
                agg::span_image_filter_rgba<Accessor, Interpolator> generator(accessor, interpolator,
                                                                              agg.filterTable);
                draw(agg, base, generator, converter);
            }
            break;
        }
    }

private:
    template <class Base, class Generator>
    static void draw(wuRzAGG::Pipeline& agg, Base& base, Generator& generator, SpanConvImageBlend& converter)
    {
        agg::span_converter<Generator, SpanConvImageBlend> spans(generator, converter);
        agg::render_scanlines_aa(agg.rasterizer, agg.scanline, base, agg.spans, spans);
    }
};
