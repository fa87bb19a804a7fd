// The bundle's identity: "Quarvo Spreadmix", four-character id 'QspX', no side chain; and its effect.
#include "CFXSpreadmix.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Spreadmix";
}

long getPluginID()
{
    return ('Q' << 24) | ('s' << 16) | ('p' << 8) | 'X';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Spreadmix::CFXSpreadmix();
}
