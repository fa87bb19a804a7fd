// The canvas: one object bound to one 32-bit BGRA pixel buffer, drawing anti-aliased paths, shapes,
// gradients, images and text into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "agg_color_rgba.h"

// Not thread-safe: a canvas is used by one thread at a time (the editor draws on the main thread).
// Call order: construct, attach, set state, draw; attach again whenever the buffer changes and set the
// state again, since attach resets it. Nothing reports failure: drawing that cannot happen (no buffer,
// empty clip, transparent colour, missing glyph) changes no pixel.
// Colours given to shapes and text are straight; image pixels are premultiplied. Master alpha scales
// the alpha of each colour when it is set, never colours already set.
class wuRzAGG
{
public:
    // Largest buffer the canvas binds or reads; anything larger is refused and treated as empty.
    static constexpr uint32_t kMaxImageSide = 16384;

    enum BlendMode : int32_t
    {
        BlendClear = 0,
        BlendSrc,
        BlendDst,
        BlendSrcOver,
        BlendDstOver,
        BlendSrcIn,
        BlendDstIn,
        BlendSrcOut,
        BlendDstOut,
        BlendSrcAtop,
        BlendDstAtop,
        BlendXor,
        BlendPlus,   // the toolkit's additive draw mode
        BlendMinus,
        BlendMultiply,
        BlendScreen,
        BlendOverlay,
        BlendDarken,
        BlendLighten,
        BlendColorDodge,
        BlendColorBurn,
        BlendHardLight,
        BlendSoftLight,
        BlendDifference,
        BlendExclusion,
        BlendContrast,
        BlendInvert,
        BlendInvertRgb,
        BlendAlpha   // plain alpha blending, the default
    };

    enum DrawPathFlag : int32_t
    {
        FillOnly = 0,
        StrokeOnly = 1,
        FillAndStroke = 2,
        FillWithLineColor = 3
    };

    enum ImageFilter : int32_t
    {
        NoFilter = 0,   // nearest source pixel
        Bilinear,
        Hanning,
        Hermite,
        Quadric,
        Bicubic,
        Catrom,
        Spline16,
        Spline36,
        Blackman144
    };

    // Glyph mode of the selected font.
    enum FontCacheType : int32_t
    {
        MonoFontCache = 0,    // 1 bit per pixel
        GrayFontCache = 1,    // 8-bit coverage
        LcdFontCache = 2,     // 8-bit coverage per sub-pixel
        VectorFontCache = 3   // the glyph's outline as a path
    };

    // Horizontal: 0 left, 1 right, 2 centre. Vertical: 0 baseline, 1 top, 2 centre.
    enum TextAlignment : int32_t
    {
        AlignLeft = 0,
        AlignBaseline = 0,
        AlignRight = 1,
        AlignTop = 1,
        AlignCenter = 2
    };

    enum TextHintsType : int32_t
    {
        NoHinting = 0,
        NativeHinting = 1,
        AutoHinting = 2
    };

    // Channel of each sub-pixel of an LCD glyph within a BGRA pixel: red, green, blue from left to right.
    struct LcdOrder
    {
        static constexpr int kChannelByte[3] = {2, 1, 0};
    };

    // A view of a pixel buffer the canvas does not own. A negative stride stores the rows bottom-up:
    // row 0 then starts at data - (height - 1) * stride.
    struct Image
    {
        Image() = default;
        Image(unsigned char* pixels, uint32_t imageWidth, uint32_t imageHeight, int32_t rowStride);

        // True when the view describes pixels the canvas may read: data present, both sides within
        // kMaxImageSide and every row at least width * 4 bytes long.
        bool isUsable() const;
        unsigned char* rowStart(uint32_t y) const { return firstRow + ptrdiff_t(y) * ptrdiff_t(stride); }

        unsigned char* data = nullptr;
        unsigned char* firstRow = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t stride = 0;
    };

    wuRzAGG();
    ~wuRzAGG();
    wuRzAGG(const wuRzAGG&) = delete;
    wuRzAGG& operator=(const wuRzAGG&) = delete;

    // Binding and clipping.
    void attach(unsigned char* data, unsigned width, unsigned height, int stride);
    void attach(Image& image);
    void clipBox(double x1, double y1, double x2, double y2);
    void clearAll(unsigned r, unsigned g, unsigned b, unsigned a);
    void alignPoint(double& x, double& y) const;

    // Blending and colours.
    void blendMode(BlendMode mode);
    void imageBlendMode(BlendMode mode) { mImageBlendMode = mode; }
    void imageBlendColor(agg::rgba8 color) { mImageBlendColor = color; }
    void masterAlpha(double alpha) { mMasterAlpha = alpha; }
    double masterAlpha() const { return mMasterAlpha; }
    void fillColor(agg::rgba8 color);
    void fillColor(unsigned r, unsigned g, unsigned b, unsigned a);
    void lineColor(agg::rgba8 color);
    void lineColor(unsigned r, unsigned g, unsigned b, unsigned a);
    agg::rgba8 fillColor() const { return mFillColor; }
    agg::rgba8 lineColor() const { return mLineColor; }
    void noFill();
    void noLine();
    void fillLinearGradient(double x1, double y1, double x2, double y2, agg::rgba8 c1, agg::rgba8 c2,
                            double profile);
    void fillLinearGradient(double x1, double y1, double x2, double y2, agg::rgba8 c1, agg::rgba8 c2,
                            agg::rgba8 c3);
    void lineWidth(double width);
    void imageFilter(ImageFilter filter);
    int imageResample() const { return mImageResample; }

    // Multiplies the canvas transform by a translation: later paths and shapes move by (dx, dy).
    void translate(double dx, double dy);

    // Paths and shapes; coordinates in user units, angles in radians.
    void resetPath();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void closePolygon();
    void drawPath(DrawPathFlag flag = FillAndStroke);
    void line(double x1, double y1, double x2, double y2);
    void rectangle(double x1, double y1, double x2, double y2);
    void roundedRect(double x1, double y1, double x2, double y2, double r);
    void roundedRect(double x1, double y1, double x2, double y2, double r1, double r2, double r3, double r4);
    void ellipse(double cx, double cy, double rx, double ry);
    void arc(double cx, double cy, double rx, double ry, double start, double sweep);

    // Images (premultiplied BGRA).
    void blendImage(Image& img, int imgX1, int imgY1, int imgX2, int imgY2, double dstX, double dstY,
                    unsigned alpha);
    void blendImage(Image& img, double dstX, double dstY, unsigned alpha);
    void transformImage(const Image& img, int imgX1, int imgY1, int imgX2, int imgY2, double dstX1,
                        double dstY1, double dstX2, double dstY2);

    // Text: single lines of UTF-8 in the font selected last. The face data given to font() is not
    // copied and must outlive the canvas.
    void font(const char* name, const char* data, long size, double height, FontCacheType mode,
              double angle = 0.0);
    double fontHeight() const { return mFontHeight; }
    void textAlignment(TextAlignment x, TextAlignment y);
    void textHints(TextHintsType hints) { mTextHints = hints; }
    double textWidth(const char* text);
    void text(double x, double y, const char* text, bool roundOff = false, double ddx = 0.0,
              double ddy = 0.0);

private:
    friend struct wuRzAGGRenderer;
    struct Pipeline;   // every AGG object of the canvas, kept out of this header

    void applyClipBox();
    bool isCompositing() const { return mBlendMode >= 0 && mBlendMode < BlendAlpha; }
    void drawRasterizer(bool useFill);
    void appendRoundedRect(double x1, double y1, double x2, double y2, const double radii[4]);
    void buildGradientMatrix(double x1, double y1, double x2, double y2);
    agg::rgba8 scaledByMasterAlpha(agg::rgba8 color) const;
    double userToPixels(double length) const;
    double pixelsToUser(double length) const;
    double measureText(const char* text);

    std::unique_ptr<Pipeline> mAgg;
    unsigned char* mBuffer = nullptr;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    double mClipX1 = 0.0;
    double mClipY1 = 0.0;
    double mClipX2 = 0.0;
    double mClipY2 = 0.0;
    BlendMode mBlendMode = BlendAlpha;
    BlendMode mImageBlendMode = BlendDst;
    agg::rgba8 mImageBlendColor{0, 0, 0, 0};
    double mMasterAlpha = 1.0;
    agg::rgba8 mFillColor{255, 255, 255, 255};
    agg::rgba8 mLineColor{0, 0, 0, 255};
    agg::rgba8 mGradientTable[256];
    int32_t mFillKind = 0;   // 0 solid fill colour, 1 linear gradient
    double mGradientD1 = 0.0;
    double mGradientD2 = 100.0;
    double mTextAngle = 0.0;
    TextAlignment mTextAlignX = AlignLeft;
    TextAlignment mTextAlignY = AlignTop;
    TextHintsType mTextHints = NativeHinting;
    double mFontHeight = 0.0;
    FontCacheType mFontCacheType = LcdFontCache;
    ImageFilter mImageFilter = NoFilter;
    int mImageResample = 0;   // resampling stays off
    double mLineWidth = 1.0;
    bool mPathBroken = false;   // a point of the current path was not finite
};
