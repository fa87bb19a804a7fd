// The bundle's preference store and the content folder of each effect kept in it.
#pragma once

#include "COSPreferences.h"

// The family's one preference domain, "com.OSTRANDER.plugins.Quarvo Bexel 2", shared by every
// bundle; lives from load to unload of the bundle.
extern COSPreferences gRegistryHandler;

// The content folder (where presets live) of the effect named kind: the value stored under
// "ContentLocation_<kind>", else the default <Application Support>/Ostrander/Quarvo Bexel2/<kind>,
// which is stored then and stays fixed until the user picks another folder. The folder itself
// is created by whoever writes into it. "" when no Application Support folder can be found.
// The answer lives in a static buffer that the next call overwrites. Host main thread.
const char* getContentLocationRoot(const char* kind);

// Stores path as the content folder of kind; an empty path changes nothing.
void setContentLocationRoot(const char* kind, const char* path);
