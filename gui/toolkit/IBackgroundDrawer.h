// Lets a client paint the background of a scroll view's content.
#pragma once

#include "CRect.h"

namespace Meruv {

class CDrawContext;

// Called by the scroll container while it draws, main thread. rect is the area to paint in content
// coordinates (the container's area moved by the scroll offset), so a background drawn from it
// scrolls with the content. The context draws in the container's coordinates. Not owned.
class IBackgroundDrawer
{
public:
    virtual ~IBackgroundDrawer() = default;
    virtual void drawBackground(CDrawContext* context, const CRect& rect) = 0;
};

}   // namespace Meruv
