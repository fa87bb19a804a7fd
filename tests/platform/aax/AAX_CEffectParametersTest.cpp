// The base class's own chunk and queries, on a small effect without a host.
#include "AAX_CEffectParameters.h"
#include "AAX_CParameter.h"
#include "AAX_SPlugInChunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Exercises the base class's parameter chunk and its queries through an effect with three float
// parameters, one of them kept out of saved chunks. The helpers build chunk bytes by hand: put()
// appends raw values, entryChunk() arranges them, and Record places a header in front. That lets a
// saved chunk be compared byte for byte and damaged ones be fed back. Initialize() has to come
// first, since the parameters are added during it.
class CTwoParameterEffect : public AAX_CEffectParameters
{
protected:
    AAX_Result EffectInit() override
    {
        // This order fixes the parameter indices 0 to 2 and the order of entries in a chunk. The
        // default of 0.5 is what later tests read as unchanged.
        for (const char* id : {"first", "second", "private"}) {
            mParameterManager.AddParameter(
                new AAX_CParameter<float>(id, AAX_CString(id), 0.5f, AAX_CLinearTaperDelegate<float>(),
                                          AAX_CNumberDisplayDelegate<float>(), true));
        }
        // The parameter stays in the manager and can be read and set; it is just left out of
        // chunks.
        FilterParameterIDOnSave("private");
        return AAX_SUCCESS;
    }
};

// Header and data in one 8-byte aligned buffer.
struct Record
{
    // Adding 15 before dividing by 8 rounds up and leaves one spare word: 20 bytes give 35 / 8 = 4
    // words where 3 would do. fSize then announces the capacity to GetChunk.
    explicit Record(uint32_t capacity) : storage((kAAX_ChunkHeaderBytes + capacity + 15) / 8, 0)
    {
        get()->fSize = static_cast<int32_t>(capacity);
    }
    Record(const std::vector<char>& data) : Record(static_cast<uint32_t>(data.size()))
    {
        // An empty vector may return a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!data.empty()) {
            std::memcpy(AAX_ChunkData(get()), data.data(), data.size());
        }
        get()->fChunkID = AAX_CEffectParameters::kParameterChunkID;
    }
    AAX_SPlugInChunk* get() { return reinterpret_cast<AAX_SPlugInChunk*>(storage.data()); }
    // Copies as many bytes as fSize states, so the header must be valid before the call.
    std::vector<char> data()
    {
        return std::vector<char>(AAX_ChunkData(get()), AAX_ChunkData(get()) + get()->fSize);
    }

    std::vector<uint64_t> storage;
};

// Copies the value's memory in native byte order and without padding, so it suits trivially
// copyable types only.
template <typename T> void put(std::vector<char>& out, T value)
{
    const char* bytes = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// Writes a 32-bit count, then for each entry a 32-bit ID length, the ID without a terminator and a
// double. "first" takes 4 + 5 + 8 = 17 bytes. The count is passed separately so that a test can
// make it disagree with the entries.
std::vector<char> entryChunk(uint32_t count, const std::vector<std::pair<std::string, double>>& entries)
{
    std::vector<char> chunk;
    put(chunk, count);
    for (const auto& [id, value] : entries) {
        put(chunk, static_cast<uint32_t>(id.size()));
        chunk.insert(chunk.end(), id.begin(), id.end());
        put(chunk, value);
    }
    return chunk;
}

double valueOf(CTwoParameterEffect& effect, const char* id)
{
    // Lies outside the normalised range, so a failed lookup cannot pass for a stored value.
    double value = -1.0;
    effect.GetParameterNormalizedValue(id, &value);
    return value;
}

}   // namespace

TEST(AAX_CEffectParametersTest, OwnChunkRoundTripsWithoutFilteredParameters)
{
    CTwoParameterEffect effect;
    ASSERT_EQ(effect.Initialize(nullptr), AAX_SUCCESS);
    effect.SetParameterNormalizedValue("first", 0.125);
    effect.SetParameterNormalizedValue("private", 0.9);
    uint32_t size = 0;
    ASSERT_EQ(effect.GetChunkSize(AAX_CEffectParameters::kParameterChunkID, &size), AAX_SUCCESS);
    Record saved(size);
    ASSERT_EQ(effect.GetChunk(AAX_CEffectParameters::kParameterChunkID, saved.get()), AAX_SUCCESS);
    EXPECT_EQ(saved.get()->fSize, int32_t(size));
    // "second" was not set and is saved with its default, while the changed "private" is missing.
    EXPECT_EQ(saved.data(), entryChunk(2, {{"first", 0.125}, {"second", 0.5}}));

    bool equal = false;
    effect.CompareActiveChunk(saved.get(), &equal);
    EXPECT_TRUE(equal);
    // "first" now differs from the saved 0.125, which is enough to make the comparison fail.
    effect.SetParameterNormalizedValue("first", 1.0);
    effect.SetParameterNormalizedValue("private", 0.0);
    effect.CompareActiveChunk(saved.get(), &equal);
    EXPECT_FALSE(equal);

    ASSERT_EQ(effect.SetChunk(AAX_CEffectParameters::kParameterChunkID, saved.get()), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(valueOf(effect, "first"), 0.125);
    EXPECT_DOUBLE_EQ(valueOf(effect, "private"), 0.0);   // not in the chunk

    // One byte less than needed is announced in fSize, and GetChunk must refuse it.
    Record small(size - 1);
    EXPECT_EQ(effect.GetChunk(AAX_CEffectParameters::kParameterChunkID, small.get()),
              AAX_ERROR_INCORRECT_CHUNK_SIZE);
    EXPECT_EQ(effect.GetChunkSize(AAX_FourCC("xxxx"), &size), AAX_ERROR_INVALID_CHUNK_ID);
}

TEST(AAX_CEffectParametersTest, DamagedOwnChunkChangesNothing)
{
    std::vector<char> truncated = entryChunk(1, {{"first", 0.25}});
    // Leaves 7 of the value's 8 bytes.
    truncated.pop_back();
    const std::vector<std::pair<const char*, std::vector<char>>> cases = {
        {"empty", {}},
        {"count beyond the entries", entryChunk(3, {{"first", 0.25}})},
        {"ID length past the end",
         [] {
             std::vector<char> chunk;
             put(chunk, uint32_t(1));
             // Claims 1000 ID bytes although 3 follow, so a reader that trusts the length would
             // run off the buffer.
             put(chunk, uint32_t(1000));
             chunk.insert(chunk.end(), {'f', 'i', 'r'});
             return chunk;
         }()},
        {"value cut short", truncated},
        {"value out of range", entryChunk(1, {{"first", 7.0}})},
        {"value not a number", entryChunk(1, {{"first", std::nan("")}})},
        // A valid entry before a damaged one is not applied either.
        {"good then bad", entryChunk(2, {{"second", 0.0}, {"first", -1.0}})},
    };
    // A fresh effect for each case keeps one case's outcome from hiding in the next.
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        CTwoParameterEffect effect;
        effect.Initialize(nullptr);
        Record record(bytes);
        EXPECT_EQ(effect.SetChunk(AAX_CEffectParameters::kParameterChunkID, record.get()),
                  AAX_ERROR_INCORRECT_CHUNK_SIZE);
        // No damaged chunk carries 0.5, so a value applied by mistake would show.
        EXPECT_DOUBLE_EQ(valueOf(effect, "first"), 0.5);
        EXPECT_DOUBLE_EQ(valueOf(effect, "second"), 0.5);
    }
    CTwoParameterEffect effect;
    effect.Initialize(nullptr);
    // The unknown entry's bytes must still be stepped over to reach "second".
    Record unknown(entryChunk(2, {{"nobody", 0.1}, {"second", 0.75}}));   // unknown IDs are skipped
    EXPECT_EQ(effect.SetChunk(AAX_CEffectParameters::kParameterChunkID, unknown.get()), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(valueOf(effect, "second"), 0.75);
}

TEST(AAX_CEffectParametersTest, QueriesAnswerErrorsForUnknownIDs)
{
    CTwoParameterEffect effect;
    effect.Initialize(nullptr);
    double value = 0.0;
    AAX_CString text;
    int32_t index = 0;
    EXPECT_EQ(effect.GetParameterNormalizedValue("none", &value), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(effect.GetParameterValueString("none", &text), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(effect.GetParameterIndex("none", &index), AAX_ERROR_INVALID_PARAMETER_ID);
    // Three parameters occupy indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(effect.GetParameterIDFromIndex(3, &text), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(effect.UpdateParameterNormalizedValue("none", 0.5, AAX_eUpdateSource_Unspecified),
              AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(effect.GetParameterNormalizedValue("first", nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(effect.GetChunkIDFromIndex(1, nullptr), AAX_ERROR_NULL_OBJECT);

    int32_t before = 0;
    int32_t after = 0;
    effect.GetNumberOfChanges(&before);
    // 0.5 is already the value, so the counter counts updates and not actual differences.
    effect.UpdateParameterNormalizedValue("second", 0.5, AAX_eUpdateSource_Unspecified);
    effect.GetNumberOfChanges(&after);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(effect.Uninitialize(), AAX_SUCCESS);
    // Preset to -1 so that the 0 must have been written by the call, showing that Uninitialize()
    // removed the parameters.
    int32_t count = -1;
    effect.GetNumberOfParameters(&count);
    EXPECT_EQ(count, 0);
}
