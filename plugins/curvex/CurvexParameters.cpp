// The Curvex parameter table. String IDs are stored in chunks and presets; they never change.
#include "CurvexParameters.h"

#include "ParameterUnitType.h"

#include <cmath>

namespace Curvex {

namespace {

// The gain factor of a level in dB, as the table's limits have always been computed.
float gainOfDb(float db)
{
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

const float kPostGainMin = gainOfDb(-12.0f);   // 0.2511886
const float kPostGainMax = gainOfDb(12.0f);    // 3.981072
const float kNoiseMin = gainOfDb(-96.0f);      // 1.5848926e-05
const float kNoiseMax = gainOfDb(-12.0f);
const float kNoiseDefault = gainOfDb(-60.0f);   // 0.001

}   // namespace

using namespace Tarsis;

// The short name of kFilterPosition is "FllterPosPre"; hosts have shown it that way.
// clang-format off
const ParameterPropertySetup gCurvexParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kUnitPercent, kMix},
    {"Oversampling", "Oversampling", "Oversampling", 0.0f, 4.0f, 1.0f, 1.0f, true, 0.0f, kUnitInteger, kOversampling},
    {"LinkCurves", "Link Curves", "Link Curves", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kLinkCurves},
    {"SmoothPositive", "Smooth Positive", "SmoothPositive", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitPercent, kSmoothPositive},
    {"SmoothNegative", "Smooth Negative", "SmoothNegative", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitPercent, kSmoothNegative},
    {"SmoothLink", "Smooth Link", "Smooth Link", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kSmoothLink},
    {"PostGain", "Post Gain", "Post Gain", kPostGainMin, kPostGainMax, 1.0f, 1.0f, true, 2.65f, kUnitGainDb, kPostGain},
    {"Filter", "Filter", "Filter", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitPercentPlain, kFilter},
    {"FilterPosPre", "Filter Position Pre", "FllterPosPre", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kFilterPosition},
    {"NoisePositive", "Noisefloor Positive", "NoisefloorPositive", kNoiseMin, kNoiseMax, kNoiseDefault, kNoiseDefault, true, 10.0f, kUnitGainDb, kNoisePositive},
    {"NoiseNegative", "Noisefloor Negative", "NoisefloorNegative", kNoiseMin, kNoiseMax, kNoiseDefault, kNoiseDefault, true, 10.0f, kUnitGainDb, kNoiseNegative},
    {"NoiseLink", "Noisefloor Link", "NoisefloorLink", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kNoiseLink},
    {"ScalePositive", "Scale Positive", "ScalePositive", -1.0f, 1.0f, -1.0f, -1.0f, false, 0.0f, kUnitScale, kScalePositive},
    {"ScaleNegative", "Scale Negative", "ScaleNegative", -1.0f, 1.0f, -1.0f, -1.0f, false, 0.0f, kUnitScale, kScaleNegative},
};
// clang-format on

}   // namespace Curvex
