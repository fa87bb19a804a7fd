// The bundle's identity: "Quarvo Punchform", four-character id 'Qpnf', no side chain; and its effect.
#include "CFXPunchform.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Punchform";
}

long getPluginID()
{
    return ('Q' << 24) | ('p' << 16) | ('n' << 8) | 'f';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Punchform::CFXPunchform();
}
