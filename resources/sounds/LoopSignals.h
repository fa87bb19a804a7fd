// Building blocks of the generated loops: a seeded noise source and filters run around a loop.
#pragma once

#include <cstdint>
#include <vector>

namespace PlatterineLoops {

using Channel = std::vector<double>;

// A 64-bit linear congruential generator (Knuth's MMIX constants): the same seed gives the same
// numbers on every machine.
class CNoise
{
public:
    explicit CNoise(uint64_t seed) : mState(seed * 2862933555777941757ull + 3037000493ull) {}

    double uniform();                                   // -1 .. 1
    double unit() { return 0.5 * (uniform() + 1.0); }   // 0 .. 1
    int below(int count);                               // 0 .. count - 1

private:
    uint64_t mState;
};

// A second-order section of the audio-EQ cookbook, kept in double precision.
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    static Biquad lowPass(double hz, double q, double rate);
    static Biquad highPass(double hz, double q, double rate);
    static Biquad bandPass(double hz, double q, double rate);   // 0 dB at the centre
};

// Filters the channel as one turn of an endless loop: the section runs over it twice and the second
// pass is kept, so the end flows into the start without a seam (for filters that forget within a
// turn).
void filterAroundLoop(Channel& channel, const Biquad& section);

// Adds source into channel from frame at on, wrapping past the end to the start.
void addAroundLoop(Channel& channel, const Channel& source, int at, double gain);

double rms(const Channel& channel);
double peak(const Channel& channel);
void scale(Channel& channel, double factor);

}   // namespace PlatterineLoops
