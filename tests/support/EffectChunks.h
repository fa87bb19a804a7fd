// Effect chunks for the effects' tests: an effect's chunk as bytes, a store's blob, a chunk made of
// chosen parameter rows, and loading bytes as a host chunk or as a preset.
#pragma once

#include "CInsertFX.h"
#include "CPropertyManager.h"
#include "CSettingStore.h"

#include <utility>
#include <vector>

namespace EffectChunks {

inline std::vector<char> of(CInsertFX& effect)
{
    char* data = nullptr;
    long length = 0;
    effect.getDataChunk(&data, length);
    return std::vector<char>(data, data + length);
}

inline std::vector<char> blobOf(CSettingStore& store)
{
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

// An effect chunk whose "PP_DATA" entry holds one parameter per row (under the row's ID), at value.
inline std::vector<char>
withParameters(const std::vector<std::pair<Tarsis::ParameterPropertySetup, float>>& rows)
{
    Tarsis::CPropertyManager manager;
    for (const auto& [row, value] : rows) {
        manager.CreateProperty(&row)->setValue(value);
    }
    char* parameters = nullptr;
    const long parametersLength = manager.getChunk(&parameters);
    CSettingStore store;
    store.addData("PP_DATA", parameters, parametersLength);
    return blobOf(store);
}

// As a host applies a chunk, or (asPreset) as the shell applies a preset.
inline void load(CInsertFX& effect, std::vector<char> bytes, bool asPreset = false)
{
    if (asPreset) {
        effect.beginSetPreset();
    }
    effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (asPreset) {
        effect.endSetPreset();
    }
}

}   // namespace EffectChunks
