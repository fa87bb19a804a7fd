// Downloads one body at a time through CMiniHTTP, reporting progress through a callback.
#include "CSimpleHTTPDownloader.h"

#include "DownloadTarget.h"
#include "ThreadEvent.h"
#include "ThreadFunctions.h"

#include <cstdlib>

namespace Pyxle {

namespace {

// Slept after each poll that does not end the transfer, so the loop does not spin; a finished body
// can go unnoticed for about this long.
constexpr int kPollPauseMs = 5;

}   // namespace

// Lives on the waiting caller's stack until the event is triggered, the download thread's last
// access to it.
struct CSimpleHTTPDownloader::Context
{
    std::string host;
    int port = 0;
    std::string path;
    Core::Threads::ThreadEvent done;
    CMiniHTTP* client = nullptr;
    DownloadCallback callback = nullptr;
    void* user = nullptr;
    void* body = nullptr;
    int length = 0;
    // Starts as failed; only the branch that has a complete body sets 0.
    int result = 1;
};

CSimpleHTTPDownloader::~CSimpleHTTPDownloader()
{
    // The threads work on mClient, so they must be joined before the members are destroyed.
    shutDown();
}

void CSimpleHTTPDownloader::setTransport(const std::string& caFile, int connectTimeoutMs, int ioTimeoutMs)
{
    mClient.setTransport(caFile, connectTimeoutMs, ioTimeoutMs);
}

int CSimpleHTTPDownloader::DownloadFromURL(const char* host, int port, const char* path, void** data,
                                           int* length, DownloadCallback callback, void* user)
{
    if (data) {
        *data = nullptr;
    }
    if (length) {
        *length = 0;
    }
    // The outputs are cleared before this test, so a refused call also leaves null and 0. The
    // upper bound matters because the download thread narrows the port to unsigned short, where
    // 65536 would turn into 0.
    if (!host || port <= 0 || port > 65535) {
        return 1;
    }
    // Held until this function returns, since all downloads share mClient; a second caller waits
    // here. shutDown takes only mLock and so can get in while a transfer is running.
    std::lock_guard<std::mutex> transferLock(mTransferLock);
    Context context;
    context.host = host;
    context.port = port;
    context.path = path ? path : "";
    context.client = &mClient;
    context.callback = callback;
    context.user = user;
    {
        // The flag test, the start and the entry in mThreads form one step under mLock: shutDown
        // either finds the thread in the list or has set the flag before the thread could start.
        std::lock_guard<std::mutex> lock(mLock);
        if (mShutDown) {
            return 1;
        }
        mClient.init();
        void* thread = Core::Threads::createThread(&CSimpleHTTPDownloader::downloadThread, &context, -1);
        if (!thread) {
            return 1;
        }
        // The handle stays listed after its thread has ended; shutDown is what joins and releases
        // it.
        mThreads.push_back(thread);
    }
    context.done.wait();
    if (context.result == 0 && context.body) {
        // The body passes to the caller only when both outputs are given. Otherwise it is freed
        // here and the call still counts as a success.
        if (data && length) {
            *data = context.body;
            *length = context.length;
        } else {
            std::free(context.body);
        }
        return 0;
    }
    std::free(context.body);
    return 1;
}

void* CSimpleHTTPDownloader::downloadThread(void* argument)
{
    auto* context = static_cast<Context*>(argument);
    // Without a callback nobody can be asked, so the body is read at once. With one, this stays
    // false until the callback answers 1.
    bool goOn = context->callback == nullptr;
    const auto report = [context](int type, float value) {
        return context->callback ? context->callback(context->user, type, 0, value, nullptr) : 1;
    };
    for (;;) {
        void* body = nullptr;
        long length = 0;
        const int state =
            context->client->getFile(context->host.c_str(), static_cast<unsigned short>(context->port), &body,
                                     &length, goOn, context->path.c_str());
        if (state == CMiniHTTP::kFailed || state == CMiniHTTP::kNoContent) {
            context->result = 1;
            // Reported before the trigger: once the event is set, the waiting caller may return
            // and take the context with it.
            report(kDownloadFailed, 0.0f);
            context->done.trigger();
            return nullptr;
        }
        if (state == CMiniHTTP::kHeaderComplete && !goOn) {
            // Any answer but 1 leaves goOn false, so the question is put again after the next poll
            // that still shows a complete header.
            goOn = report(kDownloadAskToContinue, 0.0f) == 1;
        } else if (state == CMiniHTTP::kReceivingBody) {
            // The test for a positive length avoids dividing by zero. With 50 of 200 bytes
            // received the value is 0.25.
            const int64_t expected = context->client->getExpected();
            report(kDownloadProgress,
                   expected > 0 ? float(double(context->client->getReceived()) / double(expected)) : 0.0f);
        } else if (state == CMiniHTTP::kComplete && body) {
            context->body = body;
            context->length = int(length);
            context->result = 0;
            report(kDownloadFinished, 1.0f);
            context->done.trigger();
            return nullptr;
        }
        Core::Threads::threadSleep(kPollPauseMs);
    }
}

int CSimpleHTTPDownloader::DownloadFromURLToFile(const char* host, int port, const char* path,
                                                 const char* file, DownloadCallback callback, void* user,
                                                 std::string* savedPath)
{
    // The caller hears "finished" only once the file is saved.
    struct Relay
    {
        DownloadCallback callback;
        void* user;
    } relay{callback, user};
    // A lambda without captures converts to the plain function pointer type, so the caller's
    // callback and pointer travel through the user argument. It answers 1 when the caller gave no
    // callback, which lets the transfer go on. The relay may live on this stack because
    // DownloadFromURL blocks until the thread's last report.
    const DownloadCallback relayed = [](void* relayUser, int type, int reserved, float value, void* pointer) {
        auto* to = static_cast<Relay*>(relayUser);
        if (!to->callback || type == kDownloadFinished) {
            return 1;
        }
        return to->callback(to->user, type, reserved, value, pointer);
    };
    // Reports made through this one run on the calling thread, unlike the relayed ones, which come
    // from the download thread.
    const auto report = [&](int type, float value) {
        if (callback) {
            callback(user, type, 0, value, nullptr);
        }
    };

    void* body = nullptr;
    int length = 0;
    // A transfer that failed has already been reported through the relay, so nothing is reported a
    // second time here.
    if (DownloadFromURL(host, port, path, &body, &length, relayed, &relay) != 0) {
        return 1;
    }
    if (!body || length <= 0) {
        std::free(body);
        report(kDownloadFailed, 0.0f);
        return 1;
    }
    const std::string target = file ? file : "";
    // Splits at the last slash, which stays with the folder: "/tmp/a/setup.pkg" gives "/tmp/a/"
    // and "setup.pkg". A null file or one without a slash is not saved and ends in result 2.
    const size_t slash = target.rfind('/');
    const bool saved =
        slash != std::string::npos &&
        saveAsNewFile(target.substr(0, slash + 1), target.substr(slash + 1), body, size_t(length), savedPath);
    std::free(body);
    report(saved ? kDownloadFinished : kDownloadFailed, saved ? 1.0f : 0.0f);
    return saved ? 0 : 2;
}

void CSimpleHTTPDownloader::shutDown()
{
    std::vector<void*> threads;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mShutDown = true;
        // Comes before the joins because a thread leaves its loop only when the client reports an
        // end state.
        mClient.shutDown();
        threads.swap(mThreads);
    }
    // The list was swapped out under the lock, so a second call does not join the same threads
    // again, and mLock is free during the wait.
    for (void* thread : threads) {
        Core::Threads::waitForThreadDone(thread);
        Core::Threads::releaseThreadHandle(thread);
    }
}

}   // namespace Pyxle
