// Fuzzes the 'ppCh' chunk reader: any bytes, read through an ID converter. Whatever was read
// must write and read back to the same values.
#include "CPropertyManager.h"
#include "FuzzParameters.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Converter : public Tarsis::CPropertyManager::IIDConverter
{
public:
    const char* convertID(const char* storedID) override
    {
        if (std::strcmp(storedID, "kRenamed") == 0)
            return "kOld";
        if (std::strcmp(storedID, "kDropped") == 0)
            return "";
        return storedID;
    }
};

std::vector<float> valuesOf(Tarsis::CPropertyManager& manager)
{
    std::vector<float> values;
    for (int i = 0; i < manager.getPropertyCount(); ++i)
        values.push_back(manager.getProperty(i)->getCurrentValue());
    return values;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: the reader takes a writable pointer, and reads past the end must show.
    std::vector<char> bytes(data, data + size);
    Converter converter;
    Tarsis::CPropertyManager manager;
    FuzzParameters::createAll(manager);
    manager.setChunkWithConverter(bytes.data(), bytes.size(), &converter);
    const std::vector<float> loaded = valuesOf(manager);

    char* chunk = nullptr;
    const long length = manager.getChunk(&chunk);
    if (length <= 0 || !chunk)
        std::abort();
    Tarsis::CPropertyManager again;
    FuzzParameters::createAll(again);
    again.setChunkWithConverter(chunk, static_cast<unsigned long>(length), nullptr);
    if (valuesOf(again) != loaded)
        std::abort();
    return 0;
}
