// The update session against a local HTTPS server: the check, the 22-hour rule, the update role,
// bad replies, the download to the desktop and stopping while the workers run.
#include "CPyxleSession.h"

#include "CScriptedDialogPresenter.h"
#include "SessionTestSupport.h"

#include <fstream>

using namespace PyxleTest;
using Pyxle::CPyxleSession;

namespace {

using SessionTest = UpdateServerFixture;

// Binary mode keeps the comparison byte for byte. A file that can't be opened reads as an empty
// string, so a missing file fails against expected text rather than throwing.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}   // namespace

TEST_F(SessionTest, FirstCheckWaitsASecondThenAsksAndCachesThePage)
{
    auto session = makeSession("VST2");
    CRecordingListener listener;
    const uint32_t start = gTicksMs;
    ASSERT_TRUE(stepUntil(*session, &listener, [&] { return session->getUpdateState() != 0; }));
    // The state must leave 0 strictly after the delay, yet no more than one 15 ms tick late, so
    // both an early start and a skipped step fail here.
    EXPECT_GT(gTicksMs - start, CPyxleSession::kFirstStepDelayMs);
    EXPECT_LE(gTicksMs - start, CPyxleSession::kFirstStepDelayMs + 15);
    ASSERT_TRUE(stepUntil(*session, &listener, [&] { return session->autoUpdateDone(); }));

    EXPECT_EQ(server->requests(), 1);
    EXPECT_EQ(lastCheck.path, "/update_available.php");
    EXPECT_EQ(lastCheck.get_param_value("WEB_ID"), "Bexel2");
    EXPECT_EQ(lastCheck.get_param_value("VERSION"), "1.0.9");
    EXPECT_EQ(lastCheck.get_param_value("INTERFACE"), "VST2");
    EXPECT_EQ(lastCheck.get_param_value("PLATFORM"), "Linux_64");
    EXPECT_EQ(lastCheck.get_header_value("Accept"), "*/*");
    EXPECT_EQ(lastCheck.get_header_value("User-Agent"), "oxbn-tlop/1.0");
    EXPECT_EQ(session->requestPath("Linux_64"),
              "/update_available.php?WEB_ID=Bexel2&VERSION=1.0.9&INTERFACE=VST2&PLATFORM=Linux_64");

    // No update: nothing offered, the page cached, the 22-hour rule not started.
    EXPECT_EQ(listener.offers, 0);
    EXPECT_EQ(readFile(cacheFile()), "PRODUCT_PAGE=https://quarvo.example/bexel2\n");
    EXPECT_EQ(lastUpdateCheck(), "absent");
    // The session created next is never stepped, so no reply can have supplied the page it
    // returns.
    session.reset();

    // The next session reads the page from the cache.
    EXPECT_EQ(makeSession()->getProductPage(), "https://quarvo.example/bexel2");
}

TEST_F(SessionTest, TwentyTwoHourRuleDecidesWhetherToAsk)
{
    struct Case
    {
        const char* name;
        int64_t secondsAgo;   // INT64_MIN: never checked
        bool asks;
    };
    // The limit is 22 * 3600 = 79200 seconds and must be exceeded: 79200 doesn't ask, 79201 does.
    // A stored time ahead of the clock also asks, otherwise setting the clock back could block
    // checks for a long time.
    const Case cases[] = {
        {"never checked", INT64_MIN, true},
        {"exactly 22 hours ago", 79200, false},
        {"an hour ago", 3600, false},
        {"22 hours and a second ago", 79201, true},
        {"in the future (clock set back)", -3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the time stored by the previous case, so each row starts from its own value alone.
        std::filesystem::remove_all(home.configHome());
        if (c.secondsAgo != INT64_MIN) {
            // The subtraction is signed because secondsAgo may be negative: -3600 stores now +
            // 3600. INT64_MIN has to be filtered out first, since subtracting it would overflow.
            setLastUpdateCheck(uint64_t(int64_t(gSecondsSince1970) - c.secondsAgo));
        }
        // The server's counter runs on across the cases, so only the difference belongs to this
        // one.
        const int before = server->requests();
        // The session dies at the end of each pass. One still alive would keep the update role,
        // and the next pass would never ask.
        auto session = makeSession();
        // The session reports done whether it asked or the rule held it back, so this wait ends in
        // both kinds of case. It also gets there without a listener.
        ASSERT_TRUE(stepUntil(*session, nullptr, [&] { return session->autoUpdateDone(); }));
        EXPECT_EQ(server->requests() - before, c.asks ? 1 : 0);
    }
}

TEST_F(SessionTest, OnlyTheFirstSessionOfTheBundleActs)
{
    checkReply = offer("/dl/Setup.dmg");
    auto first = makeSession();
    auto second = makeSession();
    CRecordingListener firstListener, secondListener;
    first->handleAutoUpdate(&firstListener);   // claims the update role
    // 200 steps of 15 ms move the clock 3000 ms, well past the one-second wait, so the second
    // session's state of 0 can't be put down to the initial delay.
    for (int step = 0; step < 200; ++step) {
        second->handleAutoUpdate(&secondListener);
        gTicksMs += 15;
    }
    EXPECT_EQ(second->getUpdateState(), 0);
    ASSERT_TRUE(stepUntil(*first, &firstListener, [&] { return firstListener.offers == 1; }));
    EXPECT_EQ(server->requests(), 1);

    // The role stays with the first session's number while any session of the bundle lives.
    first.reset();
    // Created while the second session still lives, so the bundle never drops to zero sessions and
    // the role isn't released in between.
    auto third = makeSession();
    for (int step = 0; step < 200; ++step) {
        second->handleAutoUpdate(&secondListener);
        third->handleAutoUpdate(&secondListener);
        gTicksMs += 15;
    }
    EXPECT_EQ(server->requests(), 1);
    EXPECT_EQ(secondListener.offers, 0);

    // Once every session is gone, a new one may act again.
    second.reset();
    third.reset();
    auto fourth = makeSession();
    CRecordingListener fourthListener;
    ASSERT_TRUE(stepUntil(*fourth, &fourthListener, [&] { return fourthListener.offers == 1; }));
    // One request from the first session and one from the fourth. The first offer was never
    // answered, so no check time was stored that could hold the fourth back.
    EXPECT_EQ(server->requests(), 2);
}

TEST_F(SessionTest, BadRepliesOfferNothing)
{
    struct Case
    {
        const char* name;
        int status;
        std::string reply;
        // Whether the reply still counts as a readable page and is cached, even though it offers
        // nothing.
        bool cached;
    };
    // The 500, 404 and oversized replies contain a valid offer, so only the status or the size can
    // be what rejects them. UPDATE counts only at the start of a line. The garbage string is given
    // its length of 8 because it begins with a zero byte and would otherwise be empty.
    const Case cases[] = {
        {"server error", 500, offer("/dl/Setup.dmg"), false},
        {"not found", 404, offer("/dl/Setup.dmg"), false},
        {"empty body", 200, "", false},
        {"oversized reply", 200, offer("/dl/Setup.dmg") + std::string(70000, 'x'), false},
        {"no UPDATE line", 200, "PRODUCT_PAGE=https://p.example/\nURL=https://127.0.0.1/x\n", true},
        {"UPDATE inside another line", 200, "PRODUCT_PAGE=x UPDATE=1\n", true},
        {"garbage", 200, std::string("\x00\xff\x01 junk", 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A page cached by an earlier case would make the exists check below meaningless.
        std::filesystem::remove_all(home.dataHome());
        checkStatus = c.status;
        checkReply = c.reply;
        auto session = makeSession();
        CRecordingListener listener;
        ASSERT_TRUE(stepUntil(*session, &listener, [&] { return session->autoUpdateDone(); }));
        EXPECT_EQ(listener.offers, 0);
        EXPECT_EQ(std::filesystem::exists(cacheFile()), c.cached);
        // A reply without an offer doesn't start the 22-hour wait, so a later session can ask
        // again.
        EXPECT_EQ(lastUpdateCheck(), "absent");
    }
}

TEST_F(SessionTest, UntrustedServerIsNeverAsked)
{
    TestCertificate stranger((home.root() / "stranger.pem").string());
    // Starting from the current settings keeps the host and port of the running server, which
    // leaves the trust file as the only difference. The TLS handshake then fails before any HTTP
    // request is sent, so the server counts none.
    Pyxle::ServerSettings settings = Pyxle::serverSettings();
    settings.caFile = stranger.pemPath;
    Pyxle::setServerSettings(settings);
    checkReply = offer("/dl/Setup.dmg");
    auto session = makeSession();
    CRecordingListener listener;
    ASSERT_TRUE(stepUntil(*session, &listener, [&] { return session->autoUpdateDone(); }));
    EXPECT_EQ(server->requests(), 0);
    EXPECT_EQ(listener.offers, 0);
}

TEST_F(SessionTest, WithoutAHostNothingConnects)
{
    Pyxle::setServerSettings(Pyxle::ServerSettings{});
    // The count covers earlier connections too, so it is compared with its value from before the
    // session.
    const uint64_t attempts = Pyxle::connectionAttempts();
    auto session = makeSession();
    CRecordingListener listener;
    ASSERT_TRUE(stepUntil(*session, &listener, [&] { return session->autoUpdateDone(); }));
    // Another 1500 ms of steps after the session is done shows that it doesn't retry later.
    for (int step = 0; step < 100; ++step) {
        session->handleAutoUpdate(&listener);
        gTicksMs += 15;
    }
    EXPECT_EQ(Pyxle::connectionAttempts(), attempts);
    EXPECT_EQ(server->requests(), 0);
    EXPECT_EQ(listener.offers, 0);
}

TEST_F(SessionTest, AcceptedOfferIsSavedBesideAnExistingFile)
{
    checkReply = offer("/dl/Setup.dmg");
    std::ofstream(home.desktop() / "Setup.dmg") << "older";
    auto session = makeSession();
    CRecordingListener listener;
    ASSERT_TRUE(stepUntil(*session, &listener, [&] { return listener.offers == 1; }));
    EXPECT_EQ(session->getUpdateState(), 3);
    // Showing an offer stores no time. Only its outcome does, so an offer left unanswered can come
    // up again in the next session.
    EXPECT_EQ(lastUpdateCheck(), "absent");

    session->setDownloadConfirmation(false, &listener);   // declining in the box changes nothing
    EXPECT_EQ(session->getUpdateState(), 3);
    CRecordingListener modal(false);
    session->setDownloadConfirmation(true, &modal);   // only the in-editor views confirm
    EXPECT_EQ(session->getUpdateState(), 3);

    session->setDownloadConfirmation(true, &listener);
    // Done turns true as soon as the offer is accepted, while the download still runs, so the end
    // of the download has to be read from the listener's counters.
    EXPECT_TRUE(session->autoUpdateDone());
    ASSERT_TRUE(stepUntil(*session, &listener, [&] { return listener.finished + listener.failed > 0; }));
    EXPECT_EQ(listener.finished, 1);
    // The request puts a slash before a path that already has one, hence the double slash.
    EXPECT_EQ(lastDownloadPath, "//dl/Setup.dmg");
    EXPECT_EQ(readFile(home.desktop() / "Setup.dmg"), "older");
    EXPECT_EQ(readFile(home.desktop() / "Setup (1).dmg"), installer);
    // Exactly two entries, the old file and the numbered new one, so no partial file is left
    // behind.
    EXPECT_EQ(desktopEntries(), 2);
    EXPECT_EQ(lastUpdateCheck(), std::to_string(gSecondsSince1970.load()));
}

TEST_F(SessionTest, RefusedInstallerAddressesFailWithoutConnecting)
{
    // In order: plain HTTP, another host name for the same machine, another port, no scheme or
    // host, and nothing at all. The offer still appears for each one; the address is refused only
    // after the user accepts.
    const std::string foreign[] = {"http://127.0.0.1:" + std::to_string(server->port()) + "/dl/Setup.dmg",
                                   "https://localhost:" + std::to_string(server->port()) + "/dl/Setup.dmg",
                                   "https://127.0.0.1:1/dl/Setup.dmg", "/dl/Setup.dmg", ""};
    for (const std::string& url : foreign) {
        SCOPED_TRACE(url);
        checkReply = "UPDATE=1\nURL=" + url + "\n";
        auto session = makeSession();
        CRecordingListener listener;
        ASSERT_TRUE(stepUntil(*session, &listener, [&] { return listener.offers == 1; }));
        // Read after the check, which itself connects, so that the comparison below covers the
        // download alone.
        const uint64_t attempts = Pyxle::connectionAttempts();
        session->setDownloadConfirmation(true, &listener);
        ASSERT_TRUE(stepUntil(*session, &listener, [&] { return listener.failed == 1; }));
        EXPECT_EQ(Pyxle::connectionAttempts(), attempts);
        EXPECT_EQ(desktopEntries(), 0);
        EXPECT_EQ(lastUpdateCheck(), "absent");   // a failed download is tried again later
    }
    EXPECT_EQ(downloads, 0);
}

TEST_F(SessionTest, ClosingStopsARunningCheckOrDownloadPromptly)
{
    Pyxle::ServerSettings settings = Pyxle::serverSettings();
    // With time-outs of 20 seconds, closing in under one second can only mean that the transfer
    // was interrupted, not that it timed out.
    settings.connectTimeoutMs = settings.ioTimeoutMs = 20000;
    Pyxle::setServerSettings(settings);

    // During the check.
    stall = true;
    auto session = makeSession();
    ASSERT_TRUE(stepUntil(*session, nullptr, [&] { return session->getUpdateState() == 3; }));
    // A real sleep, because the worker runs in real time and not by gTicksMs. It lets the worker
    // get into the stalled exchange before the session is destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = std::chrono::steady_clock::now();
    session.reset();
    EXPECT_LT(elapsedMs(start), 1000);

    // During the download, with the views already gone.
    stall = false;
    checkReply = offer("/dl/Setup.dmg");
    session = makeSession();
    CRecordingListener listener;
    ASSERT_TRUE(stepUntil(*session, &listener, [&] { return listener.offers == 1; }));
    // Switched on only now: the check had to complete to produce the offer, and the download is
    // what should hang.
    stall = true;
    session->setDownloadConfirmation(true, &listener);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    session->onGUIClosed();
    start = std::chrono::steady_clock::now();
    session.reset();
    EXPECT_LT(elapsedMs(start), 1000);
    // After onGUIClosed the listener hears nothing more, not even a failure, since the views
    // behind it may no longer exist.
    EXPECT_EQ(listener.finished + listener.failed, 0);
    EXPECT_EQ(desktopEntries(), 0);
}

TEST_F(SessionTest, AnotherListenerGetsAModalQuestion)
{
    checkReply = offer("/dl/Setup.dmg");
    struct Case
    {
        const char* press;
        bool downloads;
    };
    const Case cases[] = {{"Ok", true}, {"Cancel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // The accepted download of the first case stores the check time, which would keep the
        // second case from asking.
        std::filesystem::remove_all(home.configHome());
        // Declared before the session so that it outlives it, and made anew for each case so that
        // its list of alerts starts empty.
        MacOS::CScriptedDialogPresenter dialogs;
        dialogs.pressNext(c.press);
        auto session = makeSession();
        CRecordingListener modal(false);
        ASSERT_TRUE(stepUntil(*session, &modal, [&] { return session->autoUpdateDone(); }));
        ASSERT_EQ(dialogs.getShownAlerts().size(), 1u);
        EXPECT_EQ(dialogs.getShownAlerts()[0].message, "Update Available");
        EXPECT_EQ(dialogs.getShownAlerts()[0].informativeText,
                  "A update for Quarvo Bexel2 is available, should it be downloaded to your desktop?");
        // The dialog replaces the offer callback, but the same listener still gets the result of
        // the download.
        EXPECT_EQ(modal.offers, 0);
        if (c.downloads) {
            ASSERT_TRUE(stepUntil(*session, &modal, [&] { return modal.finished == 1; }));
        } else {
            // Declined: asked again only after 22 hours.
            EXPECT_EQ(lastUpdateCheck(), std::to_string(gSecondsSince1970.load()));
        }
    }
    // Totals over both cases: the accepted one downloads and saves one file, the declined one adds
    // nothing.
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(desktopEntries(), 1);
}
