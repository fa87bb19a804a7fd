// The bundle's identity: "Quarvo Platterine", four-character id 'Qplt', no side chain; and its effect.
#include "CFXOrlempa.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Platterine";
}

long getPluginID()
{
    return ('Q' << 24) | ('p' << 16) | ('l' << 8) | 't';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Platterine::CFXOrlempa();
}
