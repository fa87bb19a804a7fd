// Copies BGRA pixels into an X11 drawable.
#pragma once

#include <cstdint>

struct _XDisplay;
struct _XGC;

namespace Meruv {
namespace X11 {

// The visual our windows are made with: 24-bit TrueColor when the server has one, else the
// default visual when that is TrueColor. False when neither exists (the backend then cannot open).
struct X11VisualChoice
{
    void* visual = nullptr;   // the Xlib Visual*
    int depth = 0;
    unsigned long colormap = 0;   // made for the visual; freed by releaseVisual
};
bool chooseVisual(_XDisplay* display, X11VisualChoice& choice);
void releaseVisual(_XDisplay* display, X11VisualChoice& choice);

// Puts the part (sourceX, sourceY, width, height) of a BGRA buffer (rows top to bottom,
// bytesPerRow apart; alpha ignored) at (destX, destY) of drawable. The part is clipped to the
// buffer. Pixels whose layout matches the visual (blue in the low byte of a 32-bit word) go out
// without a copy; any other TrueColor layout is converted first. UI thread.
void putPixels(_XDisplay* display, unsigned long drawable, _XGC* gc, void* visual, int depth,
               const unsigned char* pixels, uint32_t bufferWidth, uint32_t bufferHeight, uint32_t bytesPerRow,
               int sourceX, int sourceY, int width, int height, int destX, int destY);

}   // namespace X11
}   // namespace Meruv
