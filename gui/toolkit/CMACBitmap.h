// The toolkit's own pixel buffer: zeroed, 16-byte-aligned memory that it owns.
#pragma once

#include "IOSBitmap.h"

namespace Meruv {

// Empty from construction until setSize; each setSize replaces the pixels; destroy or destruction
// frees them. Main thread.
class CMACBitmap : public IOSBitmap
{
public:
    // The largest side a buffer may have; larger sizes are refused like a failed allocation.
    static constexpr unsigned kMaxSide = 16384;

    CMACBitmap() = default;
    ~CMACBitmap() override;
    CMACBitmap(const CMACBitmap&) = delete;
    CMACBitmap& operator=(const CMACBitmap&) = delete;

    unsigned char* getPixelPtr() override { return mPixels; }
    // A width or height of 0 counts as 1. On failure the buffer is left empty (null pixels, every
    // size 0) and the answer is false.
    bool setSize(unsigned width, unsigned height) override;
    void destroy() override;
    // Nothing happens when the buffer is empty or context is null.
    void drawToContext(void* context, const CRect* destination, const CRect* source) override;

private:
    unsigned char* mPixels = nullptr;   // 16-byte aligned; the raw allocation's address sits just before
};

}   // namespace Meruv
