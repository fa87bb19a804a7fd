// Helpers of the toolkit tests: PNG images written with libpng, a stream over bytes, pixel reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CRect.h"
#include "IMeruvPNGStream.h"

namespace Meruv::ToolkitTest {

// What to write: samples row by row, as libpng expects them for the colour type and bit depth
// (16-bit samples big-endian, sub-byte samples packed).
struct PNGImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0;   // PNG_COLOR_TYPE_…
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned char> samples;        // height rows of packed samples
    std::vector<unsigned char> paletteRGB;     // 3 bytes per entry
    std::vector<unsigned char> transparency;   // tRNS: palette alphas
    int transparentGrey = -1;                  // tRNS of a grey image
};

std::vector<unsigned char> encodePNG(const PNGImage& image);
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

// Hands out the bytes it holds; past the end it copies what remains and then nothing.
class MemoryPNGStream : public IMeruvPNGStream
{
public:
    explicit MemoryPNGStream(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}
    void read(unsigned char* data, size_t length) override;

private:
    std::vector<unsigned char> mBytes;
    size_t mPosition = 0;
};

// One BGRA pixel.
struct Pixel
{
    unsigned char b, g, r, a;
    bool operator==(const Pixel&) const = default;
};
Pixel pixelAt(const unsigned char* pixels, uint32_t bytesPerRow, int x, int y);

// The bounding box of the pixels inside area that differ from (0, 0, 0, 0); empty (all zero) when
// none does. Right and bottom lie outside, as in a CRect.
CRect inkBounds(const unsigned char* pixels, uint32_t bytesPerRow, const CRect& area);
// The separate runs of rows inside area that hold ink, as (first row, row after the last) pairs.
std::vector<std::pair<int, int>> inkBands(const unsigned char* pixels, uint32_t bytesPerRow,
                                          const CRect& area);

}   // namespace Meruv::ToolkitTest
