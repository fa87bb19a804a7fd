// Local HTTPS servers for the update service's tests: certificates made at test time, an
// cpp-httplib server for whole update runs, and a raw TLS server that answers with scripted bytes.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}   // namespace httplib

namespace PyxleTest {

// A self-signed certificate for 127.0.0.1 (or, with a name, for that DNS name only) and its key,
// also written as PEM to pemPath so a client can trust it.
struct TestCertificate
{
    explicit TestCertificate(const std::string& pemPath, const std::string& dnsName = "");
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    std::string pemPath;
};

// cpp-httplib's TLS server on 127.0.0.1 at a free port; every GET goes to the handler. Counts the
// requests it served.
class CHttpsTestServer
{
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    CHttpsTestServer(const TestCertificate& certificate, Handler handler);
    ~CHttpsTestServer();

    int port() const { return mPort; }
    int requests() const { return mRequests.load(); }

private:
    httplib::SSLServer* mServer;
    Handler mHandler;
    std::atomic<int> mRequests{0};
    int mPort = 0;
    std::thread mThread;
};

// A TLS server on 127.0.0.1 that reads each request's header and answers with the scripted bytes,
// then stalls or closes the connection cleanly (close_notify) or abruptly (TCP close only).
class CRawTlsServer
{
public:
    struct Script
    {
        std::string reply;
        bool cleanClose = true;
        bool stallAfterReply = false;   // keeps the connection open until the server stops
    };
    CRawTlsServer(const TestCertificate& certificate, Script script);
    ~CRawTlsServer();

    int port() const { return mPort; }
    int connections() const { return mConnections.load(); }
    std::string lastRequest();

private:
    void serve();
    void answer(int socket);

    SSL_CTX* mContext = nullptr;
    Script mScript;
    int mListener = -1;
    int mStopDescriptor = -1;
    int mPort = 0;
    std::atomic<int> mConnections{0};
    std::atomic<bool> mStopping{false};
    std::mutex mLock;
    std::string mLastRequest;
    std::thread mThread;
};

// Milliseconds since start.
inline long long elapsedMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

}   // namespace PyxleTest
