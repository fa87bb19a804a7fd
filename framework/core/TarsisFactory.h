// The bundle's identity, its description list and the one factory every adapter uses.
#pragma once

#include "TarsisPluginList.h"

namespace Tarsis {
class TarsisCallback;
class TarsisOS;
}   // namespace Tarsis

// Each bundle supplies these three (its identity file).
const char* getPluginName();
long getPluginID();   // four-character code, first character in the top byte
bool getPluginHasSidechain();

// The version every bundle of the family reports, "1.0.9".
extern const char gVersionString[];

// Rebuilds list in place holding the bundle's one description.
void getTarsisPluginList(Tarsis::TarsisPluginList& list);

// Creates the bundle's plug-in instance on the heap, whatever the id (a bundle holds one
// plug-in). The caller owns it and deletes it through the virtual destructor. Supplied by the
// effect shell.
Tarsis::TarsisOS* createTarsisInstance(Tarsis::TarsisCallback* callback, long pluginID);
