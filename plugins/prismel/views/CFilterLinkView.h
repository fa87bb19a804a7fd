// Four toggles that link a modulation source (an LFO or an envelope) to the four filters.
#pragma once

#include "CView.h"

#include <atomic>

namespace Prismel {

// Each cell flips its flag in the effect directly (no parameter, no host gesture, no lock: the
// audio thread reads the flags as atomics). The cells and their texts come from the subclass.
class CFilterLinkView : public Meruv::CView
{
public:
    CFilterLinkView(const Meruv::CRect& size, std::atomic<bool>* links);

    // Any message redraws a shown view.
    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    Meruv::CView* newCopy() const override { return nullptr; }

    const Meruv::CRect& getCell(int k) const { return mCells[k]; }

protected:
    std::atomic<bool>* mLinks;
    Meruv::CRect mCells[4];
    char mTexts[4][8] = {};
    Meruv::CPoint mMouse{-1.0, -1.0};
};

}   // namespace Prismel
