// The bundle's identity: "Quarvo Holdwane", four-character id 'Qhld', no side chain; and its effect.
#include "CFXHoldwane.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Holdwane";
}

long getPluginID()
{
    return ('Q' << 24) | ('h' << 16) | ('l' << 8) | 'd';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Holdwane::CFXHoldwane();
}
