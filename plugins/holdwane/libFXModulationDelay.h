// A fixed-length delay line for one modulated setting of the Holdwane engine.
#pragma once

#include <algorithm>
#include <array>

namespace libFX {

// A setting is written once per sample of a sub-block; the value the last write replaced comes
// back, so every setting takes effect Length samples after it was computed. The values of one
// sub-block are all alike, so writes fill runs. Audio thread; never allocates.
template <int Length> class libFXModulationDelay
{
public:
    void fill(float value)
    {
        mValues.fill(value);
        mPosition = 0;
    }

    // Writes value count times (count >= 1); answers the value the last write replaced.
    float write(float value, int count)
    {
        const float replaced = count > Length ? value : mValues[(mPosition + count - 1) % Length];
        int remaining = std::min(count, Length);
        while (remaining > 0) {
            const int run = std::min(remaining, Length - mPosition);
            std::fill_n(mValues.begin() + mPosition, run, value);
            remaining -= run;
            mPosition = (mPosition + run) % Length;
        }
        if (count > Length) {
            mPosition = static_cast<int>((mPosition + static_cast<long long>(count - Length)) % Length);
        }
        return replaced;
    }

    static constexpr int length() { return Length; }

private:
    std::array<float, Length> mValues{};
    int mPosition = 0;
};

}   // namespace libFX
