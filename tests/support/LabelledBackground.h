// The names a product's background prints beside its controls, checked against the editor's views:
// a name is drawn in the panel tint, far brighter than the dark panel it lies on, so every bright
// pixel of the effect's area is a label pixel; none may lie under a view (a knob, a value box, a
// button, a display), where it would be hidden or clash with the control.
#pragma once

#include "BundleArchive.h"
#include "CBitmap.h"
#include "CViewContainer.h"
#include "IOSBitmap.h"
#include "ResourceAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LabelledBackground {

// The effect's area between the meters, inside its outline.
constexpr int kAreaLeft = 114;
constexpr int kAreaTop = 60;
constexpr int kAreaRight = 587;
constexpr int kAreaBottom = 385;
// Red, green and blue added up: the panel stays below 160, the outline below 200; labels, even
// their dim small names, reach far above.
constexpr int kLabelBrightness = 230;

// The bundle's "Background.png" from the archive linked into the test program.
class CBackground
{
public:
    CBackground()
    {
        lockBundleArchive();
        SetResourcePtr(kResource, kResource_size);
        mBitmap = Meruv::getCBitmap("Background.png");
        FreeResources();
        unlockBundleArchive();
    }
    ~CBackground() { mBitmap->forget(); }
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    bool isLoaded() const { return mBitmap->isLoaded() && mBitmap->getPixelBuffer() != nullptr; }
    bool isLabel(int x, int y) const
    {
        Meruv::IOSBitmap* pixels = mBitmap->getPixelBuffer();
        const unsigned char* p = pixels->getPixelPtr() + size_t(y) * pixels->getBytesPerRow() + size_t(x) * 4;
        return p[0] + p[1] + p[2] > kLabelBrightness;
    }
    // Label pixels in the rectangle.
    int labelPixels(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = std::max(top, kAreaTop); y < std::min(bottom, kAreaBottom); ++y)
            for (int x = std::max(left, kAreaLeft); x < std::min(right, kAreaRight); ++x)
                count += isLabel(x, y) ? 1 : 0;
        return count;
    }

private:
    Meruv::CBitmap* mBitmap = nullptr;
};

namespace Detail {

inline void collectClashes(const CBackground& background, const Meruv::CViewContainer& container, double left,
                           double top, std::vector<std::string>& clashes)
{
    for (int64_t index = 0; index < container.getNbViews(); ++index) {
        const Meruv::CView* view = container.getView(index);
        const Meruv::CRect size = view->getViewSize();
        const double viewLeft = left + size.left;
        const double viewTop = top + size.top;
        if (const auto* inner = dynamic_cast<const Meruv::CViewContainer*>(view)) {
            collectClashes(background, *inner, viewLeft, viewTop, clashes);
            continue;
        }
        const int count = background.labelPixels(int(viewLeft), int(viewTop), int(viewLeft + size.getWidth()),
                                                 int(viewTop + size.getHeight()));
        if (count > 0) {
            clashes.push_back(std::to_string(count) + " label pixels under the view at " +
                              std::to_string(int(viewLeft)) + "," + std::to_string(int(viewTop)) + " (" +
                              std::to_string(int(size.getWidth())) + "x" +
                              std::to_string(int(size.getHeight())) + ")");
        }
    }
}

}   // namespace Detail

// Every view of the editor (placed at the window's origin, as the shell places it) whose rectangle
// holds label pixels of the background; the editor's containers are walked, not judged.
inline std::vector<std::string> labelsUnderViews(const CBackground& background,
                                                 const Meruv::CViewContainer& editor)
{
    std::vector<std::string> clashes;
    Detail::collectClashes(background, editor, 0.0, 0.0, clashes);
    return clashes;
}

struct Area
{
    int left;
    int top;
    int right;
    int bottom;
};

// What every labelled editor is held to: the bundle's background shows a name in the probe area,
// and no name lies under one of the editor's views.
inline void expectNamesClearOfViews(const Meruv::CViewContainer& editor, const Area& probe)
{
    const CBackground background;
    ASSERT_TRUE(background.isLoaded());
    EXPECT_GT(background.labelPixels(probe.left, probe.top, probe.right, probe.bottom), 8);
    EXPECT_EQ(labelsUnderViews(background, editor), std::vector<std::string>{});
}

}   // namespace LabelledBackground
