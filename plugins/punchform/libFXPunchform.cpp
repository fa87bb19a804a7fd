// Split, routing, display feed and per-piece processing of the two-band transient shaper.
#include "libFXPunchform.h"

#include "BufferMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libFX {

namespace {

constexpr float kOneBandHz = 22050.0f;   // a split here or above means one full band
// The fade length is cut to whole frames: at 44100 Hz, 132.3 becomes 132.
constexpr float kSwitchFadeSeconds = 0.003f;
// 1 %: log2(1.01).
constexpr double kLargestRetuneOctaves = 0.014355292977070041;

}   // namespace

// In one-band mode the solos are ignored and band 0 carries the whole signal. With two bands a
// solo silences the other band; without a solo both are heard. The enable flags play no part,
// because a disabled band is still heard, unshaped.
bool libFXPunchform::Routing::isAudible(int band) const
{
    if (!twoBands) {
        return band == 0;
    }
    if (solo[0]) {
        return band == 0;
    }
    if (solo[1]) {
        return band == 1;
    }
    return true;
}

// In one-band mode only the mode and band 0's enable enter the key, so a solo or band 1's enable
// leaves it unchanged and process switches without a fade. Two enabled bands without a solo give
// 31; soloing band 0 drops the 16 and gives 15.
uint32_t libFXPunchform::Routing::soundKey() const
{
    uint32_t key = (twoBands ? 1u : 0u) | (enabled[0] ? 2u : 0u);
    if (twoBands) {
        key |= (enabled[1] ? 4u : 0u) | (isAudible(0) ? 8u : 0u) | (isAudible(1) ? 16u : 0u);
    }
    return key;
}

// All seven flags share one word, so a reader on another thread sees them change together. The bit
// layout must match unpack; it is not the layout of soundKey.
uint32_t libFXPunchform::Routing::pack() const
{
    return (twoBands ? 1u : 0u) | (solo[0] ? 2u : 0u) | (solo[1] ? 4u : 0u) | (savedSolo[0] ? 8u : 0u) |
           (savedSolo[1] ? 16u : 0u) | (enabled[0] ? 32u : 0u) | (enabled[1] ? 64u : 0u);
}

libFXPunchform::Routing libFXPunchform::Routing::unpack(uint32_t bits)
{
    Routing r;
    r.twoBands = bits & 1u;
    r.solo[0] = bits & 2u;
    r.solo[1] = bits & 4u;
    r.savedSolo[0] = bits & 8u;
    r.savedSolo[1] = bits & 16u;
    r.enabled[0] = bits & 32u;
    r.enabled[1] = bits & 64u;
    return r;
}

// The routing starts with one band, no solo and both bands disabled, so the input passes unshaped
// until kB1Enabled is set.
libFXPunchform::libFXPunchform()
    : mRouting(Routing().pack()), mDeclicker(static_cast<int>(mSampleRate * kSwitchFadeSeconds))
{
    // The split is 12 dB per octave; the active flags are bookkeeping only.
    mCrossover.setBandActive(false, 0, 0);
    mCrossover.setBandActive(true, 1, 0);
    mCrossover.setBandActive(false, 1, 1);
    mCrossover.setSlope(12, 0, 0);
}

void libFXPunchform::setSampleRate(float rate)
{
    // The negated comparison also turns away NaN, which a plain rate <= 0 test would let through.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CFXBase::setSampleRate(rate);
    mSplitSmoother.setSampleRate(rate);
    // Cut to whole frames: 44 at 44100 Hz, which puts the glide steps 45 frames apart.
    mSplitUpdateInterval = static_cast<int>(0.001 * rate);
    mFramesToSplitGlide = 0;
    mCrossover.setSampleRate(rate);
    for (CTransientBand& band : mBands) {
        band.setSampleRate(rate);
    }
    mDeclicker.setFadeFrames(static_cast<int>(rate * kSwitchFadeSeconds));
}

void libFXPunchform::setBlockSize(int frames)
{
    CFXBase::setBlockSize(frames);
    mDisplay.alloc(static_cast<unsigned long>(std::max(frames, 0) + kDisplayMargin), kDisplayChannels);
}

// The exchange fails if another thread changed the word in between; it then reloads old and the
// loop runs change again on the fresh value. The change may therefore run several times and must
// do nothing but edit the Routing it is given.
template <class Change> void libFXPunchform::changeRouting(Change&& change)
{
    uint32_t old = mRouting.load(std::memory_order_relaxed);
    Routing next;
    do {
        next = Routing::unpack(old);
        change(next);
    } while (!mRouting.compare_exchange_weak(old, next.pack(), std::memory_order_relaxed));
}

void libFXPunchform::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kSplitFreq:
        // The target and the routing are two separate atomics, so the audio thread may see the new
        // frequency before the new band count.
        mSplitSmoother.setTarget(value);
        changeRouting([value](Routing& r) {
            const bool twoBands = value > 0.0f && value < kOneBandHz;
            if (r.twoBands && !twoBands) {
                // The solos are kept for the way back to two bands.
                r.savedSolo[0] = r.solo[0];
                r.savedSolo[1] = r.solo[1];
            } else if (!r.twoBands && twoBands) {
                // A solo saved on the way to one band wins over one set meanwhile: with band 1
                // saved and band 0 soloed in between, the return solos band 1 again. With nothing
                // saved, the present solos stand.
                if (r.savedSolo[0]) {
                    r.solo[0] = true;
                    r.solo[1] = false;
                }
                if (r.savedSolo[1]) {
                    r.solo[0] = false;
                    r.solo[1] = true;
                }
            }
            r.twoBands = twoBands;
        });
        break;
    case kB1Enabled:
    case kB2Enabled:
        // The index arithmetic here and below needs each pair of band parameters to stay adjacent
        // in the enum, first band first.
        changeRouting([index, value](Routing& r) { r.enabled[index - kB1Enabled] = value > 0.5f; });
        break;
    case kB1Solo:
    case kB2Solo:
        // A solo clears the other band's; switching one off leaves the other as it is.
        changeRouting([index, value](Routing& r) {
            const int band = index - kB1Solo;
            r.solo[band] = value > 0.5f;
            if (r.solo[band]) {
                r.solo[1 - band] = false;
            }
        });
        break;
    case kB1Sense:
    case kB2Sense:
        mBands[index - kB1Sense].setSensitivity(value);
        break;
    case kB1AttackBoost:
    case kB2AttackBoost:
        mBands[index - kB1AttackBoost].setAttackBoost(value);
        break;
    case kB1SusBoost:
    case kB2SusBoost:
        mBands[index - kB1SusBoost].setSustainBoost(value);
        break;
    default:
        break;
    }
}

void libFXPunchform::reset()
{
    CFXBase::reset();
    // The split glides again from the next frame on, now from where it is set.
    mFramesToSplitGlide = 0;
    // The smoother must land first, since designSplit reads its current value. Zeroing both counts
    // drops a move that was still being spread over frames.
    mSplitSmoother.snapToTarget();
    mRetuneCount = mRetunesDone = 0;
    designSplit(mSplitSmoother.getCurrent());
    mCrossover.resetBuffers();
    for (CTransientBand& band : mBands) {
        band.reset();
    }
    mDeclicker.applyNow();
    // The set routing is taken over directly, without the fade that process would run.
    mHeard = routing();
    mDisplay.clear();
}

// Runs where the fade-out has ended. It reads the routing afresh, so changes made during the fade
// are taken in the same switch.
void libFXPunchform::applyRouting(int offset)
{
    const Routing next = routing();
    if (next.twoBands != mHeard.twoBands) {
        // The split has not run in one-band mode: it starts from rest, where the output is faded out.
        if (next.twoBands) {
            mCrossover.resetBuffers();
        }
        mDisplay.clear(static_cast<unsigned long>(offset), mDisplay.getChannelLength());
    }
    mHeard = next;
}

void libFXPunchform::process(float** in, float** out, int frames, double)
{
    if (mBypass) {
        DSP::BufferMath::copyStereoBuffer(out, in, frames);
        return;
    }
    if (frames <= 0) {
        return;
    }
    // Done once per block, ahead of the first split.
    mCrossover.resetNonFiniteState();
    for (int done = 0; done < frames;) {
        // The order matters: a change that is due is applied first, a running fade is left to
        // finish, and only otherwise is the set routing compared with the heard one.
        if (mDeclicker.takeChangeToApply()) {
            applyRouting(done);
        } else if (!mDeclicker.isFading()) {
            const Routing wanted = routing();
            if (wanted.soundKey() == mHeard.soundKey()) {
                mHeard = wanted;
            } else {
                mDeclicker.requestChange();
                mDeclicker.takeChangeToApply();   // starts the fade-out
            }
        }
        // A piece never exceeds 256 frames, the room in mBandFrames.
        const int piece = mDeclicker.pieceLength(std::min(frames - done, kPieceFrames));
        processPiece(in[0] + done, in[1] + done, out[0] + done, out[1] + done, piece, done);
        mDeclicker.applyGain(out[0] + done, out[1] + done, piece);
        done += piece;
    }
}

void libFXPunchform::glideSplit()
{
    const double hz = mSplitSmoother.step(mSplitSmoother.getTarget());
    // The same frequency gives the same design: only a move retunes.
    if (hz == mDesignedSplitHz) {
        return;
    }
    // Retuning the running split in one large jump steps its output. A large move is reached in
    // retunes of at most 1 % each, one per frame, before the next glide step.
    const double octaves = mDesignedSplitHz > 0.0 ? std::fabs(std::log2(hz / mDesignedSplitHz)) : 0.0;
    // With the split at 1000 Hz and a target of 2000 Hz, the first step at 44100 Hz reaches 1050
    // Hz: 0.0704 octaves over 0.01436 gives 4.9, so 5 retunes. The cap ends the move before the
    // next glide step. The first design, with no earlier frequency, counts 0 octaves and is made
    // at once.
    const int retunes =
        std::min(mSplitUpdateInterval + 1, static_cast<int>(std::ceil(octaves / kLargestRetuneOctaves)));
    if (retunes <= 1) {
        designSplit(hz);
        return;
    }
    mRetuneFromHz = mDesignedSplitHz;
    mRetuneToHz = hz;
    mRetuneCount = retunes;
    mRetunesDone = 0;
}

// Moves by equal ratios: from 1000 to 1050 Hz in 5 retunes, the first lands on 1009.8 Hz. The last
// one uses the goal itself, free of rounding, so that glideSplit's equality test can recognise it.
void libFXPunchform::retuneSplit()
{
    ++mRetunesDone;
    const double progress = static_cast<double>(mRetunesDone) / mRetuneCount;
    designSplit(mRetunesDone == mRetuneCount
                    ? mRetuneToHz
                    : mRetuneFromHz * std::pow(mRetuneToHz / mRetuneFromHz, progress));
}

void libFXPunchform::designSplit(double hz)
{
    mCrossover.setCrossoverFrequency(hz, 0, 0);
    mDesignedSplitHz = hz;
}

// The glide also runs in one-band mode, which keeps the split tuned for the return to two bands.
// The countdown carries over from piece to piece. After a glide step with 5 retunes at 44100 Hz,
// five runs of one frame are followed by the remaining 40 frames in longer runs.
void libFXPunchform::splitFrames(const float* inL, const float* inR, int frames)
{
    int at = 0;
    while (at < frames) {
        if (mFramesToSplitGlide == 0) {
            glideSplit();
            mFramesToSplitGlide = mSplitUpdateInterval + 1;
        }
        int run = std::min(frames - at, mFramesToSplitGlide);
        if (mRetunesDone < mRetuneCount) {
            retuneSplit();
            run = 1;
        }
        if (mHeard.twoBands) {
            mCrossover.middleSplit().processBlock(inL + at, inR + at, mBandFrames[0][0] + at,
                                                  mBandFrames[0][1] + at, mBandFrames[1][0] + at,
                                                  mBandFrames[1][1] + at, run);
        } else {
            std::memcpy(mBandFrames[0][0] + at, inL + at, sizeof(float) * static_cast<size_t>(run));
            std::memcpy(mBandFrames[0][1] + at, inR + at, sizeof(float) * static_cast<size_t>(run));
        }
        mFramesToSplitGlide -= run;
        at += run;
    }
}

void libFXPunchform::processPiece(const float* inL, const float* inR, float* outL, float* outR, int frames,
                                  int offset)
{
    splitFrames(inL, inR, frames);

    const int bandCount = mHeard.twoBands ? 2 : 1;
    const bool hasDisplay = mDisplay.getChannelCount() == kDisplayChannels;
    // A block larger than announced loses only its display values: with 520 display frames, a
    // piece of 256 at offset 512 shows 8 frames and shapes the other 248 without display.
    const int displayed =
        hasDisplay ? std::clamp(static_cast<int>(mDisplay.getChannelLength()) - offset, 0, frames) : 0;
    for (int b = 0; b < bandCount; ++b) {
        // The split frames stay in mBandFrames untouched and are summed below. A band silenced by
        // the other's solo is still shaped, so its followers and display keep up.
        if (!mHeard.enabled[b]) {
            continue;
        }
        float* left = mBandFrames[b][0];
        float* right = mBandFrames[b][1];
        if (displayed > 0) {
            float* display[CTransientBand::kDisplayChannels];
            for (int k = 0; k < CTransientBand::kDisplayChannels; ++k) {
                display[k] = mDisplay.getChannel(
                                 static_cast<unsigned long>(b * CTransientBand::kDisplayChannels + k)) +
                             offset;
            }
            mBands[b].process(left, right, displayed, display);
        }
        mBands[b].process(left + displayed, right + displayed, frames - displayed, nullptr);
    }

    const bool first = mHeard.isAudible(0);
    const bool second = bandCount == 2 && mHeard.isAudible(1);
    if (first && second) {
        for (int i = 0; i < frames; ++i) {
            outL[i] = mBandFrames[0][0][i] + mBandFrames[1][0][i];
            outR[i] = mBandFrames[0][1][i] + mBandFrames[1][1][i];
        }
    } else if (first || second) {
        const int b = first ? 0 : 1;
        std::memcpy(outL, mBandFrames[b][0], sizeof(float) * static_cast<size_t>(frames));
        std::memcpy(outR, mBandFrames[b][1], sizeof(float) * static_cast<size_t>(frames));
    } else {
        std::fill_n(outL, frames, 0.0f);
        std::fill_n(outR, frames, 0.0f);
    }
}

}   // namespace libFX
