// Band smoothing of a fingerprint: band maxima joined by raised-cosine steps between band centres.
#include "ReactolFingerprint.h"

#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>

namespace Reactol {

namespace {

constexpr int kJoinTableSize = 65535;
constexpr float kLowestBandHz = 25.0f;
constexpr float kHighestBandHz = 22050.0f;
constexpr int kTopBin = kBinCount - 1;   // 8192

// 0.5 x (1 - cos(pi x i / 65535)), shared by every instance and built once.
const float* joinTable()
{
    static const struct Table
    {
        Table()
        {
            for (int i = 0; i < kJoinTableSize; ++i) {
                values[i] = static_cast<float>(0.5 * (1.0 - std::cos(M_PI * i / kJoinTableSize)));
            }
        }
        float values[kJoinTableSize];
    } table;
    return table.values;
}

int binOf(float hz)
{
    return std::clamp(static_cast<int>(hz / kBinWidthHz), 0, kTopBin);
}

}   // namespace

void fillLevels(float* levels, int count, float level)
{
    Core::BufferSet_32f(level, levels, count);
}

void sanitizeLevels(float* levels, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(levels[i])) {
            levels[i] = kFloorDb;
        } else {
            levels[i] = std::clamp(levels[i], -kLevelLimitDb, kLevelLimitDb);
        }
    }
}

void processResolutionFilter(fingerprint_t* fp, int bands)
{
    if (!fp || bands < 1 || bands > kMaxBands) {
        return;
    }
    const float* table = joinTable();

    // Band edges: 0, then 25 Hz times powers of 882^(1/N), then 22050 Hz; a 0 ends the list.
    float edges[kMaxBands + 3];
    const float exponent = 1.0f / static_cast<float>(bands);
    const double ratio =
        std::pow(static_cast<double>(kHighestBandHz / kLowestBandHz), static_cast<double>(exponent));
    edges[0] = 0.0f;
    for (int k = 0; k < bands; ++k) {
        edges[k + 1] = static_cast<float>(kLowestBandHz * std::pow(ratio, k));
    }
    edges[bands + 1] = kHighestBandHz;
    edges[bands + 2] = 0.0f;

    fillLevels(fp->bandCurve, kFFTSize, kFloorDb);
    fp->storedMagnitudes[0] = kFloorDb;

    // Each band takes the loudest bin it holds.
    for (int j = 0; j <= bands && edges[j + 1] > 0.0f; ++j) {
        const int lo = binOf(edges[j]);
        const int hi = binOf(edges[j + 1]);
        float level = kFloorDb;
        Core::BufferMax_32f(fp->storedMagnitudes + lo, hi - lo, &level);
        fillLevels(fp->bandCurve + lo, hi - lo, std::max(level, kFloorDb));
    }

    // From one band centre to the next the curve moves along the join table. Its index is limited
    // to the first quarter of the table, so a join moves 14.6 % of the way and the rest of the step
    // comes at the next centre: the matching has always sounded that way.
    float from = fp->bandCurve[0];
    int start = 0;
    for (int j = 0; j <= bands; ++j) {
        const int centre = binOf((edges[j] + edges[j + 1]) * 0.5f);
        const float level = fp->bandCurve[centre];
        if (j < bands) {
            fp->bandValues[j] = level;
        }
        const int span = centre - start;
        if (span > 0 && level != from) {
            for (int i = 0; i < span; ++i) {
                const float position =
                    std::clamp(static_cast<float>(i) / static_cast<float>(span), 0.0f, 1.0f);
                const int index =
                    std::clamp(static_cast<int>(position * (kJoinTableSize - 1)), 0, kFFTSize - 1);
                fp->bandCurve[start + i] = from + (level - from) * table[index];
            }
        }
        start = centre;
        from = level;
    }
}

}   // namespace Reactol
