// The byte source the toolkit's PNG decoder reads a bitmap from.
#pragma once

#include <cstddef>

struct png_struct_def;

namespace Meruv {

// Implemented by the resource, resource-description and file streams; main thread only.
class IMeruvPNGStream
{
public:
    virtual ~IMeruvPNGStream() = default;

    // Delivers the next length bytes of PNG data into data.
    virtual void read(unsigned char* data, size_t length) = 0;

    // The read function handed to libpng, with the stream as its I/O pointer. Defined by the
    // toolkit's PNG decoder, which is the only code that links libpng.
    static void readCallback(png_struct_def* png, unsigned char* data, size_t length);
};

}   // namespace Meruv
