// The Sibilo parameter table and its value texts. String IDs are stored in chunks; they never change.
#include "SibiloParameters.h"

#include "ParameterUnitType.h"

#include <cstdio>

namespace Sibilo {

namespace {

// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 32;

// Gain factors of the rows: 10^(dB / 20).
constexpr float kPlus24Db = 15.848933f;
constexpr float kPlus3Db = 1.4125376f;
constexpr float kMinus24Db = 0.063095726f;
constexpr float kMinus96Db = 0.000015848926f;
// Range spans -24 .. +24 dB.
constexpr float kNegativeRange = kMinus24Db;
constexpr float kPositiveRange = kPlus24Db;

}   // namespace

// clang-format off
const Tarsis::ParameterPropertySetup gSibiloParams[kNumParams] = {
    {"Sidechain", "Sidechain", "Sidechain", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, kSidechain},
    {"DetectionGain", "Detection Gain", "Detection Gain", kMinus24Db, kPlus24Db, kPlus3Db, kPlus3Db, true, 15.0f, Tarsis::kUnitGainDb, kDetectionGain},
    {"LowFrequency", "Low Frequency", "Low Frequency", 4000.0f, 12000.0f, 6000.0f, 6000.0f, true, 0.0f, Tarsis::kUnitHertz, kLowFrequency},
    {"HighFrequency", "High Frequency", "High Frequency", 4000.0f, 12000.0f, 8000.0f, 8000.0f, true, 0.0f, Tarsis::kUnitHertz, kHighFrequency},
    {"DetectionSolo", "Detection Solo", "Detection Solo", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, kDetectionSolo},
    {"ProcessingSolo", "Processing Solo", "Processing Solo", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, kProcessingSolo},
    {"Threshold", "Threshold", "Threshold", kMinus96Db, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitGainDb, kThreshold},
    {"Range", "Range", "Range", kNegativeRange, kPositiveRange, 1.0f, 1.0f, true, 15.0f, Tarsis::kUnitGainDb, kRange},
    {"ProcessWidth", "Processing Width", "Processing Width", 0.1f, 1.0f, 0.5f, 0.5f, true, 0.25f, Tarsis::kUnitPercent, kProcessWidth},
    {"Speed", "Speed", "Speed", 0.01f, 1.0f, 0.8f, 0.8f, true, 0.0f, Tarsis::kUnitPercent, kSpeed},
};
// clang-format on

void ppWidthRenderFunction(float value, char* text, bool)
{
    if (text != nullptr) {
        std::snprintf(text, kTextRoom, "%.2f Oct.", static_cast<double>(value));
    }
}

void ppSpeedRenderFunction(float value, char* text, bool)
{
    if (text != nullptr) {
        std::snprintf(text, kTextRoom, "%.2f%%", static_cast<double>(value * 100.0f));
    }
}

}   // namespace Sibilo
