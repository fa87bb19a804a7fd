// Built into two loadable modules, each with its own archive under the same symbol, the way
// every product bundle carries kResource. The test loads both into one process.
#include "ResourceAccess.h"
#include "kResource.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) void probeOpen()
{
    SetResourcePtr(kResource, kResource_size);
}

// Copies the open archive's "Which.txt" into out (capacity bytes, terminated); false when missing.
extern "C" __attribute__((visibility("default"))) bool probeRead(char* out, unsigned long capacity)
{
    unsigned long size = 0;
    char* bytes = GetResource("Which.txt", size);
    if (!bytes || size >= capacity)
        return false;
    std::memcpy(out, bytes, size);
    out[size] = '\0';
    closeResource(bytes);
    return true;
}

extern "C" __attribute__((visibility("default"))) void probeClose()
{
    FreeResources();
}
