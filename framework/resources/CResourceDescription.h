// A bitmap resource named by description rather than by archive entry.
#pragma once

namespace Meruv {

// Kept for the bitmap interface that accepts one. No description designates data in this
// system: the stream for a description opens nothing, so such bitmaps stay empty.
struct CResourceDescription
{
    long id = 0;
    const char* name = nullptr;
};

}   // namespace Meruv
