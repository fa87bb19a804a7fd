// PNG decoding with libpng into a bitmap's pixel buffer.
#include <png.h>

#include <cstring>

#include "CBitmap.h"
#include "IOSBitmap.h"

namespace Meruv {
namespace {

// libpng's messages stay quiet: a damaged image is answered by the load's result.
[[noreturn]] void onPNGError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onPNGWarning(png_structp, png_const_charp)
{}

// The recovery point of one decode. No C++ object lives in this frame or in loadPNGFromStruct, so
// the longjmp of a libpng error skips no destructor.
bool decodeWithRecovery(CBitmap* bitmap, png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    return bitmap->loadPNGFromStruct(png, info);
}

// Premultiplies in place: colour * alpha >> 8 (so an opaque 255 becomes 254), and a transparent
// pixel becomes (0, 0, 0, 0).
void premultiply(unsigned char* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow)
{
    for (uint32_t y = 0; y < height; ++y) {
        unsigned char* pixel = pixels + size_t(y) * bytesPerRow;
        for (uint32_t x = 0; x < width; ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            if (alpha == 0) {
                std::memset(pixel, 0, 4);
                continue;
            }
            pixel[0] = (unsigned char)((pixel[0] * alpha) >> 8);
            pixel[1] = (unsigned char)((pixel[1] * alpha) >> 8);
            pixel[2] = (unsigned char)((pixel[2] * alpha) >> 8);
        }
    }
}

}   // namespace

void IMeruvPNGStream::readCallback(png_struct_def* png, unsigned char* data, size_t length)
{
    if (data == nullptr || length == 0)
        return;
    // A stream that runs dry copies nothing; the zeros left here read as an invalid chunk, so libpng
    // stops with an error instead of decoding stale bytes.
    std::memset(data, 0, length);
    if (IMeruvPNGStream* stream = static_cast<IMeruvPNGStream*>(png_get_io_ptr(png)))
        stream->read(data, length);
}

bool CBitmap::loadFromStream(IMeruvPNGStream* stream)
{
    dispose();
    if (stream == nullptr)
        return false;

    bool decoded = false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPNGError, onPNGWarning);
    if (png != nullptr) {
        png_infop info = png_create_info_struct(png);
        if (info != nullptr) {
            png_set_read_fn(png, stream, IMeruvPNGStream::readCallback);
            decoded = decodeWithRecovery(this, png, info);
        }
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }

    if (!decoded) {
        // Half-decoded pixels are neither complete nor premultiplied: nothing of them is shown. The
        // decoder may have replaced the pixel memory, so the renderer lets go of the old one.
        dispose();
        attachImg(nullptr);
        return false;
    }
    mLoaded = true;
    attachImg(mPixelBuffer);
    return true;
}

bool CBitmap::loadPNGFromStruct(png_struct_def* png, png_info_def* info)
{
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 imageWidth = 0;
    png_uint_32 imageHeight = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &imageWidth, &imageHeight, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (!mPixelBuffer->setSize(imageWidth, imageHeight))
        return false;
    width = double(imageWidth);
    height = double(imageHeight);

    // Every colour type becomes 8-bit blue, green, red, alpha.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        if (bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (bitDepth == 16)
        png_set_strip_16(png);
    png_set_bgr(png);

    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    unsigned char* pixels = mPixelBuffer->getPixelPtr();
    const uint32_t bytesPerRow = mPixelBuffer->getBytesPerRow();
    // The transformations must give exactly four bytes per pixel, or rows would overrun the buffer.
    if (png_get_rowbytes(png, info) != size_t(imageWidth) * 4 || png_get_channels(png, info) != 4 ||
        png_get_bit_depth(png, info) != 8)
        return false;

    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < imageHeight; ++y)
            png_read_row(png, pixels + size_t(y) * bytesPerRow, nullptr);
    png_read_end(png, nullptr);

    premultiply(pixels, imageWidth, imageHeight, bytesPerRow);
    return true;
}

}   // namespace Meruv
