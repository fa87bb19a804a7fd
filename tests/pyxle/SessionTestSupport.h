// A local update server, fixed clocks and a recording listener for the session's and the views'
// tests.
#pragma once

#include "CPyxleSession.h"
#include "CRegistryHandler.h"
#include "IPyxleSessionListener.h"
#include "PyxleSettings.h"

#include "TemporaryHome.h"
#include "TlsTestServers.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace PyxleTest {

// The clocks the sessions read: the tick moves only when a test steps, the wall clock is fixed.
inline std::atomic<uint32_t> gTicksMs{100000};
inline std::atomic<uint64_t> gSecondsSince1970{1800000000};
inline uint32_t testTicks()
{
    return gTicksMs.load();
}
inline uint64_t testSeconds()
{
    return gSecondsSince1970.load();
}

constexpr const char* kProductCode = "Quarvo Bexel2";
constexpr const char* kWebId = "Bexel2";
constexpr int kVersion = 0x010009;

// A listener of the kind the in-editor views are (or, with handler false, one that asks modally).
class CRecordingListener : public Pyxle::IPyxleSessionListener
{
public:
    explicit CRecordingListener(bool handler = true) : mHandler(handler) {}
    bool isPyxleHandlerType() override { return mHandler; }
    void* getSystemWindow() override { return nullptr; }
    void setUpdateAvailable() override { ++offers; }
    void setDownloadProgress(float fraction) override { lastProgress = fraction; }
    void setDownloadFinished() override { ++finished; }
    void setDownloadFailed() override { ++failed; }

    std::atomic<int> offers{0};
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
    std::atomic<float> lastProgress{-1.0f};

private:
    bool mHandler;
};

// A temporary home, a certificate the sessions trust, and cpp-httplib's TLS server answering the
// update check with `checkReply` and downloads of "/dl/…" with `installer`. The session settings
// point at it; they and the clocks are put back afterwards.
class UpdateServerFixture : public ::testing::Test
{
protected:
    UpdateServerFixture()
        : home(TARSIS_TEST_BINARY_DIR, "pyxle-session"), certificate((home.root() / "server.pem").string())
    {
        server = std::make_unique<CHttpsTestServer>(
            certificate, [this](const httplib::Request& request, httplib::Response& response) {
                answer(request, response);
            });
        Pyxle::ServerSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server->port();
        settings.caFile = certificate.pemPath;
        settings.connectTimeoutMs = 2000;
        settings.ioTimeoutMs = 2000;
        Pyxle::setServerSettings(settings);
        Pyxle::setClocks(&testTicks, &testSeconds);
    }
    ~UpdateServerFixture() override
    {
        release = true;
        server.reset();
        Pyxle::setServerSettings(Pyxle::ServerSettings{});
        Pyxle::setClocks(nullptr, nullptr);
    }

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (stall && !release && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (request.path.rfind("/update_available.php", 0) == 0) {
            lastCheck = request;
            response.status = checkStatus;
            response.set_content(checkReply, "text/plain");
        } else {
            ++downloads;
            lastDownloadPath = request.path;
            response.set_content(installer, "application/octet-stream");
        }
    }

    // A reply that offers the installer at path on this server.
    std::string offer(const std::string& path) const
    {
        return "PRODUCT_PAGE=https://quarvo.example/bexel2\nUPDATE=1\nURL=https://127.0.0.1:" +
               std::to_string(server->port()) + path + "\n";
    }

    std::unique_ptr<Pyxle::CPyxleSession> makeSession(const char* wrapper = "VST3") const
    {
        auto session = std::make_unique<Pyxle::CPyxleSession>(Pyxle::CPyxleSession::kDownloadInstaller);
        session->initialize(kProductCode, kWebId, kVersion);
        session->setWrapperType(wrapper);
        return session;
    }

    // Steps the session every 15 ms of the test clock until done() holds or about 3 s went by.
    bool stepUntil(Pyxle::CPyxleSession& session, Pyxle::IPyxleSessionListener* listener,
                   const std::function<bool()>& done)
    {
        for (int step = 0; step < 1500; ++step) {
            session.handleAutoUpdate(listener);
            if (done()) {
                return true;
            }
            gTicksMs += 15;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    static std::string lastUpdateCheck()
    {
        Core::CRegistryHandler preferences("OSTRANDER", kProductCode);
        char value[260] = {};
        preferences.getString("LastUpdateCheck", value, "absent");
        return value;
    }
    static void setLastUpdateCheck(uint64_t seconds)
    {
        Core::CRegistryHandler preferences("OSTRANDER", kProductCode);
        preferences.setString("LastUpdateCheck", std::to_string(seconds).c_str());
    }
    std::filesystem::path cacheFile() const
    {
        return home.dataHome() / "Ostrander" / kProductCode / "0.cache";
    }
    int desktopEntries() const
    {
        return int(std::distance(std::filesystem::directory_iterator(home.desktop()), {}));
    }

    TestSupport::TemporaryHome home;
    TestCertificate certificate;
    std::unique_ptr<CHttpsTestServer> server;
    std::string checkReply = "PRODUCT_PAGE=https://quarvo.example/bexel2\nUPDATE=0\n";
    int checkStatus = 200;
    std::string installer = "INSTALLER-BYTES";
    std::atomic<bool> stall{false};
    std::atomic<bool> release{false};
    std::atomic<int> downloads{0};
    httplib::Request lastCheck;
    std::string lastDownloadPath;
};

}   // namespace PyxleTest
