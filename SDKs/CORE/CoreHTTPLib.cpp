// One HTTPS GET through the HTTP client library, with verification, time-outs and a stop.
#include "CoreHTTPLib.h"

#include <httplib.h>

namespace Core::HTTP {

namespace {

// Performs one blocking GET on a client local to run(), publishing its address in mActive so that
// stop() can reach it from another thread. mLock guards both mActive and mStopped. Time-outs are
// split for the library, with at least 1 ms: 8500 ms becomes 8 s and 500000 microseconds.
void setTimeout(int ms, time_t& seconds, time_t& microseconds)
{
    ms = ms > 0 ? ms : 1;
    seconds = ms / 1000;
    microseconds = (ms % 1000) * 1000;
}

}   // namespace

bool CHTTPSGet::run(const GetRequest& request, GetResponse& response)
{
    response = GetResponse{};
    httplib::SSLClient client(request.host, request.port);
    client.enable_server_certificate_verification(true);
    if (!request.caFile.empty()) {
        client.set_ca_cert_path(request.caFile);
    }
    time_t seconds = 0, microseconds = 0;
    setTimeout(request.connectTimeoutMs, seconds, microseconds);
    client.set_connection_timeout(seconds, microseconds);
    setTimeout(request.ioTimeoutMs, seconds, microseconds);
    client.set_read_timeout(seconds, microseconds);
    client.set_write_timeout(seconds, microseconds);
    client.set_follow_location(false);
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Checked under the same lock that publishes the client, so a stop() comes either before
        // this test and is seen here, or after it and finds mActive set.
        if (mStopped) {
            return false;
        }
        mActive = &client;
    }
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers) {
        headers.emplace(name, value);
    }
    bool tooLong = false;
    const httplib::Result result = client.Get(
        request.path, headers,
        [&](const httplib::Response& received) {
            response.status = received.status;
            // Returning false for other statuses ends the transfer before the body; the status is
            // already stored, so run() can still answer true.
            return received.status == 200;
        },
        [&](const char* data, size_t length) {
            // Tested before appending, so the body never grows past the limit.
            tooLong = response.body.size() + length > request.maxBodyBytes;
            if (!tooLong) {
                response.body.append(data, length);
            }
            return !tooLong;
        });
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Must happen before client goes out of scope, or stop() would use a destroyed object.
        mActive = nullptr;
    }
    // Status 200 with a failed result means the transfer broke off, so the partial body is
    // dropped.
    if (tooLong || (!result && response.status == 200)) {
        response.body.clear();
        return false;
    }
    return response.status != 0;
}

void CHTTPSGet::stop()
{
    std::lock_guard<std::mutex> lock(mLock);
    mStopped = true;
    if (mActive) {
        mActive->stop();
    }
}

}   // namespace Core::HTTP
