// Helpers of the VST 3 base types.
#include "Vst3Types.h"

#include <cstring>

namespace Steinberg {

bool iidEqual(const void* a, const void* b)
{
    return a != nullptr && b != nullptr && std::memcmp(a, b, sizeof(TUID)) == 0;
}

}   // namespace Steinberg
