// Parametric EQ points (peak, low shelf, high shelf) turned into one gain per FFT bin.
#pragma once

#include "CriticalSection.h"
#include "ipptypes.h"

#include <cstdint>
#include <memory>

// Holds up to 100 EQ points. Each point's response is the magnitude of a second-order cookbook filter
// designed at a fixed rate of 96000 Hz, whatever the audio rate; per bin the converter takes the
// extreme of that response across the bin's width (the largest for a boost, the smallest for a cut),
// so a narrow peak between bin centres is not lost. Points multiply. The points are saved and
// restored as a "CEPS" chunk.
//
// Threads: edits (add, remove, loadDefaults, setChunk, direct edits of a record through getPoint
// with getLock held) come from the main thread and take the lock; getSpectrumMultipliers and
// getEQPlotData evaluate the points under it. None of this runs on the audio thread: the owner
// copies the multipliers into its curves (copy_result) under its own lock.
class CSpectralConverter
{
public:
    enum PointType : int32_t
    {
        kPeak = 0,
        kLowShelf = 1,
        kHighShelf = 2
    };

    // One point, and the record of the chunk (20 bytes). index is kept equal to the point's position.
    struct eq_point_t
    {
        int32_t index;
        int32_t type;      // PointType; any other type leaves the response at 1
        float frequency;   // Hz
        float gain;        // dB
        float q;           // 0 .. 1; the bandwidth is 4q + 0.1 octaves
    };
    static_assert(sizeof(eq_point_t) == 20, "the chunk stores points as 20-byte records");

    static constexpr int kMaxPoints = 100;
    static constexpr int32_t kChunkTag = 0x53504543;   // the bytes "CEPS" read as a little-endian word

    CSpectralConverter();
    ~CSpectralConverter();

    CSpectralConverter(const CSpectralConverter&) = delete;
    CSpectralConverter& operator=(const CSpectralConverter&) = delete;

    // Four peaks at 100, 500, 2000 and 8000 Hz, 0 dB, q 0.25.
    void loadDefaults();
    // Appends a point; answers its index, or -1 when the converter already holds 100 points.
    int add(int type, float frequency, float gain, float q);
    // Removes the point at index (when there is one) and renumbers the rest.
    void remove(int index);

    int getPointCount() const { return mCount; }
    // The record at index (null outside the list); write it only with getLock held.
    eq_point_t* getPoint(int index);
    Core::Threads::CriticalSection& getLock() { return mLock; }

    // Replaces the multipliers by fftSize floats, of which bins 0 .. fftSize / 2 - 1 (each binWidth Hz
    // wide, bin j starting at j x binWidth) hold the gain of all points; the rest stay 0. Answers the
    // array, owned by the converter until the next call. Throws std::bad_alloc for a negative size or
    // a failed allocation.
    const float* getSpectrumMultipliers(float binWidth, int fftSize);
    int getMultiplierCount() const { return mMultiplierCount; }

    // Writes dst[j] = (m[j], m[j]) for j = 0 .. fftSize / 2 - 1, as far as the last computed
    // multipliers reach; nothing when fftSize < 2.
    void copy_result(Ipp32fc* dst, int fftSize) const;

    // values[j] = the response over the span j x step .. (j + 1) x step, by the rules of the bins;
    // all 1 when there are no points.
    void getEQPlotData(float* values, int count, float step);

    // Builds a "CEPS" chunk of the current points: the tag, the count and one record per point, all
    // little-endian. The bytes stay owned by the converter until the next getChunk.
    void getChunk(void** out, int& size);
    // Takes the points from a "CEPS" chunk. A chunk is refused, leaving the points as they were, when
    // it is shorter than its count says, its tag or count (0 .. 100) is wrong, or a record holds a
    // value no editor writes (a frequency, gain or q that is not finite, q outside 0 .. 1, a gain
    // beyond +-200 dB). Answers whether the points were taken.
    bool setChunk(const void* data, int size);

private:
    struct Design;   // one point's normalised coefficients

    static Design designPoint(const eq_point_t& point);
    static float spanResponse(const eq_point_t& point, const Design& design, double start, double width);
    void renumber();
    bool readChunk(const void* data, int size);

    Core::Threads::CriticalSection mLock;
    eq_point_t mPoints[kMaxPoints] = {};
    int mCount = 0;
    std::unique_ptr<uint8_t[]> mChunk;
    std::unique_ptr<float[]> mMultipliers;
    int mMultiplierCount = 0;
};
