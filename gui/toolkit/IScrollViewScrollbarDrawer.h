// Lets a client draw a scroll view's scrollbars itself.
#pragma once

#include <cstdint>

#include "CRect.h"

namespace Meruv {

class CDrawContext;
class CScrollViewScrollbar;

// 1 horizontal, 2 vertical.
enum ScrollbarDirection : int32_t
{
    kHorizontalScrollbar = 1,
    kVerticalScrollbar = 2
};

// Called from the scrollbar's draw on the main thread; area is the scrollbar's rectangle, thumb the
// thumb's, both in the scrollbar's parent coordinates. Not owned by the scrollbar.
class IScrollViewScrollbarDrawer
{
public:
    virtual ~IScrollViewScrollbarDrawer() = default;
    virtual void drawScrollbarBackground(CDrawContext* context, const CRect& area,
                                         ScrollbarDirection direction, CScrollViewScrollbar* scrollbar) = 0;
    virtual void drawScrollbarScroller(CDrawContext* context, const CRect& thumb,
                                       ScrollbarDirection direction, CScrollViewScrollbar* scrollbar) = 0;
};

}   // namespace Meruv
