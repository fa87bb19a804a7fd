// The two-band transient shaper engine.
#pragma once

#include "CFXBase.h"
#include "CNChannelBuffer.h"
#include "CSwitchDeclicker.h"
#include "CTransientBand.h"
#include "PunchformFollowers.h"
#include "tavic2/CrossOver4Way.h"

#include <atomic>
#include <cstdint>

namespace libFX {

// Splits the stereo input at the split frequency into a low and a high band with a 12 dB per octave
// Linkwitz-Riley split (or keeps one full band when the split is at 22050 Hz or above), shapes each
// enabled band with a CTransientBand and sums the audible bands: with two bands the sum of both
// unshaped bands is the input through the split's allpass. A disabled band that is audible is summed
// unshaped. The split frequency glides toward its setting once per millisecond (every interval + 1
// samples) and retunes the split there; a move of more than 1 % is spread over the frames up to the
// next glide step, so the running split never jumps.
//
// Band count, solos and enables (the routing) never switch the output at once: the audio thread
// fades the output out over 3 ms, switches, and fades back in; a change that cannot be heard (a
// solo in one-band mode, say) switches without a fade. A reset switches at once.
//
// Per frame and band it writes seven display values (CTransientBand::DisplayChannel) into channel
// 7 x band + k of the display buffer (kDisplayChannels channels of block size + 8 frames); frames
// beyond the buffer leave none, a disabled band leaves its old values, and when the band count
// changes the buffer is cleared from the switch on. Only process writes the buffer; its owner reads
// it on the audio thread after process.
//
// Threads: process on the audio thread. setParameter from any thread: targets and the routing are
// single atomic values read at the start of each piece of a block. reset, setSampleRate and
// setBlockSize (the last two allocate) where the host holds processing off (the shell does).
class libFXPunchform : public CFXBase
{
public:
    enum Parameter : int
    {
        kSplitFreq,   // Hz; two bands when 0 < value < 22050
        kB1Enabled,
        kB2Enabled,
        kB1Solo,
        kB2Solo,
        kB1Sense,
        kB2Sense,
        kB1AttackBoost,
        kB2AttackBoost,
        kB1SusBoost,
        kB2SusBoost,
        kNumParameters
    };
    static constexpr int kDisplayChannels = 2 * CTransientBand::kDisplayChannels;
    static constexpr int kDisplayMargin = 8;   // display frames beyond the block size

    libFXPunchform();
    ~libFXPunchform() override = default;

    void process(float** in, float** out, int frames, double position) override;
    // Rates that are not positive are ignored.
    void setSampleRate(float rate) override;
    // Indexes as Parameter; others and values that are not finite are ignored.
    void setParameter(int index, float value) override;
    void reset() override;
    // A display buffer of frames + 8 frames per channel, zeroed.
    void setBlockSize(int frames) override;

    Tarsis::CNChannelBuffer& getDisplayBuffer() { return mDisplay; }

    // The routing as set (heard after the switch fade).
    int getBandCount() const { return routing().twoBands ? 2 : 1; }
    bool isBandEnabled(int band) const { return routing().enabled[band & 1]; }
    bool isBandSoloed(int band) const { return routing().solo[band & 1]; }
    bool isBandAudible(int band) const { return routing().isAudible(band & 1); }

    // For tests and the bench.
    CTransientBand& getBand(int band) { return mBands[band & 1]; }
    tavic2::CrossOver4Way& getCrossover() { return mCrossover; }
    float getCurrentSplitHz() const { return mSplitSmoother.getCurrent(); }
    int getSplitUpdateInterval() const { return mSplitUpdateInterval; }

private:
    struct Routing
    {
        bool twoBands = false;
        bool solo[2] = {false, false};
        bool savedSolo[2] = {false, false};
        bool enabled[2] = {false, false};

        bool isAudible(int band) const;
        // What decides the sound; equal keys sound alike.
        uint32_t soundKey() const;
        uint32_t pack() const;
        static Routing unpack(uint32_t bits);
    };
    static constexpr int kPieceFrames = 256;

    Routing routing() const { return Routing::unpack(mRouting.load(std::memory_order_relaxed)); }
    // Any thread: applies change to the routing as one atomic update.
    template <class Change> void changeRouting(Change&& change);
    // Audio thread: the routing as set becomes the one heard, from frame offset of the block on.
    void applyRouting(int offset);
    void processPiece(const float* inL, const float* inR, float* outL, float* outR, int frames, int offset);
    void splitFrames(const float* inL, const float* inR, int frames);
    void glideSplit();
    void retuneSplit();
    void designSplit(double hz);

    Punchform::CParameterSmoother mSplitSmoother{0.05f};
    std::atomic<uint32_t> mRouting;
    Routing mHeard;                // audio thread
    int mFramesToSplitGlide = 0;   // the split glides on the frame this reaches 0
    int mSplitUpdateInterval = 0;
    double mDesignedSplitHz = -1.0;   // the split's tuning
    // A large move in retunes, one per frame: from, to, how many and how many done.
    double mRetuneFromHz = 0.0;
    double mRetuneToHz = 0.0;
    int mRetuneCount = 0;
    int mRetunesDone = 0;
    Tarsis::CNChannelBuffer mDisplay;
    tavic2::CrossOver4Way mCrossover;
    CTransientBand mBands[2];
    DSP::CSwitchDeclicker mDeclicker;
    float mBandFrames[2][2][kPieceFrames];   // band, channel
};

}   // namespace libFX
