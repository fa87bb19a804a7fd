// The drawing surface of the backend's own windows.
#include "CX11Surface.h"

#include "CFontDesc.h"

namespace Meruv {
namespace X11 {

// Binds a pixel buffer, a renderer and a drawing context together; setSize must succeed before
// drawing, since only then do renderer and context receive the pixels.
CX11Surface::CX11Surface() : mContext(new CDrawContext(nullptr, nullptr, nullptr))
{
    mContext->setAGGRenderer(&mRenderer);
}

CX11Surface::~CX11Surface()
{
    mContext->forget();
}

bool CX11Surface::setSize(int width, int height)
{
    // Zero or negative sizes become 1, so setSize(0, -5) makes one pixel.
    if (!mPixels.setSize(unsigned(width > 0 ? width : 1), unsigned(height > 0 ? height : 1)))
        return false;
    mRenderer.attach(mPixels.getPixelPtr(), mPixels.getWidth(), mPixels.getHeight(),
                     int(mPixels.getBytesPerRow()));
    mContext->setPixelBuffer(&mPixels);
    mContext->setClipRect(CRect(0, 0, double(mPixels.getWidth()), double(mPixels.getHeight())));
    mContext->setFont(kNormalFont);
    return true;
}

}   // namespace X11
}   // namespace Meruv
