// The bundle's identity: "Quarvo Sweepling", four-character id 'Qswp', no side chain; and its effect.
#include "CFXSweepling.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Sweepling";
}

long getPluginID()
{
    return ('Q' << 24) | ('s' << 16) | ('w' << 8) | 'p';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Sweepling::CFXSweepling();
}
