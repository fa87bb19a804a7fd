// The description of the bundle's plug-in and the list that carries it to the adapters.
#pragma once

#include <cstdint>

namespace Tarsis {

enum : int64_t
{
    kPluginTypeEffect = 1000,
    kPluginTypeMidiEffect = 1001,
    kPluginTypeInstrument = 1002
};

// Copied by value; the texts are static and never freed.
struct TarsisFX_Description
{
    int64_t pluginID = 0;   // four-character code, first character in the top byte
    const char* name = nullptr;
    const char* suiteName = nullptr;
    const char* vendor = nullptr;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t numPrograms = 0;
    const char* versionText = nullptr;
    int64_t pluginType = kPluginTypeEffect;
    bool hasSideChain = false;
    int64_t versionNumber = 0;   // 0xMMmmpp
    int32_t numMidiChannels = 0;
};

// Owns copies of the descriptions pushed into it. Main thread.
class TarsisPluginList
{
public:
    TarsisPluginList();
    ~TarsisPluginList();
    TarsisPluginList(const TarsisPluginList& other);
    TarsisPluginList& operator=(const TarsisPluginList& other);

    void push(const TarsisFX_Description& description);
    int count() const { return mCount; }
    // No bounds check: callers index below count().
    TarsisFX_Description* operator[](int index) const { return mItems[index]; }

private:
    void releaseAll();

    TarsisFX_Description** mItems = nullptr;
    int32_t mCount = 0;
    int32_t mCapacity = 0;
};

}   // namespace Tarsis
