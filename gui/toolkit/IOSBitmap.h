// A platform pixel buffer: the memory behind every bitmap, drawing context and frame back buffer.
#pragma once

#include <cstdint>

#include "CRect.h"

namespace Meruv {

// 32 bits per pixel, bytes blue, green, red, alpha in memory, rows top to bottom, each row exactly
// width * 4 bytes. A plain object (not reference-counted) owned by whoever created it. Main thread.
class IOSBitmap
{
public:
    virtual ~IOSBitmap() = default;

    // The first pixel, or null while the buffer is empty.
    virtual unsigned char* getPixelPtr() = 0;
    // Replaces the pixels with a zeroed buffer of that size; false when it cannot be allocated.
    virtual bool setSize(unsigned width, unsigned height) = 0;
    // Frees the pixels; the buffer is empty afterwards.
    virtual void destroy() {}
    // Shows the whole buffer in a platform graphics context (an IOSGraphicsContext), into
    // destination or, without one, at (0, 0) in its own size. source is not used.
    virtual void drawToContext(void* context, const CRect* destination, const CRect* source) = 0;
    virtual int getBitsPerPixel() { return 32; }

    uint32_t getByteSize() const { return mByteSize; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    uint32_t getBytesPerRow() const { return mBytesPerRow; }

protected:
    uint32_t mByteSize = 0;   // bytes per row * height
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mBytesPerRow = 0;
};

}   // namespace Meruv
