// The record simulator engine: construction, parameters, rates, block size and reset.
#include "libFXOrlempa.h"

#include <algorithm>
#include <cmath>

namespace libFX {

namespace {

using DSP::Filter::CEQFilter;

// Sets up the engine and turns parameter changes into filter and distortion settings. setParameter
// may run on any thread, so it stores the value and raises a flag; applyStaleDesigns, called at
// the start of a block, clears the flag and does the design work on the audio thread. Each filter
// bank is fixed in type, frequency and width at construction, and afterwards only its gains follow
// an amount. Sample rate and block size are passed down to the stages, and a new rate raises the
// same flags so that the banks are designed again. reset snaps smoothed values to their parameters
// and clears filter memory.
struct FilterRow
{
    int type;
    float hz;
    float q;   // bandwidth in octaves
};

// Tone, horn and drive filters; every one peaks, shelves or dips by its gain in dB times the
// amount (the gain factors below).
constexpr FilterRow kToneRows[4] = {{DSP::Filter::kPeaking, 327.0f, 1.46f},
                                    {DSP::Filter::kPeaking, 5500.0f, 0.74f},
                                    {DSP::Filter::kPeaking, 10000.0f, 0.7f},
                                    {DSP::Filter::kPeaking, 16000.0f, 0.2f}};
constexpr float kToneGainsDb[4] = {1.9f, -6.0f, 7.5f, 9.5f};
constexpr FilterRow kHornRows[4] = {{DSP::Filter::kLowShelf, 470.0f, 0.9f},
                                    {DSP::Filter::kPeaking, 1829.0f, 0.64f},
                                    {DSP::Filter::kPeaking, 1872.0f, 0.5f},
                                    {DSP::Filter::kHighShelf, 6338.0f, 0.18f}};
constexpr float kHornGainsDb[4] = {-7.1f, 15.0f, 9.0f, -15.0f};
constexpr FilterRow kDriveRows[4] = {{DSP::Filter::kPeaking, 65.0f, 1.8f},
                                     {DSP::Filter::kPeaking, 1035.0f, 2.2f},
                                     {DSP::Filter::kPeaking, 400.0f, 1.6f},
                                     {DSP::Filter::kPeaking, 16000.0f, 0.58f}};
constexpr float kDriveGainsDb[4] = {6.0f, -1.0f, -2.0f, 4.0f};

// The initial value of each parameter row (the effect's table sets them all at once anyway).
constexpr float kInitialValues[libFXOrlempa::kNumParameters] = {
    1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.0f,  1.0f, 0.0f};

// Type and bandwidth mode are set here and nowhere else, so this must run before setBankGains. The
// gain of 0 dB leaves the bank flat until an amount arrives.
void designBank(CEQFilter (&filters)[4], const FilterRow (&rows)[4])
{
    for (int i = 0; i < 4; ++i) {
        filters[i].setFilterType(rows[i].type);
        filters[i].setQIsBandWidth(true);
        filters[i].setFreqGainAndQ(rows[i].hz, 0.0f, rows[i].q);
    }
}

// Gains are worked out from the table each time and not from the previous gain, so repeated calls
// do not add up. A horn amount of 0.5 gives -3.55, 7.5, 4.5 and -7.5 dB; 0 gives a flat bank.
void setBankGains(CEQFilter (&filters)[4], const FilterRow (&rows)[4], const float (&gainsDb)[4],
                  float amount)
{
    for (int i = 0; i < 4; ++i) {
        filters[i].setFreqGainAndQ(rows[i].hz, gainsDb[i] * amount, rows[i].q);
    }
}

// Both multiband instances take the same split frequencies, because the one on X has to shift
// phase exactly as the one on Y does. Change them together.
void setupMultiband(libFXMBDistortion& distortion)
{
    using M = libFXMBDistortion;
    // The tone instance gets its real mix later from applyStaleDesigns; the phase instance stays
    // at 0 and so puts out its band sum.
    distortion.setParameter(M::kMix, 0.0f);
    distortion.setParameter(M::kLowerSplitHz, 4726.3f);
    distortion.setParameter(M::kMiddleSplitHz, 6616.8f);
    const float drives[3] = {0.0f, 0.34f, 0.255f};
    const float gainsDb[3] = {0.0f, 2.7f, -15.8f};
    for (int b = 0; b < M::kBands; ++b) {
        // The zeros for band 0 are not redundant. A shaper is silent until its drive has been set,
        // and a gain target starts at factor 0, while 0 dB stands for factor 1.
        distortion.setParameter(M::kDriveBand1 + b, drives[b]);
        distortion.setParameter(M::kGainBand1 + b, gainsDb[b]);
        distortion.setParameter(M::kSoloBand1 + b, 0.0f);
        distortion.setParameter(M::kMuteBand1 + b, 0.0f);
    }
}

// A different generator for each engine of the process.
uint32_t nextNoiseSeed()
{
    static std::atomic<uint32_t> instances{0};
    // The multiplier is odd, so different counts give different products in 32 bits, and the
    // exclusive or keeps them apart. The atomic counter covers engines built on several threads at
    // once.
    return 0x9E3779B9u * (instances.fetch_add(1) + 1u) ^ 0x6A09E667u;
}

}   // namespace

libFXOrlempa::libFXOrlempa() : mNoise(nextNoiseSeed())
{
    for (int i = 0; i < kNumParameters; ++i) {
        // Stored directly, without setParameter: the three stale flags already start as true, so
        // the first block designs from these values.
        mValues[i].store(kInitialValues[i]);
    }
    // Designed for 44.1 kHz once and never again: saved sound relies on it.
    mInputLowShelf.setFilterType(DSP::Filter::kLowShelf);
    mInputLowShelf.setFreqGainAndQ(250.0f, -9.0f, 0.6f);
    mInputHighShelf.setFilterType(DSP::Filter::kHighShelf);
    mInputHighShelf.setFreqGainAndQ(5000.0f, 6.0f, 0.4f);

    setupMultiband(mToneDistortion);
    setupMultiband(mPhaseDistortion);
    designBank(mToneFilters, kToneRows);
    designBank(mHornFilters, kHornRows);
    designBank(mDriveFilters, kDriveRows);

    mDriveDistortion.setParameter(libFXDistortion::kMix, 1.0f);
    mDriveDistortion.setParameter(libFXDistortion::kAlgorithm, float(libFXDistortion::kLogic));
    mDriveDistortion.setParameter(libFXDistortion::kAsymmetry, -0.25f);
    mDriveDistortion.setParameter(libFXDistortion::kDrive, 0.0f);
    mDriveDistortion.setParameter(libFXDistortion::kLowPassHz, 3452.6f);
    mDriveDistortion.setParameter(libFXDistortion::kHighPassHz, 1715.8f);
    mDriveDistortion.setParameter(libFXDistortion::kOutputGainDb, 0.0f);

    // This gives the work buffers their first memory. A virtual call in a constructor runs this
    // class's own version.
    setBlockSize(1024);
}

libFXOrlempa::~libFXOrlempa() = default;

float libFXOrlempa::getParameterValue(int index) const
{
    return index >= 0 && index < kNumParameters ? mValues[index].load() : 0.0f;
}

void libFXOrlempa::setParameter(int index, float value)
{
    if (index < 0 || index >= kNumParameters || !std::isfinite(value)) {
        return;
    }
    // The value goes in before the flag is raised, since applyStaleDesigns clears the flag first
    // and reads the value second.
    mValues[index].store(value);
    switch (index) {
    case kTone:
        mToneStale.store(true);
        break;
    case kHorn:
        mHornStale.store(true);
        break;
    case kDistortion:
        mDriveStale.store(true);
        break;
    case kAutoOff:
    case kHumAmount:
    case kScratchAmount:
    case kCrackleAmount:
    case kNoiseAmount:
    case kRumble:
        mRearmRequested.store(true);
        break;
    // The remaining parameters need no flag because readParameters fetches them for every piece.
    default:
        break;
    }
}

void libFXOrlempa::setAutoOffTime(float seconds)
{
    if (!std::isfinite(seconds)) {
        return;
    }
    mAutoOffSeconds.store(seconds);
    // 0.5 s at 44.1 kHz gives 22050. The clamp comes before the cast, as converting a double
    // outside the int range is undefined; the limit of 1e9 also leaves room for the second that
    // rearmAutoOff adds. A negative time counts as 0.
    mAutoOffSamples.store(int(std::clamp(double(mSampleRate) * seconds, 0.0, 1.0e9)));
}

COrlempaAgeStage::Band libFXOrlempa::getAgeTargets() const
{
    return COrlempaAgeStage::targetsFor(mValues[kAge].load(), mValues[kAgeOffset].load());
}

void libFXOrlempa::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    // Compared before the base class takes over the new rate.
    const bool isNewRate = rate != mSampleRate;
    CFXBase::setSampleRate(rate);
    for (libFXSamplePlayer& player : mPlayers) {
        player.setEngineRate(rate);
    }
    // The count of samples depends on the rate, so it is derived again from the stored seconds,
    // after the base class has the new rate.
    setAutoOffTime(mAutoOffSeconds.load());
    // 50 ms is 2205 frames at 44.1 kHz. At least 1, because fadeOut divides by it.
    mFadeLength = std::max(1, int(0.05f * rate));
    // The old count belongs to the old length: 4800 frames left from 96 kHz against a length of
    // 2205 would give a gain of about 2.2.
    mFadeRemaining = mFadeLength;
    mToneDistortion.setSampleRate(rate);
    mPhaseDistortion.setSampleRate(rate);
    mDriveDistortion.setSampleRate(rate);
    const long wholeRate = std::lround(rate);
    for (int i = 0; i < 4; ++i) {
        mToneFilters[i].setSampleRate(wholeRate);
        mHornFilters[i].setSampleRate(wholeRate);
        mDriveFilters[i].setSampleRate(wholeRate);
    }
    mCrackle.setSampleRate(rate);
    mScratchLayer.setSampleRate(rate);
    mAge.setSampleRate(rate);
    mWow.setSampleRate(rate);
    if (isNewRate) {
        mToneStale.store(true);
        mHornStale.store(true);
        mDriveStale.store(true);
    }
}

void libFXOrlempa::setBlockSize(int frames)
{
    frames = std::max(frames, 1);
    CFXBase::setBlockSize(frames);
    mDriveDistortion.setBlockSize(frames);
    mToneDistortion.setBlockSize(frames);
    mPhaseDistortion.setBlockSize(frames);
    mAge.setBlockSize(frames);
    // process cuts long blocks by the length of mX alone, so mY and mScratch must be allocated
    // with the same size.
    mX.alloc(static_cast<unsigned long>(frames), 2);
    mY.alloc(static_cast<unsigned long>(frames), 2);
    mScratch.alloc(static_cast<unsigned long>(frames), 2);
    mHum.setBlockSize(frames);
    mRumble.setBlockSize(frames);
    mCrackle.setBlockSize(frames);
    mScratchLayer.setBlockSize(frames);
}

void libFXOrlempa::reset()
{
    CFXBase::reset();
    mSmoothedMix = mValues[kMix].load();
    // Needs the snapped mix from the line above, and uses the same product that processPiece
    // passes to the wow.
    mWow.reset(mValues[kEngine].load() * mSmoothedMix);
    mX.clear();
    mY.clear();
    mInputLowShelf.Clear();
    mInputHighShelf.Clear();
    for (int i = 0; i < 4; ++i) {
        mToneFilters[i].Clear();
        mHornFilters[i].Clear();
        mDriveFilters[i].Clear();
    }
    mToneDistortion.reset();
    mPhaseDistortion.reset();
    mAge.reset(mValues[kAge].load(), mValues[kAgeOffset].load());
    mDriveDistortion.reset();
    mNoise.clearHighPass();
    mCrackle.clearFilters();
    mScratchLayer.clearFilters();
}

void libFXOrlempa::addSample(ISample* sample, ESamples slot, bool play, bool startAtLoop)
{
    if (slot < 0 || slot >= kNumSamples) {
        return;
    }
    // Slot order matters: the loop layers address the players as runs, hum from slot 0, rumble
    // from 2, crackle from 4 and scratch from 8.
    mPlayers[slot].bind(sample, play, startAtLoop);
}

void libFXOrlempa::rearmAutoOff()
{
    // With the defaults at 44.1 kHz this is 44100 + 22050 = 66150 frames, or 1.5 s. Restoring the
    // full fade count below also opens the noise gate again.
    mCountdown = int(mSampleRate + float(mAutoOffSamples.load()));
    mIsFading = false;
    mFadeRemaining = mFadeLength;
}

void libFXOrlempa::applyStaleDesigns()
{
    if (mToneStale.exchange(false)) {
        const float tone = mValues[kTone].load();
        // The tone amount is both the distortion's mix and the scale of the filter gains. The mix
        // glides inside the distortion, while the gains are set once at the start of the block.
        mToneDistortion.setParameter(libFXMBDistortion::kMix, tone);
        setBankGains(mToneFilters, kToneRows, kToneGainsDb, tone);
    }
    if (mHornStale.exchange(false)) {
        setBankGains(mHornFilters, kHornRows, kHornGainsDb, mValues[kHorn].load());
    }
    if (mDriveStale.exchange(false)) {
        const float drive = mValues[kDistortion].load();
        // The distortion gets a tenth of the amount, the filter bank all of it.
        mDriveDistortion.setParameter(libFXDistortion::kDrive, 0.1f * drive);
        setBankGains(mDriveFilters, kDriveRows, kDriveGainsDb, drive);
    }
}

}   // namespace libFX
