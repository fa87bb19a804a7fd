// The bundle's identity: "Quarvo Sibilo", four-character id 'Qsib', with a side-chain input; and its
// effect.
#include "CFXSibilo.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Sibilo";
}

long getPluginID()
{
    return ('Q' << 24) | ('s' << 16) | ('i' << 8) | 'b';
}

bool getPluginHasSidechain()
{
    return true;
}

CInsertFX* createFXInstance()
{
    return new Sibilo::CFXSibilo();
}
