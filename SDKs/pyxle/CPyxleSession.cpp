// One editor's update session: the state machine, the update check and the installer download.
#include "CPyxleSession.h"

#include "CRegistryHandler.h"
#include "CResultParser.h"
#include "DownloadTarget.h"
#include "FilePaths.h"
#include "MessageBox.h"
#include "OSPath.h"
#include "PyxleText.h"
#include "SystemOpen.h"
#include "ThreadFunctions.h"
#include "thread_t.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace Pyxle {

namespace {

// One set per loaded bundle; touched on the GUI thread only.
int _gPyxleSessionCounter = 0;
// The number of the session that handles updates, or -1 for none. handleAutoUpdate returns early
// in a session with a different number, and the value goes back to -1 when the last session is
// destroyed.
int update_handling_session = -1;

// The preference domain "com.OSTRANDER.plugins.<product code>" and its key (stored names).
constexpr const char* kPreferenceCompany = "OSTRANDER";
constexpr const char* gPyxleRegistryUpdateTime = "LastUpdateCheck";
constexpr const char* kRequestTemplate = "update_available.php?WEB_ID=%s&VERSION=%s&INTERFACE=%s&PLATFORM=%s";
constexpr const char* kUserAgent = "oxbn-tlop/1.0";

std::string cut(const char* text, size_t length)
{
    // strnlen looks at no more than length bytes, so a text without a NUL inside that range is
    // still read within bounds. A null text gives an empty string.
    return text ? std::string(text, strnlen(text, length)) : std::string();
}

// Query values are sent as they are when they need no encoding (every value this system sends);
// anything else is percent-encoded so it cannot change the request.
std::string queryValue(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // The unsigned value is needed for the table look-ups below: a negative char would give a
        // negative index. A blank (0x20) becomes "%20" and '&' (0x26) becomes "%26".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

}   // namespace

CPyxleSession::CPyxleSession(int updateAction)
    : mSessionNumber(++_gPyxleSessionCounter), mUpdateAction(updateAction)
{}

CPyxleSession::~CPyxleSession()
{
    // Both threads work on this object, so they must have ended before its members go. Both
    // transfers are told to stop first, and only then are the threads waited for.
    mCheck.stop();
    mDownloader.shutDown();
    if (mCheckThread) {
        mCheckThread->join();
        mCheckThread.reset();
    }
    if (mDownloadThread) {
        Core::Threads::waitForThreadDone(mDownloadThread);
        Core::Threads::releaseThreadHandle(mDownloadThread);
        mDownloadThread = nullptr;
    }
    if (--_gPyxleSessionCounter == 0) {
        update_handling_session = -1;
    }
}

void CPyxleSession::initialize(const char* productCode, const char* webId, int version)
{
    mProductCode = cut(productCode, kMaxCodeLength);
    mWebId = cut(webId, kMaxCodeLength);
    mVersion = uint32_t(version);
    // The cache keeps the product page between runs.
    FILE* cache = std::fopen(cacheFilePath().c_str(), "rb");
    if (cache) {
        std::string text(kMaxReplyBytes, '\0');
        // Shrinks the buffer to the bytes really read; a longer cache file is cut at
        // kMaxReplyBytes. Until a check replaces it, the page from the last run is used.
        text.resize(std::fread(text.data(), 1, kMaxReplyBytes, cache));
        std::fclose(cache);
        CResultParser parser(text.c_str(), int(text.size()));
        mProductPage = parser.getValueForKey_string("PRODUCT_PAGE");
    }
}

void CPyxleSession::setWrapperType(const char* hostInterface)
{
    mWrapperType = hostInterface ? hostInterface : "";
}

std::string CPyxleSession::cacheFilePath() const
{
    char path[2048];
    const std::string sub = "Ostrander/" + mProductCode + "/0.cache";
    getOSPath(path, kOSPathUserApplicationSupport, sub.c_str(), sizeof(path));
    // An empty result means that no folder was found; runCheck then skips writing the cache.
    return path[0] ? std::string(path) : std::string();
}

std::string CPyxleSession::requestPath(const std::string& platform) const
{
    char version[kVersionTextCapacity];
    convert_int_version_to_string(version, mVersion);
    char request[1024];
    // The version text goes in without encoding, while the other three values pass through
    // queryValue. The result is cut at 1023 characters.
    std::snprintf(request, sizeof(request), kRequestTemplate, queryValue(mWebId).c_str(), version,
                  queryValue(mWrapperType).c_str(), queryValue(platform).c_str());
    return std::string("/") + request;
}

void CPyxleSession::handleAutoUpdate(IPyxleSessionListener* listener)
{
    // Each call takes at most one step and is meant to be repeated. State 0 decides whether a
    // check is due, 1 starts it, 2 tells the user, 3 means waiting for the check or an answer, and
    // -1 ends the handling for this session.
    int state = getUpdateState();
    if (state == -1) {
        return;
    }
    if (update_handling_session >= 0 && update_handling_session != mSessionNumber) {
        return;
    }
    update_handling_session = mSessionNumber;

    const uint32_t now = currentTicksMs();
    // A separate flag marks the first call, because 0 is a possible tick value.
    if (!mHasFirstTick) {
        mHasFirstTick = true;
        mFirstTick = now;
    }
    // The unsigned difference survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 it is 32 ms.
    if (uint32_t(now - mFirstTick) <= kFirstStepDelayMs) {
        return;
    }

    if (state == 0) {
        char stored[260] = {};
        Core::CRegistryHandler preferences(kPreferenceCompany, mProductCode.c_str());
        // Without a stored time the default "0" lies so far back that a check is due.
        preferences.getString(gPyxleRegistryUpdateTime, stored, "0");
        const int64_t last = read_ASCII_Number(stored);
        const uint64_t seconds = currentTimeSeconds();
        // A time in the future (a clock set back) does not hold checks off.
        const bool due = uint64_t(last) > seconds || seconds - uint64_t(last) > kSecondsBetweenChecks;
        mUpdateState.store(due ? 1 : -1, std::memory_order_release);
        return;
    }
    if (state == 1) {
        if (serverSettings().host.empty()) {
            mUpdateState.store(-1, std::memory_order_release);
            return;
        }
        // Set before the thread starts, because runCheck stores its own outcome (2 or -1), which a
        // later store here could overwrite.
        mUpdateState.store(3, std::memory_order_release);
        if (mCheckThread) {
            mCheckThread->join();
            mCheckThread.reset();
        }
        mServer = serverSettings();
        // The thread gets its own copy of the settings, since startDownload assigns mServer again.
        mCheckThread =
            std::make_unique<Core::Threads::thread_t>([this, server = mServer] { runCheck(server); }, 0);
        return;
    }
    if (state == 2) {
        // Leaves state 2 before the user is asked, so a call that arrives while the modal box is
        // open does not ask again.
        mUpdateState.store(3, std::memory_order_release);
        if (!listener) {
            return;
        }
        // Such a listener shows the question itself, and the answer comes back through
        // setDownloadConfirmation; until then the state stays 3.
        if (listener->isPyxleHandlerType()) {
            listener->setUpdateAvailable();
            return;
        }
        const int answer = Core::System::MessageBoxModal(
            listener->getSystemWindow(), kMessageBoxCancelOk, "Update Available",
            "A update for %s is available, should it be downloaded to your desktop?", mProductCode.c_str());
        if (answer == 1) {
            {
                // The listener is set before the download starts, because its first report may
                // come at once. The lock is released before startDownload, which calls
                // __dl_callback on this thread if the start fails, and that takes the lock itself.
                Core::Threads::ScopedCriticalSection lock(mLock);
                mDownloadListener = listener;
            }
            startDownload();
        } else {
            // Declining counts as a check, so the question returns only after the usual interval.
            // An accepted download records the time once it has finished.
            writeLastUpdateCheck();
        }
        mUpdateState.store(-1, std::memory_order_release);
    }
}

void CPyxleSession::setDownloadConfirmation(bool confirm, IPyxleSessionListener* listener)
{
    if (!confirm || !listener || !listener->isPyxleHandlerType()) {
        return;
    }
    if (mUpdateAction == kOpenUpdatePage) {
        if (mProductPage.rfind("https://", 0) == 0) {
            Core::System::showURL(mProductPage.c_str());
        }
    } else {
        {
            Core::Threads::ScopedCriticalSection lock(mLock);
            mDownloadListener = listener;
        }
        startDownload();
    }
    mUpdateState.store(-1, std::memory_order_release);
}

void CPyxleSession::onGUIClosed()
{
    // __dl_callback holds the same lock while it calls the listener, so this waits for a call in
    // progress, and later reports find no listener.
    Core::Threads::ScopedCriticalSection lock(mLock);
    mDownloadListener = nullptr;
}

void CPyxleSession::startDownload()
{
    if (mDownloadRunning.load()) {
        return;   // the earlier download is still on its way
    }
    // The earlier thread clears the running flag as its last step, so this wait is short. Its
    // handle must be released before the member is used again.
    if (mDownloadThread) {
        Core::Threads::waitForThreadDone(mDownloadThread);
        Core::Threads::releaseThreadHandle(mDownloadThread);
        mDownloadThread = nullptr;
    }
    char desktop[2048];
    getOSPath(desktop, kOSPathDesktop, nullptr, sizeof(desktop));
    // The folder and the server settings are read by the download thread without a lock. They may
    // change here only because no download is running, and they must be complete before the thread
    // is created.
    mDesktopFolder = desktop;
    if (!mDesktopFolder.empty()) {
        mkDirRecursive(mDesktopFolder.c_str());
    }
    mServer = serverSettings();
    // Set before creation: the thread clears the flag itself, and a very short download could
    // otherwise finish first and leave it set for good.
    mDownloadRunning = true;
    mDownloadThread = Core::Threads::createThread(&CPyxleSession::__threaded_update_download, this, -1);
    if (!mDownloadThread) {
        mDownloadRunning = false;
        // A start that fails is reported the same way as a failed transfer, so the listener has
        // one path for both.
        __dl_callback(this, kDownloadFailed, 0, 0.0f, nullptr);
    }
}

void CPyxleSession::writeLastUpdateCheck()
{
    char seconds[32];
    // Written as decimal text, the form in which handleAutoUpdate reads it back for its due test.
    std::snprintf(seconds, sizeof(seconds), "%llu", static_cast<unsigned long long>(currentTimeSeconds()));
    Core::CRegistryHandler preferences(kPreferenceCompany, mProductCode.c_str());
    preferences.setString(gPyxleRegistryUpdateTime, seconds);
}

void CPyxleSession::runCheck(ServerSettings server)
{
    blockBrokenPipeSignal();
    Core::HTTP::GetRequest request;
    request.host = server.host;
    request.port = server.port;
    request.path = requestPath(server.platform);
    request.headers = {{"Accept", "*/*"}, {"User-Agent", kUserAgent}};
    request.caFile = server.caFile;
    request.connectTimeoutMs = server.connectTimeoutMs;
    request.ioTimeoutMs = server.ioTimeoutMs;
    request.maxBodyBytes = kMaxReplyBytes;
    countConnectionAttempt();
    Core::HTTP::GetResponse response;
    // A failed check stays silent and ends the handling for this session. No check time is
    // written, so a later session can try again.
    if (!mCheck.run(request, response) || response.status != 200 || response.body.empty()) {
        mUpdateState.store(-1, std::memory_order_release);
        return;
    }

    const std::string& body = response.body;
    CResultParser parser(body.c_str(), int(body.size()));
    mProductPage = parser.getValueForKey_string("PRODUCT_PAGE");
    const std::string cacheFile = cacheFilePath();
    if (!cacheFile.empty()) {
        // Cuts behind the last slash to get the folder, so ".../0.cache" leaves ".../". It may not
        // exist before the first check.
        mkDirRecursive(cacheFile.substr(0, cacheFile.rfind('/') + 1).c_str());
        const std::string line = "PRODUCT_PAGE=" + mProductPage + "\n";
        Core::File::replaceFileWith(cacheFile.c_str(), {{line.data(), line.size()}});
    }
    if (parser.getValueForKey_bool("UPDATE")) {
        // The address is stored before state 2 is released, so the thread that sees 2 and starts
        // the download reads the finished text.
        mUpdateURL = parser.getValueForKey_string("URL");
        mUpdateState.store(2, std::memory_order_release);
        return;
    }
    mUpdateState.store(-1, std::memory_order_release);
}

void* CPyxleSession::__threaded_update_download(void* argument)
{
    auto* session = static_cast<CPyxleSession*>(argument);
    blockBrokenPipeSignal();
    std::string host, path;
    int port = 0;
    if (!splitUpdateURL(session->mUpdateURL, session->mServer, host, port, path) ||
        session->mDesktopFolder.empty()) {
        __dl_callback(session, kDownloadFailed, 0, 0.0f, nullptr);
    } else {
        // Folder and name are joined without a separator, so the folder text has to end with one.
        // Only a file name derived from the path is used, not its folders.
        const std::string target = session->mDesktopFolder + safeFileNameFromPath(path);
        session->mDownloader.setTransport(session->mServer.caFile, session->mServer.connectTimeoutMs,
                                          session->mServer.ioTimeoutMs);
        session->mDownloader.DownloadFromURLToFile(host.c_str(), port, path.c_str(), target.c_str(),
                                                   &CPyxleSession::__dl_callback, session);
    }
    // The last access to the session in this thread; it allows startDownload to begin another
    // download.
    session->mDownloadRunning = false;
    return nullptr;
}

int CPyxleSession::__dl_callback(void* argument, int type, int, float value, void*)
{
    auto* session = static_cast<CPyxleSession*>(argument);
    if (type == kDownloadFinished) {
        // Done before the lock is tried, so the time is recorded even when the editor has been
        // closed.
        session->writeLastUpdateCheck();
    }
    // Only tries: onGUIClosed holds the lock while the views go away. The GUI thread holds it for
    // moments only, so the one-off outcome is tried a little longer than a progress step.
    bool locked = session->mLock.tryEnter();
    // Up to 50 tries 2 ms apart give an outcome about 100 ms. A progress step is dropped after the
    // first failed try.
    for (int attempt = 0; !locked && type != kDownloadProgress && attempt < 50; ++attempt) {
        Core::Threads::threadSleep(2);
        locked = session->mLock.tryEnter();
    }
    // Without the lock the pointer is not read at all, because the view behind it may be closing;
    // the report is then lost.
    IPyxleSessionListener* listener = locked ? session->mDownloadListener : nullptr;
    if (listener) {
        if (type == kDownloadProgress) {
            listener->setDownloadProgress(value);
        } else if (type == kDownloadFinished) {
            listener->setDownloadFinished();
        } else if (type == kDownloadFailed) {
            listener->setDownloadFailed();
        }
    }
    if (locked) {
        session->mLock.leave();
    }
    return 1;
}

}   // namespace Pyxle
