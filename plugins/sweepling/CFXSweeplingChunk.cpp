// Sweepling effect chunk: parameters, both envelopes, both modulation matrices and the
// independent-play switch in one settings blob; and the conversion of stored parameter IDs.
#include "CFXSweepling.h"

#include "CFXSweeplingEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Sweepling {

namespace {

// Stored names and layouts; saved projects and presets rely on them.
constexpr const char* kParametersEntry = "PP_DATA";
constexpr const char* kEnvelopeEntries[2] = {"Envelope1", "Envelope2"};
constexpr const char* kMatrixCountEntry = "NUM_MOD_HANDLER";
constexpr const char* kMatrixEntryFormat = "MOD_HANDLER_%i";
constexpr const char* kIndependentPlayEntry = "INDEPENDENT_PLAY";
constexpr const char* kActiveDisplayEntry = "ACTIVE_DISPLAY";
// Six fields of 4 bytes: point count, point size, length in quarters, length id, tempo and start
// level. An entry with 3 points takes 24 + 3 * 32 = 120 bytes.
constexpr int kEnvelopeHeaderSize = 24;
// Within a point the time is a double at byte 8, followed by level at 16, curve at 20 and flags at
// 24. Bytes 0 to 7 and 28 to 31 are neither written nor read here.
constexpr int kEnvelopePointSize = 32;
constexpr int kMatrixCount = 2;

// Copies bytes instead of writing through a cast pointer, because a field in the blob need not be
// aligned for its type.
template <typename T> void put(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

template <typename T> T get(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Applies nothing: notes whether a parameter chunk passes the manager's checks and reaches its entries.
class CChunkCheck : public Tarsis::CPropertyManager::IIDConverter
{
public:
    const char* convertID(const char*) override
    {
        // Being called at all is the proof: the manager has reached an entry. A parameter chunk
        // without any entry therefore counts as unreadable.
        mReadable = true;
        return "";
    }
    bool isReadable() const { return mReadable; }

private:
    bool mReadable = false;
};

}   // namespace

const char* CFXSweepling::CSweeplingConverter::convertID(const char* storedID)
{
    const char* converted = CInserFXPPIDConverter::convertID(storedID);
    if (converted != nullptr && converted[0] == '#') {
        // Only an ID starting with '#' is cut, and only after its first underscore: "#A_B_C"
        // becomes "B_C". Without an underscore it is returned as the base class gave it. The
        // result points into that string and is not a copy.
        if (const char* underscore = std::strchr(converted, '_')) {
            return underscore + 1;
        }
    }
    return converted;
}

void CFXSweepling::writeEnvelope(int i)
{
    DSP::CNPointEnvelope* envelope = mEngine->getEnvelope(i);
    if (envelope == nullptr) {
        return;
    }
    const int count = envelope->getNumPoints();
    auto* entry = static_cast<unsigned char*>(
        mSettingStore.requestData(kEnvelopeEntries[i], kEnvelopeHeaderSize + kEnvelopePointSize * count));
    if (entry == nullptr) {
        return;
    }
    const int lengthId = mEngine->getEnvelopeLength(i);
    put<int32_t>(entry, count);
    put<int32_t>(entry + 4, kEnvelopePointSize);
    // Whole quarters only, so a multiplier of 0.5 is stored as 0. readEnvelope uses neither this
    // field nor the tempo; it takes the length from the id that follows.
    put<int32_t>(entry + 8, int32_t(libFX::libFXSweepling::getQuarterMultiplierFromSyncTime(lengthId)));
    put<int32_t>(entry + 12, lengthId);
    put<float>(entry + 16, getTempo());
    put<float>(entry + 20, envelope->getStartLevel());
    for (int k = 0; k < count; ++k) {
        const DSP::CNPointEnvelope::ENV_POINT* point = envelope->getPoint(k);
        unsigned char* at = entry + kEnvelopeHeaderSize + kEnvelopePointSize * k;
        if (point != nullptr) {
            put<double>(at + 8, point->timeMs);
            put<float>(at + 16, point->level);
            put<float>(at + 20, point->curve);
            put<int32_t>(at + 24, point->flags);
        }
    }
}

void CFXSweepling::getDataChunk(char** out, long& length)
{
    // Empties the store before anything is added. This also ends the life of the blob handed out
    // by the previous call.
    mSettingStore.clearChunks();
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    if (parametersLength > 0) {
        mSettingStore.addData(kParametersEntry, parameters, parametersLength);
    }
    if (mEngine != nullptr) {
        writeEnvelope(0);
        writeEnvelope(1);
        mSettingStore.addInt32(kMatrixCountEntry, kMatrixCount);
        for (int i = 0; i < kMatrixCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), kMatrixEntryFormat, i);
            const libFX::CModHandler::mod_data_chunk_t record = mEngine->getModHandler(i)->getDataChunk();
            mSettingStore.addData(name, &record, long(sizeof(record)));
        }
    }
    mSettingStore.addInt32(kIndependentPlayEntry, getIndependentPlayState() ? 1 : 0);
    // An existing editor knows the current page. Without one, a page read from an earlier chunk is
    // passed on, so saving a project whose editor was never opened does not lose it. With neither,
    // the entry is left out.
    if (mEditor != nullptr) {
        mSettingStore.addInt32(kActiveDisplayEntry, mEditor->getActiveDisplay());
    } else if (mPendingActiveDisplay >= 0) {
        mSettingStore.addInt32(kActiveDisplayEntry, mPendingActiveDisplay);
    }
    mSettingStore.getSettings(out, length);
}

void CFXSweepling::readEnvelope(int i, const unsigned char* data, long length)
{
    DSP::CNPointEnvelope* base = mEngine->getEnvelope(i);
    // A missing or short entry, or one with another point size, leaves the envelope as it is.
    if (base == nullptr || data == nullptr || length < kEnvelopeHeaderSize ||
        get<int32_t>(data + 4) != kEnvelopePointSize) {
        return;
    }
    // The cast is not checked: the engine's envelopes have to be of this type.
    auto* envelope = static_cast<libFX::libFXPingPongEnvelope*>(base);
    // Only the points the entry really holds.
    const long held = (length - kEnvelopeHeaderSize) / kEnvelopePointSize;
    // The stored count is not relied on. An entry of 120 bytes holds (120 - 24) / 32 = 3 points,
    // so a count of 500 is read as 3 and a negative one as 0.
    const long count = std::clamp<long>(get<int32_t>(data), 0, held);
    const int lengthId = std::clamp(get<int32_t>(data + 12), 0, libFX::kSyncTimeCount - 1);
    const float startLevel = get<float>(data + 20);

    // From here until the update state is set again the point list is incomplete, so no table may
    // be rendered from it.
    envelope->setUpdateState(false);
    envelope->clearPoints();
    // The engine gets the length id itself. parameterChanged expects a list position instead, so
    // the value cannot go that way.
    mEngine->setParameter(i == 0 ? kEnv1Length : kEnv2Length, float(lengthId));
    for (long k = 0; k < count; ++k) {
        const unsigned char* at = data + kEnvelopeHeaderSize + kEnvelopePointSize * k;
        DSP::CNPointEnvelope::ENV_POINT point{0, get<double>(at + 8), get<float>(at + 16),
                                              get<float>(at + 20), get<int32_t>(at + 24)};
        // A damaged point would put NaN into the envelope table and from there into the audio.
        if (!std::isfinite(point.timeMs) || !std::isfinite(point.level) || !std::isfinite(point.curve)) {
            continue;
        }
        envelope->addPoint(-1, point);
    }
    envelope->setStartLevel(std::isfinite(startLevel) ? startLevel : 0.0f, true);
    // Only now are the points and the start level complete, and the table may follow them again.
    envelope->setUpdateState(true);
}

void CFXSweepling::setDataChunk(char* data, long length)
{
    if (data == nullptr || length <= 0) {
        return;
    }
    // The caller may hand back the blob of our own last getDataChunk, which the store frees first.
    std::vector<char> blob(data, data + length);
    // Keeps the restored sync switches from converting the LFO rates over the restored ones. Each
    // way out below has to clear it again.
    mLoading = true;
    mSettingStore.clearChunks();
    mSettingStore.setSettings(blob.data(), length);

    void* parameters = nullptr;
    long parametersLength = 0;
    mSettingStore.getData(kParametersEntry, &parameters, parametersLength);
    CChunkCheck check;
    if (parameters != nullptr && parametersLength > 0) {
        // A trial run with a converter that only watches. It comes before the reset to defaults
        // because after that the old values could not be brought back.
        mPropertyManager.setChunkWithConverter(static_cast<char*>(parameters),
                                               static_cast<unsigned long>(parametersLength), &check);
    }
    // A blob that yields no entries, or whose parameter entry cannot be read, would otherwise reset
    // every parameter to its default: such a chunk changes nothing.
    if (mSettingStore.getEntryCount() == 0 || (parameters != nullptr && !check.isReadable())) {
        mLoading = false;
        return;
    }

    const bool presetLoading = isPresetLoading();
    // A full chunk starts from the defaults, so parameters it does not name do not keep their old
    // values. During a preset load this reset is skipped.
    if (!presetLoading) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters != nullptr) {
        CSweeplingConverter converter(0, 0, presetLoading);
        mPropertyManager.setChunkWithConverter(static_cast<char*>(parameters),
                                               static_cast<unsigned long>(parametersLength), &converter);
    }

    // Follows the parameters on purpose: restoring a length parameter also sets the engine's
    // envelope length, and the length stored with the points has to have the last word.
    if (mEngine != nullptr) {
        for (int i = 0; i < 2; ++i) {
            void* entry = nullptr;
            long entryLength = 0;
            mSettingStore.getData(kEnvelopeEntries[i], &entry, entryLength);
            readEnvelope(i, static_cast<const unsigned char*>(entry), entryLength);
        }
        const int matrices = mSettingStore.getInt32(kMatrixCountEntry);
        // A count of 1 restores the first matrix and leaves the second alone; a count outside 1 to
        // 2 leaves both alone.
        if (matrices >= 1 && matrices <= kMatrixCount) {
            for (int i = 0; i < matrices; ++i) {
                char name[32];
                std::snprintf(name, sizeof(name), kMatrixEntryFormat, i);
                void* entry = nullptr;
                long entryLength = 0;
                mSettingStore.getData(name, &entry, entryLength);
                // A shorter entry is skipped, since copying the record would read past its end. Of
                // a longer one only the record's size is used.
                if (entry != nullptr && entryLength >= long(sizeof(libFX::CModHandler::mod_data_chunk_t))) {
                    // Copied out: the entry's bytes need not be aligned for the record.
                    libFX::CModHandler::mod_data_chunk_t record;
                    std::memcpy(&record, entry, sizeof(record));
                    mEngine->getModHandler(i)->setDataChunk(&record);
                }
            }
        }
        if (!presetLoading) {
            mEngine->setIndependentPlayState(mSettingStore.getInt32(kIndependentPlayEntry) > 0);
        }
    }

    mPropertyManager.endSetProgram();

    // The page is the project's, not the preset's. No editor is made here: a page named while none
    // exists waits for it.
    if (!presetLoading && mEditor == nullptr && mSettingStore.checkSetting(kActiveDisplayEntry)) {
        const int page = mSettingStore.getInt32(kActiveDisplayEntry);
        // A page number out of range is ignored and an earlier pending page stays.
        if (page >= 0 && page < CFXSweeplingEditor::kPageCount) {
            mPendingActiveDisplay = page;
        }
    }
    if (mEditor != nullptr) {
        mEditor->presetLoadDone();
        if (!presetLoading) {
            mEditor->setActiveDisplay(mSettingStore.getInt32(kActiveDisplayEntry));
        }
        mEditor->postDirty();
    }
    mLoading = false;
}

}   // namespace Sweepling
