// The bundle's identity: "Quarvo Velumbra", four-character id 'Qvlb', no side chain; and its effect.
#include "CFXTessivar.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Velumbra";
}

long getPluginID()
{
    return ('Q' << 24) | ('v' << 16) | ('l' << 8) | 'b';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Velumbra::CFXTessivar();
}
