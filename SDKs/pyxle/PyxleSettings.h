// Where the update service asks, how long it waits, and the clocks it reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Pyxle {

// The update server. With an empty host (the default of every build unless the build sets
// PYXLE_UPDATE_HOST) no session ever opens a connection and the update views stay hidden.
// Both the check and the download speak HTTPS with certificate and host-name verification;
// caFile names a PEM file of trusted certificates, empty for the system's store.
struct ServerSettings
{
    std::string host;
    int port = 443;
    std::string caFile;
    std::string platform = "Linux_64";   // sent as PLATFORM
    int connectTimeoutMs = 4000;
    int ioTimeoutMs = 8000;   // a read or write that waits longer fails the transfer
};

// The settings of this bundle. setServerSettings is for the main thread before any session
// starts a check or a download (each of them takes its own copy when it starts).
const ServerSettings& serverSettings();
void setServerSettings(const ServerSettings& settings);

// The millisecond tick that spaces the steps of a session and the wall clock (seconds since 1970)
// behind "LastUpdateCheck". Null restores the system clocks. Main thread, before sessions run.
using TickSource = uint32_t (*)();
using TimeSource = uint64_t (*)();
void setClocks(TickSource ticksMs, TimeSource secondsSince1970);
uint32_t currentTicksMs();
uint64_t currentTimeSeconds();

// Counts every connection the service tries to open (update checks and downloads), so that a
// test can show that nothing connects. Any thread.
uint64_t connectionAttempts();
void countConnectionAttempt();

}   // namespace Pyxle
