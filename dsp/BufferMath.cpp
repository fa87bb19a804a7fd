// Stereo buffer copy on the vector library.
#include "BufferMath.h"

#include "ipps.h"

#include <climits>

namespace DSP {
namespace BufferMath {

void copyStereoBuffer(float** dst, float** src, long n)
{
    if (n <= 0)
        return;
    const int count = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    ippsCopy_32f(src[0], dst[0], count);
    ippsCopy_32f(src[1], dst[1], count);
}

}   // namespace BufferMath
}   // namespace DSP
