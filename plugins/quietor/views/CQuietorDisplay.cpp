// The Quietor's scope: renderer set-up, the threshold tint between the traces and the overlay.
#include "CQuietorDisplay.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFXQuietor.h"
#include "DisplayColors.h"
#include "IOSBitmap.h"
#include "ScopeTint.h"

#include <cmath>

using namespace Meruv;

namespace Quietor {
namespace {

// A function rather than a constant, so the finished options can be passed to the renderer in the
// constructor's initialiser list.
CAllInOneRenderer::Options quietorRendererOptions()
{
    CAllInOneRenderer::Options options;
    options.largerMagnitudeTraceZero = true;
    options.gradientFill = true;
    return options;
}

// Pixel-aligned: left and top floored + 0.5, right and bottom floored - 0.5.
CRect alignedOutline(const CRect& r)
{
    // Half coordinates put a one-pixel stroke on whole pixels, and pulling right and bottom
    // inwards keeps it inside the view: (0, 0, 100, 40) becomes (0.5, 0.5, 99.5, 39.5).
    return CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                 std::floor(r.bottom) - 0.5);
}

}   // namespace

CQuietorDisplay::CQuietorDisplay(const CRect& size, CFXQuietor* effect)
    : CView(size), mEffect(effect), mRenderer(quietorRendererOptions()),
      mScopeRect(size.left, size.top + 4.0, size.right, size.bottom - 4.0)
{
    mRenderer.setFillColor(kDisplayColor3, CAllInOneRenderer::kTrace0);
    mRenderer.setLineColor(kDisplayColor4, CAllInOneRenderer::kTrace0);
    mRenderer.setFillColor(kDisplayColorBand, CAllInOneRenderer::kTrace1);
    mRenderer.setLineColor(kDisplayColorBand, CAllInOneRenderer::kTrace1);
    mRenderer.setLineWidth(1.5f, CAllInOneRenderer::kTrace1);
    mRenderer.setVisibleTime(kVisibleTimeMs);
    mRenderer.setUsePowScale(false, CAllInOneRenderer::kTrace0);
    mRenderer.setUsePowScale(false, CAllInOneRenderer::kTrace1);
    mRenderer.setRenderMode(CAllInOneRenderer::kScroll);
    // As the render target, the view gets the betweenRenderFunction call in which the tint is
    // applied.
    mRenderer.setRenderTarget(this);
    if (mEffect != nullptr) {
        // Stays null without an effect or parameter; each later use checks for that.
        mThreshold = mEffect->getParameterProperty(kThreshold);
        if (mThreshold != nullptr)
            mThreshold->AddListener(this, false);
    }
}

CQuietorDisplay::~CQuietorDisplay()
{
    // Without this the parameter would go on notifying a destroyed view.
    if (mThreshold != nullptr)
        mThreshold->ForgetListener(this);
}

float CQuietorDisplay::thresholdValue() const
{
    // With no parameter, 0 puts both lines at the centre and tints every row.
    return mThreshold != nullptr ? mThreshold->getCurrentValue() : 0.0f;
}

void CQuietorDisplay::copyBuffer(float** stereo, float* gain, long frames)
{
    mRenderer.copyBuffer(stereo, gain, frames, -1);
}

void CQuietorDisplay::setVisibleTime(float milliseconds)
{
    mRenderer.setVisibleTime(milliseconds);
}

void CQuietorDisplay::parameterChanged(Tarsis::ParameterProperty* property)
{
    // The value is not stored here; draw and betweenRenderFunction read it afresh.
    if (property == mThreshold)
        postDirty();
}

void CQuietorDisplay::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    const float threshold = thresholdValue();
    // With top 0, height 100 and threshold 0.5, halfSpan is 23 and the centre 50, so the lines
    // land at 26.5 and 73.5.
    const double halfSpan = 0.46 * mSize.height() * double(threshold);
    const double centre = (mSize.top + mSize.bottom) * 0.5;

    // Drawn first, so that the outline and the threshold lines lie over the traces.
    mRenderer.renderScope(context, mScopeRect);

    // The outline and the threshold lines keep the line width the context holds.
    context->setFrameColor(kDisplayColor5);
    context->setFillColor(kDisplayColor5);
    context->drawRect(alignedOutline(mSize), kDrawStroked);
    CColor lineColor = kDisplayColorBand;
    // Only this local copy is dimmed; the cast truncates, so an alpha of 255 becomes 89.
    lineColor.alpha = uint8_t(float(lineColor.alpha) * 0.35f);
    context->setFrameColor(lineColor);
    const double upper = std::floor(centre - halfSpan) - 0.5;
    const double lower = std::floor(centre + halfSpan) + 0.5;
    context->line(mSize.left, upper, mSize.right, upper);
    context->line(mSize.left, lower, mSize.right, lower);
    setDirty(false);
}

void CQuietorDisplay::betweenRenderFunction(CAllInOneRenderer* renderer)
{
    // Works in the bitmap's own rows, not view coordinates, so the span is computed again from the
    // bitmap's height.
    CBitmap* bitmap = renderer->getBitmap();
    IOSBitmap* pixels = bitmap != nullptr ? bitmap->getPixelBuffer() : nullptr;
    if (pixels == nullptr || pixels->getPixelPtr() == nullptr)
        return;
    const int width = int(bitmap->getWidth());
    const int height = int(bitmap->getHeight());
    const double halfSpan = double(thresholdValue()) * height / 2.0;
    const double centre = height / 2.0;
    // For 92 rows and threshold 0.5 the span is 23 around 46: rows 0 to 22 and 69 to 91 are
    // tinted.
    const int upperEnd = int(std::floor(centre - halfSpan));   // rows above it are tinted
    const int lowerStart = int(std::floor(centre + halfSpan));
    for (int y = 0; y < height; ++y) {
        // Steps by the bitmap's row stride, which need not equal the width times the pixel size.
        if (y < upperEnd || y >= lowerStart)
            ScopeTint::tintRow(pixels->getPixelPtr() + size_t(y) * pixels->getBytesPerRow(), width, 1.0f);
    }
}

}   // namespace Quietor
