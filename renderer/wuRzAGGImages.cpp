// Images on the canvas: 1:1 blending at a translated position, and filtered mapping onto a rectangle.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "wuRzAGG.h"
#include "wuRzAGGRenderer.h"

namespace {

// Far enough outside every buffer that nothing lands; keeps the integer arithmetic below defined.
constexpr double kPlacementLimit = 1.0e6;

int truncatePlacement(double v)
{
    if (!(v > -kPlacementLimit)) {
        return -int(kPlacementLimit);
    }
    return v < kPlacementLimit ? int(v) : int(kPlacementLimit);
}

}   // namespace

void wuRzAGG::blendImage(Image& img, int imgX1, int imgY1, int imgX2, int imgY2, double dstX, double dstY,
                         unsigned alpha)
{
    Pipeline& agg = *mAgg;
    if (mBuffer == nullptr || !img.isUsable()) {
        return;
    }
    // Only the point is transformed: the image is never scaled or rotated here.
    agg.transform.transform(&dstX, &dstY);
    int dx = truncatePlacement(dstX);
    int dy = truncatePlacement(dstY);
    double product = double(alpha) * mMasterAlpha;
    agg::int8u cover = std::fabs(product) < 9.0e18 ? agg::int8u(uint64_t(int64_t(product)) & 0xFF) : 0;
    if (cover == 0) {
        return;
    }

    // Source rectangle, corners included, clipped to the image; its first pixel lands on (dx, dy).
    int64_t x1 = std::max<int64_t>(imgX1, 0);
    int64_t y1 = std::max<int64_t>(imgY1, 0);
    int64_t x2 = std::min<int64_t>(imgX2, int64_t(img.width) - 1);
    int64_t y2 = std::min<int64_t>(imgY2, int64_t(img.height) - 1);
    if (x1 > x2 || y1 > y2) {
        return;
    }
    int offsetX = int(dx - int64_t(imgX1));
    int offsetY = int(dy - int64_t(imgY1));
    if (std::llabs(int64_t(dx) - int64_t(imgX1)) > int64_t(kPlacementLimit) * 2 ||
        std::llabs(int64_t(dy) - int64_t(imgY1)) > int64_t(kPlacementLimit) * 2) {
        return;
    }

    agg::rendering_buffer sourceRows;
    unsigned char* start = img.stride < 0 ? img.rowStart(img.height - 1) : img.firstRow;
    sourceRows.attach(start, img.width, img.height, img.stride);
    Pipeline::PixFmtPre source(sourceRows);
    agg::rect_i area{int(x1), int(y1), int(x2), int(y2)};
    // AGG walks rows and pixels in the order that keeps an overlapping copy within one buffer right.
    if (isCompositing()) {
        agg.baseCompPre.blend_from(source, &area, offsetX, offsetY, cover);
    } else {
        agg.basePre.blend_from(source, &area, offsetX, offsetY, cover);
    }
}

void wuRzAGG::blendImage(Image& img, double dstX, double dstY, unsigned alpha)
{
    if (!img.isUsable()) {
        return;
    }
    blendImage(img, 0, 0, int(img.width) - 1, int(img.height) - 1, dstX, dstY, alpha);
}

void wuRzAGG::transformImage(const Image& img, int imgX1, int imgY1, int imgX2, int imgY2, double dstX1,
                             double dstY1, double dstX2, double dstY2)
{
    Pipeline& agg = *mAgg;
    agg.path.remove_all();
    agg.path.move_to(dstX1, dstY1);
    agg.path.line_to(dstX2, dstY1);
    agg.path.line_to(dstX2, dstY2);
    agg.path.line_to(dstX1, dstY2);
    agg.path.close_polygon();
    if (mBuffer == nullptr || !img.isUsable()) {
        return;
    }

    // Pixel positions to source positions: the source rectangle onto the destination parallelogram,
    // then the canvas transform, inverted. A source or destination without area maps nothing.
    const double parallelogram[6] = {dstX1, dstY1, dstX2, dstY1, dstX2, dstY2};
    agg::trans_affine matrix(imgX1, imgY1, imgX2, imgY2, parallelogram);
    matrix *= agg.transform;
    double determinant = matrix.determinant();
    if (!std::isfinite(determinant) || determinant == 0.0) {
        return;
    }
    matrix.invert();
    agg::span_interpolator_linear<> interpolator(matrix);

    agg.rasterizer.reset();
    auto placed = wuRzAGGGeometry::clamped(agg.fillPath);
    agg.rasterizer.add_path(placed);
    if (isCompositing()) {
        wuRzAGGRenderer::renderImage(*this, img, agg.baseCompPre, interpolator);
    } else {
        wuRzAGGRenderer::renderImage(*this, img, agg.basePre, interpolator);
    }
}
