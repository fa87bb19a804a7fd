// The bundle's count of live AAX objects.
#include "AAX_LiveObjects.h"

#include <atomic>

namespace {

std::atomic<int32_t> gLiveObjects{0};

}   // namespace

void AAX_AddLiveObject()
{
    gLiveObjects.fetch_add(1);
}

void AAX_RemoveLiveObject()
{
    gLiveObjects.fetch_sub(1);
}

int32_t AAX_LiveObjectCount()
{
    return gLiveObjects.load();
}
