// The bundle's current resource archive.
#include "ResourceAccess.h"

#include "CResourceStore.h"
#include "CResourceStore2.h"
#include "ResourceArchiveFormat.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Globals of the bundle: every loaded library has its own copy (hidden symbols).
std::unique_ptr<CResourceStore2> gCurrentStore;
// Reused by later SetResourcePtr calls and dropped by FreeResources. It can exist without a loaded
// archive, so the flag below, not the pointer, tells whether it may be asked.
std::unique_ptr<Tarsis::Resource::CResourceStore> gOlderStore;
bool gIsOlderStoreOpen = false;

}   // namespace

void SetResourcePtr(const char* data, long size)
{
    // The length test comes first, so memcmp never reads past a shorter block. Null data fails
    // here too and ends below with no archive open.
    if (data && size >= long(Tarsis::ResourceArchive::kMagicCheckLength) &&
        std::memcmp(data, Tarsis::ResourceArchive::kMagic, Tarsis::ResourceArchive::kMagicCheckLength) == 0) {
        gCurrentStore = std::make_unique<CResourceStore2>(data, size);
        gIsOlderStoreOpen = false;
        return;
    }
    // The lookups ask gCurrentStore first, so one left over from an earlier call would hide the
    // older archive.
    gCurrentStore.reset();
    if (!gOlderStore)
        gOlderStore = std::make_unique<Tarsis::Resource::CResourceStore>();
    gOlderStore->clear();
    gIsOlderStoreOpen = false;
    if (!data || size <= 0)
        return;
    // The older reader unscrambles in place, and the archive inside the executable is read-only.
    std::vector<char> copy(data, data + size);
    gIsOlderStoreOpen =
        gOlderStore->loadResources(copy.data(), size) == Tarsis::Resource::CResourceStore::kLoaded;
}

char* GetResource(const char* name, unsigned long& size)
{
    size = 0;
    if (!name)
        return nullptr;
    if (gCurrentStore) {
        long length = 0;
        char* bytes = gCurrentStore->getResource(name, length);
        // The size stays 0 whenever the pointer is null, whatever length the store reported.
        size = bytes ? static_cast<unsigned long>(length) : 0;
        return bytes;
    }
    if (gOlderStore && gIsOlderStoreOpen) {
        char* bytes = nullptr;
        const long length = gOlderStore->getResource(name, &bytes);
        size = bytes ? static_cast<unsigned long>(length) : 0;
        return bytes;
    }
    return nullptr;
}

void closeResource(const char* resource)
{
    // Bytes from an older archive belong to its store, so with no current store there is nothing
    // to give back.
    if (gCurrentStore)
        gCurrentStore->freeResource(resource);
}

void FreeResources()
{
    gCurrentStore.reset();
    if (gOlderStore)
        gOlderStore->clear();
    gOlderStore.reset();
    gIsOlderStoreOpen = false;
}

int GetNumberOfResources()
{
    if (gCurrentStore)
        return gCurrentStore->getNumResources();
    if (gOlderStore && gIsOlderStoreOpen)
        return gOlderStore->getNumResources();
    // Tells "no archive" apart from an open archive that holds 0 entries.
    return -1;
}

const char* GetResourceName(int index)
{
    if (gCurrentStore)
        return gCurrentStore->getResourceName(index);
    if (gOlderStore && gIsOlderStoreOpen)
        return gOlderStore->getResourceName(index);
    return nullptr;
}
