// The update service's server settings, clocks and connection count.
#include "PyxleSettings.h"

#include "CoreTime.h"

#include <ctime>

#ifndef PYXLE_UPDATE_HOST
#define PYXLE_UPDATE_HOST ""
#endif
#ifndef PYXLE_UPDATE_PORT
#define PYXLE_UPDATE_PORT 443
#endif
#ifndef PYXLE_UPDATE_CA_FILE
#define PYXLE_UPDATE_CA_FILE ""
#endif

namespace Pyxle {

namespace {

// A local static is built on the first call, so it is ready even for code that runs during static
// initialisation. References handed out by serverSettings point at this one object and see later
// changes.
ServerSettings& settings()
{
    static ServerSettings stored = [] {
        ServerSettings build;
        build.host = PYXLE_UPDATE_HOST;
        build.port = PYXLE_UPDATE_PORT;
        build.caFile = PYXLE_UPDATE_CA_FILE;
        return build;
    }();
    return stored;
}

uint64_t systemTimeSeconds()
{
    const std::time_t now = std::time(nullptr);
    // std::time answers -1 on failure; without this test the cast would turn that into a huge
    // time.
    return now > 0 ? uint64_t(now) : 0;
}

std::atomic<TickSource> gTickSource{&Core::Time::getTicks};
std::atomic<TimeSource> gTimeSource{&systemTimeSeconds};
std::atomic<uint64_t> gConnectionAttempts{0};

}   // namespace

const ServerSettings& serverSettings()
{
    return settings();
}

void setServerSettings(const ServerSettings& newSettings)
{
    settings() = newSettings;
}

void setClocks(TickSource ticksMs, TimeSource secondsSince1970)
{
    // Each clock falls back separately, so neither pointer is ever null and the two readers below
    // can call it unchecked.
    gTickSource.store(ticksMs ? ticksMs : &Core::Time::getTicks);
    gTimeSource.store(secondsSince1970 ? secondsSince1970 : &systemTimeSeconds);
}

uint32_t currentTicksMs()
{
    return gTickSource.load()();
}

uint64_t currentTimeSeconds()
{
    return gTimeSource.load()();
}

uint64_t connectionAttempts()
{
    return gConnectionAttempts.load();
}

void countConnectionAttempt()
{
    gConnectionAttempts.fetch_add(1);
}

}   // namespace Pyxle
