// A fixed-length delay line for one modulated setting of the Holdwane engine.
#pragma once

#include <algorithm>
#include <array>

namespace libFX {

// A setting is written once per sample of a sub-block; the value the last write replaced comes
// back, so every setting takes effect Length samples after it was computed. The values of one
// sub-block are all alike, so writes fill runs; settings applied per sample ramp through the line
// instead and come back sample for sample. Audio thread; never allocates.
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

    // Writes count values that move in a straight line from `from` (not written) to `to` (the
    // last one), and hands out the values they replace, one per sample, in replaced.
    void writeRamp(float from, float to, int count, float* replaced)
    {
        const float step = (to - from) / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            replaced[i] = mValues[mPosition];
            mValues[mPosition] = i + 1 == count ? to : from + step * static_cast<float>(i + 1);
            if (++mPosition == Length) {
                mPosition = 0;
            }
        }
    }

    static constexpr int length() { return Length; }

private:
    std::array<float, Length> mValues{};
    int mPosition = 0;
};

}   // namespace libFX
