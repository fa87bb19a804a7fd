// The HTTPS downloader against local TLS servers: good and bad replies, certificates, time-outs
// and shutting down while a transfer runs.
#include "CSimpleHTTPDownloader.h"
#include "PyxleSettings.h"

#include "TemporaryHome.h"
#include "TlsTestServers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace Pyxle;
using PyxleTest::CRawTlsServer;
using PyxleTest::TestCertificate;

namespace {

// Each header in headers must bring its own line end. The blank line added here closes the header
// block, also when headers is empty.
std::string reply(const std::string& status, const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "\r\n" + body;
}

// Records every callback of one download.
struct CallbackLog
{
    // Static so that it fits the downloader's plain function pointer; the log comes back through
    // user. It runs on the thread doing the transfer, which is why it locks. The return value
    // answers kDownloadAskToContinue: 1 lets the body be read, 0 keeps the transfer waiting.
    static int record(void* user, int type, int reserved, float value, void* pointer)
    {
        auto* log = static_cast<CallbackLog*>(user);
        EXPECT_EQ(reserved, 0);
        EXPECT_EQ(pointer, nullptr);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->types.push_back(type);
        if (type == kDownloadProgress) {
            // Progress may repeat a value but never goes back, and it ends at 1.0 at most.
            EXPECT_GE(value, log->lastProgress);
            EXPECT_LE(value, 1.0f);
            log->lastProgress = value;
        }
        return log->continueAnswer;
    }
    // Locks as well, because some tests poll it while the transfer thread is still recording.
    int count(int type)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(std::count(types.begin(), types.end(), type));
    }

    std::mutex mutex;
    std::vector<int> types;
    float lastProgress = 0.0f;
    int continueAnswer = 1;
};

class DownloaderTest : public ::testing::Test
{
protected:
    DownloaderTest() : home(TARSIS_TEST_BINARY_DIR, "pyxle-downloader"), trusted(pemPath("trusted"))
    {
        downloader.setTransport(trusted.pemPath, 2000, 2000);
    }
    std::string pemPath(const char* name) const
    {
        return (home.root() / (std::string(name) + ".pem")).string();
    }
    // Counts every entry, so a leftover partial file under another name is noticed too.
    int desktopEntries() const
    {
        return int(std::distance(std::filesystem::directory_iterator(home.desktop()), {}));
    }
    std::string target(const char* name) const { return (home.desktop() / name).string(); }

    // Must stay declared before trusted: members are initialised in declaration order, and pemPath
    // reads home to build the certificate's path.
    TestSupport::TemporaryHome home;
    TestCertificate trusted;
    CSimpleHTTPDownloader downloader;
};

}   // namespace

TEST_F(DownloaderTest, RequestLineKeepsThePathAndEncodesOnlyBlanks)
{
    // A slash is put before the path even if it has one, while an empty path gives a single slash.
    EXPECT_EQ(CMiniHTTP::requestFor("h", "/dir/Setup.dmg"),
              "GET //dir/Setup.dmg HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    // The blank becomes %20, but the existing %41 is neither decoded nor encoded a second time.
    EXPECT_EQ(CMiniHTTP::requestFor("h", "/a b%41.zip").substr(0, 24), "GET //a%20b%41.zip HTTP/");
    EXPECT_EQ(CMiniHTTP::requestFor("h", ""), "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    // A refused request is an empty string. Line breaks in the path or host would add header lines
    // of their own; an empty host and parts of about 300 characters are turned down as well.
    const std::string refused[][2] = {{"h", "/x\r\nInjected: 1"},
                                      {"h\r\nX: 1", "/x"},
                                      {"", "/x"},
                                      {"h", "/" + std::string(300, 'a')},
                                      {std::string(300, 'h'), "/x"}};
    for (const auto& parts : refused) {
        EXPECT_EQ(CMiniHTTP::requestFor(parts[0], parts[1]), "") << parts[1];
    }
}

TEST_F(DownloaderTest, SavesTheBodyAndReportsProgressThenFinished)
{
    std::string body(300000, '\0');
    for (size_t i = 0; i < body.size(); ++i) {
        // Since 7 is odd, the low byte of i * 7 takes all 256 values in every 256 steps. Zero
        // bytes and line ends are among them, so any text handling of the body would show.
        body[i] = char(i * 7);
    }
    CRawTlsServer server(trusted, {reply("200 OK", "Content-Length: 300000\r\n", body)});
    CallbackLog log;
    std::string saved;
    EXPECT_EQ(downloader.DownloadFromURLToFile("127.0.0.1", server.port(), "/dir/Setup.dmg",
                                               target("Setup.dmg").c_str(), &CallbackLog::record, &log,
                                               &saved),
              0);
    EXPECT_EQ(server.lastRequest().substr(0, 30), "GET //dir/Setup.dmg HTTP/1.1\r\n");
    // Receives the path actually written, which is the requested one here because the desktop was
    // empty.
    EXPECT_EQ(saved, target("Setup.dmg"));
    std::ifstream in(saved, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), body);
    // The first answer was 1, so the question isn't repeated.
    EXPECT_EQ(log.count(kDownloadAskToContinue), 1);
    ASSERT_FALSE(log.types.empty());
    EXPECT_EQ(log.types.back(), kDownloadFinished);
    EXPECT_EQ(log.count(kDownloadFailed), 0);

    // In memory, without a callback; a body without a length is read to the server's clean close
    // (70000 bytes all arrive, not cut at 65000).
    CRawTlsServer unannounced(trusted, {reply("200 OK", "content-LENGTH: 5\r\n", "abcde")});
    void* data = nullptr;
    int length = 0;
    ASSERT_EQ(
        downloader.DownloadFromURL("127.0.0.1", unannounced.port(), "/", &data, &length, nullptr, nullptr),
        0);
    // The length was announced as content-LENGTH, so header names are matched without regard to
    // case.
    EXPECT_EQ(std::string(static_cast<char*>(data), size_t(length)), "abcde");
    // A successful download hands the buffer to the caller, who releases it with std::free. That
    // has to happen before data is reused for the next download.
    std::free(data);
    CRawTlsServer toClose(trusted, {reply("200 OK", "", std::string(70000, 'z'))});
    ASSERT_EQ(downloader.DownloadFromURL("127.0.0.1", toClose.port(), "/", &data, &length, nullptr, nullptr),
              0);
    EXPECT_EQ(length, 70000);
    std::free(data);
}

TEST_F(DownloaderTest, BadRepliesFailAndWriteNothing)
{
    struct Case
    {
        const char* name;
        CRawTlsServer::Script script;
    };
    // A false after the reply makes the server drop the connection without a TLS close. With no
    // length given, that close is the only sign that the body is complete, so 500 bytes and an
    // abrupt end must fail. With a length of 1000, 500 bytes fail however the connection ends.
    // Lengths must be a single, positive number under the cap; 99999999999999999999999 doesn't
    // even fit in 64 bits.
    const Case cases[] = {
        {"not found", {reply("404 Not Found", "Content-Length: 3\r\n", "no!")}},
        {"moved", {reply("301 Moved", "Location: http://evil/\r\nContent-Length: 0\r\n", "")}},
        {"no content", {reply("204 No Content", "", "")}},
        {"empty body", {reply("200 OK", "Content-Length: 0\r\n", "")}},
        {"length not a number", {reply("200 OK", "Content-Length: abc\r\n", "abc")}},
        {"negative length", {reply("200 OK", "Content-Length: -5\r\n", "abc")}},
        {"length over the cap", {reply("200 OK", "Content-Length: 2000000000\r\n", "abc")}},
        {"length beyond int64", {reply("200 OK", "Content-Length: 99999999999999999999999\r\n", "abc")}},
        {"two lengths", {reply("200 OK", "Content-Length: 3\r\nContent-Length: 4\r\n", "abcd")}},
        {"early clean close", {reply("200 OK", "Content-Length: 1000\r\n", std::string(500, 'x'))}},
        {"early abrupt close", {reply("200 OK", "Content-Length: 1000\r\n", std::string(500, 'x')), false}},
        {"abrupt close without length", {reply("200 OK", "", std::string(500, 'x')), false}},
        {"chunked body", {reply("200 OK", "Transfer-Encoding: chunked\r\n", "3\r\nabc\r\n0\r\n\r\n")}},
        {"header line too long", {reply("200 OK", "X: " + std::string(600, 'a') + "\r\n", "abc")}},
        {"no status line", {"Content-Length: 3\r\n\r\nabc"}},
        {"header cut off", {"HTTP/1.1 200 OK\r\nContent-Le"}},
        {"nothing at all", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRawTlsServer server(trusted, c.script);
        CallbackLog log;
        EXPECT_NE(downloader.DownloadFromURLToFile("127.0.0.1", server.port(), "/Setup.dmg",
                                                   target("Setup.dmg").c_str(), &CallbackLog::record, &log),
                  0);
        ASSERT_FALSE(log.types.empty());
        // The failure is the last callback, even for replies rejected before any of the body was
        // read.
        EXPECT_EQ(log.types.back(), kDownloadFailed);
        EXPECT_EQ(log.count(kDownloadFinished), 0);
        // The desktop is shared by all the cases, so a file left by one would also fail those
        // after it.
        EXPECT_EQ(desktopEntries(), 0);
    }
}

TEST_F(DownloaderTest, UntrustedOrMisnamedServersAreRefused)
{
    TestCertificate stranger(pemPath("stranger"));
    TestCertificate otherName(pemPath("other"), "other.example");
    struct Case
    {
        const char* name;
        const TestCertificate& serverCertificate;
        std::string trustedFile;
    };
    // In the last case the server's certificate is good, so the missing trust file alone must stop
    // the connection; there is no falling back to other trusted certificates.
    const Case cases[] = {
        {"certificate nobody trusts", stranger, trusted.pemPath},
        {"trusted certificate for another name", otherName, otherName.pemPath},
        {"trust file missing", trusted, pemPath("missing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRawTlsServer server(c.serverCertificate, {reply("200 OK", "Content-Length: 3\r\n", "abc")});
        CSimpleHTTPDownloader checked;
        checked.setTransport(c.trustedFile, 2000, 2000);
        void* data = nullptr;
        int length = 0;
        EXPECT_EQ(checked.DownloadFromURL("127.0.0.1", server.port(), "/", &data, &length, nullptr, nullptr),
                  1);
        // A failed download leaves no buffer behind, so the caller has nothing to free.
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(length, 0);
    }
}

TEST_F(DownloaderTest, StalledServerTimesOutAndShutDownStopsAtOnce)
{
    // Announces 1000 bytes, sends 3 and then, by the last flag, keeps the connection open in
    // silence.
    CRawTlsServer stalled(trusted, {reply("200 OK", "Content-Length: 1000\r\n", "abc"), true, true});
    CSimpleHTTPDownloader quick;
    quick.setTransport(trusted.pemPath, 2000, 300);
    auto start = std::chrono::steady_clock::now();
    void* data = nullptr;
    int length = 0;
    EXPECT_EQ(quick.DownloadFromURL("127.0.0.1", stalled.port(), "/", &data, &length, nullptr, nullptr), 1);
    // Ending before the 2000 ms connect time-out shows that the 300 ms limit on a silent
    // connection was the one that applied.
    EXPECT_LT(PyxleTest::elapsedMs(start), 2000);

    // With long time-outs, shutDown from another thread ends the transfer and refuses new ones.
    CRawTlsServer stalledAgain(trusted, {reply("200 OK", "Content-Length: 1000\r\n", "abc"), true, true});
    CSimpleHTTPDownloader patient;
    patient.setTransport(trusted.pemPath, 20000, 20000);
    CallbackLog log;
    std::thread transfer([&] {
        EXPECT_EQ(patient.DownloadFromURL("127.0.0.1", stalledAgain.port(), "/", &data, &length,
                                          &CallbackLog::record, &log),
                  1);
    });
    // The first progress callback proves that the transfer is inside the body, so shutDown
    // interrupts a running read and not a connection still being set up.
    while (log.count(kDownloadProgress) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    start = std::chrono::steady_clock::now();
    patient.shutDown();
    // Joining comes before the log's types are read without the lock, and before data and length
    // are used again, since the thread holds them by reference.
    transfer.join();
    EXPECT_LT(PyxleTest::elapsedMs(start), 1000);
    EXPECT_EQ(log.types.back(), kDownloadFailed);
    // shutDown is final: the same downloader turns down later transfers as well.
    EXPECT_EQ(
        patient.DownloadFromURL("127.0.0.1", stalledAgain.port(), "/", &data, &length, nullptr, nullptr), 1);
}

TEST_F(DownloaderTest, BodyWaitsForTheCallbacksConsentUntilShutDown)
{
    CRawTlsServer server(trusted, {reply("200 OK", "Content-Length: 3\r\n", "abc")});
    CallbackLog log;
    // Set before the thread starts, so that even the first question is answered with 0.
    log.continueAnswer = 0;
    std::thread transfer([&] {
        EXPECT_EQ(downloader.DownloadFromURL("127.0.0.1", server.port(), "/", nullptr, nullptr,
                                             &CallbackLog::record, &log),
                  1);
    });
    // Three questions show that a 0 means waiting and being asked again, not giving up.
    while (log.count(kDownloadAskToContinue) < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The 3-byte body is on offer the whole time, yet none of it is reported before consent.
    EXPECT_EQ(log.count(kDownloadProgress), 0);
    // The answer never changes, so this is what ends the wait, and the transfer then counts as
    // failed.
    downloader.shutDown();
    transfer.join();
    EXPECT_EQ(log.types.back(), kDownloadFailed);
}
