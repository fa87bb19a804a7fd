// The drawing half of the scrolling min/max scope: each layer as a band between its minima and maxima.
#pragma once

#include <memory>
#include <vector>

#include "CColor.h"
#include "CRect.h"
#include "IScopeDataProvider.h"

namespace Meruv {

class CDrawContext;

// Reads a provider's layers and draws each enabled one over a rectangle: one display point per pixel
// column from the left edge, +-1 at the top and bottom edge (values beyond are held there), the
// band's upper edge along the maxima and its lower edge along the minima.
//
// Threads: main thread. renderScope only try-locks the provider, so it never waits for the audio
// thread: when the lock is busy it draws the data of its previous copy.
class CNewScopeRenderer
{
public:
    // How one layer is drawn; 32 bytes, kept consecutively in arrays.
    struct layer_style_t
    {
        CColor lineColor;
        CColor fillColor;
        CColor gradientColor1;   // top
        CColor gradientColor2;   // middle
        CColor gradientColor3;   // bottom
        float lineWidth;
        // 0 outlined; 1 filled with the gradient; 2 filled with the gradient and outlined; any other
        // mode filled in the flat fill colour and outlined.
        int drawMode;
        float reserved;   // kept, not used for drawing
    };
    static_assert(sizeof(layer_style_t) == 32);

    // White outline, (40, 40, 40) fills, line width 1, mode 2.
    static const layer_style_t kDefaultStyle;

    CNewScopeRenderer() = default;
    virtual ~CNewScopeRenderer() = default;
    CNewScopeRenderer(const CNewScopeRenderer&) = delete;
    CNewScopeRenderer& operator=(const CNewScopeRenderer&) = delete;

    // Drops earlier layers and keeps the provider (not owned) and the point count, which the
    // provider takes over too (setNumDataPoints). One zeroed buffer and one enabled layer per
    // provider layer, styled by the array's entries in order (the default style without an array).
    // Without a provider, or with fewer than one point, there are no layers.
    void initialize(IScopeDataProvider* provider, int points, const layer_style_t* styles);
    // Copies the provider's rings when its lock is free, then draws every enabled layer.
    void renderScope(CDrawContext* context, const CRect& rect);
    // One layer as a closed band (see the class comment) in the layer's style.
    virtual void drawLayer(CDrawContext* context, const CRect& rect, int layer);

    int getNumLayers() const { return int(mLayers.size()); }
    int getNumPoints() const { return mPointCount; }
    IScopeDataProvider* getProvider() const { return mProvider; }
    void setLayerEnabled(int layer, bool enabled);
    bool isLayerEnabled(int layer) const;
    // The layer's points as last copied, oldest first; null for a layer that does not exist.
    const IScopeDataProvider::scope_data_point_t* getLayerPoints(int layer) const;

private:
    struct Layer
    {
        std::unique_ptr<IScopeDataProvider::scope_data_point_t[]> points;
        layer_style_t style;
        bool enabled = true;
    };

    IScopeDataProvider* mProvider = nullptr;
    int mPointCount = 0;
    std::vector<Layer> mLayers;
};

}   // namespace Meruv
