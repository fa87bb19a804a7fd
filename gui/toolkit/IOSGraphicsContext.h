// Where a platform pixel buffer is shown: a window, or a test's image in headless runs.
#pragma once

#include <cstdint>

#include "CRect.h"

namespace Meruv {

// Implemented by the window-system backends under platform/. Main thread.
class IOSGraphicsContext
{
public:
    virtual ~IOSGraphicsContext() = default;

    // Shows width x height pixels (BGRA, rows top to bottom, bytesPerRow apart; the alpha byte is
    // ignored) in the destination rectangle. The pixels are only read during the call.
    virtual void drawImage(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow,
                           const CRect& destination) = 0;
};

}   // namespace Meruv
