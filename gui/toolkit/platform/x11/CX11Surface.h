// A pixel buffer with its own renderer and drawing context, for the windows this backend draws itself.
#pragma once

#include "CDrawContext.h"
#include "CMACBitmap.h"
#include "wuRzAGG.h"

namespace Meruv {
namespace X11 {

// The pop-up menu, the text field and the message box draw their pictures with the toolkit's
// drawing context into a buffer of their window's size and put it on screen with putPixels.
// Main thread.
class CX11Surface
{
public:
    CX11Surface();
    ~CX11Surface();
    CX11Surface(const CX11Surface&) = delete;
    CX11Surface& operator=(const CX11Surface&) = delete;

    // A zeroed buffer of that size; the context draws into it with the standard font set. False when
    // it cannot be allocated.
    bool setSize(int width, int height);
    CDrawContext& context() { return *mContext; }
    CMACBitmap& pixels() { return mPixels; }
    int width() const { return int(mPixels.getWidth()); }
    int height() const { return int(mPixels.getHeight()); }

private:
    CMACBitmap mPixels;
    wuRzAGG mRenderer;
    CDrawContext* mContext;
};

}   // namespace X11
}   // namespace Meruv
