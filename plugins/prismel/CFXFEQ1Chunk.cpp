// CFXFEQ1: the effect chunk. Parameters, the four filters' edit styles, drawn curves and EQ points,
// the envelopes, the sources' links and sync modifiers, the morph state and path, the FFT size.
#include "CFXFEQ1.h"

#include "AutoLock.h"
#include "ChunkBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Prismel {

namespace {

using namespace Tarsis::ChunkBytes;

// Entry names; saved projects and presets know them exactly so.
constexpr const char* kParametersEntry = "PP_DATA";
constexpr const char* kEditStyleEntry = "EQ_Mode_%i";
constexpr const char* kFreeCurveEntry = "FFT_CHUNK_%i";
constexpr const char* kEQPointsEntry = "EQ_CONV_%i";
constexpr const char* kEnvelopeEntry = "Envelope_%i";
constexpr const char* kSyncModifierEntry = "LFO %i Sync Modifier";
// One entry serves two sources: the low four bits are the links of the envelope with this index,
// the next four those of the LFO with the same index, where there is one.
constexpr const char* kLinkEntry = "Envelope %i Link";
constexpr const char* kMorphMixEntry = "MORPH_MIX_ACTIVE";
constexpr const char* kMorphPathEntry = "MorphLFO";
constexpr const char* kFFTSizeEntry = "SYSTEM_FFT_SIZE";

// A 32-bit bin count, then two floats (re, im) per bin. The length is fixed, whatever the FFT
// size.
constexpr long kCurveEntrySize = 4 + 8L * CFXFEQ1::kCurveLength;
constexpr long kMorphPathEntrySize = 4 + 8L * CMorphLFO::kPathLength;
// The start level as a float, then the number of points as a 32-bit integer.
constexpr long kEnvelopeHeaderSize = 8;
// Within a point the time is a double at byte 8, followed by the level at 16, the curve at 20 and
// the flags at 24. Writer and reader must agree on these offsets.
constexpr long kPointSize = 32;
// Shares one integer with the selected filter in bits 0 and 1: filter 2 with the mix on is stored
// as 2 + 4 = 6.
constexpr int kMorphMixBit = 4;
constexpr int kSelectedFilterBits = 3;
constexpr int kAllLinks = 255;

// Formats an indexed entry name into its own array; "EQ_Mode_%i" with 2 gives "EQ_Mode_2". The
// text lives only as long as the object, so a temporary serves within the call it is passed to,
// but its pointer must not be kept.
struct EntryName
{
    char text[64];
    EntryName(const char* pattern, int index) { std::snprintf(text, sizeof text, pattern, index); }
    operator const char*() const { return text; }
};

float clampedPosition(float value)
{
    // NaN is tested first because std::clamp would hand it back unchanged: every comparison with
    // it is false.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}   // namespace

// Writing

void CFXFEQ1::getDataChunk(char** out, long& length)
{
    mSettingStore.clearChunks();
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    if (parametersLength > 0) {
        mSettingStore.addData(kParametersEntry, parameters, parametersLength);
    }
    for (int f = 0; f < kNumFilters; ++f) {
        mSettingStore.addInt32(EntryName(kEditStyleEntry, f), mEditState.editStyle[f].load());
        if (auto* entry = static_cast<unsigned char*>(
                mSettingStore.requestData(EntryName(kFreeCurveEntry, f), kCurveEntrySize))) {
            // Held for one filter's copy at a time, so the curve block cannot be exchanged while
            // it is read and the audio thread waits for a single curve at most.
            Core::Threads::AutoLock lock(&mLock);
            // Only recorded here: setDataChunk() works out the number of bins from the entry's
            // length and does not read this field.
            writeU32(entry, static_cast<uint32_t>(mSpectralFilter ? mSpectralFilter->binCount : 0));
            for (int i = 0; i < kCurveLength && mSpectralFilter; ++i) {
                const Ipp32fc value = mSpectralFilter->curves[kFreeCurves + f][i];
                writeFloat(entry + 4 + 8 * i, value.re);
                writeFloat(entry + 8 + 8 * i, value.im);
            }
        }
        void* points = nullptr;
        int pointsLength = 0;
        mConverters[f].getChunk(&points, pointsLength);
        mSettingStore.addData(EntryName(kEQPointsEntry, f), points, pointsLength);
    }
    for (int e = 0; e < kNumEnvelopes; ++e) {
        writeEnvelope(e);
    }
    for (int l = 0; l < kNumEnvelopes; ++l) {
        // Envelope 0 linked to filters 0 and 2, with LFO 0 linked to filter 1, gives 1 + 4 + 32 =
        // 37. For an index without an LFO the upper four bits stay 0.
        int links = 0;
        for (int f = 0; f < kNumFilters; ++f) {
            links |= mEnvelopes[l].links[f].load() ? 1 << f : 0;
        }
        if (l < kNumLFOs) {
            mSettingStore.addInt32(EntryName(kSyncModifierEntry, l), mSyncModifier[l].load());
            for (int f = 0; f < kNumFilters; ++f) {
                links |= mLFOs[l].links[f].load() ? 1 << (4 + f) : 0;
            }
        }
        mSettingStore.addInt32(EntryName(kLinkEntry, l), links);
    }
    mSettingStore.addInt32(kMorphMixEntry, (mEditState.selectedFilter.load() & kSelectedFilterBits) |
                                               (mEditState.morphMixActive.load() ? kMorphMixBit : 0));
    if (auto* entry =
            static_cast<unsigned char*>(mSettingStore.requestData(kMorphPathEntry, kMorphPathEntrySize))) {
        // The path is copied under the lock so that the entry never mixes points from before and
        // after an edit made under it.
        Core::Threads::AutoLock lock(&mLock);
        writeU32(entry, CMorphLFO::kPathLength);
        for (int i = 0; i < CMorphLFO::kPathLength; ++i) {
            writeFloat(entry + 4 + 8 * i, mMorphPath[i].x);
            writeFloat(entry + 8 + 8 * i, mMorphPath[i].y);
        }
    }
    mSettingStore.addInt32(kFFTSizeEntry, mFFTSize.load());
    mSettingStore.getSettings(out, length);
}

void CFXFEQ1::writeEnvelope(int e)
{
    libFX::libFXPingPongEnvelope& envelope = mEnvelopes[e].envelope;
    const int count = envelope.getNumPoints();
    auto* entry = static_cast<unsigned char*>(mSettingStore.requestData(
        EntryName(kEnvelopeEntry, e), static_cast<int>(kEnvelopeHeaderSize + kPointSize * count)));
    if (entry == nullptr) {
        return;
    }
    writeFloat(entry, envelope.getStartLevel());
    writeU32(entry + 4, static_cast<uint32_t>(count));
    for (int k = 0; k < count; ++k) {
        const DSP::CNPointEnvelope::ENV_POINT* point = envelope.getPoint(k);
        unsigned char* at = entry + kEnvelopeHeaderSize + kPointSize * k;
        if (point != nullptr) {
            writeDouble(at + 8, point->timeMs);
            writeFloat(at + 16, point->level);
            writeFloat(at + 20, point->curve);
            writeU32(at + 24, static_cast<uint32_t>(point->flags));
        }
    }
}

// Reading

void CFXFEQ1::setDataChunk(char* data, long length)
{
    // A blob that does not unpack, or whose parameter entry cannot be read, changes nothing.
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }

    const bool presetLoading = isPresetLoading();
    // Outside a preset load every parameter goes back to its default first, so a row the stored
    // entry lacks does not keep its value from the previous state.
    if (!presetLoading) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters) {
        CInserFXPPIDConverter converter(0, 0, presetLoading);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();

    const int storedSize = mSettingStore.getInt32(kFFTSizeEntry);
    // The size must come before the curves. A size change carries the existing curves over to the
    // new bin count, which would reshape curves already loaded instead of leaving them bin for
    // bin.
    applyFFTSize(storedSize < 1 ? 1024 : storedSize);

    for (int f = 0; f < kNumFilters; ++f) {
        void* entry = nullptr;
        long entryLength = 0;
        mSettingStore.getData(EntryName(kFreeCurveEntry, f), &entry, entryLength);
        if (entry != nullptr && entryLength >= 4) {
            // Taken bin for bin, whatever bin count it was saved with.
            const auto* bytes = static_cast<const unsigned char*>(entry);
            // Only whole pairs that are really in the entry count: 8204 bytes hold (8204 - 4) / 8
            // = 1025 bins. The upper limit keeps a longer entry from running past the curve.
            const long count = std::min<long>(kCurveLength, (entryLength - 4) / 8);
            Core::Threads::AutoLock lock(&mLock);
            Ipp32fc* curve = mSpectralFilter->curves[kFreeCurves + f];
            // Bins the entry does not reach, and those skipped below as not finite, are left at
            // zero gain rather than at the previous state's.
            std::fill(curve, curve + kCurveLength, Ipp32fc{0.0f, 0.0f});
            for (long i = 0; i < count; ++i) {
                const Ipp32fc value{readFloat(bytes + 4 + 8 * i), readFloat(bytes + 8 + 8 * i)};
                if (std::isfinite(value.re) && std::isfinite(value.im)) {
                    curve[i] = value;
                }
            }
            markDirty(f);
        }
        mSettingStore.getData(EntryName(kEQPointsEntry, f), &entry, entryLength);
        if (entry != nullptr) {
            // The cap keeps the length within int. The multiplier is then rebuilt from the points,
            // as the EQ-like curve itself is not in the chunk.
            mConverters[f].setChunk(entry, static_cast<int>(std::min<long>(entryLength, 1L << 30)));
            updateSpectrumMultiplierFromEQ(f);
        }
        // Every stored value other than kEditStyleEQ is read as the Free style, so no unknown
        // style reaches the effect.
        mEditState.editStyle[f] = mSettingStore.getInt32(EntryName(kEditStyleEntry, f)) == kEditStyleEQ
                                      ? kEditStyleEQ
                                      : kEditStyleFree;
    }

    for (int e = 0; e < kNumEnvelopes; ++e) {
        void* entry = nullptr;
        long entryLength = 0;
        mSettingStore.getData(EntryName(kEnvelopeEntry, e), &entry, entryLength);
        // Without an entry the envelope keeps the points it has.
        if (entry != nullptr) {
            readEnvelope(e, static_cast<const unsigned char*>(entry), entryLength);
        }
    }

    void* path = nullptr;
    long pathLength = 0;
    mSettingStore.getData(kMorphPathEntry, &path, pathLength);
    if (path != nullptr && pathLength >= 4) {
        const auto* bytes = static_cast<const unsigned char*>(path);
        // A shorter path replaces only its first points and leaves the rest as they were; a longer
        // one is cut at kPathLength.
        const long count = std::min<long>(CMorphLFO::kPathLength, (pathLength - 4) / 8);
        Core::Threads::AutoLock lock(&mLock);
        for (long i = 0; i < count; ++i) {
            mMorphPath[i].x = clampedPosition(readFloat(bytes + 4 + 8 * i));
            mMorphPath[i].y = clampedPosition(readFloat(bytes + 8 + 8 * i));
        }
    }

    for (int l = 0; l < kNumEnvelopes; ++l) {
        const EntryName linkName(kLinkEntry, l);
        // The entry's presence is checked separately because 0 is a valid value, meaning no links
        // at all. Only a missing entry links the sources to all four filters.
        const int links = mSettingStore.checkSetting(linkName) ? mSettingStore.getInt32(linkName) : kAllLinks;
        for (int f = 0; f < kNumFilters; ++f) {
            mEnvelopes[l].links[f] = (links & (1 << f)) != 0;
        }
        if (l < kNumLFOs) {
            for (int f = 0; f < kNumFilters; ++f) {
                mLFOs[l].links[f] = (links & (1 << (4 + f))) != 0;
            }
            // Limits a stored modifier to the values 0, 1 and 2.
            mSyncModifier[l] = std::clamp(mSettingStore.getInt32(EntryName(kSyncModifierEntry, l)), 0, 2);
        }
    }

    if (mSettingStore.checkSetting(kMorphMixEntry)) {
        const int value = mSettingStore.getInt32(kMorphMixEntry);
        // The mask keeps the index within 0 .. 3 whatever was stored: 6 gives filter 2 with the
        // mix on.
        mEditState.selectedFilter = value & kSelectedFilterBits;
        mEditState.morphMixActive = (value & kMorphMixBit) ? 1 : 0;
    } else {
        // Without the entry, filter 1 is selected and the morph mix is on.
        mEditState.selectedFilter = 1;
        mEditState.morphMixActive = 1;
    }
    // Runs once all sync modifiers are stored, so the LFO rates follow the loaded ones.
    onLFOSpeedChanged();
    // Set last: an editor tick that takes the flag earlier would have its views read a half-loaded
    // state.
    mStateLoaded = true;
}

void CFXFEQ1::readEnvelope(int e, const unsigned char* data, long length)
{
    if (length < kEnvelopeHeaderSize) {
        return;   // not even its start level and count: as if absent
    }
    libFX::libFXPingPongEnvelope& envelope = mEnvelopes[e].envelope;
    const long held = (length - kEnvelopeHeaderSize) / kPointSize;
    // The stored count is not relied on. An entry of 104 bytes holds (104 - 8) / 32 = 3 points, so
    // a count of 1000 becomes 3 and a negative one 0.
    const long count = std::clamp<long>(readI32(data + 4), 0, held);
    const float startLevel = readFloat(data);

    // The audio thread keeps the previous table until the new points are complete.
    envelope.setUpdateState(false);
    envelope.clearPoints();
    envelope.setStartLevel(std::isfinite(startLevel) ? startLevel : 0.0f, true);
    int added = 0;
    for (long k = 0; k < count; ++k) {
        const unsigned char* at = data + kEnvelopeHeaderSize + kPointSize * k;
        const DSP::CNPointEnvelope::ENV_POINT point{0, readDouble(at + 8), readFloat(at + 16),
                                                    readFloat(at + 20), readI32(at + 24)};
        // A damaged point would put NaN into the envelope table and from there into the filters.
        if (!std::isfinite(point.timeMs) || !std::isfinite(point.level) || !std::isfinite(point.curve)) {
            continue;
        }
        // The index advances only for points that are kept, so the numbering has no gaps: if the
        // second of three is skipped, the others become 0 and 1.
        envelope.addPoint(added++, point);
    }
    envelope.setUpdateState(true);
}

}   // namespace Prismel
