// The reverb engine's settings: mix, levels, decay law, delay lengths, modulation, filters.
#include "Verb.h"

#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>

namespace Hallora {

namespace {

// Base delay lengths in samples at 44100 Hz, left/right pairs: early taps 0 .. 5, network lines
// 0 .. 7, the early all-passes, the first late all-passes and their nested ones, the second late
// all-passes and their nested ones. The reverb's sound is made of these numbers.
// clang-format off
constexpr float gTime_pattern[Verb::kTimeEntries] = {
    683, 717,   1149, 1263, 2253, 1983, 3183, 4103, 3849, 5349, 5853, 5997,
    2693, 1723, 3863, 4813, 6473, 5881, 6883, 7817, 2423, 1549, 3469, 4337, 5827, 5297, 6197, 7039,
    263, 373,   373, 557,   383, 659,   571, 307,   541, 197,
};
// clang-format on

constexpr int kFirstNetworkPair = 6;
// Pair p stands for entries 2p (left) and 2p + 1 (right) of the pattern, so pair 14 is entries 28
// and 29: 263 and 373. These indices must follow any change in the table's order.
constexpr int kEarlyAllpassPair = 14;
constexpr int kFirstLatePair = 15;
constexpr int kFirstNestedPair = 16;
constexpr int kSecondLatePair = 17;
constexpr int kSecondNestedPair = 18;
constexpr int kPairs = Verb::kTimeEntries / 2;

constexpr float kHalfPi = 1.5707963267948966f;
constexpr float kWetScale = 0.45f;
constexpr float kEarlyScale = 1.3f;
constexpr float kInputLowPassCut = 0.3f;
constexpr float kNetworkDampingScale = 0.7f;
constexpr float kTapGains[Verb::kEarlyTaps] = {0.6f, 0.6f, 0.55f, 0.5f, 0.4f, 0.4f};
// Oscillator speeds per frame (left, right) of the two modulation types.
constexpr float kModulatorSpeeds[2][2] = {{3.969f, 4.123f}, {4e-5f, 4e-5f}};
constexpr float kModulationHeights[2] = {25.0f, 125.0f};

// Trial division up to the square root of n, cheap enough for the lengths here, which
// __set_delay_times limits to about a million.
bool isPrime(int n)
{
    if (n < 2) {
        return false;
    }
    for (int d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

}   // namespace

Verb::Verb()
{
    setMix(0.2f);
    for (Channel& channel : mChannels) {
        channel.inputLowPass.setCut(kInputLowPassCut);
        channel.taps.setAmount(kEarlyTaps);
    }
    // setDiffusion below already computes delay lengths from these two entries; a scale left at 0
    // would turn every length into 0.
    mTimes[kWidthEntry] = 1.0f;
    mTimes[kScaleEntry] = 1.0f;
    setDiffusion(1.0f);
    mChannels[0].network.setMod(1.0f, true);
    mChannels[1].network.setMod(1.0f, false);
    setModulationType(0);
    __set_delay_times();
    // Nothing sounds yet, so the first lengths, gains and read style go in without a fade. Both
    // calls also clear the pending flags raised by the setters above.
    applyLayout(false);
    applyReadStyle(false);
}

void Verb::setMix(float mix)
{
    if (!std::isfinite(mix)) {
        return;
    }
    // A mix of 0.5 gives sin(pi/4) x 0.45 = 0.318 wet and cos(pi/4) = 0.707 dry.
    mWetFactor = std::sin(mix * kHalfPi) * kWetScale;
    mDryFactor = std::cos(mix * kHalfPi);
}

void Verb::setGain(float gain)
{
    if (std::isfinite(gain)) {
        mWetGainFactor = gain;
    }
}

void Verb::setEarly(float level, bool immediate)
{
    if (!std::isfinite(level)) {
        return;
    }
    mEarlyTarget = kEarlyScale * level;
    if (immediate) {
        mEarlySmoothed = mEarlyTarget;
    }
}

void Verb::setLate(float level)
{
    if (std::isfinite(level)) {
        mLateTarget = level;
    }
}

void Verb::setDecay(float decay)
{
    if (std::isfinite(decay)) {
        mDecay = decay;
        updateDecay();
    }
}

void Verb::setSize(float size)
{
    if (!std::isfinite(size)) {
        return;
    }
    // Runs from 1.0 at size 0 to 0.97 at size 1, so a small size gets slightly more loop gain.
    // updateDecay reads it and therefore has to follow.
    mSizeFactor = 0.97f + 0.03f * (1.0f - size);
    mTimes[kScaleEntry] = 0.15f + 0.85f * size;
    updateDecay();
    __set_delay_times();
}

void Verb::setDiffusion(float diffusion)
{
    if (!std::isfinite(diffusion)) {
        return;
    }
    mDiffusionComplement = 1.0f - diffusion;
    // Diffusion 0 halves the early taps and 1 leaves them at their full gains, while the all-pass
    // gains below go down to 0.
    const float tapScale = 0.5f * diffusion + 0.5f;
    for (int k = 0; k < kEarlyTaps; ++k) {
        mTapGains[k] = tapScale * kTapGains[k];
    }
    mAllpassGains[kEarlyGain] = 0.46f * diffusion;
    mAllpassGains[kFirstLateGain] = 0.352f * diffusion;
    mAllpassGains[kFirstNestedGain] = 0.372f * diffusion;
    mAllpassGains[kSecondLateGain] = 0.424f * diffusion;
    mAllpassGains[kSecondNestedGain] = 0.48f * diffusion;
    updateDecay();
    // The new tap and all-pass gains reach the delays only through applyLayout. This call marks
    // the layout as pending, so it is needed for the gains as well as for the lengths.
    __set_delay_times();
}

void Verb::updateDecay()
{
    const float diffusion = 1.0f - mDiffusionComplement;
    // 2d - d x d rises steeply at first and flattens toward 1 at d = 1. With decay 0.7, size
    // factor 0.97 and diffusion 1 the result is 0.91 x 0.97 x 0.999 = 0.882. For settings in 0 ..
    // 1 it never exceeds 0.999, which keeps the loop gain below 1.
    mNetworkDecay = (2.0f * mDecay - mDecay * mDecay) * mSizeFactor * 0.999f * (0.5f + 0.5f * diffusion);
    for (Channel& channel : mChannels) {
        channel.network.setDecay(mNetworkDecay);
    }
}

void Verb::setDamp(float damping)
{
    if (!std::isfinite(damping)) {
        return;
    }
    for (Channel& channel : mChannels) {
        channel.network.setDamp(kNetworkDampingScale * damping);
    }
}

void Verb::setMod(float amount)
{
    if (!std::isfinite(amount)) {
        return;
    }
    // Both types' heights are kept up to date, so that a later setModulationType finds the present
    // amount for the type it selects.
    mModulationHeight[0] = kModulationHeights[0] * amount;
    mModulationHeight[1] = kModulationHeights[1] * amount;
    for (Channel& channel : mChannels) {
        channel.modulator.setHeight(modulationHeight());
    }
    mChannels[0].network.setMod(amount, true);
    mChannels[1].network.setMod(amount, false);
}

void Verb::setModulationType(int type)
{
    // Any value other than 1 selects type 0, which keeps the index into the two-entry tables
    // valid.
    mModulationType = type == 1 ? 1 : 0;
    mReadStylePending = true;
    for (int c = 0; c < 2; ++c) {
        Modulator& modulator = mChannels[c].modulator;
        // Type 1 advances 4e-5 of a cycle per frame, one cycle in 25000 frames or about 0.57 s.
        // Type 0 advances by almost four cycles per frame, so the phase lands at scattered places
        // from block to block.
        modulator.setSpeed(kModulatorSpeeds[mModulationType][c]);
        // The right channel starts half a cycle away. With the equal speeds of type 1 the two
        // sides stay opposite in sign.
        modulator.setPhase(c == 0 ? 0.0f : 0.5f);
        modulator.setHeight(modulationHeight());
    }
}

void Verb::setLowcut(float amount)
{
    if (std::isfinite(amount)) {
        // The cube keeps the effect small over the lower part of the range: amount 0.5 still gives
        // 0.875.
        mLowcutTarget = 1.0f - amount * amount * amount;
    }
}

void Verb::setHighcut(float amount)
{
    if (std::isfinite(amount)) {
        mHighcutTarget = amount * amount;
    }
}

float Verb::normalize_pre_delay(float ms)
{
    const float seconds = ms * 44.1f / 44100.0f;
    // A value that is no number fails the comparison and becomes 0, as negative ones do.
    return seconds >= 0.0f ? std::min(seconds, 1.0f) : 0.0f;
}

void Verb::setPredelay(float seconds)
{
    if (std::isfinite(seconds)) {
        // The target is in samples and one more than asked for: 0 seconds gives 1, and 0.1 seconds
        // gives 4411.
        mPredelayTarget = seconds * kSampleRate + 1.0f;
    }
}

void Verb::setWidth(float width)
{
    if (std::isfinite(width)) {
        mTimes[kWidthEntry] = width;
        __set_delay_times();
    }
}

int Verb::nextPrime(int n)
{
    if (n < 1) {
        return n;
    }
    // From here on n is odd or 2, and 2 is returned at once as a prime, so the steps below visit
    // odd numbers only.
    if (n >= 4 && n % 2 == 0) {
        ++n;
    }
    while (!isPrime(n)) {
        // If the next odd number is a multiple of 5, it is skipped. For example 392 becomes 393,
        // which is 3 x 131; 395 is passed over and 397 is returned.
        n += (n + 2) % 5 == 0 ? 4 : 2;
    }
    return n;
}

void Verb::__set_delay_times()
{
    // Spread is 1 at diffusion 1 and grows to 3 at diffusion 0. The product overwrites entries 0
    // .. 37 from the base table each time, so repeated calls do not accumulate; width and scale in
    // entries 38 and 39 survive.
    const float spread = 1.0f + 2.0f * mDiffusionComplement;
    Core::BufferMulC_32f(gTime_pattern, spread, mTimes, kTimeEntries);
    const float width = mTimes[kWidthEntry];
    const float scale = mTimes[kScaleEntry];
    for (int pair = 0; pair < kPairs; ++pair) {
        const float left = mTimes[2 * pair];
        const float right = mTimes[2 * pair + 1];
        const float mean = (left + right) / 2.0f;
        // Width scales the left/right difference about the pair's mean: 683 and 717 stay as they
        // are at width 1 and both become 700 at width 0.
        const float half = (left - right) * width / 2.0f;
        mTimes[2 * pair] = (mean + half) * scale;
        mTimes[2 * pair + 1] = (mean - half) * scale;
    }
    for (int i = 0; i < kTimeEntries; ++i) {
        // A length is truncated first; the clamp only matters for a width or scale outside the
        // parameters' ranges, which would otherwise read outside a ring.
        const float clamped = std::clamp(mTimes[i], 0.0f, 1.0e6f);
        mLengths[i] = nextPrime(static_cast<int>(clamped));
    }
    // The delays themselves are untouched here. Further calls before the layout is applied simply
    // replace mLengths, so the latest settings win.
    mLayoutPending = true;
}

void Verb::applyLayout(bool fade)
{
    // Taps, all-passes and network lines (entries 0 .. 37) may all read back no further than the
    // shortest of them, old or new, within one stretch.
    mStretch = kMaxBlock;
    for (int i = 0; i < kTimeEntries; ++i) {
        // Old lengths count only in a fade, when the old taps are still being read. A length of 0
        // is left out, as it would bring the stretch down to 0. At size 0 with full width and
        // diffusion the shortest entry is 197 x 0.15, giving 29 frames.
        for (int length : {mLengths[i], fade ? mAppliedLengths[i] : 0}) {
            if (length > 0) {
                mStretch = std::min(mStretch, length);
            }
        }
    }
    // Must come after the loop above, which still needs the previous lengths.
    std::copy(mLengths, mLengths + kTimeEntries, mAppliedLengths);
    constexpr int kAllpassMaximum = Allpass<AllpassHelper::kPlain>::kRingLength - 1;
    for (int c = 0; c < 2; ++c) {
        Channel& channel = mChannels[c];
        // Picks this channel's entry of the pair and caps it at the last index of the ring.
        // TabDelay ignores a time that is too long, so without the cap the old one would stay in
        // force.
        const auto length = [&](int pair, int maximum) { return std::min(mLengths[2 * pair + c], maximum); };
        const auto allpassTime = [&](int pair) { return static_cast<float>(length(pair, kAllpassMaximum)); };
        // Fades begin before any setter runs, because beginFade captures the present times and
        // gains as the ones to fade out from.
        if (fade) {
            channel.taps.beginFade();
            channel.early.beginFade();
            for (auto& late : channel.late) {
                late.beginFade();
                late.nested().beginFade();
            }
            // Modulated network reads glide to new lengths on their own.
            if (!channel.network.hasModulatedReads()) {
                channel.network.beginFade();
            }
        }
        for (int k = 0; k < kEarlyTaps; ++k) {
            channel.taps.setTime(k, length(k, TabDelay::kRingLength - 1));
            channel.taps.setFeedback(k, mTapGains[k]);
        }
        for (int line = 0; line < AllpassMatrix::kLines; ++line) {
            channel.network.setTime(line, length(kFirstNetworkPair + line, AllpassMatrix::kRingLength - 1));
        }
        channel.early.setTime(allpassTime(kEarlyAllpassPair));
        channel.early.setGain(mAllpassGains[kEarlyGain]);
        channel.late[0].setTime(allpassTime(kFirstLatePair));
        channel.late[0].setGain(mAllpassGains[kFirstLateGain]);
        channel.late[0].nested().setTime(allpassTime(kFirstNestedPair));
        channel.late[0].nested().setGain(mAllpassGains[kFirstNestedGain]);
        channel.late[1].setTime(allpassTime(kSecondLatePair));
        channel.late[1].setGain(mAllpassGains[kSecondLateGain]);
        channel.late[1].nested().setTime(allpassTime(kSecondNestedPair));
        channel.late[1].nested().setGain(mAllpassGains[kSecondNestedGain]);
    }
    mLayoutPending = false;
    // While this is above 0, takeLayoutChanges starts nothing new; applying without a fade also
    // releases that hold.
    mFadeRemaining = fade ? DelayFade::kLength : 0;
}

void Verb::applyReadStyle(bool fade)
{
    for (Channel& channel : mChannels) {
        // Only type 0 uses modulated network reads.
        channel.network.setModulatedReads(mModulationType == 0, fade);
    }
    mReadStylePending = false;
    mFadeRemaining = fade ? DelayFade::kLength : 0;
}

void Verb::takeLayoutChanges()
{
    // One cross-fade at a time: what changes meanwhile waits for the running one to end, and
    // then the latest settings fade in.
    if (mFadeRemaining > 0) {
        return;
    }
    // Layout goes first. If the read style waits as well, it gets its own cross-fade after this
    // one, since both share mFadeRemaining.
    if (mLayoutPending) {
        applyLayout(true);
    } else if (mReadStylePending) {
        applyReadStyle(true);
    }
}

void Verb::mute()
{
    // Nothing sounds to fade from: waiting settings apply at once.
    if (mLayoutPending) {
        applyLayout(false);
    }
    if (mReadStylePending) {
        applyReadStyle(false);
    }
    for (Channel& channel : mChannels) {
        std::fill(channel.preDelay, channel.preDelay + kPreDelayLength, 0.0f);
        channel.inputLowPass.reset();
        channel.taps.clearBuffer();
        channel.early.mute();
        channel.late[0].mute();
        channel.late[1].mute();
        // The extra element is the guard in front of the ring, which mirrors its last slot; left
        // alone, it would keep an old sample.
        std::fill(channel.shortDelay.storage, channel.shortDelay.storage + 1 + kShortDelayLength, 0.0f);
        channel.network.mute();
    }
}

}   // namespace Hallora
