// Pixel buffers, fonts and PNG output shared by the renderer tests.
#include "RendererTestSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include <png.h>

namespace RendererTest {

namespace {
// Gives the renderer tests a pixel buffer that can reveal writes outside its bounds, PNG output,
// and cached font files. Pixel access goes through offsetOf, so reading, filling, counting and
// saving work alike for top-down and bottom-up rows. Guard bytes are laid down once at
// construction and compared later by guardsIntact.
constexpr unsigned char kGuardByte = 0xA5;
}

// The row size is needed to size mBytes, so it must be declared before it. A 4 x 1 buffer without
// padding takes 16 bytes plus two guards of 64, 144 in all.
PixelBuffer::PixelBuffer(unsigned width, unsigned height, bool bottomUp, unsigned padBytes)
    : mWidth(width), mHeight(height), mBottomUp(bottomUp), mRowBytes(size_t(width) * 4 + padBytes),
      mBytes(mRowBytes * height + 2 * kGuard, 0)
{
    std::fill(mBytes.begin(), mBytes.begin() + kGuard, kGuardByte);
    std::fill(mBytes.end() - kGuard, mBytes.end(), kGuardByte);
}

// Does no range check: x and y must lie inside the image. In a bottom-up 4 x 3 buffer without
// padding, pixel (1, 0) is in stored row 2, at 64 + 32 + 4 = 100.
size_t PixelBuffer::offsetOf(unsigned x, unsigned y) const
{
    size_t row = mBottomUp ? (mHeight - 1 - y) : y;
    return kGuard + row * mRowBytes + size_t(x) * 4;
}

Pixel PixelBuffer::at(unsigned x, unsigned y) const
{
    const unsigned char* p = mBytes.data() + offsetOf(x, y);
    return Pixel{p[0], p[1], p[2], p[3]};
}

void PixelBuffer::set(unsigned x, unsigned y, Pixel p)
{
    unsigned char* d = mBytes.data() + offsetOf(x, y);
    d[0] = p.b;
    d[1] = p.g;
    d[2] = p.r;
    d[3] = p.a;
}

void PixelBuffer::fill(Pixel p)
{
    for (unsigned y = 0; y < mHeight; ++y) {
        for (unsigned x = 0; x < mWidth; ++x) {
            set(x, y, p);
        }
    }
}

// Checks both guards in one pass, the front one forwards and the back one from the last byte
// inwards. Row padding is not covered.
bool PixelBuffer::guardsIntact() const
{
    for (size_t i = 0; i < kGuard; ++i) {
        if (mBytes[i] != kGuardByte || mBytes[mBytes.size() - 1 - i] != kGuardByte) {
            return false;
        }
    }
    return true;
}

unsigned PixelBuffer::countNot(Pixel p) const
{
    unsigned count = 0;
    for (unsigned y = 0; y < mHeight; ++y) {
        for (unsigned x = 0; x < mWidth; ++x) {
            count += at(x, y) == p ? 0 : 1;
        }
    }
    return count;
}

// Returns false when the file can't be opened, libpng fails to set up or reports an error, or
// closing fails.
bool PixelBuffer::writePng(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null tests must come first, as png_jmpbuf needs a valid png. Errors in later libpng
    // calls jump back here with a nonzero value.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, mWidth, mHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(size_t(mWidth) * 4);
    for (unsigned y = 0; y < mHeight; ++y) {
        for (unsigned x = 0; x < mWidth; ++x) {
            // Stored premultiplied; PNG wants straight alpha.
            Pixel p = at(x, y);
            // Alpha 0 gives 0 and avoids dividing by zero. With alpha 128, a channel of 64 becomes
            // 127, while 200 would give 398 and is capped at 255.
            auto straight = [&](uint8_t c) { return p.a == 0 ? 0 : std::min(255, c * 255 / p.a); };
            row[x * 4 + 0] = uint8_t(straight(p.r));
            row[x * 4 + 1] = uint8_t(straight(p.g));
            row[x * 4 + 2] = uint8_t(straight(p.b));
            row[x * 4 + 3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error may only show up here.
    return std::fclose(file) == 0;
}

// Reads each file once. The reference stays valid as other fonts are added, since map entries
// don't move; a missing file is remembered as empty and not tried again.
const std::vector<char>& fontBytes(const std::string& fileName)
{
    static std::map<std::string, std::vector<char>> loaded;
    auto found = loaded.find(fileName);
    if (found != loaded.end()) {
        return found->second;
    }
    std::ifstream in(std::string(TARSIS_FONT_DIR) + "/" + fileName, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loaded.emplace(fileName, std::move(bytes)).first->second;
}

std::string outputPath(const std::string& fileName)
{
    return std::string(TARSIS_TEST_BINARY_DIR) + "/" + fileName;
}

}   // namespace RendererTest
