// What the envelope display tests build on: envelopes made from a list of points.
#pragma once

#include "CNPointEnvelope.h"
#include "CRect.h"

#include <memory>
#include <vector>

namespace EnvelopeTest {

// A view whose inner rectangle is (5.5, 5.5, 505.5, 99.5): 500 pixels wide (2 ms per pixel at the
// display time of 1000), 94 high.
const Meruv::CRect kWideViewRect(0, 0, 511, 110);
constexpr double kWideLeft = 5.5;
constexpr double kWideTop = 5.5;
constexpr double kWideHeight = 94.0;

struct PointSpec
{
    double timeMs;
    float level;
    float curve;
    int flags;
};

// An envelope with a 0..1 level range (unless given) and the points appended in order.
inline std::unique_ptr<DSP::CNPointEnvelope> makeEnvelope(float startLevel,
                                                          const std::vector<PointSpec>& points,
                                                          float levelMin = 0.0f, float levelMax = 1.0f)
{
    auto envelope = std::make_unique<DSP::CNPointEnvelope>();
    envelope->init(levelMin, levelMax, 0.0f, 8000.0f, -10.0f, 10.0f, 0);
    envelope->setStartLevel(startLevel, true);
    for (const PointSpec& spec : points) {
        DSP::CNPointEnvelope::ENV_POINT point{};
        point.timeMs = spec.timeMs;
        point.level = spec.level;
        point.curve = spec.curve;
        point.flags = spec.flags;
        envelope->addPoint(-1, point);
    }
    return envelope;
}

}   // namespace EnvelopeTest
