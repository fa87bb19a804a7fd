// The pulsing "Update available" icon.
#pragma once

#include "CView.h"
#include "Meruv_Animation.h"

namespace Pyxle {

class CUpdateNotification;

// Pulses while shown (500 ms a round) and opens the question box when clicked. GUI thread.
class CUpdateInfoIcon : public Meruv::CView
{
public:
    CUpdateInfoIcon(const Meruv::CRect& size, CUpdateNotification* notification);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;

    bool isHovered() const { return mHover; }
    // Set by draw: the pulse wants another frame. The notification's timer takes it.
    bool takeRedrawWish();

private:
    bool mHover = false;
    bool mRedrawWanted = false;
    CUpdateNotification* mNotification;
    Meruv::Meruv_Animation mPulse;
};

}   // namespace Pyxle
