// The bundle's identity: "Quarvo Centrix", four-character id 'Qcnx', no side chain; and its effect.
#include "CFXCentrix.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Centrix";
}

long getPluginID()
{
    return ('Q' << 24) | ('c' << 16) | ('n' << 8) | 'x';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Centrix::CFXCentrix();
}
