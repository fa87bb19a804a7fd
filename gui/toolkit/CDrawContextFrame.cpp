// The frame's side of a drawing context: what a context made on a frame borrows from it.
#include "CDrawContext.h"
#include "CFrame.h"
#include "IFrame.h"

namespace Meruv {

bool CDrawContext::getFrameParts(CFrame* frame, FrameParts& parts)
{
    if (frame == nullptr || frame->getRenderer() == nullptr)
        return false;
    parts.viewSize = frame->getViewSize();
    CRect platformSize;
    parts.hasPlatformFrame = frame->getOSFrame() != nullptr && frame->getOSFrame()->getSize(platformSize);
    parts.platformTopLeft = platformSize.getTopLeft();
    parts.renderer = frame->getRenderer();
    parts.backBuffer = frame->getBackBuffer();
    return true;
}

}   // namespace Meruv
