// Local HTTPS servers for the update service's tests.
#include "TlsTestServers.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PyxleTest {

TestCertificate::TestCertificate(const std::string& path, const std::string& dnsName) : pemPath(path)
{
    // The servers write to clients that may have hung up.
    std::signal(SIGPIPE, SIG_IGN);
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), long(std::rand()) + 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600L * 24);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    const std::string commonName = dnsName.empty() ? "127.0.0.1" : dnsName;
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // Issuer and subject are the same, so a client given this PEM file as its CA can verify the
    // server with it.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an address against IP entries and a name against DNS entries, so the kind must
    // fit how the test connects.
    const std::string alternative = dnsName.empty() ? "IP:127.0.0.1" : "DNS:" + dnsName;
    const std::pair<int, std::string> extensions[] = {{NID_subject_alt_name, alternative},
                                                      {NID_basic_constraints, "critical,CA:TRUE"}};
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        // Adds a copy, so the extension still has to be freed here.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signs last, because the signature covers the fields and extensions set above.
    X509_sign(certificate, key, EVP_sha256());
    if (FILE* file = std::fopen(pemPath.c_str(), "wb")) {
        PEM_write_X509(file, certificate);
        std::fclose(file);
    }
}

TestCertificate::~TestCertificate()
{
    X509_free(certificate);
    EVP_PKEY_free(key);
    std::remove(pemPath.c_str());
}

CHttpsTestServer::CHttpsTestServer(const TestCertificate& certificate, Handler handler)
    : mServer(new httplib::SSLServer(certificate.certificate, certificate.key)), mHandler(std::move(handler))
{
    // One request per connection, so no idle connection holds up the shutdown.
    mServer->set_keep_alive_max_count(1);
    mServer->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        ++mRequests;
        mHandler(request, response);
    });
    mPort = mServer->bind_to_any_port("127.0.0.1");
    mThread = std::thread([this] { mServer->listen_after_bind(); });
    // Without this wait a quick destructor could call stop() before the loop runs, and the join
    // might never return.
    while (!mServer->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

CHttpsTestServer::~CHttpsTestServer()
{
    mServer->stop();
    mThread.join();
    delete mServer;
}

CRawTlsServer::CRawTlsServer(const TestCertificate& certificate, Script script) : mScript(std::move(script))
{
    mContext = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(mContext, certificate.certificate);
    SSL_CTX_use_PrivateKey(mContext, certificate.key);
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
    mPort = ntohs(address.sin_port);
    ::listen(mListener, 8);
    // Lets the destructor wake a thread that waits in poll() without a timeout.
    mStopDescriptor = ::eventfd(0, EFD_CLOEXEC);
    mThread = std::thread([this] { serve(); });
}

CRawTlsServer::~CRawTlsServer()
{
    mStopping = true;
    const uint64_t one = 1;
    // The counter is never read back, so it stays readable and ends both the wait in serve() and a
    // stall in answer().
    [[maybe_unused]] const ssize_t written = ::write(mStopDescriptor, &one, sizeof(one));
    mThread.join();
    ::close(mListener);
    ::close(mStopDescriptor);
    SSL_CTX_free(mContext);
}

std::string CRawTlsServer::lastRequest()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mLastRequest;
}

void CRawTlsServer::serve()
{
    while (!mStopping) {
        pollfd descriptors[2] = {{mListener, POLLIN, 0}, {mStopDescriptor, POLLIN, 0}};
        // The stop event wins even if a client is waiting too.
        if (::poll(descriptors, 2, -1) <= 0 || descriptors[1].revents) {
            return;
        }
        const int socket = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0) {
            ++mConnections;
            answer(socket);
            ::close(socket);
        }
    }
}

void CRawTlsServer::answer(int socket)
{
    // Limits each wait on a silent client to 2 s, since serve() handles one connection at a time
    // and the destructor joins it.
    timeval timeout{2, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    SSL* ssl = SSL_new(mContext);
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) == 1) {
        std::string request;
        char byte = 0;
        // Reads byte by byte up to the blank line that ends the headers, or to 4096 bytes; a body
        // is left unread.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 4096 &&
               SSL_read(ssl, &byte, 1) == 1) {
            request += byte;
        }
        {
            std::lock_guard<std::mutex> lock(mLock);
            mLastRequest = request;
        }
        for (size_t sent = 0; sent < mScript.reply.size();) {
            const int count = SSL_write(ssl, mScript.reply.data() + sent, int(mScript.reply.size() - sent));
            if (count <= 0) {
                break;
            }
            sent += size_t(count);
        }
        if (mScript.stallAfterReply) {
            pollfd stop{mStopDescriptor, POLLIN, 0};
            ::poll(&stop, 1, -1);
        }
        // Sends the TLS close notice; without it the client sees the connection drop with no
        // orderly end.
        if (mScript.cleanClose) {
            SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
}

}   // namespace PyxleTest
