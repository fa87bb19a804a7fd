// The loops: mains hum, turntable rumble, surface crackle and groove scratches, all seamless.
#include "LoopRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PlatterineLoops {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

Loop emptyLoop(double seconds)
{
    Loop loop;
    const auto frames = size_t(std::lround(seconds * kRate));
    loop.left.assign(frames, 0.0);
    loop.right.assign(frames, 0.0);
    loop.loopStart = 0;
    loop.loopEndInclusive = int(frames) - 1;
    return loop;
}

// Mains hum: the fundamental and its harmonics (odd ones stronger, as a transformer buzzes),
// one second of whole cycles, about -24 dBFS RMS.
Loop hum(double hz, uint64_t seed)
{
    Loop loop = emptyLoop(1.0);
    CNoise noise(seed);
    const double amplitudes[] = {1.0, 0.32, 0.45, 0.1, 0.22, 0.05, 0.1, 0.03, 0.05};
    for (size_t h = 0; h < std::size(amplitudes); ++h) {
        const double phase = kTwoPi * noise.unit();
        const double w = kTwoPi * hz * double(h + 1) / kRate;
        for (size_t i = 0; i < loop.left.size(); ++i) {
            loop.left[i] += amplitudes[h] * std::sin(w * double(i) + phase);
        }
    }
    scale(loop.left, fromDb(-24.0) / rms(loop.left));
    // The hum reaches both channels alike, the right one a little weaker.
    for (size_t i = 0; i < loop.left.size(); ++i) {
        loop.right[i] = 0.92 * loop.left[i];
    }
    return loop;
}

Loop hum50()
{
    return hum(50.0, 50);
}

Loop hum60()
{
    return hum(60.0, 60);
}

// Noise shared by both channels plus some of each channel's own.
void partlyCorrelatedNoise(Loop& loop, CNoise& noise, double own)
{
    for (size_t i = 0; i < loop.left.size(); ++i) {
        const double common = noise.uniform();
        loop.left[i] = common + own * noise.uniform();
        loop.right[i] = common + own * noise.uniform();
    }
}

void filterBoth(Loop& loop, const Biquad& section)
{
    filterAroundLoop(loop.left, section);
    filterAroundLoop(loop.right, section);
}

void setRmsDb(Loop& loop, double db)
{
    const double factor = fromDb(db) / std::max(rms(loop.left), rms(loop.right));
    scale(loop.left, factor);
    scale(loop.right, factor);
}

// Turntable rumble "Low": eight seconds of noise below 40 Hz, swelling with the platter's turn.
Loop rumbleLow()
{
    Loop loop = emptyLoop(8.0);
    CNoise noise(2);
    partlyCorrelatedNoise(loop, noise, 0.4);
    filterBoth(loop, Biquad::lowPass(32.0, 0.7071, kRate));
    filterBoth(loop, Biquad::lowPass(32.0, 0.7071, kRate));
    filterBoth(loop, Biquad::highPass(8.0, 0.7071, kRate));
    // The swell repeats five times in the loop (0.625 Hz), so the loop has no seam.
    for (size_t i = 0; i < loop.left.size(); ++i) {
        const double swell = 1.0 + 0.3 * std::sin(kTwoPi * 0.625 * double(i) / kRate);
        loop.left[i] *= swell;
        loop.right[i] *= swell;
    }
    setRmsDb(loop, -30.0);
    return loop;
}

// Turntable rumble "High": noise from 30 to 120 Hz and the motor's tone (62.5 Hz, 500 whole cycles
// in the loop, with a weaker second harmonic). Its stored loop ends past the last frame, as a
// sampler's loop can.
Loop rumbleHigh()
{
    Loop loop = emptyLoop(8.0);
    CNoise noise(3);
    partlyCorrelatedNoise(loop, noise, 0.5);
    filterBoth(loop, Biquad::highPass(30.0, 0.7071, kRate));
    filterBoth(loop, Biquad::highPass(30.0, 0.7071, kRate));
    filterBoth(loop, Biquad::lowPass(120.0, 0.7071, kRate));
    filterBoth(loop, Biquad::lowPass(120.0, 0.7071, kRate));
    setRmsDb(loop, -33.0);
    const double motor = fromDb(-36.0) * std::numbers::sqrt2;
    for (size_t i = 0; i < loop.left.size(); ++i) {
        const double t = double(i) / kRate;
        const double tone = motor * (std::sin(kTwoPi * 62.5 * t) + 0.3 * std::sin(kTwoPi * 125.0 * t + 1.0));
        loop.left[i] += tone;
        loop.right[i] += 0.95 * tone;
    }
    loop.loopEndInclusive = int(loop.left.size()) + 440;
    return loop;
}

// A click: a few samples of a bright decaying burst.
Channel click(CNoise& noise, int length)
{
    Channel shape(size_t(length), 0.0);
    for (int i = 0; i < length; ++i) {
        shape[size_t(i)] = noise.uniform() * std::exp(-4.0 * double(i) / length);
    }
    shape[0] = noise.uniform() < 0.0 ? -1.0 : 1.0;
    return shape;
}

// A pop: a damped low ringing of a few milliseconds with a soft start.
Channel pop(CNoise& noise)
{
    const double hz = 250.0 + 600.0 * noise.unit();
    const int length = int(kRate * (0.002 + 0.004 * noise.unit()));
    Channel shape(size_t(length), 0.0);
    const double sign = noise.uniform() < 0.0 ? -1.0 : 1.0;
    for (int i = 0; i < length; ++i) {
        const double t = double(i) / length;
        shape[size_t(i)] =
            sign * std::sin(kTwoPi * hz * i / kRate) * std::sin(std::numbers::pi * t) * std::exp(-3.0 * t);
    }
    return shape;
}

// Surface crackle: clicks (many quiet, few loud) and pops at perSecond events a second over a faint
// hiss of the groove; an event lands in both channels, louder in one of them.
Loop crackle(double seconds, double perSecond, uint64_t seed, bool isSmplAfterData)
{
    Loop loop = emptyLoop(seconds);
    CNoise noise(seed);
    for (size_t i = 0; i < loop.left.size(); ++i) {
        loop.left[i] = fromDb(-64.0) * noise.uniform();
        loop.right[i] = fromDb(-64.0) * noise.uniform();
    }
    const int frames = int(loop.left.size());
    const int events = int(seconds * perSecond);
    for (int e = 0; e < events; ++e) {
        const int at = noise.below(frames);
        const bool isPop = noise.unit() < 0.12;
        const double level =
            isPop ? fromDb(-22.0 + 12.0 * noise.unit()) : fromDb(-40.0 + 34.0 * std::pow(noise.unit(), 3.0));
        const Channel shape = isPop ? pop(noise) : click(noise, 3 + noise.below(24));
        const double balance = noise.uniform();
        addAroundLoop(loop.left, shape, at, level * (1.0 - 0.6 * std::max(0.0, balance)));
        addAroundLoop(loop.right, shape, at, level * (1.0 - 0.6 * std::max(0.0, -balance)));
    }
    filterBoth(loop, Biquad::highPass(40.0, 0.7071, kRate));
    const double highest = std::max(peak(loop.left), peak(loop.right));
    if (highest > fromDb(-3.0)) {
        scale(loop.left, fromDb(-3.0) / highest);
        scale(loop.right, fromDb(-3.0) / highest);
    }
    loop.isSmplAfterData = isSmplAfterData;
    return loop;
}

// Crackle types 1 to 4, sparse to dense.
Loop crackleType1()
{
    return crackle(10.0, 3.0, 41, false);
}

Loop crackleType2()
{
    return crackle(8.0, 10.0, 42, false);
}

Loop crackleType3()
{
    return crackle(7.0, 25.0, 43, true);
}

Loop crackleType4()
{
    return crackle(6.0, 60.0, 44, false);
}

// How a scratch sounds when the stylus passes it.
struct ScratchCharacter
{
    double thudHz;   // the arm's low knock
    double thudLevelDb;
    double burstMs;   // the noise of the scratch itself
    double burstHz;   // its centre
    double burstLevelDb;
    int hits;   // a double scratch hits twice
};

void addThump(Loop& loop, CNoise& noise, const ScratchCharacter& c, int at)
{
    const double variation = 0.9 + 0.2 * noise.unit();
    for (int hit = 0; hit < c.hits; ++hit) {
        const int start = at + hit * int(0.016 * kRate);
        Channel thud(size_t(0.12 * kRate), 0.0);
        for (size_t i = 0; i < thud.size(); ++i) {
            const double t = double(i) / kRate;
            thud[i] = std::sin(kTwoPi * c.thudHz * t) * std::exp(-t / 0.03) * (1.0 - std::exp(-t / 0.001));
        }
        Channel burst(size_t(c.burstMs * 0.001 * kRate), 0.0);
        for (size_t i = 0; i < burst.size(); ++i) {
            burst[i] = noise.uniform() * std::exp(-5.0 * double(i) / double(burst.size()));
        }
        filterAroundLoop(burst, Biquad::bandPass(c.burstHz, 0.8, kRate));
        const double level = variation * (hit == 0 ? 1.0 : 0.6);
        addAroundLoop(loop.left, thud, start, level * fromDb(c.thudLevelDb));
        addAroundLoop(loop.right, thud, start, 0.9 * level * fromDb(c.thudLevelDb));
        addAroundLoop(loop.left, burst, start, 0.85 * level * fromDb(c.burstLevelDb));
        addAroundLoop(loop.right, burst, start + 3, level * fromDb(c.burstLevelDb));
    }
}

// A scratch across the groove: a thump on every turn of a record at 33 1/3 rpm (1.8 s), two turns.
Loop scratch(const ScratchCharacter& c, uint64_t seed)
{
    Loop loop = emptyLoop(3.6);
    CNoise noise(seed);
    for (size_t i = 0; i < loop.left.size(); ++i) {
        loop.left[i] = fromDb(-70.0) * noise.uniform();
        loop.right[i] = fromDb(-70.0) * noise.uniform();
    }
    const int turn = int(1.8 * kRate);
    const int first = int(0.3 * kRate);
    addThump(loop, noise, c, first);
    addThump(loop, noise, c, first + turn);
    filterBoth(loop, Biquad::highPass(25.0, 0.7071, kRate));
    const double factor = fromDb(-6.0) / std::max(peak(loop.left), peak(loop.right));
    scale(loop.left, factor);
    scale(loop.right, factor);
    return loop;
}

Loop scratchType1()
{
    return scratch({90.0, -8.0, 6.0, 2500.0, -14.0, 1}, 81);   // a soft knock
}

Loop scratchType2()
{
    return scratch({140.0, -12.0, 10.0, 4000.0, -6.0, 1}, 82);   // a sharp tick
}

Loop scratchType3()
{
    return scratch({110.0, -9.0, 8.0, 3000.0, -10.0, 2}, 83);   // a double scratch
}

Loop scratchType4()
{
    return scratch({70.0, -10.0, 60.0, 1800.0, -12.0, 1}, 84);   // a long scrape
}

}   // namespace

const std::vector<LoopFile>& loopFiles()
{
    static const std::vector<LoopFile> files = {
        {"Sounds/Hum 50hz.wav", false, hum50},
        {"Sounds/Hum 60hz.wav", false, hum60},
        {"Sounds/LowRumble1.wav", false, rumbleLow},
        {"Sounds/LowRumble2.wav", false, rumbleHigh},
        {"Sounds/CracklesNoise4.wav", false, crackleType1},
        {"Sounds/CracklesNoise2.wav", true, crackleType2},
        {"Sounds/CracklesNoise3.wav", false, crackleType3},
        {"Sounds/CracklesNoise1.wav", false, crackleType4},
        {"Sounds/ScratchesNoise1.wav", true, scratchType1},
        {"Sounds/ScratchesNoise2.wav", true, scratchType2},
        {"Sounds/ScratchesNoise3.wav", true, scratchType3},
        {"Sounds/ScratchesNoise4.wav", true, scratchType4},
    };
    return files;
}

}   // namespace PlatterineLoops
