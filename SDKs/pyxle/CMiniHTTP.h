// A minimal HTTPS GET client: one transfer at a time on a worker thread, driven by polling.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace Pyxle {

// Call order: init() (state 1), then getFile() again and again until it answers a final state
// (0 failed, 6 no content, 9 complete); at 9 the body is handed out once. The next transfer needs
// init() again. shutDown() ends a transfer from any thread within a moment: the worker waits only
// in poll() on its socket and a wake-up descriptor, and every wait has a time-out.
//
// The transfer speaks TLS with certificate and host-name verification (the server's name, or its
// address when the host is an IP address). A body with a Content-Length must arrive whole; one
// without is read to the server's clean TLS close. Either is limited to kMaxBodyBytes.
//
// getFile, init and the getters: the polling thread. shutDown: any thread.
class CMiniHTTP
{
public:
    enum State : int
    {
        kFailed = 0,
        kReady = 1,
        kResolving = 2,
        kConnecting = 3,
        kSending = 4,
        kReadingHeader = 5,
        kNoContent = 6,
        kHeaderComplete = 7,   // waits for getFile's continue flag before reading the body
        kReceivingBody = 8,
        kComplete = 9
    };
    static constexpr int64_t kMaxBodyBytes = int64_t(1) << 30;
    static constexpr size_t kMaxNameLength = 255;   // host and path
    static constexpr size_t kMaxRequestLength = 1023;
    static constexpr size_t kMaxHeaderLineLength = 511;

    CMiniHTTP();
    ~CMiniHTTP();
    CMiniHTTP(const CMiniHTTP&) = delete;
    CMiniHTTP& operator=(const CMiniHTTP&) = delete;

    // Trusted certificates (a PEM file, empty for the system's store) and time-outs of the next
    // transfers.
    void setTransport(const std::string& caFile, int connectTimeoutMs, int ioTimeoutMs);

    // Ends a transfer still running and makes the client ready (state 1).
    void init();
    // One poll. In state 1 it starts a transfer to host:port for path and answers 2; in state 7 it
    // stores the continue flag; in state 9 it hands the body (NUL-terminated, freed by the caller
    // with free()) and its length out once. Answers the state.
    int getFile(const char* host, unsigned short port, void** data, long* length, bool continueFlag,
                const char* path);
    // Stops the transfer (state 0) and waits for the worker to end.
    void shutDown();

    int getState() const { return mState.load(std::memory_order_acquire); }
    int64_t getStatus() const { return mStatus.load(); }
    int64_t getReceived() const { return mReceived.load(std::memory_order_acquire); }
    // The announced body length, or -1 when the reply announced none.
    int64_t getExpected() const { return mExpected.load(std::memory_order_acquire); }

    // The request sent for host and path: "GET /", the path with each blank written as "%20", the
    // protocol, the Host line and "Connection: close". Empty when a part is too long or holds a
    // control character.
    static std::string requestFor(const std::string& host, const std::string& path);

private:
    struct Transfer;
    static void* runWorker(void* self);
    void runTransfer();
    void finish(int state);
    void stopWorker();
    void wake();
    void drainWake();

    std::atomic<int> mState{kReady};
    std::atomic<int64_t> mStatus{0};
    std::atomic<int64_t> mReceived{0};
    std::atomic<int64_t> mExpected{-1};
    std::atomic<bool> mStopRequested{false};

    // Guards the worker handle, the continue flag and the body hand-out.
    std::mutex mLock;
    std::condition_variable mContinueChanged;
    bool mContinue = false;
    void* mWorker = nullptr;
    char* mBody = nullptr;   // received body (plus a NUL byte) once the state is 9
    int64_t mBodyLength = 0;

    int mWakeDescriptor = -1;   // an eventfd the worker polls beside its socket
    std::string mHost;
    std::string mPath;
    unsigned short mPort = 0;
    std::string mCAFile;
    int mConnectTimeoutMs = 4000;
    int mIoTimeoutMs = 8000;
};

// Blocks SIGPIPE for the calling thread, so that writing to a closed connection fails with an
// error instead of ending the process. Every thread of the service that talks to a server calls it.
void blockBrokenPipeSignal();

}   // namespace Pyxle
