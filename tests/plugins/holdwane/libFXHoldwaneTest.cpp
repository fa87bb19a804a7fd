// The Holdwane engine on signals: the delayed defaults, transposition, freezing, the spectral path's
// gain, events and transport, the record ring, allocation and bad input.
#include "AllocationCounter.h"
#include "HoldwaneTestEngine.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace HoldwaneTest;
using Holdwane::kFreeze;

namespace {

constexpr int kLatency = libFX::libFXHoldwane::kLatencySamples;

Stereo impulseAt(size_t frames, size_t at)
{
    Stereo signal(frames);
    signal.left[at] = 1.0f;
    signal.right[at] = 1.0f;
    return signal;
}

}   // namespace

TEST(libFXHoldwaneTest, DefaultsDelayTheInputBy7708SamplesAfterSilence)
{
    // After a reset the output is silent for 7708 samples (saved projects are aligned to it), then
    // it is the input, delayed by 7708: the same after a second of audio and a new block size.
    for (bool afterUse : {false, true}) {
        SCOPED_TRACE(afterUse ? "after a second and setBlockSize(512)" : "new engine");
        CEngine e;
        if (afterUse) {
            e.run(Stereo::of(sine(330.0, 44100.0, 44100)));
            e.engine->setBlockSize(512);
            e.engine->reset();
        }
        const Stereo out = e.run(impulseAt(12000, 0));
        EXPECT_LT(absMax(out.left, 0, kLatency), 1e-9f);
        EXPECT_EQ(peakIndex(out.left), static_cast<size_t>(kLatency));
        EXPECT_EQ(peakIndex(out.right), static_cast<size_t>(kLatency));
        EXPECT_GT(out.left[kLatency], 0.95f);

        const std::vector<float> tone = sine(1000.0, 44100.0, 30000);
        const Stereo toneOut = e.run(Stereo::of(tone));
        EXPECT_NEAR(rmsDb(toneOut.left, 10000 + kLatency, 30000), rmsDb(tone, 10000, 30000 - kLatency), 0.05);
    }
}

TEST(libFXHoldwaneTest, PitchTransposesByAnOctaveInBothPaths)
{
    // Both paths transpose with two grain taps half a grain apart, which lays a comb of lines
    // around the transposed tone (one line every 21.5 Hz in the grain path, every 40.8 Hz in the
    // pitch stage); spectra of 256-sample frames smooth the comb. The strongest line itself lies
    // up to a few percent off, where the taps' phase slip puts it.
    struct Case
    {
        float pitch;   // percent of 36 semitones
        float mix;
        double expectedHz;
    };
    const Case cases[] = {
        {33.33f, 0.0f, 880.0}, {-33.33f, 0.0f, 220.0}, {33.33f, 1.0f, 880.0}, {-33.33f, 1.0f, 220.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", mix " << c.mix);
        CEngine e;
        e.set(Holdwane::kGrainSpeed, c.pitch);
        e.set(Holdwane::kMixGrainSpectral, c.mix);
        e.engine->reset();
        const Stereo out = e.run(Stereo::of(sine(440.0, 44100.0, 44100)));
        const double hz = averagedFftPeakHz(out.left, 16000, 44100, 8, 44100.0);
        EXPECT_NEAR(hz, c.expectedHz, 0.02 * c.expectedHz);
    }
}

TEST(libFXHoldwaneTest, FrozenAtSpeedZeroHoldsTheLevelAfterTheInputStops)
{
    CEngine e;
    ASSERT_TRUE(e.engine->setRecordBufferSize(60 * 44100 + 10));
    e.set(Holdwane::kSpeed, 0.0f);
    e.engine->reset();
    Stereo input = Stereo::of(sine(440.0, 44100.0, 44100 * 11));
    std::fill(input.left.begin() + 44100, input.left.end(), 0.0f);
    std::fill(input.right.begin() + 44100, input.right.end(), 0.0f);
    e.run(Stereo::of(std::vector<float>(input.left.begin(), input.left.begin() + 30000)));
    e.set(kFreeze, 1.0f);
    Stereo rest;
    rest.left.assign(input.left.begin() + 30000, input.left.end());
    rest.right.assign(input.right.begin() + 30000, input.right.end());
    const Stereo out = e.run(rest);
    // The frozen grain: one level from just after freezing to ten seconds later.
    const double reference = rmsDb(out.left, 20000, 40000);
    EXPECT_GT(reference, -12.0);
    for (size_t second = 1; second <= 10; ++second) {
        const size_t begin = second * 44100 - 20000;
        EXPECT_NEAR(rmsDb(out.left, begin, begin + 20000), reference, 1.0) << second << " s";
    }
}

TEST(libFXHoldwaneTest, SpectralPathHasAGainOfMinusOneAndAHalf)
{
    // Presets are balanced against the spectral path's inverted gain of 1.5 (+3.52 dB).
    CEngine e;
    e.set(Holdwane::kMixGrainSpectral, 1.0f);
    e.engine->reset();
    const std::vector<float> tone = sine(1000.0, 44100.0, 60000, 0.25);
    const Stereo out = e.run(Stereo::of(tone));
    std::vector<float> delayed(tone.size(), 0.0f);
    std::copy(tone.begin(), tone.end() - kLatency, delayed.begin() + kLatency);
    const std::complex<double> ratio = correlateAt(out.left, 30000, 60000, 1000.0, 44100.0) /
                                       correlateAt(delayed, 30000, 60000, 1000.0, 44100.0);
    EXPECT_NEAR(20.0 * std::log10(std::abs(ratio)), 20.0 * std::log10(1.5), 0.05);
    EXPECT_NEAR(std::real(ratio), -1.5, 0.01);
    EXPECT_NEAR(std::imag(ratio), 0.0, 0.05);   // the filter pair's phase at 1 kHz
}

TEST(libFXHoldwaneTest, FullSmearKeepsTheSpectrumSoundingAfterTheInputStops)
{
    CEngine e;
    e.set(Holdwane::kMixGrainSpectral, 1.0f);
    e.set(Holdwane::kSpectralSmear, 1.0f);
    e.engine->reset();
    std::vector<float> input = sine(1000.0, 44100.0, 44100 * 3, 0.25);
    std::fill(input.begin() + 30000, input.end(), 0.0f);
    const Stereo out = e.run(Stereo::of(input));
    const double first = rmsDb(out.left, 50000, 60000);
    EXPECT_GT(first, -30.0);
    for (size_t begin : {70000u, 90000u, 110000u, 122000u}) {
        EXPECT_NEAR(rmsDb(out.left, begin, begin + 10000), first, 1.0) << begin;
    }
}

TEST(libFXHoldwaneTest, OneFrameBlocksGiveTheSameOutputAsLongBlocks)
{
    CEngine whole;
    CEngine single;
    const Stereo input = Stereo::of(sine(700.0, 44100.0, 12000));
    const Stereo a = whole.run(input, 512);
    const Stereo b = single.run(input, 1);
    for (size_t i = 0; i < a.frames(); ++i) {
        ASSERT_NEAR(a.left[i], b.left[i], 1e-5f) << i;
    }
}

TEST(libFXHoldwaneTest, FreezeSwitchesAndShorterGrainsNeverClick)
{
    // Unfrozen, the grains stop moving and the second tap alone carries the signal; a shorter grain
    // takes over at once. Either way the outgoing taps fade out rather than stop.
    struct Case
    {
        int row;
        float first;
        float second;
        float speed;
        bool frozen;
    };
    const Case cases[] = {
        {kFreeze, 0.0f, 1.0f, 0.5f, false},
        {kFreeze, 0.0f, 1.0f, 0.0f, false},
        {Holdwane::kGrainSize, 4096.0f, 128.0f, 0.5f, true},
        {Holdwane::kGrainSize, 3000.0f, 128.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " at speed " << c.speed);
        CEngine e;
        e.set(Holdwane::kSpeed, c.speed);
        e.set(c.row, c.first);
        e.set(kFreeze, c.frozen ? 1.0f : 0.0f);
        e.engine->reset();
        const Stereo input = Stereo::of(sine(220.0, 44100.0, 44 * 3000));
        Stereo out(input.frames());
        Stereo in = input;
        for (size_t at = 0; at + 44 <= input.frames(); at += 44) {
            if (at % 22000 < 44 && at > 0) {
                e.set(c.row, (at / 22000) % 2 ? c.second : c.first);
            }
            float* inputs[2] = {in.left.data() + at, in.right.data() + at};
            float* outputs[2] = {out.left.data() + at, out.right.data() + at};
            e.engine->process(inputs, outputs, 44, 0.0);
        }
        // The tone's steepest step, times what short grains add by themselves; a click is ten times more.
        const float slope = static_cast<float>(2.0 * M_PI * 220.0 / 44100.0 * 0.5);
        for (size_t i = kLatency + 1; i < out.frames(); ++i) {
            ASSERT_LT(std::fabs(out.left[i] - out.left[i - 1]), 4.0f * slope) << i;
        }
    }
}

TEST(libFXHoldwaneTest, MixAndVolumeStepsRampInsteadOfClicking)
{
    // A step of the mix (from the grains to the inverted spectral path) or of the volume ramps over
    // a millisecond: no sample moves much further than the tone itself does.
    struct Case
    {
        int row;
        float from;
        float to;
    };
    const Case cases[] = {{Holdwane::kMixGrainSpectral, 0.0f, 1.0f}, {Holdwane::kVolume, 1.0f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        CEngine e;
        e.set(c.row, c.from);
        e.engine->reset();
        const Stereo input = Stereo::of(sine(220.0, 44100.0, 44 * 2000));
        Stereo out(input.frames());
        Stereo in = input;
        for (size_t at = 0; at + 44 <= input.frames(); at += 44) {
            if (at % 11000 < 44 && at > 0) {
                e.set(c.row, (at / 11000) % 2 ? c.to : c.from);
            }
            float* inputs[2] = {in.left.data() + at, in.right.data() + at};
            float* outputs[2] = {out.left.data() + at, out.right.data() + at};
            e.engine->process(inputs, outputs, 44, 0.0);
        }
        for (size_t i = kLatency + 1; i < out.frames(); ++i) {
            ASSERT_LT(std::fabs(out.left[i] - out.left[i - 1]), 0.06f) << i;
        }
    }
}

// Events and transport

TEST(libFXHoldwaneTest, FreezeAskedForRestartsTheSongPosition4096SamplesLater)
{
    for (int block : {1, 44, 500}) {
        SCOPED_TRACE(block);
        CEngine e;
        e.set(kFreeze, 1.0f);
        e.runSilence(10000, block);   // ends at t = 10000
        e.engine->triggerDelayedEvent(libFX::libFXHoldwane::kFreezeOn, true);
        const double samplesPerQuarter = 22050.0;
        int done = 0;
        const int due = 4096;
        while (done < due + 1000) {
            const int n = std::min(block, due + 1000 - done);
            e.runSilence(static_cast<size_t>(n), n);
            done += n;
            if (done > due) {
                // The song position restarted at t + 4096 exactly.
                EXPECT_NEAR(e.engine->getSongPosition() * samplesPerQuarter, done - due, 1e-6);
            } else {
                EXPECT_NEAR(e.engine->getSongPosition() * samplesPerQuarter, 10000 + done, 1e-6);
            }
        }
    }
}

TEST(libFXHoldwaneTest, TwoRequestsFireInTheOrderTheyWereMade)
{
    using Event = libFX::libFXHoldwane::DelayAbleEvents;
    struct Case
    {
        Event first;
        Event second;
        bool frozenAtEnd;
    };
    const Case cases[] = {{Event::kFreezeOn, Event::kFreezeOff, false},
                          {Event::kFreezeOff, Event::kFreezeOn, true}};
    for (const Case& c : cases) {
        CEngine e;
        e.engine->triggerDelayedEvent(c.first, false);
        e.runSilence(100);
        e.engine->triggerDelayedEvent(c.second, false);
        e.runSilence(3996);   // 4096 in all: neither has fired
        EXPECT_FALSE(e.engine->isFrozen());
        e.runSilence(1);   // the first fires at 4096
        EXPECT_EQ(e.engine->isFrozen(), c.first == Event::kFreezeOn);
        e.runSilence(100);   // the second at 4196
        EXPECT_EQ(e.engine->isFrozen(), c.frozenAtEnd);
    }
}

TEST(libFXHoldwaneTest, ResetHeldAtOneJumpsOnce)
{
    CEngine e;
    e.set(Holdwane::kSpeed, 0.0f);
    e.set(kFreeze, 1.0f);   // the read head stands still (once the speed line has run through)
    e.runSilence(20000);
    const libFX::libFXFreezingBuffer& ring = e.engine->getFreezingBuffer();
    auto trailing = [&] { return ring.getWritePosition() - static_cast<int>(ring.getReadPosition()); };
    const int before = trailing();
    EXPECT_GT(before, 15000);
    e.set(Holdwane::kReset, 1.0f);
    e.runSilence(1000);
    EXPECT_EQ(trailing(), 1000);     // jumped to the write head, then stood still
    e.set(Holdwane::kReset, 1.0f);   // still held: no second jump
    e.runSilence(1000);
    EXPECT_EQ(trailing(), 2000);
    e.set(Holdwane::kReset, 0.0f);
    e.set(Holdwane::kReset, 1.0f);
    e.runSilence(500);
    EXPECT_EQ(trailing(), 500);
}

TEST(libFXHoldwaneTest, TransportStopJumpsOnlyWhileUnfrozen)
{
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        CEngine e;
        e.set(Holdwane::kSpeed, 0.5f);
        e.engine->reset();
        e.engine->onPlayStateChanged(true);
        e.runSilence(20000);   // the start's jump came at 4096; the read head falls behind since
        const libFX::libFXFreezingBuffer& ring = e.engine->getFreezingBuffer();
        const int behind = ring.getWritePosition() - static_cast<int>(ring.getReadPosition());
        EXPECT_NEAR(behind, (20000 - 4096) / 2, 50);
        e.set(kFreeze, frozen ? 1.0f : 0.0f);
        e.engine->onPlayStateChanged(false);
        e.runSilence(2);
        const int after = ring.getWritePosition() - static_cast<int>(ring.getReadPosition());
        if (frozen) {
            EXPECT_EQ(after, behind + 1);
        } else {
            EXPECT_EQ(after, 0);   // at the write head, and moving with it
        }
    }
}

TEST(libFXHoldwaneTest, AStartClearsTheRingForTheReplay)
{
    // Two engines alike but for what their rings heard before the transport started: after the
    // start, a slow replay with long grains that reaches back before the start hears silence in
    // both, so the outputs are the same.
    auto replayAfterStart = [](const Stereo& history) {
        CEngine e;
        e.set(Holdwane::kSpeed, 0.5f);
        e.set(Holdwane::kGrainSize, 4096.0f);
        e.run(history);
        e.engine->reset();
        e.engine->onPlayStateChanged(true);
        return e.run(Stereo::of(sine(500.0, 44100.0, 30000)));
    };
    Stereo noise(2 * 44100);
    for (size_t i = 0; i < noise.frames(); ++i) {
        noise.left[i] = noise.right[i] = (i * 7919 % 1000) / 1000.0f - 0.5f;
    }
    const Stereo heard = replayAfterStart(noise);
    const Stereo silent = replayAfterStart(Stereo(2 * 44100));
    EXPECT_GT(absMax(silent.left, 0, silent.frames()), 0.1f);
    for (size_t i = 0; i < heard.frames(); ++i) {
        ASSERT_EQ(heard.left[i], silent.left[i]) << i;
    }
}

TEST(libFXHoldwaneTest, AFullMailboxDropsAndCountsEvents)
{
    CEngine e;
    for (int i = 0; i < libFX::libFXHoldwane::kMailboxSize + 5; ++i) {
        e.engine->triggerDelayedEvent(libFX::libFXHoldwane::kJump, false);
    }
    EXPECT_EQ(e.engine->getDroppedEventCount(), 5);
    e.runSilence(44);   // drained: room again
    e.engine->triggerDelayedEvent(libFX::libFXHoldwane::kFreezeOn, false);
    EXPECT_EQ(e.engine->getDroppedEventCount(), 5);
    e.runSilence(4200);
    EXPECT_TRUE(e.engine->isFrozen());
}

// The record ring

TEST(libFXHoldwaneTest, RecordBufferSizesAndTheReadWriteDelta)
{
    CEngine e;
    ASSERT_TRUE(e.engine->setRecordBufferSize(441010));
    EXPECT_EQ(e.engine->getRecordBufferSampleSize(), 441010);
    e.set(Holdwane::kSpeed, 0.25f);
    e.engine->onPlayStateChanged(true);
    for (int second = 0; second < 3; ++second) {
        e.runSilence(44100, 512);
        const int delta = e.engine->getRingBufferReadWriteDelta();
        EXPECT_GT(delta, -441010);
        EXPECT_LE(delta, 0);
    }
    EXPECT_LT(e.engine->getRingBufferReadWriteDelta(), -44100);
}

TEST(libFXHoldwaneTest, AFailedRingAllocationKeepsTheOldRing)
{
    CEngine e;
    ASSERT_TRUE(e.engine->setRecordBufferSize(441010));
    {
        CLargeAllocationFailure failure(1 << 20);
        EXPECT_FALSE(e.engine->setRecordBufferSize(13230010));
    }
    EXPECT_EQ(e.engine->getRecordBufferSampleSize(), 441010);
    const Stereo out = e.run(impulseAt(9000, 0));
    EXPECT_EQ(peakIndex(out.left), static_cast<size_t>(kLatency));
}

TEST(libFXHoldwaneTest, FrozenProcessingAllocatesNothing)
{
    CEngine e;
    e.setEnvelope(0, Holdwane::kEnvMode, 0.0f);
    e.set(Holdwane::kTimeEnvSpeed, 0.5f);
    e.set(Holdwane::kSpeed, 0.5f);
    e.set(Holdwane::kMixGrainSpectral, 0.5f);
    e.set(kFreeze, 1.0f);
    const Stereo input = Stereo::of(sine(300.0, 44100.0, 20000));
    Stereo output(input.frames());
    Stereo in = input;
    CAllocationCounter counter;
    for (size_t at = 0; at + 44 <= input.frames(); at += 44) {
        float* inputs[2] = {in.left.data() + at, in.right.data() + at};
        float* outputs[2] = {output.left.data() + at, output.right.data() + at};
        e.engine->process(inputs, outputs, 44, 0.0);
        if (at % 4400 == 0) {
            e.engine->triggerDelayedEvent(libFX::libFXHoldwane::kJump, false);
            e.engine->onLocatorPositionJump(2.0);
        }
    }
    EXPECT_EQ(counter.count(), 0);
}

// Bad input

TEST(libFXHoldwaneTest, NonFiniteInputAndValuesNeverStick)
{
    auto render = [](bool withBadInput) {
        CEngine e;
        e.set(Holdwane::kMixGrainSpectral, 0.5f);
        e.set(Holdwane::kSpectralSmear, 0.3f);
        if (withBadInput) {
            e.set(Holdwane::kVolume, NAN);   // ignored: the last valid values stay
            e.set(Holdwane::kGrainSpeed, INFINITY);
            e.engine->setTempo(NAN);
            e.engine->setTempo(0.0f);
            EXPECT_EQ(e.engine->getTempo(), 120.0f);
        }
        Stereo input = Stereo::of(sine(1000.0, 44100.0, 44100));
        if (withBadInput) {
            for (size_t i = 2000; i < 2100; ++i) {
                input.left[i] = NAN;
                input.right[i] = i % 2 ? INFINITY : -INFINITY;
            }
        }
        return e.run(input);
    };
    const Stereo clean = render(false);
    const Stereo out = render(true);
    for (size_t i = 0; i < out.frames(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    }
    // Once the damaged stretch has passed, the output is what it would have been.
    EXPECT_NEAR(rmsDb(out.left, 30000, 44100), rmsDb(clean.left, 30000, 44100), 0.01);
    EXPECT_NEAR(rmsDb(out.right, 30000, 44100), rmsDb(clean.right, 30000, 44100), 0.01);
}
