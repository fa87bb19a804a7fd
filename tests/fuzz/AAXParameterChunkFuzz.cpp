// Fuzzes the reader of the AAX layer's own parameter chunk: any bytes as a restored record. A
// refused chunk changes no parameter; an accepted one saves and restores to the same values.
#include "AAX_CEffectParameters.h"
#include "AAX_CParameter.h"
#include "AAX_SPlugInChunk.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Gives the fuzzer an effect with three float parameters, each starting at 0.5. The input is
// wrapped by recordOf into a chunk and handed to SetChunk, while valuesOf takes snapshots that are
// compared before and after. Any broken rule ends in abort, which the fuzzer reports as a crash.
// Initialize comes before any other call on an effect.
class CFuzzEffect : public AAX_CEffectParameters
{
protected:
    AAX_Result EffectInit() override
    {
        for (const char* id : {"a", "MasterBypassID", "kGain"}) {
            mParameterManager.AddParameter(
                new AAX_CParameter<float>(id, AAX_CString(id), 0.5f, AAX_CLinearTaperDelegate<float>(),
                                          AAX_CNumberDisplayDelegate<float>(), true));
        }
        return AAX_SUCCESS;
    }
};

// The ids repeat the list in EffectInit and have to stay in step with it, or a parameter would go
// unchecked. The fixed order lets two snapshots be compared with ==.
std::vector<double> valuesOf(CFuzzEffect& effect)
{
    std::vector<double> values;
    for (const char* id : {"a", "MasterBypassID", "kGain"}) {
        double value = 0.0;
        effect.GetParameterNormalizedValue(id, &value);
        values.push_back(value);
    }
    return values;
}

std::vector<uint64_t> recordOf(const uint8_t* data, size_t size)
{
    // Words of 64 bits give the header its alignment. The rounding leaves at least 8 zero bytes
    // after the data: 20 bytes of header and data give 35 / 8 = 4 words, or 32 bytes.
    std::vector<uint64_t> storage((kAAX_ChunkHeaderBytes + size + 15) / 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
    chunk->fSize = static_cast<int32_t>(size);
    chunk->fChunkID = AAX_CEffectParameters::kParameterChunkID;
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) {
        std::memcpy(AAX_ChunkData(chunk), data, size);
    }
    return storage;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzEffect effect;
    effect.Initialize(nullptr);
    const std::vector<double> before = valuesOf(effect);
    std::vector<uint64_t> record = recordOf(data, size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    if (effect.SetChunk(AAX_CEffectParameters::kParameterChunkID, chunk) != AAX_SUCCESS) {
        if (valuesOf(effect) != before) {
            std::abort();
        }
        return 0;
    }
    const std::vector<double> restored = valuesOf(effect);
    uint32_t savedSize = 0;
    effect.GetChunkSize(AAX_CEffectParameters::kParameterChunkID, &savedSize);
    std::vector<uint64_t> saved((kAAX_ChunkHeaderBytes + savedSize + 15) / 8, 0);
    auto* savedChunk = reinterpret_cast<AAX_SPlugInChunk*>(saved.data());
    savedChunk->fSize = static_cast<int32_t>(savedSize);
    if (effect.GetChunk(AAX_CEffectParameters::kParameterChunkID, savedChunk) != AAX_SUCCESS) {
        std::abort();
    }
    // A fresh effect starts from the defaults, so restored values that differ from 0.5 can only
    // have come from the saved chunk.
    CFuzzEffect again;
    again.Initialize(nullptr);
    if (again.SetChunk(AAX_CEffectParameters::kParameterChunkID, savedChunk) != AAX_SUCCESS ||
        valuesOf(again) != restored) {
        std::abort();
    }
    return 0;
}
