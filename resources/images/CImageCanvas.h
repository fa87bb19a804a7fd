// The picture one image recipe draws into: frames stacked vertically, written out as a PNG.
#pragma once

#include "wuRzAGG.h"

#include <string>
#include <vector>

namespace ImageGenerator {

// One colour, straight (not premultiplied) red, green, blue, alpha.
using Colour = agg::rgba8;

// A canvas of frameCount frames of frameWidth x frameHeight pixels, one under the other, starting
// transparent. Recipes draw with the renderer (agg()) in image coordinates; beginFrame(i) clips to
// frame i and answers its top edge. Text is drawn in Liberation Sans (grey-scale glyphs, so edges
// stay clean on transparent pixels). Build-time tool, one thread.
class CImageCanvas
{
public:
    CImageCanvas(int frameWidth, int frameHeight, int frameCount);
    CImageCanvas(const CImageCanvas&) = delete;
    CImageCanvas& operator=(const CImageCanvas&) = delete;

    int frameWidth() const { return mFrameWidth; }
    int frameHeight() const { return mFrameHeight; }
    int frameCount() const { return mFrameCount; }
    int width() const { return mFrameWidth; }
    int height() const { return mFrameHeight * mFrameCount; }

    // The renderer, bound to the whole picture.
    wuRzAGG& agg() { return mCanvas; }
    // Clips to frame index and answers its top edge in image coordinates.
    double beginFrame(int index);
    // Clips to the whole picture again.
    void clipAll();

    // One line of text with its vertical centre at y; align is wuRzAGG's (left, right or centre).
    void text(const char* utf8, double x, double y, double sizePx, Colour colour, bool bold = false,
              wuRzAGG::TextAlignment align = wuRzAGG::AlignCenter);
    double textWidth(const char* utf8, double sizePx, bool bold = false);

    // Writes the picture as an 8-bit RGBA PNG (straight alpha); false with a message on failure.
    bool writePNG(const std::string& path, std::string& error) const;

    // Reads the two faces; the folder comes from the build. False when either is missing.
    static bool loadFonts(const std::string& folder, std::string& error);

private:
    void selectFont(double sizePx, bool bold);

    int mFrameWidth;
    int mFrameHeight;
    int mFrameCount;
    std::vector<unsigned char> mPixels;   // premultiplied BGRA, rows top to bottom
    wuRzAGG mCanvas;
};

}   // namespace ImageGenerator
