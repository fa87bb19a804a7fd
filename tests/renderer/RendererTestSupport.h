// Pixel buffers, fonts and PNG output shared by the renderer tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "wuRzAGG.h"

namespace RendererTest {

struct Pixel
{
    uint8_t b, g, r, a;
    bool operator==(const Pixel& other) const
    {
        return b == other.b && g == other.g && r == other.r && a == other.a;
    }
};

// A BGRA buffer of width x height pixels with guard bytes around it; rows may be stored bottom-up.
class PixelBuffer
{
public:
    PixelBuffer(unsigned width, unsigned height, bool bottomUp = false, unsigned padBytes = 0);

    unsigned width() const { return mWidth; }
    unsigned height() const { return mHeight; }
    int stride() const { return mBottomUp ? -int(mRowBytes) : int(mRowBytes); }
    // Start of the memory block (what attach takes); for bottom-up storage the last row.
    unsigned char* data() { return mBytes.data() + kGuard; }
    wuRzAGG::Image image() { return wuRzAGG::Image(data(), mWidth, mHeight, stride()); }

    Pixel at(unsigned x, unsigned y) const;
    void set(unsigned x, unsigned y, Pixel p);
    void fill(Pixel p);
    bool guardsIntact() const;
    // Number of pixels that differ from p.
    unsigned countNot(Pixel p) const;
    bool writePng(const std::string& path) const;

    static constexpr size_t kGuard = 64;

private:
    size_t offsetOf(unsigned x, unsigned y) const;

    unsigned mWidth;
    unsigned mHeight;
    bool mBottomUp;
    size_t mRowBytes;
    std::vector<unsigned char> mBytes;
};

// Bytes of a Liberation Sans face ("LiberationSans-Regular.ttf" or "-Bold.ttf"); empty when missing.
const std::vector<char>& fontBytes(const std::string& fileName);
std::string outputPath(const std::string& fileName);

}   // namespace RendererTest

namespace agg {
inline bool operator==(const rgba8& a, const rgba8& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline std::ostream& operator<<(std::ostream& out, const rgba8& c)
{
    return out << "rgba8(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}   // namespace agg

namespace RendererTest {
inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "bgra(" << int(p.b) << ", " << int(p.g) << ", " << int(p.r) << ", " << int(p.a) << ")";
}
}   // namespace RendererTest
