// Test helpers for the elliptic design: a digital low-pass cascade from a prototype, and its
// magnitude measured from the impulse response.
#pragma once

#include "tavic/BiquadCascade.h"
#include "tavic/FilterCoefficientConverter.h"
#include "tavic/PoleZeroMapper.h"
#include "tavic/PrototypeDesigner.h"

#include <cmath>
#include <complex>
#include <vector>

namespace HoldwaneTest {

inline std::vector<double> impulseResponse(tavic::BiquadCascade& cascade, int length)
{
    std::vector<double> response(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        response[static_cast<size_t>(i)] = cascade.process(i == 0 ? 1.0 : 0.0);
    }
    return response;
}

inline double magnitudeDb(const std::vector<double>& response, double hz, double sampleRate)
{
    // A rotating phasor, renormalised now and then, instead of a sine and cosine per sample.
    const double w = 2.0 * M_PI * hz / sampleRate;
    const std::complex<double> step = std::polar(1.0, -w);
    std::complex<double> phasor(1.0, 0.0);
    std::complex<double> sum(0.0, 0.0);
    for (size_t i = 0; i < response.size(); ++i) {
        sum += response[i] * phasor;
        phasor *= step;
        if ((i & 1023) == 1023) {
            phasor /= std::abs(phasor);
        }
    }
    return 20.0 * std::log10(std::abs(sum));
}

// Designs the prototype, scales it to a digital pass-band edge (pre-warped), maps it with the
// bilinear transform and fills the cascade with unity-gain-at-0-Hz stages.
inline void designDigitalLowpass(tavic::PrototypeDesigner& designer, tavic::BiquadCascade& cascade,
                                 double edgeHz, double sampleRate)
{
    tavic::Complex poles[tavic::PrototypeDesigner::kMaxStoredRoots];
    tavic::Complex zeros[tavic::PrototypeDesigner::kMaxStoredRoots];
    designer.getPolesAndZeros(poles, zeros);
    const int order = designer.getOrder();
    const int stages = (order + 1) / 2;
    const double cutoff = 2.0 * sampleRate * std::tan(M_PI * edgeHz / sampleRate);
    tavic::PoleZeroMapper::prototypeToAnalogLowpass(poles, stages, zeros, stages, nullptr, cutoff);
    tavic::PoleZeroMapper::bilinearAnalogToDigital(poles, stages, zeros, stages, sampleRate, nullptr);
    tavic::FilterCoefficientConverter::polesAndZerosToBiquadCascade(
        poles, stages, zeros, stages, cascade.b0(), cascade.b1(), cascade.b2(), cascade.a1(), cascade.a2(),
        order % 2 != 0);
    tavic::FilterCoefficientConverter::normalizeBiquadStages(cascade.b0(), cascade.b1(), cascade.b2(),
                                                             cascade.a1(), cascade.a2(), 0.0, stages, 1.0);
}

// The digital frequency of an analog (pre-warped) frequency ratio to the edge.
inline double digitalHz(double edgeHz, double analogRatio, double sampleRate)
{
    const double analog = std::tan(M_PI * edgeHz / sampleRate) * analogRatio;
    return std::atan(analog) * sampleRate / M_PI;
}

}   // namespace HoldwaneTest
