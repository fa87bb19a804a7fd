// One HTTPS GET through the HTTP client library, with verification, time-outs and a stop.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class SSLClient;
}

namespace Core::HTTP {

struct GetRequest
{
    std::string host;
    int port = 443;
    std::string path;   // sent as it is
    std::vector<std::pair<std::string, std::string>> headers;
    std::string caFile;   // PEM file of trusted certificates; empty for the system's store
    int connectTimeoutMs = 4000;
    int ioTimeoutMs = 8000;
    size_t maxBodyBytes = 64 * 1024;   // a longer body fails the request
};

struct GetResponse
{
    int status = 0;     // 0 when no response arrived
    std::string body;   // only for status 200
};

// Runs one GET on the calling thread with certificate and host-name verification, no redirects.
// stop() from any other thread cuts a running request (its run answers false) and makes later
// runs answer false at once.
class CHTTPSGet
{
public:
    CHTTPSGet() = default;
    CHTTPSGet(const CHTTPSGet&) = delete;
    CHTTPSGet& operator=(const CHTTPSGet&) = delete;

    // True when a response arrived within the limits (any status); the body is kept for 200 only.
    bool run(const GetRequest& request, GetResponse& response);
    void stop();

private:
    std::mutex mLock;
    httplib::SSLClient* mActive = nullptr;
    bool mStopped = false;
};

}   // namespace Core::HTTP
