// The shared bitmaps of the Sweepling's editor, loaded from the bundle's archive.
#pragma once

namespace Meruv {
class CBitmap;
}

namespace Sweepling {

// The filter-slope switch: two frames 22 px high (12 dB off, 24 dB on). Shared by every editor
// of the process; each takes a reference when it is built and gives it back when destroyed.
extern Meruv::CBitmap* gHorizDip;
inline constexpr const char* kHorizDipImage = "HorizDip.png";
inline constexpr int kHorizDipFrameHeight = 22;

}   // namespace Sweepling
