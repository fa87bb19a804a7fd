// XPutImage from the toolkit's BGRA buffers, with a conversion for unusual TrueColor layouts.
#include "X11Blit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace Meruv {
namespace X11 {
namespace {

// Picks the visual for our windows and sends rectangles of BGRA pixels to the server in that
// visual's format. chooseVisual() comes first, its result goes into putPixels(), and
// releaseVisual() gives the colormap back. putPixels() clips the rectangle, then either points an
// XImage at the caller's buffer or fills a converted copy through scaleChannel(). The two paths
// differ in who owns the image data, and so in how the image is destroyed.
int shiftOfMask(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int bitsOfMask(unsigned long mask)
{
    int bits = 0;
    for (; mask != 0; mask >>= 1)
        bits += int(mask & 1);
    return bits;
}

// Fits an 8-bit value to the channel's width, then moves it into place. For mask 0xf800 (5 bits,
// shift 11) 0xff becomes 0xff >> 3 = 0x1f and then 0xf800; a 10-bit channel shifts the value up by
// 2 first. An empty mask gives 0.
unsigned long scaleChannel(unsigned value, unsigned long mask)
{
    const int bits = bitsOfMask(mask);
    const unsigned long scaled = bits >= 8 ? (unsigned long)value << (bits - 8) : value >> (8 - bits);
    return (scaled << shiftOfMask(mask)) & mask;
}

}   // namespace

bool chooseVisual(Display* display, X11VisualChoice& choice)
{
    const int screen = DefaultScreen(display);
    XVisualInfo info;
    if (XMatchVisualInfo(display, screen, 24, TrueColor, &info)) {
        choice.visual = info.visual;
        choice.depth = info.depth;
    } else {
        Visual* visual = DefaultVisual(display, screen);
        XVisualInfo pattern;
        // VisualIDMask makes Xlib compare the id alone, so the other fields of the pattern can
        // stay unset.
        pattern.visualid = XVisualIDFromVisual(visual);
        int count = 0;
        XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &pattern, &count);
        const bool trueColor = found != nullptr && count > 0 && found[0].c_class == TrueColor;
        if (found != nullptr)
            XFree(found);
        // Leaves choice unchanged and no colormap made, so the caller has nothing to release.
        if (!trueColor)
            return false;
        choice.visual = visual;
        choice.depth = DefaultDepth(display, screen);
    }
    choice.colormap =
        XCreateColormap(display, RootWindow(display, screen), static_cast<Visual*>(choice.visual), AllocNone);
    return true;
}

void releaseVisual(Display* display, X11VisualChoice& choice)
{
    if (display != nullptr && choice.colormap != 0)
        XFreeColormap(display, choice.colormap);
    // With colormap back at 0, a second call frees nothing.
    choice = X11VisualChoice{};
}

void putPixels(Display* display, unsigned long drawable, GC gc, void* visualHandle, int depth,
               const unsigned char* pixels, uint32_t bufferWidth, uint32_t bufferHeight, uint32_t bytesPerRow,
               int sourceX, int sourceY, int width, int height, int destX, int destY)
{
    Visual* visual = static_cast<Visual*>(visualHandle);
    if (display == nullptr || drawable == 0 || pixels == nullptr || visual == nullptr)
        return;
    // Clip the part to the buffer.
    if (sourceX < 0) {
        // Columns left of the buffer are dropped and the destination moves right by as many:
        // sourceX -5, width 20, destX 0 become 0, 15 and 5.
        width += sourceX;
        destX -= sourceX;
        sourceX = 0;
    }
    if (sourceY < 0) {
        height += sourceY;
        destY -= sourceY;
        sourceY = 0;
    }
    width = std::min(width, int(bufferWidth) - sourceX);
    height = std::min(height, int(bufferHeight) - sourceY);
    if (width <= 0 || height <= 0)
        return;

    const bool direct = (depth == 24 || depth == 32) && visual->red_mask == 0xff0000 &&
                        visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    if (direct) {
        // Our memory order blue, green, red, alpha is a little-endian 0xAARRGGBB word; Xlib swaps
        // for a server of the other byte order.
        XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(const_cast<unsigned char*>(pixels)), bufferWidth,
                                     bufferHeight, 32, int(bytesPerRow));
        if (image == nullptr)
            return;
        // XCreateImage fills in the server's byte order, but the order of our buffer is fixed, so
        // it is set here.
        image->byte_order = LSBFirst;
        image->bitmap_bit_order = LSBFirst;
        XPutImage(display, drawable, gc, image, sourceX, sourceY, destX, destY, unsigned(width),
                  unsigned(height));
        image->data = nullptr;   // the pixels are not ours to free
        XDestroyImage(image);
        return;
    }

    // The row length 0 lets Xlib work it out for the depth, so the memory can only be sized from
    // bytes_per_line afterwards.
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(width),
                                 unsigned(height), 32, 0);
    if (image == nullptr)
        return;
    // Has to come from malloc, because XDestroyImage releases it with free().
    image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(height)));
    if (image->data == nullptr) {
        XDestroyImage(image);
        return;
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + size_t(sourceY + y) * bytesPerRow + size_t(sourceX) * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = row + size_t(x) * 4;
            const unsigned long value = scaleChannel(pixel[2], visual->red_mask) |
                                        scaleChannel(pixel[1], visual->green_mask) |
                                        scaleChannel(pixel[0], visual->blue_mask);
            XPutPixel(image, x, y, value);
        }
    }
    // Starts at (0, 0), not at the source position: this image holds only the clipped part.
    XPutImage(display, drawable, gc, image, 0, 0, destX, destY, unsigned(width), unsigned(height));
    XDestroyImage(image);   // frees the converted pixels too
}

}   // namespace X11
}   // namespace Meruv
