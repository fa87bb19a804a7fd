// The canvas: binding, clip box, clearing, colours, master alpha, blend modes, gradients, filters.
#include "wuRzAGG.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "wuRzAGGPipeline.h"

namespace {

using wuRzAGGGeometry::clampCoordinate;
using wuRzAGGGeometry::kCoordinateLimit;

// Low 8 bits of trunc(value); a value outside the 64-bit range (never passed) gives 0.
agg::int8u lowByteOfTrunc(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is caught too.
    if (!(std::fabs(value) < 9.0e18)) {
        return 0;
    }
    // The fraction is cut and the rest wraps: 127.5 gives 127, 300 gives 44 and -1 gives 255.
    return agg::int8u(uint64_t(int64_t(value)) & 0xFF);
}

// AGG's rgba8 gradient step: c1 + ((c2 - c1) * k) >> 8, modulo 256.
agg::rgba8 gradientStep(agg::rgba8 c1, agg::rgba8 c2, int k)
{
    // k runs from 0 to 256, and 256 yields the second colour exactly. From 0 to 255 with k 128 the
    // result is 127.
    auto channel = [k](int from, int to) { return agg::int8u(from + (((to - from) * k) >> 8)); };
    return agg::rgba8(channel(c1.r, c2.r), channel(c1.g, c2.g), channel(c1.b, c2.b), channel(c1.a, c2.a));
}

}   // namespace

wuRzAGG::Image::Image(unsigned char* pixels, uint32_t imageWidth, uint32_t imageHeight, int32_t rowStride)
    : data(pixels), firstRow(pixels), width(imageWidth), height(imageHeight), stride(rowStride)
{
    // With a negative stride, data is the lowest address and the top row lies at the far end: 4
    // rows with stride -16 put it 48 bytes in.
    if (pixels != nullptr && rowStride < 0 && imageHeight > 0) {
        firstRow = pixels - ptrdiff_t(imageHeight - 1) * ptrdiff_t(rowStride);
    }
}

bool wuRzAGG::Image::isUsable() const
{
    if (data == nullptr || firstRow == nullptr || width == 0 || height == 0 || width > kMaxImageSide ||
        height > kMaxImageSide) {
        return false;
    }
    size_t rowBytes = size_t(width) * 4;
    // Widened before the absolute value is taken, because the smallest int32_t has no positive
    // counterpart in 32 bits. A width of 10 needs a stride of at least 40 either way.
    size_t strideBytes = size_t(std::llabs(int64_t(stride)));
    return strideBytes >= rowBytes;
}

wuRzAGG::wuRzAGG() : mAgg(std::make_unique<Pipeline>())
{
    for (agg::rgba8& entry : mGradientTable) {
        entry = agg::rgba8(0, 0, 0, 0);
    }
    mAgg->stroke.width(mLineWidth);
    mAgg->stroke.line_cap(agg::round_cap);
    mAgg->stroke.line_join(agg::round_join);
    mAgg->rasterizer.gamma(agg::gamma_none());
}

wuRzAGG::~wuRzAGG() = default;

void wuRzAGG::attach(unsigned char* data, unsigned width, unsigned height, int stride)
{
    // A buffer the canvas cannot address safely is refused: the canvas stays bound to nothing and
    // draws nothing until a usable buffer is attached.
    Image candidate(data, width, height, stride);
    if (!candidate.isUsable()) {
        data = nullptr;
        width = height = 0;
        stride = 0;
    }
    Pipeline& agg = *mAgg;
    agg.buffer.attach(data, width, height, stride);
    mBuffer = data;
    mWidth = width;
    mHeight = height;

    // The renderers still hold the clip boxes of the previous buffer until they are reset to the
    // new size.
    agg.base.reset_clipping(true);
    agg.baseComp.reset_clipping(true);
    agg.basePre.reset_clipping(true);
    agg.baseCompPre.reset_clipping(true);
    if (width > 0 && height > 0) {
        // Three columns a pixel with inclusive bounds: a width of 100 gives columns 0 to 299.
        agg.lcd.clip_box(0, 0, int(width) * 3 - 1, int(height) - 1);
    } else {
        agg.lcd.clip_box(1, 1, 0, 0);
    }
    agg.transform.reset();
    lineWidth(1.0);
    lineColor(0, 0, 0, 255);
    fillColor(255, 255, 255, 255);
    textAlignment(AlignLeft, AlignTop);
    clipBox(0, 0, width, height);
    agg.stroke.line_cap(agg::round_cap);
    agg.stroke.line_join(agg::round_join);
    // Canvas rows run downwards while font outlines run upwards.
    agg.fontEngine.flip_y(true);
    imageFilter(Bilinear);
    mImageResample = 0;
    mMasterAlpha = 1.0;
    agg.rasterizer.gamma(agg::gamma_none());
    blendMode(BlendAlpha);
}

void wuRzAGG::attach(Image& image)
{
    // Hands over data rather than firstRow, since the other overload works out the top row from
    // the stride's sign itself.
    attach(image.data, image.width, image.height, image.stride);
}

void wuRzAGG::clipBox(double x1, double y1, double x2, double y2)
{
    mClipX1 = x1;
    mClipY1 = y1;
    mClipX2 = x2;
    mClipY2 = y2;
    applyClipBox();
}

void wuRzAGG::applyClipBox()
{
    Pipeline& agg = *mAgg;
    // Bounded before the conversion to int, which is undefined for a double outside int's range.
    double x1 = clampCoordinate(mClipX1);
    double y1 = clampCoordinate(mClipY1);
    double x2 = clampCoordinate(mClipX2);
    double y2 = clampCoordinate(mClipY2);
    int ix1 = int(x1);
    int iy1 = int(y1);
    int ix2 = int(x2);
    int iy2 = int(y2);
    // renderer_base orders the corners and intersects with the buffer; an empty result draws nothing.
    bool visible = agg.base.clip_box(ix1, iy1, ix2, iy2);
    // All the renderers need the same box, since each holds its own. The edges are inclusive
    // pixels: 0 to 100 on a buffer 100 wide is cut to 0 to 99.
    agg.baseComp.clip_box(ix1, iy1, ix2, iy2);
    agg.basePre.clip_box(ix1, iy1, ix2, iy2);
    agg.baseCompPre.clip_box(ix1, iy1, ix2, iy2);
    if (visible) {
        const agg::rect_i& box = agg.base.clip_box();
        // Starts from the box already cut to the buffer. Pixels 10 to 19 become columns 30 to 59,
        // the + 2 taking in the last pixel's third column.
        agg.lcd.clip_box(box.x1 * 3, box.y1, box.x2 * 3 + 2, box.y2);
    } else {
        agg.lcd.clip_box(1, 1, 0, 0);
    }
    // The rasteriser cuts geometry at the exact edges, in 1/256 pixel (its clip orders the corners).
    agg.rasterizer.clip_box(x1, y1, x2, y2);
}

void wuRzAGG::clearAll(unsigned r, unsigned g, unsigned b, unsigned a)
{
    if (mBuffer == nullptr) {
        return;
    }
    agg::int8u pixel[4];
    pixel[agg::order_bgra::R] = agg::int8u(r);
    pixel[agg::order_bgra::G] = agg::int8u(g);
    pixel[agg::order_bgra::B] = agg::int8u(b);
    // Only the alpha is scaled: 255 at a master alpha of 0.5 is stored as 127. The pixels are
    // overwritten, not blended, and the clip box plays no part.
    pixel[agg::order_bgra::A] = lowByteOfTrunc(double(a & 0xFF) * mMasterAlpha);
    for (unsigned y = 0; y < mHeight; ++y) {
        agg::int8u* row = mAgg->buffer.row_ptr(int(y));
        for (unsigned x = 0; x < mWidth; ++x) {
            std::memcpy(row + size_t(x) * 4, pixel, 4);
        }
    }
}

void wuRzAGG::alignPoint(double& x, double& y) const
{
    // Snaps in pixel space, then maps back. Under an identity transform both 3.2 and 3.9 become
    // 3.5, the pixel's centre, where a line one pixel wide fills a single column instead of
    // smearing over two.
    mAgg->transform.transform(&x, &y);
    x = std::floor(x) + 0.5;
    y = std::floor(y) + 0.5;
    mAgg->transform.inverse_transform(&x, &y);
}

void wuRzAGG::translate(double dx, double dy)
{
    // Appended after the existing transform, so the offset is in pixels and is not scaled by it:
    // after a scale of 2, translate(10, 0) moves x = 1 to 12.
    mAgg->transform *= agg::trans_affine_translation(dx, dy);
}

void wuRzAGG::blendMode(BlendMode mode)
{
    // Remembered as given, even out of range; only the value passed to the formats is bounded.
    mBlendMode = mode;
    // Modes outside 0..27 never reach the compositing formats (they draw as plain blending).
    unsigned op = (mode >= 0 && mode < int32_t(wuRzCompOpTable::kCount)) ? unsigned(mode) : 3;
    mAgg->pixFmtComp.comp_op(op);
    mAgg->pixFmtCompPre.comp_op(op);
}

agg::rgba8 wuRzAGG::scaledByMasterAlpha(agg::rgba8 color) const
{
    // Applied when a colour is set, so the stored colour already contains it: alpha 200 at 0.5 is
    // kept as 100.
    color.a = lowByteOfTrunc(double(color.a) * mMasterAlpha);
    return color;
}

void wuRzAGG::fillColor(agg::rgba8 color)
{
    mFillColor = scaledByMasterAlpha(color);
    // Back to a solid fill; a gradient set earlier no longer applies.
    mFillKind = 0;
}

void wuRzAGG::fillColor(unsigned r, unsigned g, unsigned b, unsigned a)
{
    fillColor(agg::rgba8(agg::int8u(r), agg::int8u(g), agg::int8u(b), agg::int8u(a)));
}

void wuRzAGG::lineColor(agg::rgba8 color)
{
    mLineColor = scaledByMasterAlpha(color);
}

void wuRzAGG::lineColor(unsigned r, unsigned g, unsigned b, unsigned a)
{
    lineColor(agg::rgba8(agg::int8u(r), agg::int8u(g), agg::int8u(b), agg::int8u(a)));
}

void wuRzAGG::noFill()
{
    fillColor(0, 0, 0, 0);
}

void wuRzAGG::noLine()
{
    lineColor(0, 0, 0, 0);
}

void wuRzAGG::fillLinearGradient(double x1, double y1, double x2, double y2, agg::rgba8 c1, agg::rgba8 c2,
                                 double profile)
{
    agg::rgba8 from = scaledByMasterAlpha(c1);
    agg::rgba8 to = scaledByMasterAlpha(c2);
    // The profile is the share of the table, centred on its middle, over which the colours blend.
    double spread = std::fabs(profile) < 1.0e6 ? profile * 127.0 : 0.0;
    int start = 128 - int(spread);
    int end = 128 + int(spread);
    // A profile of 0 makes both ends 128; the step of one entry avoids a division by zero and
    // gives a hard edge.
    if (end <= start) {
        end = start + 1;
    }
    for (int i = 0; i < 256; ++i) {
        if (i < start) {
            mGradientTable[i] = from;
        } else if (i >= end) {
            mGradientTable[i] = to;
        } else {
            // For the range 65 to 191, entry 128 gives k = 128, halfway between the colours.
            int k = int(double(i - start) * (256.0 / double(end - start)) + 0.5);
            mGradientTable[i] = gradientStep(from, to, k);
        }
    }
    buildGradientMatrix(x1, y1, x2, y2);
}

void wuRzAGG::fillLinearGradient(double x1, double y1, double x2, double y2, agg::rgba8 c1, agg::rgba8 c2,
                                 agg::rgba8 c3)
{
    agg::rgba8 first = scaledByMasterAlpha(c1);
    agg::rgba8 middle = scaledByMasterAlpha(c2);
    agg::rgba8 last = scaledByMasterAlpha(c3);
    for (int i = 0; i < 128; ++i) {
        // Dividing by 127 lets k reach 256 at entry 127, which is then exactly the middle colour.
        // The second half starts from that colour at entry 128, so the halves meet without a jump.
        int k = int(double(i) / 127.0 * 256.0 + 0.5);
        mGradientTable[i] = gradientStep(first, middle, k);
    }
    for (int i = 128; i < 256; ++i) {
        int k = int(double(i - 128) / 127.0 * 256.0 + 0.5);
        mGradientTable[i] = gradientStep(middle, last, k);
    }
    buildGradientMatrix(x1, y1, x2, y2);
}

void wuRzAGG::buildGradientMatrix(double x1, double y1, double x2, double y2)
{
    // Gradient space: origin at (x1, y1), x axis pointing at (x2, y2); the matrix maps pixels into it.
    agg::trans_affine& matrix = mAgg->gradientMatrix;
    // Built from gradient space to pixels, each factor acting after the ones before it, and
    // inverted last. For a gradient from (10, 0) to (110, 0) under an identity transform, pixel x
    // = 60 maps to 50, half of the length 100. The canvas transform is taken as it stands at this
    // call.
    matrix.reset();
    matrix *= agg::trans_affine_rotation(std::atan2(y2 - y1, x2 - x1));
    matrix *= agg::trans_affine_translation(x1, y1);
    matrix *= mAgg->transform;
    matrix.invert();
    mGradientD1 = 0.0;
    mGradientD2 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // The negated test also catches NaN and infinity.
    if (!(mGradientD2 < kCoordinateLimit)) {
        mGradientD2 = kCoordinateLimit;
    }
    mFillKind = 1;
    // Replaces whatever solid colour was set, including the zero alpha left by noFill().
    mFillColor = agg::rgba8(0, 0, 0, 255);
}

void wuRzAGG::lineWidth(double width)
{
    // A width that is not finite strokes nothing; a huge one is held at the coordinate bound, which
    // already covers any buffer.
    if (!std::isfinite(width)) {
        width = 0.0;
    }
    // Only the upper side is bounded; negative widths pass unchanged.
    width = std::min(width, kCoordinateLimit);
    mLineWidth = width;
    mAgg->stroke.width(width);
}

void wuRzAGG::imageFilter(ImageFilter filter)
{
    mImageFilter = filter;
    agg::image_filter_lut& table = mAgg->filterTable;
    // The true argument normalises the weights, so that an evenly coloured image area keeps its
    // colour after filtering.
    switch (filter) {
    case Bilinear:
        table.calculate(agg::image_filter_bilinear(), true);
        break;
    case Hanning:
        table.calculate(agg::image_filter_hanning(), true);
        break;
    case Hermite:
        table.calculate(agg::image_filter_hermite(), true);
        break;
    case Quadric:
        table.calculate(agg::image_filter_quadric(), true);
        break;
    case Bicubic:
        table.calculate(agg::image_filter_bicubic(), true);
        break;
    case Catrom:
        table.calculate(agg::image_filter_catrom(), true);
        break;
    case Spline16:
        table.calculate(agg::image_filter_spline16(), true);
        break;
    case Spline36:
        table.calculate(agg::image_filter_spline36(), true);
        break;
    case Blackman144:
        table.calculate(agg::image_filter_blackman144(), true);
        break;
    default:
        break;   // 0 and unknown values keep the current weights
    }
}

void wuRzAGG::textAlignment(TextAlignment x, TextAlignment y)
{
    mTextAlignX = x;
    mTextAlignY = y;
}

double wuRzAGG::userToPixels(double length) const
{
    const agg::trans_affine& t = mAgg->transform;
    // Returns the length exactly, without the rounding of the constant below.
    if (t.is_identity()) {
        return length;
    }
    // Measures how long the diagonal (length, length) becomes and divides by the square root of 2.
    // Subtracting the mapped origin removes any translation. A scale of 2 turns 10 into 20;
    // unequal scales give the root mean square of the two.
    double x0 = 0.0, y0 = 0.0, x1 = length, y1 = length;
    t.transform(&x0, &y0);
    t.transform(&x1, &y1);
    double scaled = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) * 0.7071068;
    // The square root loses the sign, so it is put back here.
    return length < 0 ? -scaled : scaled;
}

double wuRzAGG::pixelsToUser(double length) const
{
    const agg::trans_affine& t = mAgg->transform;
    if (t.is_identity()) {
        return length;
    }
    double x0 = 0.0, y0 = 0.0, x1 = length, y1 = length;
    // The same measurement through the inverse: under a scale of 2, 10 pixels are 5 user units.
    t.inverse_transform(&x0, &y0);
    t.inverse_transform(&x1, &y1);
    double scaled = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) * 0.7071068;
    return length < 0 ? -scaled : scaled;
}
