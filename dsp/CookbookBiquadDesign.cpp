// The nine cookbook responses, computed in double precision and stored as 32-bit floats.
#include "CookbookBiquadDesign.h"

#include <algorithm>
#include <cmath>

namespace DSP::Filter {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxAlpha = 1000.0;

float atLeastMinimumQ(float q)
{
    // Also catches a NaN.
    return q > kMinimumQ ? q : kMinimumQ;
}

// 32-bit coefficients can put the poles of an extreme design (very low and narrow, or very wide) on
// or just outside the unit circle although the exact design is stable. Move the stored denominator
// 1 + a1 z^-1 + a2 z^-2 one float step at a time until both roots are inside again: a2 away from
// -1 and +1, |a1| towards 0 when a2 is positive. The response changes by rounding noise only.
void keepPolesInside(CookbookCoefficients& c)
{
    if (!std::isfinite(c.a1) || !std::isfinite(c.a2)) {
        return;
    }
    for (int step = 0; step < 64; ++step) {
        const double a1 = c.a1;
        const double a2 = c.a2;
        if (a2 >= 1.0 || a2 <= -1.0) {
            c.a2 = std::nextafter(c.a2, 0.0f);
        } else if (std::fabs(a1) >= 1.0 + a2) {
            if (a2 < 0.0) {
                c.a2 = std::nextafter(c.a2, 0.0f);
            } else {
                c.a1 = std::nextafter(c.a1, 0.0f);
            }
        } else {
            return;
        }
    }
}

}   // namespace

CookbookCoefficients designCookbookBiquad(const CookbookSettings& settings, CookbookDesignMemory* memory)
{
    CookbookCoefficients out;
    if (settings.type < 0 || settings.type >= kNumCookbookTypes) {
        return out;
    }
    const double q = atLeastMinimumQ(settings.q);
    CookbookDesignMemory local;
    CookbookDesignMemory& kept = memory != nullptr ? *memory : local;
    if (!kept.hasShape || kept.designHz != settings.designHz || kept.sampleRate != settings.sampleRate ||
        kept.q != settings.q || kept.qIsBandwidth != settings.qIsBandwidth) {
        const double w0 = 2.0 * kPi * settings.designHz / settings.sampleRate;
        const double sine = std::sin(w0);
        double alpha =
            settings.qIsBandwidth ? sine * std::sinh(std::log(2.0) / 2.0 * q * w0 / sine) : sine / (2.0 * q);
        // A huge bandwidth close to the Nyquist frequency overflows sinh; far below that point the
        // response no longer changes audibly.
        kept.alpha = std::min(alpha, kMaxAlpha);
        kept.sine = sine;
        kept.cosine = std::cos(w0);
        kept.designHz = settings.designHz;
        kept.sampleRate = settings.sampleRate;
        kept.q = settings.q;
        kept.qIsBandwidth = settings.qIsBandwidth;
        kept.hasShape = true;
    }
    const double s = kept.sine;
    const double c = kept.cosine;
    const double alpha = kept.alpha;

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    switch (settings.type) {
    case kLowPass:
        b0 = (1.0 - c) / 2.0;
        b1 = 1.0 - c;
        b2 = (1.0 - c) / 2.0;
        break;
    case kHighPass:
        b0 = (1.0 + c) / 2.0;
        b1 = -(1.0 + c);
        b2 = (1.0 + c) / 2.0;
        break;
    case kBandPassSkirt:
        b0 = s / 2.0;
        b2 = -s / 2.0;
        break;
    case kBandPassPeak:
        b0 = alpha;
        b2 = -alpha;
        break;
    case kNotch:
        b0 = 1.0;
        b1 = -2.0 * c;
        b2 = 1.0;
        break;
    case kAllPass:
        b0 = 1.0 - alpha;
        b1 = -2.0 * c;
        b2 = 1.0 + alpha;
        break;
    default:
        break;
    }
    if (settings.type <= kAllPass) {
        a0 = 1.0 + alpha;
        a1 = -2.0 * c;
        a2 = 1.0 - alpha;
    } else {
        if (!kept.hasAmplitude || kept.gainDb != settings.gainDb) {
            kept.amplitude = std::pow(10.0, settings.gainDb / 40.0);
            kept.gainDb = settings.gainDb;
            kept.hasAmplitude = true;
        }
        const double a = kept.amplitude;
        // The shelf term always reads the stored value as a Q, also in bandwidth mode.
        const double k = std::sqrt(a) * s / q;
        if (settings.type == kPeaking) {
            b0 = 1.0 + alpha * a;
            b1 = -2.0 * c;
            b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a;
            a1 = -2.0 * c;
            a2 = 1.0 - alpha / a;
        } else if (settings.type == kLowShelf) {
            b0 = a * ((a + 1.0) - (a - 1.0) * c + k);
            b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c);
            b2 = a * ((a + 1.0) - (a - 1.0) * c - k);
            a0 = (a + 1.0) + (a - 1.0) * c + k;
            a1 = -2.0 * ((a - 1.0) + (a + 1.0) * c);
            a2 = (a + 1.0) + (a - 1.0) * c - k;
        } else {
            b0 = a * ((a + 1.0) + (a - 1.0) * c + k);
            b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c);
            b2 = a * ((a + 1.0) + (a - 1.0) * c - k);
            a0 = (a + 1.0) - (a - 1.0) * c + k;
            a1 = 2.0 * ((a - 1.0) - (a + 1.0) * c);
            a2 = (a + 1.0) - (a - 1.0) * c - k;
        }
        if (settings.roundsShelfTermsToFloat) {
            b0 = static_cast<float>(b0);
            b1 = static_cast<float>(b1);
            b2 = static_cast<float>(b2);
            a0 = static_cast<float>(a0);
            a1 = static_cast<float>(a1);
            a2 = static_cast<float>(a2);
        }
    }
    out.b0 = static_cast<float>(b0 / a0);
    out.b1 = static_cast<float>(b1 / a0);
    out.b2 = static_cast<float>(b2 / a0);
    out.a1 = static_cast<float>(a1 / a0);
    out.a2 = static_cast<float>(a2 / a0);
    keepPolesInside(out);
    return out;
}

}   // namespace DSP::Filter
