// Shared helpers of the vector-library tests: the table of lengths, guarded misaligned buffers and
// reproducible test signals.
#pragma once

#include "ipp.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace ipptest {

// Lengths that hit empty, scalar, vector-width and tail cases.
inline constexpr int kLengths[] = {0, 1, 3, 4, 5, 15, 16, 17, 64, 1000};

// An output buffer that starts one element past a 64-byte boundary (so no vector routine can rely on
// alignment) with guard elements on both sides that a correct routine never writes.
template <typename T> class Guarded
{
public:
    static constexpr int kGuard = 16;

    Guarded(int len, T guardValue) : mLength(len), mGuardValue(guardValue)
    {
        const int total = len + 2 * kGuard + 1;
        mBlock = reinterpret_cast<T*>(ippsMalloc_8u(static_cast<int>(total * sizeof(T))));
        for (int i = 0; i < total; ++i)
            mBlock[i] = guardValue;
    }
    // Holds a copy of a signal from ramp(), whose last (spare) element is not part of it.
    Guarded(const std::vector<T>& values, T guardValue)
        : Guarded(static_cast<int>(values.size()) - 1, guardValue)
    {
        std::memcpy(data(), values.data(), static_cast<std::size_t>(mLength) * sizeof(T));
    }
    ~Guarded() { ippsFree(mBlock); }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    T* data() { return mBlock + 1 + kGuard; }

    bool guardsIntact() const
    {
        for (int i = 0; i < 1 + kGuard; ++i)
            if (std::memcmp(&mBlock[i], &mGuardValue, sizeof(T)) != 0)
                return false;
        for (int i = 1 + kGuard + mLength; i < mLength + 2 * kGuard + 1; ++i)
            if (std::memcmp(&mBlock[i], &mGuardValue, sizeof(T)) != 0)
                return false;
        return true;
    }

private:
    int mLength;
    T mGuardValue;
    T* mBlock = nullptr;
};

// len reproducible values in -4..4 of mixed sign and size, plus one spare element so that data() is
// never null, even for len 0.
inline std::vector<Ipp32f> ramp(int len, unsigned seed = 1)
{
    std::vector<Ipp32f> values(static_cast<std::size_t>(len) + 1);
    unsigned state = seed * 2654435761u + 12345u;
    for (auto& v : values) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<Ipp32f>(static_cast<int>(state >> 8) % 8001 - 4000) / 1000.0f;
    }
    return values;
}

}   // namespace ipptest
