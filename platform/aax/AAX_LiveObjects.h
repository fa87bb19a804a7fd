// Counts the bundle's live effect and editor objects, so the host knows when it may unload.
#pragma once

#include <cstdint>

// Any thread.
void AAX_AddLiveObject();
void AAX_RemoveLiveObject();
int32_t AAX_LiveObjectCount();
