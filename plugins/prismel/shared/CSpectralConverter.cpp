// EQ points to per-bin gains: cookbook second-order responses, span extremes, and the "CEPS" chunk.
#include "CSpectralConverter.h"

#include "AutoLock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

namespace {

// Points are designed at this rate whatever the audio rate; the editors and saved sound rely on it.
constexpr double kDesignRateHz = 96000.0;
// These limits keep the design angle well between 0 and pi, so the sine that the peak design
// divides by is never zero.
constexpr double kLowestDesignHz = 10.0;
constexpr double kHighestDesignHz = 22050.0;
// A span that does not hold the point's own frequency is sampled this often.
constexpr int kSpanSamples = 20;
constexpr int kChunkHeaderBytes = 8;
// Five little-endian words: index, type, frequency, gain and q. getChunk and readChunk both depend
// on this order.
constexpr int kRecordBytes = 20;
// No editor or random setting comes near this; beyond it a response overflows a float.
constexpr float kLargestStoredGainDb = 200.0f;

void putWord(uint8_t* bytes, uint32_t word)
{
    // Shifting instead of copying memory fixes the byte order whatever the host: 0x01020304 is
    // stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

uint32_t getWord(const uint8_t* bytes)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a high top byte would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool isStorablePoint(const CSpectralConverter::eq_point_t& point)
{
    // Type and frequency range are left open here because designPoint copes with both: it clamps
    // the frequency and treats an unknown type as flat.
    return std::isfinite(point.frequency) && std::isfinite(point.gain) && std::isfinite(point.q) &&
           point.q >= 0.0f && point.q <= 1.0f && std::fabs(point.gain) <= kLargestStoredGainDb;
}

}   // namespace

// One second-order section divided through by its leading denominator coefficient, which is why no
// a0 is kept.
struct CSpectralConverter::Design
{
    bool shapes;   // false: a type without a response, which contributes 1
    double b0, b1, b2, a1, a2;
};

CSpectralConverter::CSpectralConverter() = default;

CSpectralConverter::~CSpectralConverter() = default;

void CSpectralConverter::loadDefaults()
{
    // add takes mLock again while it is held here, so the lock must be one that its own thread can
    // re-enter.
    Core::Threads::AutoLock lock(&mLock);
    mCount = 0;
    for (float frequency : {100.0f, 500.0f, 2000.0f, 8000.0f}) {
        add(kPeak, frequency, 0.0f, 0.25f);
    }
}

int CSpectralConverter::add(int type, float frequency, float gain, float q)
{
    Core::Threads::AutoLock lock(&mLock);
    if (mCount >= kMaxPoints) {
        return -1;
    }
    // A point's index equals its array position; remove and readChunk uphold the same rule.
    mPoints[mCount] = eq_point_t{mCount, type, frequency, gain, q};
    return mCount++;
}

void CSpectralConverter::remove(int index)
{
    Core::Threads::AutoLock lock(&mLock);
    if (index >= 0 && index < mCount) {
        // The points above close the gap, so an address obtained earlier from getPoint may now
        // hold the following point.
        std::copy(mPoints + index + 1, mPoints + mCount, mPoints + index);
        --mCount;
    }
    renumber();
}

// Takes no lock itself; remove calls it with mLock held.
void CSpectralConverter::renumber()
{
    for (int i = 0; i < mCount; ++i) {
        mPoints[i].index = i;
    }
}

CSpectralConverter::eq_point_t* CSpectralConverter::getPoint(int index)
{
    return index >= 0 && index < mCount ? &mPoints[index] : nullptr;
}

CSpectralConverter::Design CSpectralConverter::designPoint(const eq_point_t& point)
{
    // This is the square root of the linear gain, because numerator and denominator each
    // contribute one factor. At 20 dB, a is about 3.16 and a peak's centre reaches a * a = 10.
    const double a = std::pow(10.0, point.gain / 40.0);
    const double f0 =
        std::min(std::max(static_cast<double>(point.frequency), kLowestDesignHz), kHighestDesignHz);
    const double w0 = 2.0 * M_PI * f0 / kDesignRateHz;
    // q from 0 to 1 maps to 0.1 to 4.1. The peak uses this as a bandwidth in octaves, so a larger
    // q is wider; the shelves divide by it, as they would by a filter's Q.
    const double octaves = static_cast<float>(4.0f * point.q + 0.1f);
    const double c = std::cos(w0);
    const double s0 = std::sin(w0);
    double b[3];
    double d[3];
    switch (point.type) {
    case kPeak: {
        // Converts the bandwidth in octaves to the cookbook's alpha; w0 / s0 compensates for the
        // frequency warping of the digital filter. At 0 dB, a is 1 and both coefficient sets
        // coincide.
        const double alpha = s0 * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / s0);
        b[0] = 1.0 + alpha * a;
        b[1] = -2.0 * c;
        b[2] = 1.0 - alpha * a;
        d[0] = 1.0 + alpha / a;
        d[1] = -2.0 * c;
        d[2] = 1.0 - alpha / a;
        break;
    }
    case kLowShelf: {
        // The response tends to a * a at 0 Hz and to 1 at half the design rate. sigma stands for
        // the cookbook's 2 * sqrt(A) * alpha.
        const double sigma = s0 * std::sqrt(a) / octaves;
        b[0] = a * ((a + 1.0) - (a - 1.0) * c + sigma);
        b[1] = 2.0 * a * ((a - 1.0) - (a + 1.0) * c);
        b[2] = a * ((a + 1.0) - (a - 1.0) * c - sigma);
        d[0] = (a + 1.0) + (a - 1.0) * c + sigma;
        d[1] = -2.0 * ((a - 1.0) + (a + 1.0) * c);
        d[2] = (a + 1.0) + (a - 1.0) * c - sigma;
        break;
    }
    case kHighShelf: {
        // Mirror image of the low shelf: the signs of the cosine terms swap, so the gain applies
        // at the top and 0 Hz stays at 1.
        const double sigma = s0 * std::sqrt(a) / octaves;
        b[0] = a * ((a + 1.0) + (a - 1.0) * c + sigma);
        b[1] = -2.0 * a * ((a - 1.0) + (a + 1.0) * c);
        b[2] = a * ((a + 1.0) + (a - 1.0) * c - sigma);
        d[0] = (a + 1.0) - (a - 1.0) * c + sigma;
        d[1] = 2.0 * ((a - 1.0) - (a + 1.0) * c);
        d[2] = (a + 1.0) - (a - 1.0) * c - sigma;
        break;
    }
    default:
        return Design{false, 1.0, 0.0, 0.0, 0.0, 0.0};
    }
    return Design{true, b[0] / d[0], b[1] / d[0], b[2] / d[0], d[1] / d[0], d[2] / d[0]};
}

namespace {

template <typename DesignT> double magnitudeAt(const DesignT& design, double hz)
{
    // The squared magnitude on the unit circle needs only the cosines of the angle and its double,
    // so no complex arithmetic is involved; c2 is the double-angle cosine.
    const double c = std::cos(2.0 * M_PI * hz / kDesignRateHz);
    const double c2 = 2.0 * c * c - 1.0;
    const double num = design.b0 * design.b0 + design.b1 * design.b1 + design.b2 * design.b2 +
                       2.0 * design.b1 * (design.b0 + design.b2) * c + 2.0 * design.b0 * design.b2 * c2;
    // Written in the numerator's form, so a point of 0 dB comes out at exactly 1.
    const double den = 1.0 + design.a1 * design.a1 + design.a2 * design.a2 +
                       2.0 * design.a1 * (1.0 + design.a2) * c + 2.0 * design.a2 * c2;
    // Rounding may push a vanishing term to zero or below; answering 0 avoids a division by zero
    // or the root of a negative number.
    if (num <= 0.0 || den <= 0.0) {
        return 0.0;
    }
    return std::sqrt(num / den);
}

}   // namespace

float CSpectralConverter::spanResponse(const eq_point_t& point, const Design& design, double start,
                                       double width)
{
    if (!design.shapes) {
        return 1.0f;
    }
    const double f0 = point.frequency;
    // A narrow peak could slip between samples, so the span that holds the point's frequency takes
    // the response exactly there. With 23.4375 Hz bins, a 100 Hz point falls in bin 4, which
    // starts at 93.75 Hz. The half-open test leaves a frequency on a boundary to the upper span.
    if (start <= f0 && f0 < start + width) {
        return static_cast<float>(magnitudeAt(design, f0));
    }
    const bool boost = point.gain > 0.0f;
    // Elsewhere a boost keeps the largest sample and a cut the smallest, so the span shows its
    // strongest effect. The samples stop at 19/20 of the width; the end belongs to the next span.
    double extreme = magnitudeAt(design, start);
    for (int k = 1; k < kSpanSamples; ++k) {
        const double value = magnitudeAt(design, start + k * width / kSpanSamples);
        extreme = boost ? std::max(extreme, value) : std::min(extreme, value);
    }
    return static_cast<float>(extreme);
}

const float* CSpectralConverter::getSpectrumMultipliers(float binWidth, int fftSize)
{
    // A negative size would turn into a huge unsigned count in the allocation below.
    if (fftSize < 0) {
        throw std::bad_alloc();
    }
    auto multipliers = std::make_unique<float[]>(static_cast<size_t>(fftSize));   // zeroed
    // Only the lower half of the array receives gains; the upper half stays zero.
    const int bins = fftSize / 2;
    {
        Core::Threads::AutoLock lock(&mLock);
        // These ones are the result for an empty list, since the first point overwrites them and
        // later points multiply in. Factors of 2 and 0.5 on one bin cancel to 1.
        std::fill(multipliers.get(), multipliers.get() + bins, 1.0f);
        for (int i = 0; i < mCount; ++i) {
            const Design design = designPoint(mPoints[i]);
            for (int j = 0; j < bins; ++j) {
                const float value =
                    spanResponse(mPoints[i], design, static_cast<double>(j) * binWidth, binWidth);
                multipliers[static_cast<size_t>(j)] =
                    i == 0 ? value : multipliers[static_cast<size_t>(j)] * value;
            }
        }
    }
    // Replacing the array frees the previous one, so a pointer returned earlier ends here. If the
    // allocation above throws, the old result remains.
    mMultipliers = std::move(multipliers);
    mMultiplierCount = fftSize;
    return mMultipliers.get();
}

void CSpectralConverter::copy_result(Ipp32fc* dst, int fftSize) const
{
    if (!dst || fftSize < 2 || !mMultipliers) {
        return;
    }
    // Asked for more bins than were computed, only the computed ones are written.
    const int bins = std::min(fftSize / 2, mMultiplierCount / 2);
    for (int j = 0; j < bins; ++j) {
        // Both parts carry the gain for part-by-part multiplication; used as a complex factor, the
        // value would also rotate the phase.
        dst[j] = Ipp32fc{mMultipliers[static_cast<size_t>(j)], mMultipliers[static_cast<size_t>(j)]};
    }
}

void CSpectralConverter::getEQPlotData(float* values, int count, float step)
{
    if (!values || count <= 0) {
        return;
    }
    // Same product as getSpectrumMultipliers, but written to the caller's buffer, so the stored
    // multipliers stay untouched. Value j covers j * step up to (j + 1) * step.
    Core::Threads::AutoLock lock(&mLock);
    std::fill(values, values + count, 1.0f);
    for (int i = 0; i < mCount; ++i) {
        const Design design = designPoint(mPoints[i]);
        for (int j = 0; j < count; ++j) {
            const float value = spanResponse(mPoints[i], design, static_cast<double>(j) * step, step);
            values[j] = i == 0 ? value : values[j] * value;
        }
    }
}

void CSpectralConverter::getChunk(void** out, int& size)
{
    Core::Threads::AutoLock lock(&mLock);
    // Four points make 8 + 4 * 20 = 88 bytes.
    size = kChunkHeaderBytes + kRecordBytes * mCount;
    // The converter keeps ownership: the pointer handed out lasts until the next getChunk or
    // setChunk.
    mChunk = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    uint8_t* bytes = mChunk.get();
    putWord(bytes, static_cast<uint32_t>(kChunkTag));
    putWord(bytes + 4, static_cast<uint32_t>(mCount));
    for (int i = 0; i < mCount; ++i) {
        uint8_t* record = bytes + kChunkHeaderBytes + kRecordBytes * i;
        const eq_point_t& point = mPoints[i];
        putWord(record, static_cast<uint32_t>(point.index));
        putWord(record + 4, static_cast<uint32_t>(point.type));
        putWord(record + 8, std::bit_cast<uint32_t>(point.frequency));
        putWord(record + 12, std::bit_cast<uint32_t>(point.gain));
        putWord(record + 16, std::bit_cast<uint32_t>(point.q));
    }
    if (out) {
        *out = bytes;
    }
}

bool CSpectralConverter::setChunk(const void* data, int size)
{
    // The data may be this converter's own last chunk, so it is read before that buffer is freed.
    const bool taken = readChunk(data, size);
    // Runs after a refused chunk as well, so a pointer from getChunk is gone either way.
    mChunk.reset();
    return taken;
}

bool CSpectralConverter::readChunk(const void* data, int size)
{
    if (!data || size < kChunkHeaderBytes) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (getWord(bytes) != static_cast<uint32_t>(kChunkTag)) {
        return false;
    }
    const auto count = static_cast<int32_t>(getWord(bytes + 4));
    // The count is bounded before it enters the size product, which therefore cannot overflow.
    // Extra bytes after the last record are ignored.
    if (count < 0 || count > kMaxPoints || size < kChunkHeaderBytes + kRecordBytes * count) {
        return false;
    }
    // Records are parsed into a local array first, so one bad record rejects the chunk and leaves
    // the current points unchanged.
    eq_point_t points[kMaxPoints];
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = bytes + kChunkHeaderBytes + kRecordBytes * i;
        // The stored index is not trusted; a point's index is its position.
        points[i] = eq_point_t{
            i, static_cast<int32_t>(getWord(record + 4)), std::bit_cast<float>(getWord(record + 8)),
            std::bit_cast<float>(getWord(record + 12)), std::bit_cast<float>(getWord(record + 16))};
        if (!isStorablePoint(points[i])) {
            return false;
        }
    }
    // The lock is needed only for the final copy. A valid chunk with a count of 0 empties the
    // list.
    Core::Threads::AutoLock lock(&mLock);
    std::copy(points, points + count, mPoints);
    mCount = count;
    return true;
}
