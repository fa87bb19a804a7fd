// Fuzzes the settings-blob reader: any bytes. Whatever entries were read must pack and read
// back to the same entries.
#include "CSettingStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    CSettingStore store;
    store.setSettings(bytes.data(), long(bytes.size()));
    // The lookups callers make; a text must end inside its entry.
    if (const char* name = store.getString("PRESET_NAME"))
        (void)std::strlen(name);
    void* fx = nullptr;
    long fxLength = 0;
    store.getData("FX_DATA", &fx, fxLength);
    (void)store.getInt32("VERSION");

    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    if (store.getEntryCount() > 0 && (!blob || length <= 0))
        std::abort();
    std::vector<char> packed(blob, blob + length);
    CSettingStore again;
    again.setSettings(packed.data(), long(packed.size()));
    if (again.getEntryCount() != store.getEntryCount())
        std::abort();
    void* fxAgain = nullptr;
    long fxAgainLength = 0;
    again.getData("FX_DATA", &fxAgain, fxAgainLength);
    if (fxAgainLength != fxLength || (fxLength > 0 && std::memcmp(fx, fxAgain, size_t(fxLength)) != 0))
        std::abort();
    return 0;
}
