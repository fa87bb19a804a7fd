// Phase vocoder frame: true bin frequencies, the two-band shift, running-phase resynthesis.
#include "CTessivarSpectralState.h"

#include "TessivarBinKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Velumbra {

namespace {

constexpr int kPadding = 8;
constexpr long kLength = CTessivarSpectralState::kLargestFFTSize + kPadding;

}   // namespace

CTessivarSpectralState::CTessivarSpectralState()
{
    for (int c = 0; c < kChannels; ++c) {
        mLastPhase[c].allocate(kLength);
        mPhaseSum[c].allocate(kLength);
        mAnalysisMagnitude[c].allocate(kLength);
        mAnalysisFrequency[c].allocate(kLength);
        mSynthesisMagnitude[c].allocate(kLength);
        mSynthesisFrequency[c].allocate(kLength);
        mLoudestSource[c].allocate(kLength);
    }
    restart(kLargestFFTSize);
}

void CTessivarSpectralState::restart(int fftSize)
{
    mFFTSize = std::clamp(fftSize, 0, kLargestFFTSize);
    for (int c = 0; c < kChannels; ++c) {
        mAnalysisMagnitude[c].clear();
        mAnalysisFrequency[c].clear();
        mSynthesisMagnitude[c].clear();
        mSynthesisFrequency[c].clear();
    }
    // The first frame after a restart compares against these pseudo-random phases, not against
    // silence. The running phases start from the same values, so the first frame gives back each
    // bin's own phase and the bins of one tone stay in step: started at zero they would keep a random
    // offset to each other, and a tone would lose up to 15 dB even without a shift.
    uint32_t seed = 1;
    for (int i = 0; i < mFFTSize + kPadding; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float phase = static_cast<float>(((seed >> 16) & 0x7FFF) * (2.0 * M_PI) / 32768.0);
        for (int c = 0; c < kChannels; ++c) {
            mLastPhase[c][i] = phase;
            mPhaseSum[c][i] = phase;
        }
    }
}

void CTessivarSpectralState::processFrame(Ipp32fc* const spectra[kChannels], int fftSize,
                                          const FrameSettings& settings)
{
    if (fftSize < 2 || fftSize > kLargestFFTSize || settings.overlap < 1 || settings.overlap > fftSize) {
        return;
    }
    if (fftSize != mFFTSize) {
        restart(fftSize);
    }
    const int bins = fftSize / 2;
    const BinFrame frame{fftSize, fftSize / settings.overlap,
                         settings.sampleRate / static_cast<float>(fftSize)};
    for (int c = 0; c < kChannels; ++c) {
        // The phases land in the frequency row and become frequencies there.
        computeBinPolar(spectra[c], bins, mAnalysisMagnitude[c].get(), mAnalysisFrequency[c].get());
        computeBinFrequencies(mAnalysisFrequency[c].get(), mLastPhase[c].get(), bins, frame);
    }
    mapBands(bins, settings);
    for (int c = 0; c < kChannels; ++c) {
        synthesiseBins(mPhaseSum[c].get(), mSynthesisMagnitude[c].get(), mSynthesisFrequency[c].get(), bins,
                       frame, spectra[c]);
        // Bins N / 2 and up, Nyquist included, are silent.
        std::fill(spectra[c] + bins, spectra[c] + 2 * bins, Ipp32fc{0.0f, 0.0f});
    }
}

void CTessivarSpectralState::mapBands(int bins, const FrameSettings& settings)
{
    for (int c = 0; c < kChannels; ++c) {
        std::fill(mSynthesisMagnitude[c].get(), mSynthesisMagnitude[c].get() + bins, 0.0f);
        std::fill(mSynthesisFrequency[c].get(), mSynthesisFrequency[c].get() + bins, 0.0f);
        std::fill(mLoudestSource[c].get(), mLoudestSource[c].get() + bins, 0.0f);
    }
    // The bands part at twice the split frequency; saved presets rely on it. The lower band goes
    // first, so on equally loud sources the lower band's frequency stands.
    mapBand(0, bins, settings, settings.splitHz > 0.0f);
    mapBand(1, bins, settings, settings.splitHz < 22050.0f);
}

void CTessivarSpectralState::mapBand(int band, int bins, const FrameSettings& settings, bool isOn)
{
    if (!isOn) {
        return;
    }
    const float threshold = 2.0f * settings.splitHz;
    const float factor = settings.pitchFactor[band];
    const float gain = settings.gain[band];
    // Channel 0 decides for both channels; "Pre" compares the frequency before the shift.
    const float decidingFactor = settings.splitBeforeShift ? 1.0f : factor;
    const float* decider = mAnalysisFrequency[0].get();
    for (int c = 0; c < kChannels; ++c) {
        const float* magnitude = mAnalysisMagnitude[c].get();
        const float* frequency = mAnalysisFrequency[c].get();
        float* synthesisMagnitude = mSynthesisMagnitude[c].get();
        float* synthesisFrequency = mSynthesisFrequency[c].get();
        float* loudest = mLoudestSource[c].get();
        for (int j = 0; j < bins; ++j) {
            const int target = static_cast<int>(static_cast<float>(j) * factor);
            if (target >= bins || target < 0) {
                break;   // targets only grow with j: no later bin lands either
            }
            const float compared = decider[j] * decidingFactor;
            if (band == 0 ? !(compared < threshold) : !(compared >= threshold)) {
                continue;
            }
            const float contribution = magnitude[j] * gain;
            synthesisMagnitude[target] += contribution;
            // Where several bins land on one, the loudest sets the frequency: a faint bin of the
            // other band must not move a tone it happens to share a bin with.
            if (contribution > loudest[target]) {
                loudest[target] = contribution;
                synthesisFrequency[target] = frequency[j] * factor;
            }
        }
    }
}

}   // namespace Velumbra
