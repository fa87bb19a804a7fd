// CFXFEQ1: construction, the parameter mapping of the filter and morph rows, rate, block size,
// tempo and latency. Processing is in CFXFEQ1Process.cpp, the spectral filtering in
// CFXFEQ1Spectral.cpp, curve edits and size changes in CFXFEQ1Filters.cpp, the modulation sources
// in CFXFEQ1Modulation.cpp and the chunk in CFXFEQ1Chunk.cpp.
#include "CFXFEQ1.h"

#include "CFXGenericEditor.h"

#include "AutoLock.h"
#include "PrismelValueTexts.h"
#include "SampleRateConverterDelay.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Prismel {

CFXFEQ1::CFXFEQ1()
{
    mConverter.setInnerSampleRate(kInnerSampleRate);
    mConverter.setSampleRate(getSampleRate());
    mConverter.setBlockSize(static_cast<int>(getBlockSize()));
    for (env_info_t& envelope : mEnvelopes) {
        envelope.envelope.setTempo(getTempo());
    }

    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gVocoderParams[row]);
        parameter->AddListener(this, false);
    }
    for (int row : {kMorphSpeed, envelopeFirstRow(0) + kEnvelopeSpeed, envelopeFirstRow(1) + kEnvelopeSpeed,
                    envelopeFirstRow(2) + kEnvelopeSpeed, envelopeFirstRow(3) + kEnvelopeSpeed}) {
        getParameterProperty(row)->mValueRenderer = __render_beat_time;
    }
    for (int lfo = 0; lfo < kNumLFOs; ++lfo) {
        getParameterProperty(lfoFirstRow(lfo) + kLFOShape)->mValueRenderer = __render_lfo_shape;
        Tarsis::ParameterProperty* speed = getParameterProperty(lfoFirstRow(lfo) + kLFOSpeed);
        speed->mValueRendererWithData = __render_lfo_speed;
        // The speed row's renderer gets the same LFO's sync row as its data, so the speed text can
        // depend on the sync setting.
        speed->mDataPointer = getParameterProperty(lfoFirstRow(lfo) + kLFOSync);
    }
    // Notifies every parameter: the rows' values reach the filters and sources.
    attachParameterToSlot(0, 0);

    if (!applyFFTSize(1024)) {
        throw std::bad_alloc();
    }
    for (CSpectralConverter& converter : mConverters) {
        converter.loadDefaults();
    }
    loadDefaultSettings();

    // Takes the effect lock itself, so it runs before the constructor takes it for the weights.
    updateLatency();
    Core::Threads::AutoLock lock(&mLock);
    float weights[kNumFilters];
    computeMorphWeights(weights);
    // The stored weights start at zero. Filling them here gives getMorphWeight() values that fit
    // the current morph position before any block has run.
    for (int f = 0; f < kNumFilters; ++f) {
        mMorphWeights[f] = weights[f];
    }
}

CFXFEQ1::~CFXFEQ1()
{
    // The parameters outlive the effect's members (they belong to the base): never notify again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    // Taking the pointer and clearing it is one atomic step, so whoever loads mEditor afterwards
    // finds null rather than an editor that has been told to forget its effect.
    if (Meruv::CFXGenericEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
}

// Parameters

Tarsis::ParameterProperty* CFXFEQ1::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXFEQ1::getModValuePRT(int index)
{
    return index >= 0 && index < kNumParams ? &mModValues[index] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXFEQ1::getPPSetup(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &gVocoderParams[numericID] : nullptr;
}

void CFXFEQ1::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams) {
        return;
    }
    // getModValuePRT() hands out the address of this same entry, so an offset written there enters
    // the value at the next notification of the row.
    const float v = parameter->getCurrentValueModified(mModValues[id]);
    if (!std::isfinite(v)) {
        return;   // the last valid value stays
    }
    if (id < kRowsPerFilter * kNumFilters) {
        // The filter rows come first, in groups of kRowsPerFilter: the quotient picks the filter
        // and the remainder the setting. Row kRowsPerFilter + kFilterSlope is therefore the slope
        // of filter 1.
        eq_settings_t& filter = mFilters[id / kRowsPerFilter];
        switch (id % kRowsPerFilter) {
        case kFilterLowPass:
            filter.lowPassHz = v;
            break;
        case kFilterHighPass:
            filter.highPassHz = v;
            break;
        case kFilterSlope:
            filter.slope = v;
            break;
        default:
            // The target is stored before the flag, so a thread that sees sweepMoving set also
            // sees the new target. The early return leaves editPending alone: a sweep move does
            // not ask for the cut-off curves to be made again.
            filter.sweepTarget = v;
            filter.sweepMoving = true;
            return;
        }
        // Raised only after the new value is stored. In the other order a frame could take the
        // flag, build its curves from the old value and miss the edit.
        filter.editPending = true;
        return;
    }
    switch (id) {
    case kMorphEnable:
        mMorphLFOEnabled = v != 0.0f;
        break;
    case kMorphSpeed: {
        // Stored before the rate is updated, because updateMorphLFORate() takes no argument and
        // works from the members.
        mMorphSpeed = v;
        Core::Threads::AutoLock lock(&mLock);
        updateMorphLFORate();
        break;
    }
    case kMorphOffset: {
        Core::Threads::AutoLock lock(&mLock);
        mMorphLFO.setStartPhase(v);
        break;
    }
    case kMorphRotate:
        mMorphRotation = v;
        break;
    case kMorphPosX:
        mMorphX = v;
        break;
    case kMorphPosY:
        mMorphY = v;
        break;
    default:
        mapModulationRow(static_cast<int>(id), v);
        break;
    }
}

// Rate, block size, tempo, latency

void CFXFEQ1::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // rates; infinity needs the second test.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    {
        // The inner scope ends the lock before updateLatency(), which takes it again for the
        // bypass delay.
        Core::Threads::AutoLock lock(&mLock);
        mConverter.setSampleRate(rate);
        for (lfo_info_t& lfo : mLFOs) {
            lfo.lfo.reset(0.0);
        }
    }
    updateLatency();
}

void CFXFEQ1::updateLatency()
{
    const double rate = getSampleRate();
    const double converterDelay = libFX::measureSampleRateConverterDelay(getSampleRate(), kInnerSampleRate);
    // The wet path's delay is converted to host samples and rounded apart from the converter's
    // delay. At 48000 Hz the first term is 4096 x 48000 / 44100 = 4458.2, so 4458; at 88200 Hz it
    // is 8192.
    const int latency = static_cast<int>(std::lround(kAlignmentSamples * rate / kInnerSampleRate) +
                                         std::lround(converterDelay));
    // The bypass delay grows with the rate before it is set, so the two always match.
    Core::Threads::AutoLock lock(&mLock);
    if (latency > mBypassDelay.getMaximum()) {
        mBypassDelay.setMaximum(latency);
    }
    mBypassDelay.setDelay(latency);
    mLatencySamples = latency;
}

void CFXFEQ1::setBlockSize(long frames)
{
    if (frames <= 0) {
        return;
    }
    // The cap of 1048576 frames keeps the size well within int for the cast below.
    CInsertFX::setBlockSize(std::min(frames, 1L << 20));
    // Called before the lock is taken, since a new engine's buffers are made outside it. The
    // current FFT size is passed on unchanged.
    applyFFTSize(mFFTSize.load());   // a new engine when its block size differs
    Core::Threads::AutoLock lock(&mLock);
    mConverter.setBlockSize(static_cast<int>(getBlockSize()));
}

long CFXFEQ1::getDesiredBlockSize() const
{
    // The fraction is dropped: 44100 Hz gives 44 frames, not 44.1.
    return static_cast<long>(getSampleRate() * 0.001f);
}

void CFXFEQ1::setTempo(float bpm)
{
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    CInsertFX::setTempo(bpm);
    Core::Threads::AutoLock lock(&mLock);
    applyTempo(bpm);
}

void CFXFEQ1::reset()
{
    mResetPending = true;
}

// FFT size and spectra

int CFXFEQ1::getFFTSize() const
{
    // Asks the engine in the slot rather than mFFTSize; 1024 is only the answer for an empty slot.
    const libFX::libFXFFTEffect* engine = mSlot.get();
    return engine ? engine->getFFTSize() : 1024;
}

int CFXFEQ1::getFFTSizeIndex(int size)
{
    return size == 2048 ? 1 : size == 4096 ? 2 : 0;
}

const char* CFXFEQ1::getFFTSizeString(int index)
{
    static const char* const kNames[] = {"1024", "2048", "4096"};
    return index >= 0 && index < 3 ? kNames[index] : "err(192):idx";
}

int CFXFEQ1::getFFTSizeFromIndex(int index)
{
    return index == 1 ? 2048 : index == 2 ? 4096 : 1024;
}

void CFXFEQ1::setWindowType(int type)
{
    // Kept even when the slot is empty, so getWindowType() answers the latest choice either way.
    mWindowType = type;
    if (libFX::libFXFFTEffect* engine = mSlot.get()) {
        engine->setWindowFunction(static_cast<libFX::libFXFFTEffect::WindowTypes>(type));
    }
}

bool CFXFEQ1::copyFFTData(Ipp32fc** destination, int fftSize)
{
    libFX::libFXFFTEffect* engine = mSlot.get();
    return engine && engine->getFFTSize() == fftSize && engine->copyFFTData(1, destination, 2, 0, false);
}

float CFXFEQ1::getFreqPerBin() const
{
    // The engine runs at the inner rate, so the host rate plays no part: at size 1024 a bin is
    // 44100 / 1024 = 43.07 Hz wide.
    return kInnerSampleRate / static_cast<float>(mFFTSize.load());
}

int CFXFEQ1::getBinIndex(float hz) const
{
    // Rounds down to the bin that starts at or below the frequency: 1000 Hz at size 1024 is 23.2,
    // so bin 23.
    const float bin = hz / getFreqPerBin();
    const int half = mFFTSize.load() / 2;
    // Catches NaN as well as zero and negative frequencies.
    if (!(bin > 0.0f)) {
        return 0;
    }
    // Compared as float before the cast, because converting a float too large for int is
    // undefined. Everything from half the FFT size upwards gives the last bin, 512 at size 1024.
    return bin >= static_cast<float>(half) ? half : static_cast<int>(bin);
}

}   // namespace Prismel
