// Parameters, the shaping table and the three algorithms of the stereo distortion.
#include "libFXDistortion.h"

#include "BufferMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace libFX {

namespace {

// std::clamp with bounds that may cross (a large drive turns the clip level negative).
inline float limit(float x, float lower, float upper)
{
    // The upper bound is applied last and wins when the bounds cross: with lower 0.75 and upper
    // -0.75 every finite x gives -0.75. std::clamp would be undefined there.
    return std::min(std::max(x, lower), upper);
}

// A state that stopped being finite (after a NaN or infinity in the input) starts again from 0.
inline void resetIfNotFinite(float& state)
{
    if (!std::isfinite(state)) {
        state = 0.0f;
    }
}

}   // namespace

// Everything one block needs, read once at its start.
struct libFXDistortion::Settings
{
    float drive;
    float outputGain;
    float mix;
    float asymmetry;
    float highPass;
    float lowPass;
    // These four are derived in process() from drive and asymmetry, and only processLogic() reads
    // them.
    float logicGain;
    float logicUpper;
    float logicLower;
    float logicMakeUp;
};

const float* libFXDistortion::getShapingTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> entries(kTableSize);
        for (int i = 0; i < kTableSize; ++i) {
            // x stays just below 1 at the last entry. The curve climbs steeply from 0 and then
            // flattens: about 0.17 at x = 0.01 and 0.28 at the top.
            const double x = i / 32001.0;
            entries[static_cast<size_t>(i)] =
                static_cast<float>((160.0 + x) * x / (x * x + 1.0 + 159.0 * x) * 0.28);
        }
        return entries;
    }();
    return table.data();
}

libFXDistortion::libFXDistortion()
{
    // Builds the table here, so that its allocation doesn't fall into the first processed block.
    getShapingTable();
}

void libFXDistortion::setSampleRate(float rate)
{
    // Only stored: the coefficients are fractions of 22050 Hz whatever the rate.
    CFXBase::setSampleRate(rate);
}

void libFXDistortion::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kDrive:
        mDrive.store(value);
        break;
    case kOutputGainDb:
        // Decibels to a linear factor: 0 gives 1, 20 gives 10, -20 gives 0.1.
        mOutputGain.store(std::pow(10.0f, 0.05f * value));
        break;
    case kMix:
        mMix.store(value);
        break;
    case kHighPassHz:
        mHighPassCoefficient.store(std::clamp(value, 20.0f, 20000.0f) / 22050.0f + 1e-12f);
        break;
    case kAlgorithm: {
        // int(value + 0.02) without converting values outside the int range.
        const float selector = value + 0.02f;
        // With the 0.02 added, 0.99 selects clip and 1.99 logic, while 0.9 and 3 both fall back to
        // digital.
        const bool isClip = selector >= 1.0f && selector < 2.0f;
        const bool isLogic = selector >= 2.0f && selector < 3.0f;
        mAlgorithm.store(isClip ? kClip : (isLogic ? kLogic : kDigital));
        break;
    }
    case kAsymmetry:
        mAsymmetry.store(value);
        break;
    case kLowPassHz:
        // The top of this range gives a coefficient of 1, where the low-pass simply follows its
        // input.
        mLowPassCoefficient.store(std::clamp(value, 20.0f, 22050.0f) / 22050.0f + 1e-12f);
        break;
    default:
        break;
    }
}

void libFXDistortion::reset()
{
    CFXBase::reset();
}

void libFXDistortion::process(float** in, float** out, int frames, double)
{
    if (frames <= 0) {
        return;
    }
    if (mBypass) {
        if (in != out) {
            DSP::BufferMath::copyStereoBuffer(out, in, frames);
        }
        return;
    }
    Settings settings;
    settings.drive = mDrive.load();
    settings.outputGain = mOutputGain.load();
    settings.mix = mMix.load();
    settings.asymmetry = mAsymmetry.load();
    settings.highPass = mHighPassCoefficient.load();
    settings.lowPass = mLowPassCoefficient.load();
    const float c = std::fabs(settings.asymmetry);
    // Without asymmetry both limits are about 0.063. At full asymmetry one side opens to 1 and the
    // other closes to 0; the sign decides which, positive opening the upper side. The make-up gain
    // falls from about 3.98 to 1 meanwhile.
    const float small = 0.063095726f * (1.0f - c);
    const float large = 0.063095726f + 0.93690425f * c;
    settings.logicGain = settings.drive * settings.drive * 125.892586f + 1.0f;
    settings.logicUpper = settings.asymmetry < 0.0f ? small : large;
    settings.logicLower = settings.asymmetry < 0.0f ? -large : -small;
    settings.logicMakeUp = 1.0f + 2.981072f * (1.0f - c);

    const int algorithm = mAlgorithm.load();
    if (algorithm == kClip) {
        for (int ch = 0; ch < 2; ++ch) {
            processClip(settings, in[ch], out[ch], frames, mChannels[ch]);
        }
    } else if (algorithm == kLogic) {
        processLogic(settings, in, out, frames);
    } else {
        processDigital(settings, in, out, frames);
    }
    // The filters are recursive, so a single NaN left in a state would spoil every later block.
    for (Channel& channel : mChannels) {
        resetIfNotFinite(channel.highPassState);
        resetIfNotFinite(channel.lowPassState);
    }
    processTail(out, frames);
}

template <typename Step>
void libFXDistortion::runBothChannels(float* const* in, float* const* out, int frames, Step step)
{
    // Both channels in one loop, so that their recursions overlap; step(x, high-pass state,
    // low-pass state) gives a sample's output.
    Channel left = mChannels[0], right = mChannels[1];
    // Both inputs are read before either output is written, which lets the buffers be shared. The
    // states live in local copies and must be stored back after the loop.
    for (int i = 0; i < frames; ++i) {
        const float l = step(in[0][i], left.highPassState, left.lowPassState);
        const float r = step(in[1][i], right.highPassState, right.lowPassState);
        out[0][i] = l;
        out[1][i] = r;
    }
    mChannels[0] = left;
    mChannels[1] = right;
}

void libFXDistortion::processDigital(const Settings& settings, float* const* in, float* const* out,
                                     int frames)
{
    const float* table = getShapingTable();
    const float drive = settings.drive;
    const float a = settings.asymmetry;
    const float v = std::fabs(a);
    // Below a drive of 0.1 the shaped signal fades back to the unfiltered input: the share is 1 at
    // drive 0, 0.5 at 0.05 and 0 from 0.1 on.
    const float dryShare = 1.0f - std::clamp(drive / 0.1f, 0.0f, 1.0f);
    auto step = [&](float x, float& s, float& f) {
        s += (x - s) * settings.highPass;
        const float h = x - s;
        // |h| is limited before the conversion: the index is the same for every finite input and
        // the conversion stays defined for loud and NaN samples.
        const float indexSource = std::fabs(h) <= 1.0f ? h : (h > 0.0f ? 1.0f : (h < 0.0f ? -1.0f : 0.0f));
        // Full scale reaches index 32000, the last entry. The table covers positive values only,
        // so negative ones are mirrored.
        const int index = static_cast<int>(32000.0f * indexSource);
        const float t = index < 0 ? -table[-index] : table[index];
        const float g = h + (t - h) * drive;
        // b is the asymmetric variant, blended in by v below. Positive asymmetry pushes negative
        // input towards 0, negative asymmetry does so for positive input: with a = 0.4, x = -0.5
        // and g = -0.3, b becomes -0.2.
        float b = v * x + g;
        if (a > 0.0f && x < 0.0f) {
            b = std::clamp(g + 0.25f * v, -1.0f, 0.0f);
        } else if (a <= 0.0f && x > 0.0f) {
            b = std::clamp(g - 0.25f * v, 0.0f, 1.0f);
        }
        const float g2 = g + (x - g) * dryShare;
        f += ((g2 + (b - g2) * v) * settings.outputGain - f) * settings.lowPass;
        return x + (f - x) * settings.mix;
    };
    runBothChannels(in, out, frames, step);
}

void libFXDistortion::processClip(const Settings& settings, const float* in, float* out, int frames,
                                  Channel& channel)
{
    const float c = settings.drive;
    // The clip level shrinks as drive grows: drive 0 gives level 1 and gain 1, drive 1 gives 0.125
    // and 2.5. Above 8/7 it turns negative and the limits cross, which limit() handles.
    const float e = 1.0f - 0.875f * c;
    const float amount = std::fabs(settings.asymmetry);
    const float gain = (19.0f * c + 1.0f) * e;
    float s = channel.highPassState;
    float f = channel.lowPassState;
    for (int i = 0; i < frames; ++i) {
        const float x = in[i];
        s += (x - s) * settings.highPass;
        const float h = x - s;
        float upper, lower;
        // One half-wave gets up to four times the clip level while the other loses headroom. With
        // e = 0.125 and asymmetry 0.5, positive peaks reach 0.3125 and negative ones -0.0625; a
        // negative asymmetry mirrors this.
        if (settings.asymmetry > 0.0f) {
            upper = h >= 0.0f ? 3.0f * amount * e + e : e;
            lower = h >= 0.0f ? -e : amount * e - e;
        } else {
            upper = h <= 0.0f ? e : e - amount * e;
            lower = h <= 0.0f ? -e - 3.0f * amount * e : -e;
        }
        const float y = limit(h * gain, lower, upper);
        f += (y * settings.outputGain - f) * settings.lowPass;
        out[i] = x + (f - x) * settings.mix;
    }
    channel.highPassState = s;
    channel.lowPassState = f;
}

void libFXDistortion::processLogic(const Settings& settings, float* const* in, float* const* out, int frames)
{
    // Drive also scales the wet share here: at drive 0 the input passes unchanged whatever the
    // mix, and drive 0.05 with mix 0.8 blends 0.4.
    const float blend = std::clamp(settings.drive / 0.1f, -1.0f, 1.0f) * settings.mix;
    auto step = [&](float x, float& s, float& t) {
        s += (x - s) * settings.highPass;
        const float y = limit((x - s) * settings.logicGain, settings.logicLower, settings.logicUpper);
        t += (y * settings.logicMakeUp - t) * settings.lowPass;
        // The output gain acts after the low-pass here, so a change is heard at once; the other
        // two algorithms apply it before the filter, which smooths it.
        return x + (t * settings.outputGain - x) * blend;
    };
    runBothChannels(in, out, frames, step);
}

}   // namespace libFX
