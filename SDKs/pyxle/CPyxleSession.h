// One editor's update session: whether a newer version exists, and what to do about it.
#pragma once

#include "CSimpleHTTPDownloader.h"
#include "CoreHTTPLib.h"
#include "CriticalSection.h"
#include "IPyxleSessionListener.h"
#include "PyxleSettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Core::Threads {
class thread_t;
}

namespace Pyxle {

// Asks the update server at most once in 22 hours whether a newer version exists, offers it
// through a listener and, once the user agrees, downloads the installer to the desktop. Among the
// sessions of one loaded bundle only the first whose state machine runs acts; the role stays with
// it until every session of the bundle has ended.
//
// States: 0 decide by "LastUpdateCheck", 1 a check is due, 3 waiting (check running or the user
// deciding), 2 an update is available, -1 done. The GUI thread drives them with handleAutoUpdate
// (every 15 ms from the notification view); the check runs on a thread of its own, the download on
// another. With no server host set no check is started and no connection is ever made.
//
// Everything is called on the GUI thread except the check and download bodies and the download
// callback. The destructor stops the check and the download and joins their threads.
class CPyxleSession
{
public:
    enum UpdateAction : int
    {
        kDownloadInstaller = 1,   // an offered installer is downloaded to the desktop
        kOpenUpdatePage = 2       // the product page is opened instead
    };
    static constexpr uint64_t kSecondsBetweenChecks = 79200;   // 22 hours
    static constexpr uint32_t kFirstStepDelayMs = 1000;
    static constexpr size_t kMaxCodeLength = 128;
    static constexpr size_t kMaxReplyBytes = 64 * 1024;   // replies and the cache file

    explicit CPyxleSession(int updateAction);
    ~CPyxleSession();
    CPyxleSession(const CPyxleSession&) = delete;
    CPyxleSession& operator=(const CPyxleSession&) = delete;

    // The product code (names the preference domain and the cache folder), the web ID sent as
    // WEB_ID (each cut at 128 characters) and the version packed as 0x00MMmmpp; reads the cache.
    void initialize(const char* productCode, const char* webId, int version);
    // The host interface name sent as INTERFACE.
    void setWrapperType(const char* hostInterface);

    // One step of the state machine.
    void handleAutoUpdate(IPyxleSessionListener* listener);
    // The user's answer to an offer shown by the in-editor views: with confirm true and such a
    // listener, the download starts (or the product page opens) and the run is done; otherwise
    // nothing changes.
    void setDownloadConfirmation(bool confirm, IPyxleSessionListener* listener);
    bool autoUpdateDone() const { return getUpdateState() == -1; }
    void autoUpdateResetState() { mUpdateState.store(0, std::memory_order_release); }
    // The listener's views are going: no download event reaches them afterwards.
    void onGUIClosed();

    int getUpdateState() const { return mUpdateState.load(std::memory_order_acquire); }
    int getUpdateAction() const { return mUpdateAction; }
    int getSessionNumber() const { return mSessionNumber; }
    const std::string& getProductCode() const { return mProductCode; }
    const std::string& getWebId() const { return mWebId; }
    int getVersion() const { return int(mVersion); }
    const std::string& getWrapperType() const { return mWrapperType; }
    // Valid on the GUI thread once the state has been 2 (or after initialize for the page).
    const std::string& getProductPage() const { return mProductPage; }
    const std::string& getUpdateURL() const { return mUpdateURL; }
    // The request path of the check for the platform name, as sent.
    std::string requestPath(const std::string& platform) const;

    static void* __threaded_update_download(void* session);
    static int __dl_callback(void* session, int type, int reserved, float value, void* reservedPointer);

private:
    void runCheck(ServerSettings server);
    void startDownload();
    void writeLastUpdateCheck();
    std::string cacheFilePath() const;

    int mSessionNumber;
    std::string mProductCode;
    std::string mWebId;
    uint32_t mVersion = 0;
    std::string mWrapperType;
    std::string mUpdateURL;     // written by the check thread before it publishes state 2
    std::string mProductPage;   // likewise
    int mUpdateAction;
    std::atomic<int> mUpdateState{0};
    uint32_t mFirstTick = 0;
    bool mHasFirstTick = false;
    std::unique_ptr<Core::Threads::thread_t> mCheckThread;
    void* mDownloadThread = nullptr;
    std::atomic<bool> mDownloadRunning{false};
    std::string mDesktopFolder;   // taken on the GUI thread when the download starts
    ServerSettings mServer;       // the settings of the running check or download
    CSimpleHTTPDownloader mDownloader;
    IPyxleSessionListener* mDownloadListener = nullptr;   // guarded by mLock
    Core::Threads::CriticalSection mLock;
    Core::HTTP::CHTTPSGet mCheck;   // the destructor cuts a running check's connection
};

}   // namespace Pyxle
