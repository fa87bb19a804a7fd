// The Curvex's 14 parameters: row constants and the static table the effect creates them from.
#pragma once

#include "ParameterPropertySetup.h"

namespace Curvex {

// Numeric IDs equal row numbers. Rows kMix .. kNoiseLink drive the engine by their row number;
// the two scale rows are only read by the editor.
enum : int
{
    kMix,
    kOversampling,
    kLinkCurves,
    kSmoothPositive,
    kSmoothNegative,
    kSmoothLink,
    kPostGain,
    kFilter,
    kFilterPosition,
    kNoisePositive,
    kNoiseNegative,
    kNoiseLink,
    kScalePositive,
    kScaleNegative,
    kNumParams
};

constexpr int kNumEngineParams = kScalePositive;

// Unit type of the scale rows: a plain value without unit text.
constexpr int32_t kUnitScale = 15;

extern const Tarsis::ParameterPropertySetup gCurvexParams[kNumParams];

}   // namespace Curvex
