// Load-time fill of the table LFO's shape tables.
#include "LFOTables.h"

#include <cmath>

namespace libFX {

float __gSineTbl[kLFOTableSize];
float __gSineTblUnipolar[kLFOTableSize];
float __gRampDownBendUpTbl[kLFOTableSize];
float __gRampUpBendUpTbl[kLFOTableSize];
float __gRampUpBendDownTbl[kLFOTableSize];
float __gRampDownBendDownTbl[kLFOTableSize];
float __gSquareRoundedTbl[kLFOTableSize];
float __gPeakTblUnipolar[kLFOTableSize];
float __gPeakTbl[kLFOTableSize];
float __gPeakSoftTblUnipolar[kLFOTableSize];
float __gPeakSoftTbl[kLFOTableSize];

namespace {

// A ramp bent toward its end: 11 x / (10 x + 1) runs from 0 to 1 with a steep start.
float bend(float x)
{
    return 11.0f * x / (10.0f * x + 1.0f);
}

float roundedSquare(float x)
{
    float h = (2.0f * std::fabs(2.0f * x - 1.0f) - 1.0f) * 2.5f;
    h = std::fmin(1.0f, std::fmax(-1.0f, h));
    if (h > 0.0f) {
        return 21.0f * h / (20.0f * h + 1.0f);
    }
    return -(21.0f * -h / (20.0f * -h + 1.0f));
}

float gaussian(float x, float width)
{
    const float u = (0.5f - x) / width;
    return std::exp(-u * u / 2.0f);
}

// The tables are part of the library's load: a shape read before any engine exists
// must already see them.
struct CLFOTableLoader
{
    CLFOTableLoader() { initializeLFOTables(); }
};
const CLFOTableLoader gLFOTableLoader;

}   // namespace

void initializeLFOTables()
{
    const double twoPi = 2.0 * 3.14159265358979323846;
    for (int i = 0; i < kLFOTableSize; ++i) {
        const float x = static_cast<float>(i) / kLFOTableSize;
        const double sine = std::sin(twoPi * i / kLFOTableSize);
        __gSineTbl[i] = static_cast<float>(sine);
        __gSineTblUnipolar[i] = static_cast<float>((sine + 1.0) / 2.0);
        __gRampDownBendUpTbl[i] = 2.0f * bend(1.0f - x) - 1.0f;
        __gRampUpBendUpTbl[i] = 2.0f * bend(x) - 1.0f;
        __gRampUpBendDownTbl[i] = 2.0f * (1.0f - bend(1.0f - x)) - 1.0f;
        __gRampDownBendDownTbl[i] = 2.0f * (1.0f - bend(x)) - 1.0f;
        __gSquareRoundedTbl[i] = roundedSquare(x);
        __gPeakTblUnipolar[i] = gaussian(x, 0.035f);
        __gPeakTbl[i] = 2.0f * __gPeakTblUnipolar[i] - 1.0f;
        __gPeakSoftTblUnipolar[i] = gaussian(x, 0.15f);
        __gPeakSoftTbl[i] = 2.0f * __gPeakSoftTblUnipolar[i] - 1.0f;
    }
}

float readLFOTable(const float* table, float phase)
{
    float fraction = phase - std::trunc(phase);
    if (fraction < 0.0f) {
        fraction += 1.0f;
    }
    if (!(fraction >= 0.0f && fraction < 1.0f)) {
        fraction = 0.0f;   // NaN or infinity, or a tiny negative fraction that rounded up to 1
    }
    return table[static_cast<int>(fraction * kLFOTableSize)];
}

}   // namespace libFX
