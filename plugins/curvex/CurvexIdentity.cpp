// The bundle's identity: "Quarvo Curvex", four-character id 'Qcrv', no side chain; and its effect.
#include "CFXCurvex.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Curvex";
}

long getPluginID()
{
    return ('Q' << 24) | ('c' << 16) | ('r' << 8) | 'v';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Curvex::CFXCurvex();
}
