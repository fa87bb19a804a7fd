// The bundle's identity: "Quarvo Reactol", four-character id 'QRCT', no side chain; and its effect.
#include "CFXReactol.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Reactol";
}

long getPluginID()
{
    return ('Q' << 24) | ('R' << 16) | ('C' << 8) | 'T';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Reactol::CFXReactol();
}
