// Core memory call of the vector library.
#pragma once

#include "ipptypes.h"

extern "C" {

// Frees a block from any of the ippsMalloc_* calls; null is ignored. Any thread.
void ippFree(void* ptr);

}   // extern "C"
