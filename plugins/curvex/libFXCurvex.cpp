// libFXCurvex: construction, parameters, rates, block size and the latency of every factor.
#include "libFXCurvex.h"

#include "AutoLock.h"
#include "CurvexParameters.h"
#include "SampleRateConverterDelay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace Curvex {

namespace {

constexpr int kFactorCount = static_cast<int>(std::size(OversamplingRatios));
constexpr float kSmoothingMs = 5.0f;      // mix and post gain follow their settings this fast
constexpr float kSwitchFadeMs = 2.0f;     // out before, and in after, an oversampling switch
constexpr double kStartLowCutHz = 20.0;   // the filter amount's ends: a section that is "off"
constexpr double kStartHighCutHz = 22050.0;
constexpr float kDefaultNoiseFloor = 0.001f;   // -60 dB

int factorOf(int index)
{
    return index >= 0 && index < kFactorCount ? OversamplingRatios[index] : 1;
}

using RoundTrips = std::array<int, kFactorCount>;

// The converters' round trip in host samples at each factor (0 at factor 1). Measuring takes some
// milliseconds at the high factors, so each rate is measured once per process; instances of any
// thread share the results.
const RoundTrips& roundTripsAt(float rate)
{
    static std::mutex guard;
    static std::map<float, RoundTrips> measured;
    std::lock_guard<std::mutex> lock(guard);
    auto found = measured.find(rate);
    if (found == measured.end()) {
        RoundTrips roundTrips{};
        for (int index = 1; index < kFactorCount; ++index) {
            const float factor = static_cast<float>(OversamplingRatios[index]);
            roundTrips[index] =
                static_cast<int>(std::lround(libFX::measureSampleRateConverterDelay(rate, rate * factor)));
        }
        found = measured.emplace(rate, roundTrips).first;
    }
    return found->second;
}

// The filter amount's frequency for b in 0 .. 1 (b = 1 sits at 20 Hz).
float cutFrequency(float b)
{
    return std::max(20.0f, (1.0f - 31.0f * b / (30.0f * b + 1.0f)) * 22030.0f + 20.0f);
}

}   // namespace

libFXCurvex::libFXCurvex() : mRenderBuffer(kTableSize, 0.0f), mWorker([this] { renderShapes(); })
{
    for (auto& cascade : mDryCascades) {
        cascade = std::make_unique<tavic2::BiquadCascadeStereo>(tavic2::BiquadCascade::kDefaultMaxStages);
    }
    for (int side = 0; side < 2; ++side) {
        CFixedTimeNPoint& envelope = mEnvelopes[side];
        envelope.init(0.0f, 1.0f, 0.0f, static_cast<float>(CFixedTimeNPoint::kFixedTimeMs), -0.1f, 0.1f, 0);
        envelope.setLoopMode(true);
        envelope.setSampleRate(mSampleRate);
        envelope.addPoint(-1, kDefaultPoint);
        envelope.setStartLevel(0.0f, true);
        mTableSettings[side].noiseFloor = kDefaultNoiseFloor;
        mTableSettings[side].ownNoiseFloor = kDefaultNoiseFloor;
    }
    for (int c = 0; c < 2; ++c) {
        mLowCut[c].setButterworthOrder(2);
        mLowCut[c].setSampleRate(mSampleRate);
        mLowCut[c].setType(libFX::CRSFilter::kHighPass);
        mLowCut[c].setCrossoverFrequency(kStartLowCutHz);
        mHighCut[c].setButterworthOrder(2);
        mHighCut[c].setSampleRate(mSampleRate);
        mHighCut[c].setType(libFX::CRSFilter::kLowPass);
        mHighCut[c].setCrossoverFrequency(kStartHighCutHz);
    }
    Core::Threads::AutoLock lock(&mLock);
    applyRate();
    resizeBlockBuffers();
    clearSignal();
}

libFXCurvex::~libFXCurvex() = default;

// Settings

void libFXCurvex::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    for (CFixedTimeNPoint& envelope : mEnvelopes) {
        envelope.setSampleRate(rate);
    }
    Core::Threads::AutoLock lock(&mLock);
    for (int c = 0; c < 2; ++c) {
        mLowCut[c].setSampleRate(rate);
        mHighCut[c].setSampleRate(rate);
    }
    applyRate();
    clearSignal();
}

void libFXCurvex::setBlockSize(int frames)
{
    if (frames <= 0) {
        return;
    }
    mBlockSize = frames;
    Core::Threads::AutoLock lock(&mLock);
    resizeBlockBuffers();
}

void libFXCurvex::applyRate()
{
    const float rate = mSampleRate;
    mSmoothingPeriod = std::max(1, static_cast<int>(rate * 0.001f));
    mSmoothingCoefficient = 1.0f - std::exp(-1.0f / (kSmoothingMs * 0.001f * rate));
    mFadeStep = 1.0f / std::max(1.0f, kSwitchFadeMs * 0.001f * rate);
    for (libFX::libFXToolSampleRateConverter* converter : {&mUpConverter, &mDryConverter}) {
        converter->setSampleRate(rate);
    }
    sizeConverters();
    measureLatency();
}

void libFXCurvex::resizeBlockBuffers()
{
    const auto frames = static_cast<unsigned long>(mBlockSize + kBlockPadding);
    mDry.alloc(frames, 2);
    mWet.alloc(frames, 2);
    sizeConverters();
}

void libFXCurvex::sizeConverters()
{
    // Sized once for the largest factor, so that switching factors on the audio thread never
    // reallocates (the converters only ever grow their buffers).
    for (libFX::libFXToolSampleRateConverter* converter : {&mUpConverter, &mDryConverter}) {
        converter->setInnerSampleRate(mSampleRate * static_cast<float>(kMaxFactor));
        converter->setBlockSize(mBlockSize);
        converter->setInnerSampleRate(mSampleRate * static_cast<float>(factorOf(mActiveIndex)));
    }
}

void libFXCurvex::measureLatency()
{
    // Each factor's round trip, measured; the shorter ones are padded to the longest (and to at
    // least the latency that hosts have always been told), so the latency is one value at every
    // factor and a factor change never moves the signal in time.
    const RoundTrips& roundTrip = roundTripsAt(mSampleRate);
    int latency = kReportedLatency;
    for (int index = 1; index < kFactorCount; ++index) {
        latency = std::max(latency, roundTrip[index]);
    }
    for (int index = 0; index < kFactorCount; ++index) {
        mPadSamples[index] = latency - roundTrip[index];
    }
    // The line gets its longest delay first, so that later changes never allocate.
    mPadDelay.setDelaySamples(latency);
    mPadDelay.setDelaySamples(mPadSamples[mActiveIndex]);
    mLatencySamples = latency;
}

void libFXCurvex::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;   // the last valid value stays
    }
    const bool on = value > 0.5f;
    switch (index) {
    case kMix:
        mMixTarget = value;
        break;
    case kOversampling: {
        const int requested = static_cast<int>(value + 0.05f);
        mRequestedIndex = requested >= 0 && requested < kFactorCount ? requested : 0;
        break;
    }
    case kLinkCurves:
        mCurveLink = on;
        break;
    case kSmoothPositive:
    case kSmoothNegative:
        setLinkedSetting(index - kSmoothPositive, value, &TableSettings::smooth, &TableSettings::ownSmooth,
                         mSmoothLink);
        break;
    case kSmoothLink:
        setLink(on, &TableSettings::smooth, &TableSettings::ownSmooth, mSmoothLink);
        break;
    case kPostGain:
        mPostGainTarget = value;
        break;
    case kFilter:
        if (value < 0.0f) {
            mLowCutTarget = static_cast<float>(kStartLowCutHz);
            mHighCutTarget = cutFrequency(-value);
        } else {
            mHighCutTarget = static_cast<float>(kStartHighCutHz);
            mLowCutTarget = cutFrequency(1.0f - value);
        }
        break;
    case kFilterPosition:
        mFilterBeforeShaper = on;
        break;
    case kNoisePositive:
    case kNoiseNegative:
        setLinkedSetting(index - kNoisePositive, value, &TableSettings::noiseFloor,
                         &TableSettings::ownNoiseFloor, mNoiseLink);
        break;
    case kNoiseLink:
        setLink(on, &TableSettings::noiseFloor, &TableSettings::ownNoiseFloor, mNoiseLink);
        break;
    default:
        break;   // not an engine row
    }
}

void libFXCurvex::setLinkedSetting(int side, float value, Setting effective, Setting own,
                                   const std::atomic<bool>& link)
{
    TableSettings& settings = mTableSettings[side];
    settings.*own = value;
    settings.*effective = value;
    if (link) {
        (mTableSettings[1 - side].*effective).store(value);
    }
}

void libFXCurvex::setLink(bool on, Setting effective, Setting own, std::atomic<bool>& link)
{
    link = on;
    TableSettings& negative = mTableSettings[1];
    negative.*effective = on ? (mTableSettings[0].*effective).load() : (negative.*own).load();
}

int libFXCurvex::getOversamplingFactor() const
{
    return factorOf(mActiveIndex);
}

void libFXCurvex::reset()
{
    mResetPending = true;
}

}   // namespace Curvex
