// Short-time Fourier engine on signals: latency, overlap-add ripple per window, block independence,
// the callback's spectra, reset, and refused sizes.
#include "libFXFFTEffect.h"

#include "StftTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>

using libFX::libFXFFTEffect;
using namespace StftTest;

namespace {

// Level in dB of a linear value, sign ignored: 0.5 gives about -6.02. Zero gives minus infinity,
// which meets an upper bound and fails a lower one.
float levelDb(float value)
{
    return 20.0f * std::log10(std::fabs(value));
}

}   // namespace

// Finds the largest output by magnitude and requires it exactly N samples after the impulse, with
// next to nothing anywhere else, so a frame added at the wrong place shows up even if the peak is
// right.
TEST(libFXFFTEffectTest, ImpulseLeavesAfterExactlyTheStatedLatency)
{
    struct Case
    {
        int fftSize;
        int overlap;
        int window;
    };
    // Overlap 1 appears only with the rectangle (6), whose scaled sum is 1 at any overlap; a
    // tapered window would fade the sound towards both ends of each frame.
    const Case cases[] = {
        {4, 1, 6},    {16, 2, 6},   {64, 4, 6},   {256, 8, 6},  {512, 1, 6},  {1024, 4, 6},
        {1024, 4, 2}, {1024, 4, 5}, {2048, 2, 2}, {4096, 4, 4}, {8192, 8, 0}, {16384, 4, 5},
    };
    for (const Case& c : cases) {
        libFXFFTEffect engine(c.fftSize, c.overlap, 64);
        engine.setWindowFunction(static_cast<libFXFFTEffect::WindowTypes>(c.window));
        const int latency = engine.getLatencySamples();
        EXPECT_EQ(latency, c.fftSize);
        const int hop = c.fftSize / c.overlap;
        // At the first sample, inside a hop and on the last sample of a frame.
        for (int at : {0, hop / 2 + 1, c.fftSize - 1}) {
            SCOPED_TRACE(testing::Message() << "N " << c.fftSize << " overlap " << c.overlap << " window "
                                            << c.window << " impulse at " << at);
            // One engine serves all three positions, so what the previous impulse left in it has
            // to be cleared first.
            engine.reset();
            Stereo input = silence(static_cast<size_t>(at + 3 * c.fftSize));
            input.left[static_cast<size_t>(at)] = 1.0f;
            // Half the level and the opposite sign tell the right channel from the left, so a swap
            // or a mix cannot pass.
            input.right[static_cast<size_t>(at)] = -0.5f;
            const Stereo output = run(engine, input, 64);
            const auto peak = std::max_element(output.left.begin(), output.left.end(),
                                               [](float a, float b) { return std::fabs(a) < std::fabs(b); });
            const long peakAt = peak - output.left.begin();
            ASSERT_EQ(peakAt, at + latency);
            // Away from the window's ends the impulse keeps its level; the rectangle gives it exactly.
            const float expected = static_cast<float>(
                overlapAddFactor(c.window, engine.getWindowGain(), c.fftSize, c.overlap, peakAt));
            // For the rectangle at overlap 4 the gain is 0.25 and four frames add 1 each, so the
            // impulse returns at 1 on the left and -0.5 on the right.
            EXPECT_NEAR(*peak, expected, 1e-4f);
            EXPECT_NEAR(output.right[static_cast<size_t>(peakAt)], -0.5f * expected, 1e-4f);
            for (size_t i = 0; i < output.left.size(); ++i) {
                if (static_cast<long>(i) != peakAt) {
                    ASSERT_LT(std::fabs(output.left[i]), 1e-5f) << i;
                    ASSERT_LT(std::fabs(output.right[i]), 1e-5f) << i;
                }
            }
        }
    }
}

TEST(libFXFFTEffectTest, RippleOfEachWindowStaysWithinItsBound)
{
    // A constant input shows the overlap-add envelope directly. The four windows meant for overlap 4
    // come out at unity within 0.2 dB; Bartlett and Blackman-Harris at their own overlap-add sum.
    struct Case
    {
        int window;
        float lowestDb;
        float highestDb;
    };
    // Bartlett by numbers: a gain of about 0.667 times 1.25 is 0.834, near -1.6 dB, and times 1.5
    // it is about 1, or 0 dB.
    const Case cases[] = {
        {0, -0.2f, 0.2f},
        {1, -0.2f, 0.2f},
        {2, -0.2f, 0.2f},
        {4, -0.2f, 0.2f},
        {3, -1.65f, 0.05f},   // measured -1.59 .. 0 dB: the squared triangles sum to 1.25
                              // .. 1.5
        {5, -1.12f, 0.05f},   // measured -1.07 .. 0 dB
    };
    for (int fftSize : {1024, 4096}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "N " << fftSize << " window " << c.window);
            libFXFFTEffect engine(fftSize, 4, 512);
            engine.setWindowFunction(static_cast<libFXFFTEffect::WindowTypes>(c.window));
            Stereo input = silence(static_cast<size_t>(5 * fftSize));
            std::fill(input.left.begin(), input.left.end(), 1.0f);
            std::fill(input.right.begin(), input.right.end(), 1.0f);
            const Stereo output = run(engine, input, 512);
            float lowest = 1e9f;
            float highest = -1e9f;
            // The first N outputs precede the first input sample and have no finite level, so they
            // would ruin the minimum. Starting at 2N leaves one further frame as margin.
            for (size_t i = static_cast<size_t>(2 * fftSize); i < output.left.size(); ++i) {
                lowest = std::min(lowest, levelDb(output.left[i]));
                highest = std::max(highest, levelDb(output.left[i]));
                const double expected =
                    overlapAddFactor(c.window, engine.getWindowGain(), fftSize, 4, static_cast<long>(i));
                // The expected value uses the engine's own gain, so this check finds a wrong
                // window or frame position, while a wrong gain shows only in the dB bounds below.
                ASSERT_NEAR(output.left[i], expected, 2e-5) << i;
            }
            RecordProperty("ripple_db_window_" + std::to_string(c.window) + "_n_" + std::to_string(fftSize),
                           std::to_string(lowest) + " .. " + std::to_string(highest));
            EXPECT_GE(lowest, c.lowestDb);
            EXPECT_LE(highest, c.highestDb);
        }
    }
}

TEST(libFXFFTEffectTest, NoiseComesOutAsTheDelayedInputTimesTheEnvelope)
{
    // The null test: with no callback, every output sample is the input N samples earlier scaled by
    // the overlap-add envelope of the window, for every window and overlap.
    const int fftSize = 1024;
    // At overlap 2 the squared Hann windows sum to between 0.5 and 1, so the output is compared
    // with the input times that envelope and not with the input itself.
    for (int overlap : {2, 4, 8}) {
        for (int window = 0; window <= 6; ++window) {
            SCOPED_TRACE(testing::Message() << "overlap " << overlap << " window " << window);
            libFXFFTEffect engine(fftSize, overlap, 256);
            engine.setWindowFunction(static_cast<libFXFFTEffect::WindowTypes>(window));
            const Stereo input = noise(static_cast<size_t>(6 * fftSize), 7u + static_cast<unsigned>(window));
            const Stereo output = run(engine, input, 256);
            double worst = 0.0;
            for (size_t i = static_cast<size_t>(2 * fftSize); i < output.left.size(); ++i) {
                const double factor =
                    overlapAddFactor(window, engine.getWindowGain(), fftSize, overlap, static_cast<long>(i));
                // i starts at 2N, so the unsigned i - fftSize stays at N or above and cannot wrap.
                worst = std::max(worst, std::fabs(output.left[i] - factor * input.left[i - fftSize]));
                worst = std::max(worst, std::fabs(output.right[i] - factor * input.right[i - fftSize]));
            }
            EXPECT_LT(worst, 5e-5);
        }
    }
}

TEST(libFXFFTEffectTest, BlockSizeDoesNotChangeTheOutput)
{
    const int fftSize = 1024;
    // 5243 samples are no multiple of the hop of 256, and in blocks of 64 the last one has only
    // 59, so a short final block is covered too.
    const Stereo input = noise(static_cast<size_t>(5 * fftSize + 123), 3u);
    // A callback that changes the sound, so that frames must line up exactly.
    auto tilt = [](libFXFFTEffect::FFT_BufferList* list, void*) {
        for (int channel = 0; channel < list->channelCount; ++channel) {
            for (int bin = 0; bin <= list->fftSize / 2; ++bin) {
                const float gain = 1.0f / (1.0f + 0.01f * static_cast<float>(bin));
                list->spectra[channel][bin].re *= gain;
                list->spectra[channel][bin].im *= gain;
            }
        }
    };
    libFXFFTEffect whole(fftSize, 4, 64);
    whole.setFFTProcessFunction(tilt, nullptr);
    // The whole signal goes through in one call of 5243 samples although the engine was built for
    // 64, so process has to cope with more than its stated block size.
    const Stereo reference = run(whole, input, static_cast<int>(input.left.size()));
    // Blocks of 7 and 441 do not line up with the hop of 256, and 1029 is longer than a frame, so
    // one call has to complete several hops.
    for (int block : {1, 7, 64, 441, fftSize + 5}) {
        SCOPED_TRACE(block);
        libFXFFTEffect engine(fftSize, 4, 64);
        engine.setFFTProcessFunction(tilt, nullptr);
        const Stereo output = run(engine, input, block);
        // Compared for exact equality: the block size may decide when a frame is computed, but not
        // which samples it holds or how it is added.
        ASSERT_EQ(output.left, reference.left);
        ASSERT_EQ(output.right, reference.right);
    }
}

TEST(libFXFFTEffectTest, InPlaceProcessingMatchesSeparateBuffers)
{
    const int fftSize = 512;
    const Stereo input = noise(static_cast<size_t>(4 * fftSize), 11u);
    libFXFFTEffect separate(fftSize, 4, 100);
    const Stereo expected = run(separate, input, 100);
    libFXFFTEffect inPlace(fftSize, 4, 100);
    // Input and output are the same memory, so the engine has to take each input sample before it
    // writes over it. run() cannot be used here, as it writes to a separate result.
    Stereo buffer = input;
    for (size_t start = 0; start < buffer.left.size(); start += 100) {
        const int n = static_cast<int>(std::min<size_t>(100, buffer.left.size() - start));
        float* channels[2] = {buffer.left.data() + start, buffer.right.data() + start};
        inPlace.process(channels, channels, n, 0.0);
    }
    EXPECT_EQ(buffer.left, expected.left);
    EXPECT_EQ(buffer.right, expected.right);
}

TEST(libFXFFTEffectTest, CallbackSeesBothChannelsInPackedOrder)
{
    // Filled through the callback's user pointer: frames counts the calls, loudestBin keeps the
    // last frame's result, and edgeImaginary the largest value over all frames and both channels.
    struct Seen
    {
        int frames = 0;
        int channelCount = 0;
        int fftSize = 0;
        int loudestBin[2] = {-1, -1};
        float edgeImaginary = 0.0f;
    };
    auto look = [](libFXFFTEffect::FFT_BufferList* list, void* user) {
        Seen& seen = *static_cast<Seen*>(user);
        ++seen.frames;
        seen.channelCount = list->channelCount;
        seen.fftSize = list->fftSize;
        const int half = list->fftSize / 2;
        for (int channel = 0; channel < 2; ++channel) {
            const Ipp32fc* spectrum = list->spectra[channel];
            float loudest = -1.0f;
            for (int bin = 0; bin <= half; ++bin) {
                const float magnitude = std::hypot(spectrum[bin].re, spectrum[bin].im);
                if (magnitude > loudest) {
                    loudest = magnitude;
                    seen.loudestBin[channel] = bin;
                }
            }
            // The DC and Nyquist bins of a real signal have no imaginary part. Both are read at
            // their own index, 0 and N / 2, so a layout that packed the Nyquist value into bin 0's
            // imaginary part would be noticed.
            seen.edgeImaginary =
                std::max({seen.edgeImaginary, std::fabs(spectrum[0].im), std::fabs(spectrum[half].im)});
        }
    };
    const int fftSize = 1024;
    Stereo input{binSine(static_cast<size_t>(4 * fftSize), 10, fftSize, 0.5f),
                 binSine(static_cast<size_t>(4 * fftSize), 200, fftSize, 0.5f)};
    libFXFFTEffect engine(fftSize, 4, 64);
    Seen seen;
    engine.setFFTProcessFunction(look, &seen);
    run(engine, input, 64);
    // 4096 samples over a hop of 256 make 16 calls, counted from the first hop on, when the frame
    // is still mostly silence.
    EXPECT_EQ(seen.frames, 4 * fftSize / (fftSize / 4));   // one frame per hop
    EXPECT_EQ(seen.channelCount, 2);
    EXPECT_EQ(seen.fftSize, fftSize);
    EXPECT_EQ(seen.loudestBin[0], 10);
    EXPECT_EQ(seen.loudestBin[1], 200);
    EXPECT_EQ(seen.edgeImaginary, 0.0f);
}

TEST(libFXFFTEffectTest, CallbackFiltersTheSound)
{
    // Clearing every bin above 100 (about 4.3 kHz at 44.1 kHz) removes a tone at bin 300 and keeps
    // one at bin 30; clearing the right channel's spectrum silences that channel alone.
    auto lowPassLeftMuteRight = [](libFXFFTEffect::FFT_BufferList* list, void*) {
        for (int bin = 101; bin <= list->fftSize / 2; ++bin) {
            list->spectra[0][bin] = Ipp32fc{0.0f, 0.0f};
        }
        for (int bin = 0; bin <= list->fftSize / 2; ++bin) {
            list->spectra[1][bin] = Ipp32fc{0.0f, 0.0f};
        }
    };
    const int fftSize = 2048;
    const size_t length = static_cast<size_t>(6 * fftSize);
    for (int bin : {30, 300}) {
        SCOPED_TRACE(bin);
        Stereo input{binSine(length, bin, fftSize, 0.5f), binSine(length, bin, fftSize, 0.5f)};
        libFXFFTEffect engine(fftSize, 4, 128);
        engine.setWindowFunction(libFXFFTEffect::kWindowHann);
        engine.setFFTProcessFunction(lowPassLeftMuteRight, nullptr);
        const Stereo output = run(engine, input, 128);
        float left = 0.0f;
        float right = 0.0f;
        // The tone starts abruptly, which spreads energy over many bins, some below 101, so the
        // first frames pass part of it. From 3N on, each contributing frame is full of steady
        // tone.
        for (size_t i = static_cast<size_t>(3 * fftSize); i < length; ++i) {
            left = std::max(left, std::fabs(output.left[i]));
            right = std::max(right, std::fabs(output.right[i]));
        }
        // Bin 30 must keep its peak of 0.5 within 0.2 dB; for bin 300 a limit of -80 dB means a
        // peak below 0.00005.
        if (bin == 30) {
            EXPECT_NEAR(levelDb(left / 0.5f), 0.0f, 0.2f);
        } else {
            EXPECT_LT(levelDb(left / 0.5f), -80.0f);
        }
        EXPECT_LT(right, 1e-6f);
    }
}

TEST(libFXFFTEffectTest, WindowTypesAndTheirGains)
{
    struct Case
    {
        int type;
        float gain;
    };
    // The gains belong to overlap 4: squared Hann windows sum to about 1.5 there, and 1.5 x 0.667
    // is about 1; the rectangle's is 1 / 4. Values outside 0 to 6 get Hann's gain.
    const Case cases[] = {
        {0, 0.50009602f}, {1, 0.62923992f}, {2, 0.66700780f}, {3, 0.66699225f},   {4, 0.81498122f},
        {5, 0.91371340f}, {6, 0.25f},       {7, 0.66700780f}, {100, 0.66700780f}, {-1, 0.66700780f},
    };
    const int fftSize = 256;
    const Stereo input = noise(static_cast<size_t>(4 * fftSize), 5u);
    libFXFFTEffect hann(fftSize, 4, 64);
    hann.setWindowFunction(libFXFFTEffect::kWindowHann);
    const Stereo hannOutput = run(hann, input, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        libFXFFTEffect engine(fftSize, 4, 64);
        engine.setWindowFunction(static_cast<libFXFFTEffect::WindowTypes>(c.type));
        EXPECT_FLOAT_EQ(engine.getWindowGain(), c.gain);
        if (c.type == 2 || c.type > 6 || c.type < 0) {
            EXPECT_EQ(run(engine, input, 64).left, hannOutput.left);   // every other value is Hann
        }
    }
    // The rectangle's gain follows the overlap, so it passes the input unchanged at any overlap.
    for (int overlap : {1, 2, 8}) {
        libFXFFTEffect engine(fftSize, overlap, 64);
        engine.setWindowFunction(libFXFFTEffect::kWindowRectangular);
        EXPECT_FLOAT_EQ(engine.getWindowGain(), 1.0f / static_cast<float>(overlap));
    }
}

TEST(libFXFFTEffectTest, ResetStartsAgainFromSilence)
{
    const int fftSize = 512;
    Stereo impulse = silence(static_cast<size_t>(3 * fftSize));
    impulse.left[100] = 1.0f;
    libFXFFTEffect fresh(fftSize, 4, 64);
    const Stereo expected = run(fresh, impulse, 64);

    libFXFFTEffect used(fftSize, 4, 64);
    run(used, noise(static_cast<size_t>(fftSize + 77), 9u), 64);   // leaves the hop mid-way
    // 589 samples are four hops of 128 and 77 more. Reset has to clear the stored input, the
    // pending output and the place within the hop, or the impulse's output would carry noise or
    // shift its frames.
    used.reset();
    const Stereo output = run(used, impulse, 64);
    EXPECT_EQ(output.left, expected.left);
    EXPECT_EQ(output.right, expected.right);
}

TEST(libFXFFTEffectTest, ConstructionRefusesWhatCannotRun)
{
    struct Case
    {
        int fftSize;
        int overlap;
    };
    // Refused in turn: sizes below 1, a size that is no power of two, 2 (while 4 is accepted in
    // the latency test), 2^19, overlaps below 1, and an overlap above N, where 1024 / 2048 would
    // give a hop of 0.
    const Case cases[] = {
        {-1024, 4}, {0, 4}, {1000, 4}, {2, 1}, {1 << 19, 4}, {1024, 0}, {1024, -1}, {1024, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fftSize << " / " << c.overlap);
        EXPECT_THROW(libFXFFTEffect(c.fftSize, c.overlap, 512), std::bad_alloc);
    }
    libFXFFTEffect engine(1024, 4, -5);   // a block size below 0 only sizes the rings smaller
    EXPECT_EQ(engine.getHopSize(), 256);
}

TEST(libFXFFTEffectTest, EmptyOrMissingBuffersAreIgnored)
{
    libFXFFTEffect engine(64, 4, 16);
    float left[4] = {1, 2, 3, 4};
    float right[4] = {1, 2, 3, 4};
    float* channels[2] = {left, right};
    // The left pointer is valid, so the engine has to look at both channels and not just the
    // first.
    float* missing[2] = {left, nullptr};
    engine.process(channels, channels, 0, 0.0);
    engine.process(channels, channels, -3, 0.0);
    engine.process(missing, channels, 4, 0.0);
    engine.process(nullptr, channels, 4, 0.0);
    // With a latency of 64, a block of 4 that was processed would come out as zeros in these same
    // arrays, so the old values show that nothing was written.
    EXPECT_EQ(left[3], 4.0f);
    EXPECT_EQ(right[0], 1.0f);
}
