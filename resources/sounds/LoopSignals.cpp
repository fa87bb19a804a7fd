// Noise, cookbook sections and loop-seamless filtering for the loop generator.
#include "LoopSignals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PlatterineLoops {

// Generates the noise and does the shaping, measuring and scaling that the loops are built from.
// CNoise supplies repeatable random numbers, the Biquad factories turn a frequency and Q into
// coefficients, and filterAroundLoop runs those over a whole channel in place. addAroundLoop mixes
// short events in, treating the buffer as a ring. Each draw advances the generator's state, so the
// order of calls decides the result.
double CNoise::uniform()
{
    mState = mState * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits as a fraction of 2^53.
    const double fraction = double(mState >> 11) * (1.0 / 9007199254740992.0);
    return 2.0 * fraction - 1.0;
}

int CNoise::below(int count)
{
    // unit() stays below 1, but the product can round up: with count 3 the largest unit() gives
    // exactly 3.0, which min brings back to 2. count must be at least 1.
    return std::min(count - 1, int(unit() * count));
}

namespace {

struct Shape
{
    double cosine, alpha;
};

Shape shapeOf(double hz, double q, double rate)
{
    const double w = 2.0 * std::numbers::pi * hz / rate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

}   // namespace

Biquad Biquad::lowPass(double hz, double q, double rate)
{
    const Shape s = shapeOf(hz, q, rate);
    return normalised((1.0 - s.cosine) / 2.0, 1.0 - s.cosine, (1.0 - s.cosine) / 2.0, 1.0 + s.alpha,
                      -2.0 * s.cosine, 1.0 - s.alpha);
}

Biquad Biquad::highPass(double hz, double q, double rate)
{
    const Shape s = shapeOf(hz, q, rate);
    return normalised((1.0 + s.cosine) / 2.0, -(1.0 + s.cosine), (1.0 + s.cosine) / 2.0, 1.0 + s.alpha,
                      -2.0 * s.cosine, 1.0 - s.alpha);
}

Biquad Biquad::bandPass(double hz, double q, double rate)
{
    const Shape s = shapeOf(hz, q, rate);
    return normalised(s.alpha, 0.0, -s.alpha, 1.0 + s.alpha, -2.0 * s.cosine, 1.0 - s.alpha);
}

void filterAroundLoop(Channel& channel, const Biquad& f)
{
    // Declared outside the pass loop so that the second pass starts with the history left at the
    // channel's end.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    // A separate buffer, because the second pass must read the unfiltered input again.
    Channel out(channel.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < channel.size(); ++i) {
            const double x = channel[i];
            const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            out[i] = y;
        }
    }
    channel = out;
}

void addAroundLoop(Channel& channel, const Channel& source, int at, double gain)
{
    const size_t length = channel.size();
    if (length == 0) {
        return;
    }
    // Handles negative positions too: at -3 with length 10 gives -3, then 7, then 7.
    size_t position = size_t(((at % int(length)) + int(length)) % int(length));
    for (double sample : source) {
        channel[position] += gain * sample;
        position = position + 1 == length ? 0 : position + 1;
    }
}

double rms(const Channel& channel)
{
    double sum = 0.0;
    for (double x : channel) {
        sum += x * x;
    }
    return channel.empty() ? 0.0 : std::sqrt(sum / double(channel.size()));
}

double peak(const Channel& channel)
{
    double largest = 0.0;
    for (double x : channel) {
        largest = std::max(largest, std::fabs(x));
    }
    return largest;
}

void scale(Channel& channel, double factor)
{
    for (double& x : channel) {
        x *= factor;
    }
}

}   // namespace PlatterineLoops
