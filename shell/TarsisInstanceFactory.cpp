// The factory every host adapter calls: the shell's plug-in class around the bundle's effect.
#include "CBrimoral_TarsisPlugin.h"
#include "TarsisFactory.h"

Tarsis::TarsisOS* createTarsisInstance(Tarsis::TarsisCallback* callback, long)
{
    return new CBrimoral_TarsisPlugin(callback);
}
