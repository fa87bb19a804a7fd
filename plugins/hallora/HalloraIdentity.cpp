// The bundle's identity: "Quarvo Hallora", four-character id 'QHlr', no side chain; and its effect.
#include "CFXHallora.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Hallora";
}

long getPluginID()
{
    return ('Q' << 24) | ('H' << 16) | ('l' << 8) | 'r';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Hallora::CFXHallora();
}
