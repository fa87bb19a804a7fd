// CImageCanvas: the picture, its frames, text in Liberation Sans and the PNG writer.
#include "CImageCanvas.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace ImageGenerator {

namespace {

// The faces, read once; the renderer keeps pointers into them.
std::vector<char> gRegularFace;
std::vector<char> gBoldFace;

// Replaces bytes with the whole file. An empty file counts as a failure, just like one that cannot
// be opened.
bool readFile(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

}   // namespace

// Fills the two shared face buffers, so it has to succeed before a canvas draws or measures text.
// Loading again may move the bytes the renderer points into.
bool CImageCanvas::loadFonts(const std::string& folder, std::string& error)
{
    const std::string regular = folder + "/LiberationSans-Regular.ttf";
    const std::string bold = folder + "/LiberationSans-Bold.ttf";
    if (!readFile(regular, gRegularFace)) {
        error = "cannot read " + regular;
        return false;
    }
    if (!readFile(bold, gBoldFace)) {
        error = "cannot read " + bold;
        return false;
    }
    return true;
}

// Frames are stacked vertically in one buffer of four bytes per pixel, zeroed so that undrawn
// areas stay transparent. The canvas draws straight into mPixels, which therefore must keep its
// size and address.
CImageCanvas::CImageCanvas(int frameWidth, int frameHeight, int frameCount)
    : mFrameWidth(frameWidth), mFrameHeight(frameHeight), mFrameCount(frameCount),
      mPixels(size_t(frameWidth) * size_t(frameHeight) * size_t(frameCount) * 4u, 0)
{
    mCanvas.attach(mPixels.data(), unsigned(width()), unsigned(height()), width() * 4);
    // wuRzAGG::font() reads the hint mode when it selects a face, so it is set before any text.
    mCanvas.textHints(wuRzAGG::NoHinting);
    clipAll();
}

// Confines drawing to one frame and returns its top edge, which callers add to their y values:
// frame 1 of a 49 pixel high button spans 49 to 98. The clip stays until the next beginFrame() or
// clipAll().
double CImageCanvas::beginFrame(int index)
{
    const double top = double(index) * mFrameHeight;
    mCanvas.clipBox(0.0, top, mFrameWidth, top + mFrameHeight);
    return top;
}

void CImageCanvas::clipAll()
{
    mCanvas.clipBox(0.0, 0.0, width(), height());
}

void CImageCanvas::selectFont(double sizePx, bool bold)
{
    const std::vector<char>& face = bold ? gBoldFace : gRegularFace;
    mCanvas.font(bold ? "LiberationSans-Bold" : "LiberationSans-Regular", face.data(), long(face.size()),
                 sizePx, wuRzAGG::GrayFontCache);
}

// y is the vertical centre of a capital letter, and the start point is cut to whole pixels. The
// font, the fill colour and the disabled line remain set on the canvas afterwards.
void CImageCanvas::text(const char* utf8, double x, double y, double sizePx, Colour colour, bool bold,
                        wuRzAGG::TextAlignment align)
{
    selectFont(sizePx, bold);
    mCanvas.fillColor(colour);
    mCanvas.noLine();
    mCanvas.textAlignment(align, wuRzAGG::AlignCenter);
    mCanvas.text(x, y, utf8, true);
}

double CImageCanvas::textWidth(const char* utf8, double sizePx, bool bold)
{
    selectFont(sizePx, bold);
    return mCanvas.textWidth(utf8);
}

// Writes to a temporary file and renames it only once complete, so a failed write does not leave
// half a picture at path.
bool CImageCanvas::writePNG(const std::string& path, std::string& error) const
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write " + temporary;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Constructed before setjmp, so an error jump does not skip its destructor.
    std::vector<png_byte> row(size_t(width()) * 4u);
    // Volatile: libpng reports errors by longjmp back to the setjmp below.
    volatile bool written = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width()), png_uint_32(height()), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        for (int y = 0; y < height(); ++y) {
            const unsigned char* source = mPixels.data() + size_t(y) * size_t(width()) * 4u;
            for (int x = 0; x < width(); ++x) {
                // Drawn over transparency the buffer holds colour times coverage: divide it out.
                const unsigned blue = source[x * 4 + 0];
                const unsigned green = source[x * 4 + 1];
                const unsigned red = source[x * 4 + 2];
                const unsigned alpha = source[x * 4 + 3];
                // Rounds to nearest: 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap
                // catches a channel that exceeds its alpha, and alpha 0 avoids the division.
                const auto straight = [alpha](unsigned c) {
                    return png_byte(alpha == 0 ? 0 : std::min(255u, (c * 255u + alpha / 2u) / alpha));
                };
                // The buffer is ordered blue, green, red, alpha; PNG wants red first.
                row[size_t(x) * 4u + 0] = straight(red);
                row[size_t(x) * 4u + 1] = straight(green);
                row[size_t(x) * 4u + 2] = straight(blue);
                row[size_t(x) * 4u + 3] = png_byte(alpha);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Buffered bytes may reach the disk only here, so a failing close also counts as a failed
    // write.
    if (std::fclose(file) != 0) {
        written = false;
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}   // namespace ImageGenerator
