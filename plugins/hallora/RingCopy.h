// Block access to the reverb's sample rings, which wrap at their end.
#pragma once

#include <algorithm>

namespace Hallora {

// The largest block the reverb's stages process at once; their block paths keep scratch of it.
constexpr int kMaxBlock = 64;

// n samples from ring positions start, start + 1, ... (0 <= start < length, n <= length).
inline void copyFromRing(const float* ring, int length, int start, float* out, int n)
{
    const int first = std::min(n, length - start);
    std::copy(ring + start, ring + start + first, out);
    std::copy(ring, ring + (n - first), out + first);
}

// The same n samples without a copy where they lie in one piece; scratch holds them otherwise.
inline const float* readRing(const float* ring, int length, int start, int n, float* scratch)
{
    if (start + n <= length) {
        return ring + start;
    }
    copyFromRing(ring, length, start, scratch, n);
    return scratch;
}

// Where n samples for positions start, start + 1, ... are to be written: the ring itself where
// they lie in one piece, scratch otherwise. finishRingWrite completes the write.
inline float* ringWriteTarget(float* ring, int length, int start, int n, float* scratch)
{
    return start + n <= length ? ring + start : scratch;
}

// Copies a target that was scratch into the ring; rings with a guard before them (ring[-1] mirrors
// the last slot) keep it up to date. Returns the position after the last sample written.
inline int finishRingWrite(float* ring, int length, int start, const float* target, int n, bool hasGuard)
{
    if (target != ring + start) {
        const int first = std::min(n, length - start);
        std::copy(target, target + first, ring + start);
        std::copy(target + first, target + n, ring);
    }
    if (hasGuard && start + n >= length) {
        ring[-1] = ring[length - 1];
    }
    const int next = start + n;
    return next >= length ? next - length : next;
}

}   // namespace Hallora
