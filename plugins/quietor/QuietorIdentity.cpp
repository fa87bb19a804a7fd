// The bundle's identity: "Quarvo Quietor", four-character id 'Qqtr', with a side-chain input; and
// its effect.
#include "CFXQuietor.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Quietor";
}

long getPluginID()
{
    return ('Q' << 24) | ('q' << 16) | ('t' << 8) | 'r';
}

bool getPluginHasSidechain()
{
    return true;
}

CInsertFX* createFXInstance()
{
    return new Quietor::CFXQuietor();
}
