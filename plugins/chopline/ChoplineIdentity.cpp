// The bundle's identity: "Quarvo Chopline", four-character id 'Qchl', no side chain; and its effect.
#include "CFXChopline.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Chopline";
}

long getPluginID()
{
    return ('Q' << 24) | ('c' << 16) | ('h' << 8) | 'l';
}

bool getPluginHasSidechain()
{
    return false;
}

CInsertFX* createFXInstance()
{
    return new Chopline::CFXChopline();
}
