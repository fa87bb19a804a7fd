// The bundle's identity: "Quarvo Prismel", four-character id 'QPRM', no side chain; and its effect.
#include "CFXFEQ1.h"
#include "InsertFXFactory.h"
#include "TarsisFactory.h"

#include <new>

const char* getPluginName()
{
    return "Quarvo Prismel";
}

long getPluginID()
{
    return ('Q' << 24) | ('P' << 16) | ('R' << 8) | 'M';
}

bool getPluginHasSidechain()
{
    return false;
}

// Null when the effect cannot get its engine or curve memory: the shell then runs without one.
CInsertFX* createFXInstance()
{
    try {
        return new Prismel::CFXFEQ1();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
