// The bundle's identity: "Quarvo Grizzle", four-character id 'Qgrz', no side chain; and its effect.
#include "CFXGrizzle.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Grizzle";
}

long getPluginID()
{
    return ('Q' << 24) | ('g' << 16) | ('r' << 8) | 'z';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Grizzle::CFXGrizzle();
}
