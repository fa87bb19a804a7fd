// The toolkit's own aligned pixel buffer.
#include "CMACBitmap.h"

#include <cstdlib>
#include <cstring>

#include "IOSGraphicsContext.h"

namespace Meruv {
namespace {

// Allocates, frees and draws one zeroed pixel buffer whose start is aligned to 16 bytes. The
// address malloc returned is stored just before the pixels, where destroy reads it back; mPixels
// being null is what marks the buffer as empty.
constexpr size_t kAlignment = 16;
constexpr size_t kSlack = 24;   // room to align the start and keep the raw address before it

}   // namespace

CMACBitmap::~CMACBitmap()
{
    destroy();
}

bool CMACBitmap::setSize(unsigned width, unsigned height)
{
    // Freed before any check, so each failing return below leaves an empty buffer.
    destroy();
    width = width == 0 ? 1 : width;
    height = height == 0 ? 1 : height;
    if (width > kMaxSide || height > kMaxSide)
        return false;

    const size_t bytesPerRow = size_t(width) * size_t(getBitsPerPixel()) / 8;
    // At 32 bits per pixel the largest buffer is 16384 * 4 * 16384 = 2^30 bytes, which still fits
    // the 32-bit mByteSize.
    const size_t byteSize = bytesPerRow * height;
    unsigned char* raw = static_cast<unsigned char*>(std::malloc(byteSize + kSlack));
    if (raw == nullptr)
        return false;

    // At least 8 bytes before the aligned start hold the raw address that destroy() frees.
    uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + kAlignment - 1) & ~(kAlignment - 1);
    // A raw address ending in 0x08 moves up 8 bytes, one ending in 0x09 moves 23, the most
    // possible and within kSlack.
    mPixels = reinterpret_cast<unsigned char*>(start);
    std::memcpy(mPixels - sizeof(void*), &raw, sizeof(void*));
    std::memset(mPixels, 0, byteSize);

    mWidth = width;
    mHeight = height;
    mBytesPerRow = uint32_t(bytesPerRow);
    mByteSize = uint32_t(byteSize);
    return true;
}

void CMACBitmap::destroy()
{
    if (mPixels != nullptr) {
        void* raw = nullptr;
        std::memcpy(&raw, mPixels - sizeof(void*), sizeof(void*));
        std::free(raw);
    }
    mPixels = nullptr;
    mWidth = mHeight = mBytesPerRow = mByteSize = 0;
}

// The source rectangle is ignored; a null destination draws at the buffer's own size from the
// origin.
void CMACBitmap::drawToContext(void* context, const CRect* destination, const CRect*)
{
    if (mPixels == nullptr || context == nullptr)
        return;
    const CRect whole(0.0, 0.0, double(mWidth), double(mHeight));
    static_cast<IOSGraphicsContext*>(context)->drawImage(mPixels, mWidth, mHeight, mBytesPerRow,
                                                         destination != nullptr ? *destination : whole);
}

}   // namespace Meruv
