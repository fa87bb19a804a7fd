// Identity of the shell test bundle and of the shell test executable.
#include "TarsisFactory.h"

const char* getPluginName()
{
    return "Quarvo Shell Test";
}

long getPluginID()
{
    return ('Q' << 24) | ('s' << 16) | ('T' << 8) | 's';
}

bool getPluginHasSidechain()
{
    return false;
}
