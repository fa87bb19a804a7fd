// A minimal HTTPS GET client: one transfer at a time on a worker thread, driven by polling.
#include "CMiniHTTP.h"

#include "PyxleSettings.h"
#include "ThreadFunctions.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Pyxle {

namespace {

// Fetches one document over TLS on a worker thread while the caller polls. getFile starts the
// worker from the ready state, and the worker then looks up, connects, sends, reads the header,
// waits for the continue flag and reads the body, publishing each step in the atomic mState. The
// failed state is sticky: no step of the worker can overwrite it, and init clears it once the old
// worker has ended. The finished body passes from the worker to the client and then to the caller,
// with mLock guarding both hand-overs.
constexpr size_t kMaxHeaderBytes = 32 * 1024;
constexpr size_t kReadPiece = 256 * 1024;

bool isIPAddress(const std::string& host)
{
    unsigned char address[16];
    // Only the parse result counts; the 16 bytes are room for the longer IPv6 form and are thrown
    // away.
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

bool hasControlCharacter(const std::string& text)
{
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up, such as those of UTF-8 text, from turning negative
        // and being taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// A header value as a length: digits only (blanks around them allowed), at most the body limit.
bool parseContentLength(const char* text, int64_t& length)
{
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    int64_t value = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        value = value * 10 + (*text - '0');
        // Checking after each digit keeps value at or below the limit before the next
        // multiplication, so a long row of digits cannot overflow: 1073741824 passes, 1073741825
        // is refused.
        if (value > CMiniHTTP::kMaxBodyBytes) {
            return false;
        }
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    length = value;
    // Text without digits, or with something left after the trailing blanks as in "12 34", is no
    // length.
    return digits > 0 && *text == '\0';
}

}   // namespace

void blockBrokenPipeSignal()
{
    // A write to a connection the server has closed must fail with EPIPE, not end the host.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// What the worker owns during one transfer.
struct CMiniHTTP::Transfer
{
    ~Transfer()
    {
        // Runs on every return from runTransfer. SSL_set_fd leaves the descriptor with the caller,
        // so SSL_free does not close it and the socket is closed separately. The body is still set
        // here only when it was not handed to the client.
        if (ssl) {
            SSL_free(ssl);
        }
        if (context) {
            SSL_CTX_free(context);
        }
        if (socket >= 0) {
            ::close(socket);
        }
        std::free(body);
    }

    int socket = -1;
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    char* body = nullptr;
    int64_t capacity = 0;
};

CMiniHTTP::CMiniHTTP() : mWakeDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

CMiniHTTP::~CMiniHTTP()
{
    // The worker uses the wake-up descriptor and may still store a body, so it must have ended
    // before either is released.
    shutDown();
    std::free(mBody);
    if (mWakeDescriptor >= 0) {
        ::close(mWakeDescriptor);
    }
}

void CMiniHTTP::setTransport(const std::string& caFile, int connectTimeoutMs, int ioTimeoutMs)
{
    std::lock_guard<std::mutex> lock(mLock);
    mCAFile = caFile;
    // The value goes to poll(), where a negative time-out would wait for ever and 0 would give up
    // at once, so both become 1 ms. A running transfer works with its own copies, so changes here
    // reach only the next one.
    mConnectTimeoutMs = connectTimeoutMs > 0 ? connectTimeoutMs : 1;
    mIoTimeoutMs = ioTimeoutMs > 0 ? ioTimeoutMs : 1;
}

void CMiniHTTP::init()
{
    // The worker must be gone before the stop flag is cleared below; otherwise it could miss the
    // request and carry on into the reset fields.
    stopWorker();
    std::lock_guard<std::mutex> lock(mLock);
    std::free(mBody);
    mBody = nullptr;
    mBodyLength = 0;
    mContinue = false;
    mStatus = 0;
    mReceived = 0;
    mExpected = -1;
    // A wake-up left from the stop would make the next transfer's first poll() return with no
    // socket event, which waitFor reports as a failure.
    drainWake();
    mStopRequested = false;
    mState.store(kReady, std::memory_order_release);
}

void CMiniHTTP::shutDown()
{
    stopWorker();
}

void CMiniHTTP::stopWorker()
{
    void* worker = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // The flag is set under the lock that the worker's wait for the continue flag uses, so the
        // worker cannot test it, miss the change and then sleep through the notification. The
        // wake-up descriptor serves a worker that is in poll() instead.
        mStopRequested = true;
        mState.store(kFailed, std::memory_order_release);
        worker = mWorker;
        mWorker = nullptr;
        wake();
    }
    mContinueChanged.notify_all();
    // Waiting happens outside the lock, because the worker itself takes mLock at its start and
    // when it hands over the body.
    Core::Threads::waitForThreadDone(worker);
}

void CMiniHTTP::wake()
{
    if (mWakeDescriptor >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(mWakeDescriptor, &one, sizeof(one));
    }
}

void CMiniHTTP::drainWake()
{
    uint64_t count = 0;
    if (mWakeDescriptor >= 0) {
        // One read resets the eventfd's counter however many wake-ups were written. The descriptor
        // is non-blocking, so reading with none pending returns at once.
        [[maybe_unused]] const ssize_t read = ::read(mWakeDescriptor, &count, sizeof(count));
    }
}

int CMiniHTTP::getFile(const char* host, unsigned short port, void** data, long* length, bool continueFlag,
                       const char* path)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int state = mState.load(std::memory_order_acquire);
    if (state == kReady) {
        mHost = host ? host : "";
        mPath = path ? path : "";
        mPort = port;
        mContinue = continueFlag;
        // The state changes before the thread exists, so that it cannot overwrite a later state
        // set by the worker. The worker first takes mLock, which is held here, and so starts its
        // work only after mWorker is stored.
        mState.store(kResolving, std::memory_order_release);
        mWorker = Core::Threads::createThread(&CMiniHTTP::runWorker, this, -2);
        if (!mWorker) {
            mState.store(kFailed, std::memory_order_release);
            return kFailed;
        }
        return kResolving;
    }
    // A flag given in any state between ready and header complete is not stored; the caller passes
    // it with each poll, and the one made in this state counts.
    if (state == kHeaderComplete && continueFlag != mContinue) {
        mContinue = continueFlag;
        mContinueChanged.notify_all();
    }
    if (state == kComplete && mBody) {
        if (data && length) {
            *data = mBody;
            *length = long(mBodyLength);
            // Ownership goes to the caller. Later polls still answer 9 but find no body and leave
            // data and length untouched. If either pointer is null, the body stays for a later
            // poll.
            mBody = nullptr;
            mBodyLength = 0;
        }
    }
    return state;
}

void* CMiniHTTP::runWorker(void* self)
{
    blockBrokenPipeSignal();
    static_cast<CMiniHTTP*>(self)->runTransfer();
    return nullptr;
}

std::string CMiniHTTP::requestFor(const std::string& host, const std::string& path)
{
    // A line break in host or path would add lines to the request, and a blank or slash in the
    // host does not belong in a host name, so these give an empty request, which runTransfer
    // treats as failure.
    if (host.empty() || host.size() > kMaxNameLength || path.size() > kMaxNameLength ||
        hasControlCharacter(host) || hasControlCharacter(path) ||
        host.find_first_of(" /") != std::string::npos) {
        return {};
    }
    std::string request = "GET /";
    for (const char c : path) {
        request += c == ' ' ? std::string("%20") : std::string(1, c);
    }
    request += " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
    // The limit is checked again because blanks grow threefold: a path of 255 blanks takes 765
    // bytes, and with a 255-byte host and the 45 fixed bytes the request would reach 1065, above
    // 1023.
    return request.size() <= kMaxRequestLength ? request : std::string();
}

// The worker. Each step either moves the state on or ends the transfer as failed; a stop request
// (state set to 0 from outside) ends it at the next wait.
void CMiniHTTP::runTransfer()
{
    Transfer transfer;
    std::string host, path, caFile;
    unsigned short port = 0;
    int connectTimeoutMs = 0, ioTimeoutMs = 0;
    {
        // Copies everything the transfer needs, so that the lock is not held during network waits.
        std::lock_guard<std::mutex> lock(mLock);
        host = mHost;
        path = mPath;
        port = mPort;
        caFile = mCAFile;
        connectTimeoutMs = mConnectTimeoutMs;
        ioTimeoutMs = mIoTimeoutMs;
    }
    const auto stopped = [this] { return mStopRequested.load(); };
    const auto moveTo = [this](int state) {
        int expected = mState.load();
        // A failed exchange reloads expected, so a stop that arrives between load and exchange is
        // seen and the failed state stays. The result tells the caller whether to go on.
        while (expected != kFailed && !mState.compare_exchange_weak(expected, state)) {
        }
        return expected != kFailed;
    };
    // Waits until the socket is ready for events; false on time-out, error or a stop request.
    const auto waitFor = [&](short events, int timeoutMs) {
        pollfd descriptors[2] = {{transfer.socket, events, 0}, {mWakeDescriptor, POLLIN, 0}};
        for (;;) {
            if (stopped()) {
                return false;
            }
            // The time-out covers this one wait, not the whole transfer, and starts afresh after
            // an interrupting signal. Without a wake-up descriptor only the socket is polled, and
            // a stop is noticed when the wait ends.
            const int ready = ::poll(descriptors, mWakeDescriptor >= 0 ? 2 : 1, timeoutMs);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            // Any event on the socket counts, errors and hang-ups included; the socket or TLS call
            // that follows finds out which it was.
            return ready > 0 && descriptors[0].revents != 0 && !stopped();
        }
    };
    // Reads up to length bytes: >0 the count, 0 on the server's clean TLS close, -1 on an error, a
    // time-out, an unclean close or a stop request.
    const auto readSome = [&](char* into, size_t length) -> int {
        for (;;) {
            if (stopped()) {
                return -1;
            }
            const int count = SSL_read(transfer.ssl, into, int(length));
            if (count > 0) {
                return count;
            }
            const int error = SSL_get_error(transfer.ssl, count);
            if (error == SSL_ERROR_ZERO_RETURN) {
                return 0;
            }
            // TLS may need to write in order to read, so the direction to wait for comes from the
            // error and not from the call. After a successful wait the same call is repeated.
            if ((error == SSL_ERROR_WANT_READ && waitFor(POLLIN, ioTimeoutMs)) ||
                (error == SSL_ERROR_WANT_WRITE && waitFor(POLLOUT, ioTimeoutMs))) {
                continue;
            }
            return -1;
        }
    };

    const std::string request = requestFor(host, path);
    if (request.empty()) {
        return finish(kFailed);
    }

    // Look-up and connect: the first address that answers within the time-out.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0 || !addresses) {
        return finish(kFailed);
    }
    // Fails when a stop arrived during the look-up. The address list is not owned by Transfer and
    // has to be freed by hand on this path.
    if (!moveTo(kConnecting)) {
        ::freeaddrinfo(addresses);
        return finish(kFailed);
    }
    for (addrinfo* address = addresses; address && transfer.socket < 0 && !stopped();
         address = address->ai_next) {
        countConnectionAttempt();
        transfer.socket = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                   address->ai_protocol);
        if (transfer.socket < 0) {
            continue;
        }
        int error = 0;
        socklen_t errorLength = sizeof(error);
        // The socket is non-blocking, so connect normally reports EINPROGRESS and the outcome
        // comes later. A refused connection also ends the wait, hence the look at SO_ERROR. Each
        // address gets the full connect time-out.
        const bool connected =
            ::connect(transfer.socket, address->ai_addr, address->ai_addrlen) == 0 ||
            (errno == EINPROGRESS && waitFor(POLLOUT, connectTimeoutMs) &&
             ::getsockopt(transfer.socket, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0);
        if (!connected) {
            ::close(transfer.socket);
            // Back to -1 so that the loop tries the next address and the destructor does not close
            // the same descriptor twice.
            transfer.socket = -1;
        }
    }
    ::freeaddrinfo(addresses);
    if (transfer.socket < 0) {
        return finish(kFailed);
    }

    // TLS with the server's certificate checked against the trusted ones and the host name.
    transfer.context = SSL_CTX_new(TLS_client_method());
    if (!transfer.context || !SSL_CTX_set_min_proto_version(transfer.context, TLS1_2_VERSION)) {
        return finish(kFailed);
    }
    SSL_CTX_set_verify(transfer.context, SSL_VERIFY_PEER, nullptr);
    // If the trusted certificates cannot be loaded, no SSL object is made and the transfer fails
    // before the handshake.
    const bool trustLoaded =
        caFile.empty() ? SSL_CTX_set_default_verify_paths(transfer.context) == 1
                       : SSL_CTX_load_verify_locations(transfer.context, caFile.c_str(), nullptr) == 1;
    transfer.ssl = trustLoaded ? SSL_new(transfer.context) : nullptr;
    if (!transfer.ssl || SSL_set_fd(transfer.ssl, transfer.socket) != 1) {
        return finish(kFailed);
    }
    // Tells OpenSSL what the certificate must be issued for. A name is also sent to the server, so
    // that one serving several hosts can pick the right certificate; an address is only compared.
    // This has to be set before SSL_connect.
    const bool nameSet = isIPAddress(host)
                             ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(transfer.ssl), host.c_str()) == 1
                             : SSL_set_tlsext_host_name(transfer.ssl, host.c_str()) == 1 &&
                                   SSL_set1_host(transfer.ssl, host.c_str()) == 1;
    if (!nameSet) {
        return finish(kFailed);
    }
    for (;;) {
        const int result = SSL_connect(transfer.ssl);
        if (result == 1) {
            break;
        }
        const int error = SSL_get_error(transfer.ssl, result);
        if ((error == SSL_ERROR_WANT_READ && waitFor(POLLIN, ioTimeoutMs)) ||
            (error == SSL_ERROR_WANT_WRITE && waitFor(POLLOUT, ioTimeoutMs))) {
            continue;
        }
        return finish(kFailed);
    }
    if (SSL_get_verify_result(transfer.ssl) != X509_V_OK || !moveTo(kSending)) {
        return finish(kFailed);
    }

    size_t sent = 0;
    while (sent < request.size()) {
        // After a wait the call is repeated with the same pointer and length, as OpenSSL demands
        // of a retried write, because sent moves only on success.
        const int count = SSL_write(transfer.ssl, request.data() + sent, int(request.size() - sent));
        if (count > 0) {
            sent += size_t(count);
            continue;
        }
        const int error = SSL_get_error(transfer.ssl, count);
        if ((error == SSL_ERROR_WANT_READ && waitFor(POLLIN, ioTimeoutMs)) ||
            (error == SSL_ERROR_WANT_WRITE && waitFor(POLLOUT, ioTimeoutMs))) {
            continue;
        }
        return finish(kFailed);
    }

    // The header, one byte at a time, up to the empty line.
    if (!moveTo(kReadingHeader)) {
        return finish(kFailed);
    }
    char line[kMaxHeaderLineLength + 1];
    size_t lineLength = 0;
    size_t headerBytes = 0;
    int64_t status = 0;
    int64_t announced = -1;
    for (;;) {
        char byte = 0;
        // Reading single bytes stops exactly behind the empty line, so the first body byte is left
        // for the body loop. The total includes line ends: byte 32768 is accepted, the next one
        // ends the transfer.
        if (readSome(&byte, 1) != 1 || ++headerBytes > kMaxHeaderBytes) {
            return finish(kFailed);
        }
        if (byte != '\n') {
            // A line may hold 511 bytes before its line feed, a carriage return included; the
            // array's last byte is kept for the NUL.
            if (lineLength == kMaxHeaderLineLength) {
                return finish(kFailed);
            }
            line[lineLength++] = byte;
            continue;
        }
        if (lineLength > 0 && line[lineLength - 1] == '\r') {
            --lineLength;
        }
        line[lineLength] = '\0';
        const bool firstLine = status == 0;
        lineLength = 0;
        if (line[0] == '\0') {
            break;
        }
        // Splits at the first blank: "Content-Length: 1200" becomes the name "Content-Length:",
        // colon included, and the value "1200".
        char* value = std::strchr(line, ' ');
        if (value) {
            *value++ = '\0';
        }
        if (firstLine) {
            // The status line: "HTTP/1.1 200 OK".
            if (strncasecmp(line, "HTTP", 4) != 0 || !value || *value < '0' || *value > '9') {
                return finish(kFailed);
            }
            status = std::strtol(value, nullptr, 10);
            mStatus = status;
            // Redirects and errors are not followed up: the status stays readable through
            // getStatus, and the state becomes failed.
            if (status < 200 || status > 299) {
                return finish(kFailed);
            }
            if (status == 204) {
                return finish(kNoContent);
            }
        } else if (strcasecmp(line, "Content-Length:") == 0) {
            int64_t length = 0;
            // A repeated length is accepted only if it equals the first, since two different ones
            // leave the end of the body unclear.
            if (!value || !parseContentLength(value, length) || (announced >= 0 && announced != length)) {
                return finish(kFailed);
            }
            announced = length;
        } else if (strcasecmp(line, "Transfer-Encoding:") == 0) {
            // A coded body would be saved with its framing: only the plain one is read.
            if (!value || strcasecmp(value, "identity") != 0) {
                return finish(kFailed);
            }
        }
    }
    if (status == 0) {
        return finish(kFailed);
    }
    // Stored before the state moves on, so a poller that sees the header complete also sees the
    // announced length.
    mExpected.store(announced, std::memory_order_release);

    if (!moveTo(kHeaderComplete)) {
        return finish(kFailed);
    }
    {
        std::unique_lock<std::mutex> lock(mLock);
        // This wait has no time-out: it ends when getFile passes a true flag or a stop is
        // requested. If the flag was already true when the transfer started, it does not wait at
        // all.
        mContinueChanged.wait(lock, [&] { return mContinue || stopped(); });
    }
    if (!moveTo(kReceivingBody)) {
        return finish(kFailed);
    }

    // The body, straight into its buffer, in as large pieces as arrive.
    int64_t received = 0;
    const int64_t limit = announced >= 0 ? announced : kMaxBodyBytes;
    for (;;) {
        // Without an announced length, announced is -1 and this never matches. An announced 0 ends
        // the loop before anything is allocated.
        if (received == announced) {
            break;
        }
        if (transfer.capacity - received < int64_t(kReadPiece) && transfer.capacity < limit + 1) {
            // Grows from 256 KiB by doubling, capped at limit + 1, and the allocation adds one
            // more byte for the NUL. For an announced 1000 the capacity is 1001, 1002 bytes are
            // allocated and at most 1000 are read.
            const int64_t wanted =
                std::min<int64_t>(limit + 1, std::max<int64_t>(transfer.capacity * 2, kReadPiece));
            char* grown = static_cast<char*>(std::realloc(transfer.body, size_t(wanted) + 1));
            if (!grown) {
                return finish(kFailed);
            }
            // realloc has already released or moved the old block, so the owner must be updated
            // before anything can return; on failure above, the old block still belongs to
            // Transfer.
            transfer.body = grown;
            transfer.capacity = wanted;
        }
        // With a length, never more than it; without, one byte beyond the limit shows an over-long body.
        const int64_t room = std::min<int64_t>({transfer.capacity - received, int64_t(kReadPiece),
                                                announced >= 0 ? announced - received : transfer.capacity});
        // room is at least 1 here: received is at most limit while the capacity can grow to limit
        // + 1, and an announced body that is complete has left the loop.
        const int count = readSome(transfer.body + received, size_t(room));
        if (count < 0) {
            return finish(kFailed);
        }
        if (count == 0) {
            // A clean close: complete only when no length was announced.
            if (announced >= 0) {
                return finish(kFailed);
            }
            break;
        }
        received += count;
        if (received > limit) {
            return finish(kFailed);
        }
        mReceived.store(received, std::memory_order_release);
    }
    if (!transfer.body) {
        // Reached only for an announced length of 0; the caller still gets a buffer holding just
        // the NUL.
        transfer.body = static_cast<char*>(std::malloc(1));
        if (!transfer.body) {
            return finish(kFailed);
        }
    }
    transfer.body[received] = '\0';
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (stopped()) {
            return;
        }
        mBody = transfer.body;
        mBodyLength = received;
        // The client owns the body now; clearing the pointer keeps Transfer's destructor from
        // freeing it.
        transfer.body = nullptr;
    }
    // Set only after the body is stored, so a poll that sees state 9 finds it.
    finish(kComplete);
}

void CMiniHTTP::finish(int state)
{
    int expected = mState.load();
    while (expected != kFailed && !mState.compare_exchange_weak(expected, state)) {
    }
}

}   // namespace Pyxle
