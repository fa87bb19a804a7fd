// Helpers of the toolkit tests.
#include "ToolkitTestSupport.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Meruv::ToolkitTest {
namespace {

// Encodes test images to PNG in memory, feeds bytes back through a stream and examines drawn BGRA
// pixels. encodePNG owns every buffer and the libpng structures, and hands them to
// writeWithRecovery, whose output arrives piece by piece through this callback in the vector
// registered as io pointer. On the reading side inkBands relies on inkBounds, which in turn relies
// on pixelAt.
void appendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes straight to a vector, so there is nothing to flush. A null flush callback would make
// libpng fall back on its stdio one, which takes the io pointer for a FILE.
void flushNothing(png_structp)
{}

size_t rowBytes(const PNGImage& image)
{
    int channels = 1;
    switch (image.colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        channels = 2;
        break;
    case PNG_COLOR_TYPE_RGB:
        channels = 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        channels = 4;
        break;
    default:
        break;
    }
    // Rounds up to whole bytes, as packed rows start on a byte boundary: 9 grey pixels of 1 bit
    // give (9 + 7) / 8 = 2 bytes. Palette images count as one channel.
    return (size_t(image.width) * size_t(channels) * size_t(image.bitDepth) + 7) / 8;
}

// The libpng calls, with no C++ object in this frame: a writer error leaves it by longjmp.
bool writeWithRecovery(png_structp png, png_infop info, const PNGImage& image,
                       std::vector<unsigned char>* out, png_color* palette, int paletteSize, png_bytep* rows)
{
    // Returns zero when first called. A libpng error in a later call jumps back here with a
    // nonzero value, and the function reports failure.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    // The writer takes images wider than the reader accepts, for the size-limit test.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (paletteSize > 0)
        png_set_PLTE(png, info, palette, paletteSize);
    if (!image.transparency.empty())
        png_set_tRNS(png, info, image.transparency.data(), int(image.transparency.size()), nullptr);
    // Zero is a valid grey sample, so only a negative value means that no transparent grey is set.
    if (image.transparentGrey >= 0) {
        png_color_16 grey{};
        grey.gray = png_uint_16(image.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_write_info(png, info);
    // Handles the interlace passes itself, so the same row pointers serve for both layouts.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}   // namespace

std::vector<unsigned char> encodePNG(const PNGImage& image)
{
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < image.paletteRGB.size(); i += 3)
        palette.push_back(png_color{image.paletteRGB[i], image.paletteRGB[i + 1], image.paletteRGB[i + 2]});
    const size_t stride = rowBytes(image);
    std::vector<unsigned char> samples = image.samples;
    // Pads missing samples with zeros so that each row pointer covers a full stride. It must come
    // before the pointers are taken, since resizing can move the storage.
    samples.resize(stride * image.height);
    std::vector<png_bytep> rows;
    for (uint32_t y = 0; y < image.height; ++y)
        rows.push_back(samples.data() + y * stride);

    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool written =
        writeWithRecovery(png, info, image, &out, palette.data(), int(palette.size()), rows.data());
    png_destroy_write_struct(&png, &info);
    // An error can strike after some bytes were delivered; dropping them makes an empty result the
    // sign of failure.
    if (!written)
        out.clear();
    return out;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered data may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

void MemoryPNGStream::read(unsigned char* data, size_t length)
{
    // The position never passes the size, so the subtraction cannot wrap. With 10 bytes held and 8
    // read, a request for 4 copies 2 and leaves the rest of the buffer untouched.
    const size_t available = std::min(length, mBytes.size() - mPosition);
    if (available == 0)
        return;
    std::memcpy(data, mBytes.data() + mPosition, available);
    mPosition += available;
}

Pixel pixelAt(const unsigned char* pixels, uint32_t bytesPerRow, int x, int y)
{
    const unsigned char* p = pixels + size_t(y) * bytesPerRow + size_t(x) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

CRect inkBounds(const unsigned char* pixels, uint32_t bytesPerRow, const CRect& area)
{
    // The extremes lie outside any real coordinate, so the first ink pixel replaces all four, and
    // a right edge still at -1 means that none was found. Opaque black counts as ink, since its
    // alpha is not zero.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int y = int(area.top); y < int(area.bottom); ++y)
        for (int x = int(area.left); x < int(area.right); ++x)
            if (!(pixelAt(pixels, bytesPerRow, x, y) == Pixel{0, 0, 0, 0})) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right < 0)
        return CRect();
    return CRect(left, top, right, bottom);
}

std::vector<std::pair<int, int>> inkBands(const unsigned char* pixels, uint32_t bytesPerRow,
                                          const CRect& area)
{
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = int(area.top); y < int(area.bottom); ++y) {
        CRect row(area.left, y, area.right, y + 1);
        const bool ink = !inkBounds(pixels, bytesPerRow, row).isEmpty();
        if (ink && !inBand)
            bands.push_back({y, y + 1});
        // Moves the end of the open band along with each inked row. Ink in rows 2, 3 and 6 gives
        // the pairs (2, 4) and (6, 7).
        if (ink)
            bands.back().second = y + 1;
        inBand = ink;
    }
    return bands;
}

}   // namespace Meruv::ToolkitTest
