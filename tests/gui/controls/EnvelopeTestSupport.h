// What the envelope display tests build on: envelopes made from a list of points.
#pragma once

#include "CNPointEnvelope.h"

#include <memory>
#include <vector>

namespace EnvelopeTest {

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
