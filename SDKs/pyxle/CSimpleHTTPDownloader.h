// Downloads one body at a time through CMiniHTTP, reporting progress through a callback.
#pragma once

#include "CMiniHTTP.h"

#include <mutex>
#include <string>
#include <vector>

namespace Pyxle {

// The callback: user pointer, type, a reserved 0, the value and a reserved null. Called on the
// download thread. Only the answer to kDownloadAskToContinue is used: 1 reads the body, anything
// else keeps the transfer waiting (until shutDown).
using DownloadCallback = int (*)(void* user, int type, int reserved, float value, void* reservedPointer);
enum : int
{
    kDownloadProgress = 1,        // value: received / announced length, 0 without a length
    kDownloadFinished = 2,        // value 1
    kDownloadAskToContinue = 3,   // the header is in
    kDownloadFailed = 4
};

// Each download runs on a download thread of its own that polls the client (with a short sleep
// between polls) while the caller waits. shutDown() ends a running download as failed, waits for
// every download thread and refuses later downloads. Downloads: any thread but the callback's;
// shutDown: any thread.
class CSimpleHTTPDownloader
{
public:
    CSimpleHTTPDownloader() = default;
    virtual ~CSimpleHTTPDownloader();
    CSimpleHTTPDownloader(const CSimpleHTTPDownloader&) = delete;
    CSimpleHTTPDownloader& operator=(const CSimpleHTTPDownloader&) = delete;

    void setTransport(const std::string& caFile, int connectTimeoutMs, int ioTimeoutMs);

    // Blocks until the transfer is over. 0 on success, with data (freed with free()) and length;
    // 1 on failure, with data null and length 0.
    int DownloadFromURL(const char* host, int port, const char* path, void** data, int* length,
                        DownloadCallback callback, void* user);
    // Downloads and saves the body as a new file named after file's last element in file's folder
    // (saveAsNewFile: an existing file is never replaced). The callback hears kDownloadFinished
    // only once the file is saved; an empty body or a failed save is reported as kDownloadFailed.
    // 0 saved (savedPath, when given, receives the path), 1 download failed or empty, 2 not saved.
    int DownloadFromURLToFile(const char* host, int port, const char* path, const char* file,
                              DownloadCallback callback, void* user, std::string* savedPath = nullptr);
    void shutDown();

private:
    struct Context;
    static void* downloadThread(void* context);

    std::mutex mLock;   // guards the thread list and the shut-down flag
    std::vector<void*> mThreads;
    bool mShutDown = false;
    std::mutex mTransferLock;   // one transfer at a time
    CMiniHTTP mClient;
};

}   // namespace Pyxle
