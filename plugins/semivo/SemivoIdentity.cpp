// The bundle's identity: "Quarvo Semivo", four-character id 'Qsmv', no side chain; and its effect.
#include "CFXSemivo.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Semivo";
}

long getPluginID()
{
    return ('Q' << 24) | ('s' << 16) | ('m' << 8) | 'v';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Semivo::CFXSemivo();
}
