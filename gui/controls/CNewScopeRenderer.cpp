// Scope renderer: layer buffers, the try-locked copy from the provider and the band of each layer.
#include "CNewScopeRenderer.h"

#include <algorithm>
#include <cmath>

#include "CDrawContext.h"
#include "CDrawPath.h"

namespace Meruv {
namespace {

// Draws from private copies of the provider's points. initialize() fixes the point count and makes
// one buffer and one style per provider layer; it has to run again when the provider's layer count
// changes, because nothing else resizes mLayers. renderScope() refreshes all copies under a single
// lock and releases it before drawing, so the provider is not held while paths are built.
// drawLayer() then turns one copy into one closed path.
constexpr CColor kDefaultLine = {255, 255, 255, 255};
constexpr CColor kDefaultFill = {40, 40, 40, 255};

// A point value's row: full scale at the rectangle's edges, values beyond held there; a value that
// is not a number sits on the centre line.
double rowOf(float value, double centreY, double halfHeight)
{
    // Infinity also goes to the centre line, not to an edge. NaN has to be caught here because it
    // would pass through clamp() into the conversion to int.
    const float held = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    // Truncating and adding 0.5 puts the row on a pixel centre: with centre and half height both
    // 50, a value of 0.5 gives 25.5 and -1 gives 100.5.
    return double(int(centreY - double(held) * halfHeight)) + 0.5;
}

}   // namespace

const CNewScopeRenderer::layer_style_t CNewScopeRenderer::kDefaultStyle = {
    kDefaultLine, kDefaultFill, kDefaultFill, kDefaultFill, kDefaultFill, 1.0f, 2, 0.0f};

void CNewScopeRenderer::initialize(IScopeDataProvider* provider, int points, const layer_style_t* styles)
{
    // Cleared before the checks, so a call without a provider leaves no old layers to draw.
    mLayers.clear();
    mProvider = provider;
    mPointCount = std::max(points, 0);
    if (provider == nullptr || mPointCount < 1)
        return;
    const int layerCount = provider->getNumDataLayer();
    provider->setNumDataPoints(mPointCount);
    mLayers.resize(size_t(std::max(layerCount, 0)));
    for (size_t i = 0; i < mLayers.size(); ++i) {
        mLayers[i].points.reset(new IScopeDataProvider::scope_data_point_t[size_t(mPointCount)]());
        // A given array needs an entry for every provider layer, as its length is not known here.
        mLayers[i].style = styles != nullptr ? styles[i] : kDefaultStyle;
        mLayers[i].enabled = true;
    }
}

void CNewScopeRenderer::setLayerEnabled(int layer, bool enabled)
{
    if (layer >= 0 && layer < getNumLayers())
        mLayers[size_t(layer)].enabled = enabled;
}

bool CNewScopeRenderer::isLayerEnabled(int layer) const
{
    return layer >= 0 && layer < getNumLayers() && mLayers[size_t(layer)].enabled;
}

// The pointer lasts until the next initialize(), which frees the buffers.
const IScopeDataProvider::scope_data_point_t* CNewScopeRenderer::getLayerPoints(int layer) const
{
    if (layer < 0 || layer >= getNumLayers())
        return nullptr;
    return mLayers[size_t(layer)].points.get();
}

void CNewScopeRenderer::renderScope(CDrawContext* context, const CRect& rect)
{
    if (mProvider == nullptr)
        return;
    // Try-lock: a busy provider means the previous copy is drawn again.
    if (mProvider->tryLock()) {
        // Disabled layers are copied too, so one that is enabled again shows current data.
        for (size_t i = 0; i < mLayers.size(); ++i)
            mProvider->getScopeData(int(i), mLayers[i].points.get(), mPointCount);
        mProvider->unlock();
    }
    // Checked after the copy, so a call without a context still refreshes the points.
    if (context == nullptr)
        return;
    for (size_t i = 0; i < mLayers.size(); ++i) {
        if (mLayers[i].enabled)
            drawLayer(context, rect, int(i));
    }
}

void CNewScopeRenderer::drawLayer(CDrawContext* context, const CRect& rect, int layer)
{
    if (context == nullptr || layer < 0 || layer >= getNumLayers())
        return;
    const Layer& source = mLayers[size_t(layer)];
    const layer_style_t& style = source.style;
    const IScopeDataProvider::scope_data_point_t* points = source.points.get();
    const int count = mPointCount;
    const double centreY = (rect.top + rect.bottom) / 2.0;
    const double halfHeight = rect.height() / 2.0;

    context->setLineWidth(style.lineWidth);
    context->setFrameColor(style.lineColor);
    context->setFillColor(style.fillColor);
    CDrawPath path(context);

    // points[0] exists because initialize() creates layers only for a point count of at least 1.
    path.moveTo(float(rect.left), float(rowOf(points[0].max, centreY, halfHeight)));
    for (int j = 0; j < count; ++j)
        path.lineTo(float(rect.left + j), float(rowOf(points[j].max, centreY, halfHeight)));
    // The gradient spans the whole rectangle, so a colour belongs to a level and not to the band's
    // own height.
    if (style.drawMode == 1 || style.drawMode == 2)
        path.setFillColorLinearGradient(CPoint(rect.left, rect.top), CPoint(rect.left, rect.bottom),
                                        style.gradientColor1, style.gradientColor2, style.gradientColor3);
    // Runs back from right to left so that the outline encloses the band instead of crossing it.
    for (int j = count - 1; j >= 0; --j)
        path.lineTo(float(rect.left + j), float(rowOf(points[j].min, centreY, halfHeight)));
    path.closePath();

    // Kept for mode 2 and for unlisted modes, which differ only in whether a gradient was set
    // above.
    CDrawStyle finishStyle = kDrawFilledAndStroked;
    if (style.drawMode == 0)
        finishStyle = kDrawStroked;
    else if (style.drawMode == 1)
        finishStyle = kDrawFilled;
    path.finish(finishStyle, true);
}

}   // namespace Meruv
