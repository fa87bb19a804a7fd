// CPunchformDisplay: the scope layout by band count, the layer styles and the drawing.
#include "CPunchformDisplay.h"

#include "CDrawContext.h"
#include "CFXPunchform.h"
#include "DisplayColors.h"

#include <cmath>

namespace Meruv {

namespace {

// Lays out and draws one or two band scopes, depending on the split frequency. The constructor
// ties each renderer to its band's data provider; parameterChanged keeps the latest split in an
// atomic, from which getVisibleScopes and getScopeRect derive the layout on each draw. The sample
// data do not pass through this view: copy_envelope_data merely raises a flag for the main thread,
// and the renderers read the providers themselves.
CColor withAlpha(CColor colour, uint8_t alpha)
{
    colour.alpha = alpha;
    return colour;
}

constexpr CColor kScopeFill{40, 40, 40, 255};

// The band's signal, the attack envelope in red and the sustain envelope in green.
const CNewScopeRenderer::layer_style_t kLayerStyles[3] = {
    {kDisplayColor3, kScopeFill, kDisplayColor3, withAlpha(kDisplayColor3, 30), kDisplayColor3, 0.4f, 2,
     0.0f},
    {{255, 0, 0, 50}, kScopeFill, {255, 50, 0, 255}, {255, 0, 0, 150}, {255, 0, 0, 255}, 0.75f, 1, 0.0f},
    {{0, 255, 0, 50}, kScopeFill, {50, 255, 0, 255}, {0, 255, 0, 150}, {0, 255, 0, 255}, 0.75f, 1, 0.0f},
};

}   // namespace

CPunchformDisplay::CPunchformDisplay(const CRect& size, Tarsis::ParameterProperty* splitFreq,
                                     Punchform::CFXPunchform* effect)
    : CView(size), mSplitFreq(splitFreq), mSplitHz(kOneBandSplitHz)
{
    // One point per whole unit of the view's width. Without an effect the renderers are still
    // initialised, with a null provider.
    const int points = int(size.right - size.left);
    for (int band = 0; band < 2; ++band) {
        mRenderers[band].initialize(effect != nullptr ? effect->getScopeDataProvider(band) : nullptr, points,
                                    kLayerStyles);
    }
    if (mSplitFreq != nullptr) {
        mSplitFreq->AddListener(this, true);
    }
}

CPunchformDisplay::~CPunchformDisplay()
{
    if (mSplitFreq != nullptr) {
        mSplitFreq->ForgetListener(this);
    }
}

void CPunchformDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mSplitFreq) {
        return;
    }
    mSplitHz.store(parameter->getCurrentValue(), std::memory_order_relaxed);
    postDirty();
}

void CPunchformDisplay::copy_envelope_data(float**, int)
{
    // Blocks arriving between two calls of takeRedrawRequest collapse into one request, since the
    // flag is set again rather than counted.
    mRedrawRequest.store(true, std::memory_order_release);
}

int CPunchformDisplay::getVisibleScopes() const
{
    // The limit itself counts as one band: 22050 gives 1, 22049 gives 2. mSplitHz starts at the
    // limit, so the view has one scope until a lower value is stored.
    return mSplitHz.load(std::memory_order_relaxed) >= kOneBandSplitHz ? 1 : 2;
}

CRect CPunchformDisplay::getScopeRect(int scope) const
{
    const CRect& view = getViewSize();
    // For a view from 0 to 100 the middle is 50: the upper scope spans 0 to 51 and the lower 50 to
    // 100. After the snapping in draw, both have an edge at 50.5, so the two outlines share one
    // dividing line.
    const double middle = view.top + (view.bottom - view.top) * 0.5;
    if (scope == 1) {
        return CRect(view.left, middle, view.right, view.bottom);
    }
    if (getVisibleScopes() == 1) {
        return view;
    }
    // The upper half and one pixel more.
    return CRect(view.left, view.top, view.right, view.top + (view.bottom - middle) + 1.0);
}

void CPunchformDisplay::draw(CDrawContext* context)
{
    if (context == nullptr) {
        return;
    }
    const int scopes = getVisibleScopes();
    context->setLineWidth(1.0);
    for (int scope = 0; scope < scopes; ++scope) {
        const CRect r = getScopeRect(scope);
        // On pixel centres, so the one-pixel outline stays sharp.
        const CRect snapped(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                            std::floor(r.bottom) - 0.5);
        context->setFrameColor(kDisplayColor3);
        context->drawRect(snapped, kDrawStroked);
        mRenderers[scope].renderScope(context, snapped);
    }
    setDirty(false);
}

}   // namespace Meruv
