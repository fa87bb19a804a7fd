// The bundle's identity: "Quarvo Vocorra", four-character id 'Qvcr', no side chain; and its effect.
#include "CFXVocorra.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Vocorra";
}

long getPluginID()
{
    return ('Q' << 24) | ('v' << 16) | ('c' << 8) | 'r';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Vocorra::CFXVocorra();
}
