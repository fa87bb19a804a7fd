// A mono Butterworth-squared low-pass or high-pass with a cache of designed coefficients.
#pragma once

#include "tavic2/BiquadCascade.h"

#include <memory>

namespace libFX {

// The low-pass runs the input through two identical Butterworth cascades (a squared Butterworth
// response, -6 dB at the crossover frequency). The high-pass is the all-pass twin of the first
// cascade minus that low-pass, so a low-pass and a high-pass of the same settings add up to the
// all-pass twin's output.
//
// Frequencies are swept continuously, so every design is kept in a 2800-slot cache on a warped
// frequency axis; a frequency that falls into a filled slot reuses its coefficients until the cache
// is invalidated (by a rate, slope or type change).
//
// Threads: construction allocates the cache (about 1.4 MB); everything after that runs without
// allocating. No locking inside: the owner never runs a setter and processBuffer at the same time
// (the filter pair applies slope changes at the start of its next chunk on the audio thread).
class CRSFilter
{
public:
    enum Type : int
    {
        kLowPass = 0,
        kHighPass = 1
    };
    static constexpr int kCacheSlots = 2800;
    static constexpr int kMaxOrder = 12;   // a cache slot holds 12 entries per coefficient
    static constexpr double kMinFrequencyHz = 10.0;
    static constexpr double kMaxFrequencyHz = 22000.0;
    static constexpr int kStereoChunk = 128;   // samples per pass of processStereo

    explicit CRSFilter(int maxOrder);   // maxOrder limited to 1 .. kMaxOrder
    ~CRSFilter();
    CRSFilter(const CRSFilter&) = delete;
    CRSFilter& operator=(const CRSFilter&) = delete;

    void setSampleRate(double rate);         // positive and different: invalidates the cache, redesigns
    void setCrossoverFrequency(double hz);   // floored, limited to 10 .. 22000 Hz
    // The frequency and coefficients of a twin of the same rate, type and order (the other channel
    // of a stereo pair, always set alike): no design of its own. A filter that is no such twin
    // designs for the twin's frequency itself.
    void setCrossoverFrequencyLike(const CRSFilter& twin);
    // Butterworth order = slope / 12 (dB per octave) when 1 .. maxOrder, else kept; always
    // invalidates the cache and redesigns.
    void setSlope(int slopeDbPerOctave);
    // The Butterworth order itself when 1 .. maxOrder, else kept; always invalidates the cache and
    // redesigns for the current frequency.
    void setButterworthOrder(int order);
    void setType(int type);   // kHighPass, anything else is a low-pass
    // n samples, in place allowed. Audio thread. A filter whose state is no longer finite afterwards
    // (a NaN or an infinity came in) resets itself, so it filters again from the next block on.
    void processBuffer(float* in, float* out, int n);
    void resetBuffers();
    // Resets all three cascades when one holds a value that is not finite; true when it did.
    bool resetIfNotFinite();
    // A left and a right filter of the same type and order over both channels at once (exactly
    // what each one's processBuffer gives, faster); filters that differ run one after the other.
    // in[c] and out[c] are the same buffer or do not overlap. Audio thread.
    static void processStereo(CRSFilter& left, CRSFilter& right, float* const* in, float* const* out, int n);

    double getFrequency() const { return mFrequencyHz; }
    int getOrder() const { return mOrder; }
    int getType() const { return mType; }
    // The all-pass twin, whose settings the filter pair copies into its dry path.
    tavic2::BiquadCascade& getAllpassCascade() { return mAllpass; }
    // The two low-pass cascades, for owners that run several filters in one pass.
    tavic2::BiquadCascade& getFirstLowPassCascade() { return mFirstLowPass; }
    tavic2::BiquadCascade& getSecondLowPassCascade() { return mSecondLowPass; }

    // Cache slot of a frequency: finer slots at low frequencies, the same at every sample rate.
    static int cacheSlotOf(double hz);

private:
    struct CacheSlot
    {
        bool isValid = false;
        double a1[kMaxOrder];
        double a2[kMaxOrder];
        double b0[kMaxOrder];
        double b1[kMaxOrder];
        double b2[kMaxOrder];
    };

    void invalidateCache();
    void updateCoefficients();
    void processLowPass(const float* in, float* out, int n);
    void processHighPass(const float* in, float* out, int n);
    static void processStereoChunk(CRSFilter& left, CRSFilter& right, float* const* in, float* const* out,
                                   int offset, int n);
    template <int kStages>
    static void processStereoChunkOf(CRSFilter& left, CRSFilter& right, float* const* in, float* const* out,
                                     int offset, int n);

    std::unique_ptr<CacheSlot[]> mCache;
    tavic2::BiquadCascade mFirstLowPass;
    tavic2::BiquadCascade mSecondLowPass;
    tavic2::BiquadCascade mAllpass;
    double mSampleRate = 44100.0;
    double mFrequencyHz = 1000.0;
    int mOrder;
    int mMaxOrder;
    int mType = kLowPass;
};

}   // namespace libFX
