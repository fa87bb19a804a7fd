// The download meter in the editor's lower right corner.
#pragma once

#include "CView.h"

namespace Pyxle {

class CUpdateNotification;

// Eases toward its target by a tenth of the distance per drawing. GUI thread.
class CProgressMeter : public Meruv::CView
{
public:
    CProgressMeter(const Meruv::CRect& size, CUpdateNotification* notification);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;

    void setTarget(float fraction);
    float getTarget() const { return mTarget; }
    float getShown() const { return mShown; }
    bool takeRedrawWish();

private:
    CUpdateNotification* mNotification;
    float mShown = 0.0f;
    float mTarget = 0.0f;
    bool mRedrawWanted = false;
};

}   // namespace Pyxle
