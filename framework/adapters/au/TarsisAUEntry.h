// The Audio Unit component entry every product library exports under its own name.
#pragma once

#include "AUComponent.h"

// Which entry of the bundle's description list the Audio Unit presents (always 0).
extern int __AU__pluginID;

// The entry's work: the open selector creates the adapter for the instance and stores it as
// the instance's storage; every other selector goes to the SDK's dispatcher with it. No
// exception leaves: out of memory answers -108, a thrown integer error code that code, anything
// else -1. Main thread, except the render selector (render thread).
OSStatus TarsisAUComponentEntry(ComponentParameters* params, void* storage);

// Defines the exported entry, e.g. TARSIS_AU_COMPONENT_ENTRY(QUARVO_BEXEL2_SWEEPLING). The
// product build generates one source with this line from the product's name.
#define TARSIS_AU_COMPONENT_ENTRY(name)                                                                      \
    extern "C" __attribute__((visibility("default"))) OSStatus name(ComponentParameters* params,             \
                                                                    void* storage)                           \
    {                                                                                                        \
        return TarsisAUComponentEntry(params, storage);                                                      \
    }
