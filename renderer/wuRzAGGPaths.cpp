// The canvas's current path, the shapes that replace it and drawPath's fill and stroke routes.
#include <cmath>

#include "agg_bezier_arc.h"
#include "agg_rounded_rect.h"
#include "wuRzAGG.h"
#include "wuRzAGGRenderer.h"

using wuRzAGGGeometry::allFinite;
using wuRzAGGGeometry::clampCoordinate;
using wuRzAGGGeometry::kCoordinateLimit;

namespace {

// A radius beyond the bound already covers any buffer.
double clampRadius(double r)
{
    // The sign survives the bound, so -3.0e6 becomes -1.0e6.
    return std::fabs(r) < kCoordinateLimit ? r : std::copysign(kCoordinateLimit, r);
}

}   // namespace

// Among the path methods, only this one clears mPathBroken, and each shape starts here so that an
// earlier bad point cannot suppress it.
void wuRzAGG::resetPath()
{
    mAgg->path.remove_all();
    mPathBroken = false;
}

// A path with a point that is not finite is not drawn until it is reset.
void wuRzAGG::moveTo(double x, double y)
{
    if (!allFinite({x, y})) {
        mPathBroken = true;
        return;
    }
    // This bounds the point in user units only. The canvas transform can enlarge it again, so
    // drawPath clamps a second time behind the transform.
    mAgg->path.move_to(clampCoordinate(x), clampCoordinate(y));
}

void wuRzAGG::lineTo(double x, double y)
{
    if (!allFinite({x, y})) {
        mPathBroken = true;
        return;
    }
    mAgg->path.line_to(clampCoordinate(x), clampCoordinate(y));
}

void wuRzAGG::closePolygon()
{
    // AGG appends the close only after a vertex command: a repeated close or an empty path adds nothing.
    mAgg->path.close_polygon();
}

// Sweeps whatever the rasteriser already holds, so the caller must add its path first. Both routes
// write to the same buffer and differ only in how pixels are blended.
void wuRzAGG::drawRasterizer(bool useFill)
{
    Pipeline& agg = *mAgg;
    if (isCompositing()) {
        wuRzAGGRenderer::render(*this, agg.rasterizer, agg.scanline, agg.baseComp, agg.solidComp, useFill);
    } else {
        wuRzAGGRenderer::render(*this, agg.rasterizer, agg.scanline, agg.base, agg.solid, useFill);
    }
}

void wuRzAGG::drawPath(DrawPathFlag flag)
{
    Pipeline& agg = *mAgg;
    if (mBuffer == nullptr || mPathBroken) {
        return;
    }
    // These wrappers hold references and compute nothing yet. Vertices are pulled during add_path,
    // so the transform set at that moment applies.
    auto fillPath = wuRzAGGGeometry::clamped(agg.fillPath);
    auto strokePath = wuRzAGGGeometry::clamped(agg.strokePath);
    agg.rasterizer.reset();
    bool fill = flag == FillOnly || flag == FillAndStroke;
    bool stroke = flag == StrokeOnly || flag == FillAndStroke;
    // The alpha of mFillColor also gates gradient fills: at 0 nothing is filled, even when
    // mFillKind is 1.
    if (fill && mFillColor.a != 0) {
        agg.rasterizer.add_path(fillPath);
        drawRasterizer(true);
    }
    if (stroke && mLineColor.a != 0 && mLineWidth > 0.0) {
        // The stroke is rasterised alone and lands on top of the fill drawn above.
        agg.rasterizer.reset();
        agg.rasterizer.add_path(strokePath);
        drawRasterizer(false);
    }
    // Neither branch above runs for this flag, so the rasteriser is still empty from the first
    // reset.
    if (flag == FillWithLineColor && mLineColor.a != 0) {
        agg.rasterizer.add_path(fillPath);
        drawRasterizer(false);
    }
}

void wuRzAGG::line(double x1, double y1, double x2, double y2)
{
    resetPath();
    // The old path is already gone here, so rejected coordinates leave an empty path behind.
    if (!allFinite({x1, y1, x2, y2})) {
        return;
    }
    moveTo(x1, y1);
    lineTo(x2, y2);
    drawPath(StrokeOnly);
}

void wuRzAGG::rectangle(double x1, double y1, double x2, double y2)
{
    resetPath();
    if (!allFinite({x1, y1, x2, y2})) {
        return;
    }
    moveTo(x1, y1);
    lineTo(x2, y1);
    lineTo(x2, y2);
    lineTo(x1, y2);
    // Without the close, the stroke would lack the edge from (x1, y2) back to (x1, y1).
    closePolygon();
    drawPath(FillAndStroke);
}

// Builds the path without drawing it. The radii belong to (x1, y1), (x2, y1), (x2, y2) and (x1,
// y2), in that order.
void wuRzAGG::appendRoundedRect(double x1, double y1, double x2, double y2, const double radii[4])
{
    Pipeline& agg = *mAgg;
    resetPath();
    if (!allFinite({x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3]})) {
        // Both callers go on to drawPath regardless, and this flag is what stops them there.
        mPathBroken = true;
        return;
    }
    x1 = clampCoordinate(x1);
    y1 = clampCoordinate(y1);
    x2 = clampCoordinate(x2);
    y2 = clampCoordinate(y2);
    agg::rounded_rect shape(x1, y1, x2, y2, 0.0);
    shape.radius(radii[0], radii[0], radii[1], radii[1], radii[2], radii[2], radii[3], radii[3]);
    // Radii that do not fit are shrunk together: in a 10 by 10 square, four radii of 8 become 5.
    shape.normalize_radius();
    // Arc flattening follows the transform's scale: s is the length of its image of (1, 1) over sqrt 2.
    double x0 = 0.0, y0 = 0.0, xu = 1.0, yu = 1.0;
    agg.transform.transform(&x0, &y0);
    agg.transform.transform(&xu, &yu);
    // Subtracting the image of the origin removes any translation. With a uniform scale of 3 the
    // distance is about 4.243, giving 3 here and an approximation scale of 6.
    double scale = std::sqrt((xu - x0) * (xu - x0) + (yu - y0) * (yu - y0)) * 0.7071068;
    shape.approximation_scale(2.0 * scale);
    agg.path.concat_path(shape);
}

void wuRzAGG::roundedRect(double x1, double y1, double x2, double y2, double r)
{
    const double radii[4] = {r, r, r, r};
    appendRoundedRect(x1, y1, x2, y2, radii);
    drawPath(FillAndStroke);
}

void wuRzAGG::roundedRect(double x1, double y1, double x2, double y2, double r1, double r2, double r3,
                          double r4)
{
    const double radii[4] = {r1, r2, r3, r4};
    appendRoundedRect(x1, y1, x2, y2, radii);
    drawPath(FillAndStroke);
}

void wuRzAGG::ellipse(double cx, double cy, double rx, double ry)
{
    Pipeline& agg = *mAgg;
    resetPath();
    if (!allFinite({cx, cy, rx, ry})) {
        return;
    }
    agg::bezier_arc shape(clampCoordinate(cx), clampCoordinate(cy), clampRadius(rx), clampRadius(ry), 0.0,
                          2.0 * agg::pi);
    agg.path.concat_path(shape);
    // Joins the end to the start, so the stroke has no caps where the ellipse meets itself.
    agg.path.close_polygon();
    drawPath(FillAndStroke);
}

void wuRzAGG::arc(double cx, double cy, double rx, double ry, double start, double sweep)
{
    // Filled as well as stroked: the fill covers the region between the arc and its chord.
    Pipeline& agg = *mAgg;
    resetPath();
    if (!allFinite({cx, cy, rx, ry, start, sweep})) {
        return;
    }
    // Only the start is reduced, so 7.0 becomes about 0.717. Reducing the sweep likewise would
    // turn a full circle into nothing.
    agg::bezier_arc shape(clampCoordinate(cx), clampCoordinate(cy), clampRadius(rx), clampRadius(ry),
                          std::fmod(start, 2.0 * agg::pi), sweep);
    agg.path.concat_path(shape);
    // The path stays open, so the stroke follows the arc without its chord, while the rasteriser
    // closes the outline for the fill.
    drawPath(FillAndStroke);
}
