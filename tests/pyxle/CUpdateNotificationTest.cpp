// The update views on a headless 600 x 400 frame: geometry and clicks of the message box, the
// icon's offer, the download's meter and outcome, pixels of what is shown, and a whole run
// against the local update server.
#include "CUpdateNotification.h"

#include "CDrawContext.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CProgressMeter.h"
#include "CUpdateInfoIcon.h"
#include "CUpdateMessageBox.h"
#include "IFrame.h"

#include "SessionTestSupport.h"

#include <fstream>

using namespace PyxleTest;
using Meruv::CPoint;
using Meruv::CRect;
using Pyxle::CUpdateMessageBox;
using Pyxle::CUpdateNotification;

namespace {

// Drives the update views on a headless platform whose clock moves only when a test advances it,
// while a TLS server answers in real time on its own threads. The session reads the same clock
// through frameTicks(), so it and the view timers move together. A typical test opens the views on
// the frame, advances the clock until an expected state shows, clicks in window coordinates, then
// checks the views, the session, painted pixels and saved files.
uint32_t frameTicks()
{
    return Meruv::IFrame::getTicks();
}

class UpdateViewsTest : public UpdateServerFixture
{
protected:
    UpdateViewsTest()
    {
        // The base fixture has already installed testTicks(); this replaces it with the frame's
        // clock and keeps the fixed wall clock. The base destructor resets both.
        Pyxle::setClocks(&frameTicks, &testSeconds);
        platform.advance(5000);
        frame = new Meruv::CFrame(CRect(0, 0, 600, 400), &platform, nullptr);
        frame->setBackgroundColor(Meruv::kBlackCColor);
        window = platform.getLastFrame();
        session = makeSession();
    }
    ~UpdateViewsTest() override
    {
        // Must come before the frame is forgotten, because closeViews() still calls into it. The
        // session, a member, is destroyed only after this body, and the server later still, in the
        // base destructor.
        closeViews();
        frame->forget();
    }

    // The editor's way: the views are built on the frame, and on closing taken out of it first.
    void openViews()
    {
        notification = CUpdateNotification::createUpdateHandler(frame, CPoint(2, 2), session.get());
    }
    void closeViews()
    {
        if (notification) {
            frame->removeAll(false);
            notification->forget();
            notification = nullptr;
        }
    }

    // Moves the clock in 15 ms steps (the server answers in real time) until done() holds.
    bool runUntil(const std::function<bool()>& done)
    {
        // At most 1000 steps, so 15 s of platform time and at least 2 s of real time for the
        // server. done() is asked before the clock moves, so a state already reached costs no
        // time.
        for (int step = 0; step < 1000; ++step) {
            if (done()) {
                return true;
            }
            platform.advance(15);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void redraw()
    {
        platform.advance(15);
        frame->idle();
    }
    Meruv::CColor pixel(double x, double y) const { return window->windowPixel(int(x), int(y)); }
    Pyxle::CUpdateInfoIcon* icon() const { return notification->getIcon(); }
    CUpdateMessageBox* box() const { return notification->getMessageBox(); }
    Pyxle::CProgressMeter* meter() const { return notification->getMeter(); }

    Meruv::CHeadlessPlatform platform;
    Meruv::CFrame* frame = nullptr;
    Meruv::CHeadlessFrame* window = nullptr;
    std::unique_ptr<Pyxle::CPyxleSession> session;
    CUpdateNotification* notification = nullptr;
};

}   // namespace

TEST_F(UpdateViewsTest, ViewsStartHiddenWithTheBoxGeometryOfTheFrame)
{
    openViews();
    ASSERT_NE(notification, nullptr);
    EXPECT_FALSE(notification->getVisibleFlag());
    EXPECT_FALSE(icon()->getVisibleFlag());
    EXPECT_FALSE(box()->getVisibleFlag());
    EXPECT_FALSE(meter()->getVisibleFlag());
    EXPECT_EQ(icon()->getViewSize(), CRect(2, 2, 102, 42));
    EXPECT_EQ(box()->getViewSize(), CRect(0, 0, 600, 400));
    EXPECT_EQ(meter()->getViewSize(), CRect(480, 350, 600, 400));
    EXPECT_EQ(box()->getInnerBox(), CRect(50.5, 100.5, 549.5, 299.5));
    EXPECT_EQ(box()->getQuestionOkButton(), CRect(150.5, 249.5, 250.5, 279.5));
    // Mirrors the OK button about the middle at x = 300: 300 - 150.5 and 449.5 - 300 are both
    // 149.5.
    EXPECT_EQ(box()->getCancelButton(), CRect(349.5, 249.5, 449.5, 279.5));
    EXPECT_EQ(box()->getSingleOkButton(), CRect(250, 249.5, 350, 279.5));
    EXPECT_TRUE(notification->isTypeOf("CUpdateNotification"));
    EXPECT_TRUE(notification->isTypeOf("CView"));
    EXPECT_STREQ(notification->getClassName(), "CUpdateNotification");

    // Nothing shows: the frame stays black where the icon and the box would be.
    redraw();
    EXPECT_EQ(pixel(4, 20), Meruv::kBlackCColor);
    EXPECT_EQ(pixel(300, 200), Meruv::kBlackCColor);
}

TEST_F(UpdateViewsTest, QuestionBoxClicksIncludeTheButtonEdges)
{
    Pyxle::setServerSettings(Pyxle::ServerSettings{});   // an accepted offer then fails at once
    openViews();
    enum Outcome
    {
        kAccepted,
        kDeclined,
        kFlashed,
        kNothing
    };
    struct Case
    {
        CPoint where;
        Outcome outcome;
    };
    const Case cases[] = {
        {{150.5, 249.5}, kAccepted}, {{250.5, 279.5}, kAccepted},   // corners of OK
        {{349.5, 249.5}, kDeclined}, {{449.5, 279.5}, kDeclined},   // corners of Cancel
        {{150.4, 260}, kNothing},    {{300, 260}, kNothing},        // inside the box, off the buttons
        {{50.5, 100.5}, kNothing},   {{50.4, 200}, kFlashed},       // the inner box's edge, just outside
        {{10, 10}, kFlashed},        {{599, 399}, kFlashed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where.x << ", " << c.where.y);
        // Opens the question directly, without the icon or an offer. The first case ends with the
        // box showing the failure, so the second also proves that this call turns the box back
        // into a question.
        notification->showQuestion();
        platform.advance(400);   // faded in
        frame->idle();
        window->click(c.where);
        switch (c.outcome) {
        case kAccepted:
            EXPECT_FALSE(box()->getVisibleFlag());
            EXPECT_TRUE(meter()->getVisibleFlag());
            EXPECT_EQ(meter()->getTarget(), 0.0f);
            // Accepting ends the session's own run at once, before the download's outcome is
            // known.
            EXPECT_TRUE(session->autoUpdateDone());
            // Without a server the download fails, and the box says so.
            ASSERT_TRUE(runUntil([&] { return box()->getVisibleFlag(); }));
            EXPECT_EQ(box()->getBoxState(), CUpdateMessageBox::kDownloadFailed);
            EXPECT_FALSE(meter()->getVisibleFlag());
            break;
        case kDeclined:
            EXPECT_FALSE(box()->getVisibleFlag());
            EXPECT_TRUE(icon()->getVisibleFlag());
            EXPECT_FALSE(meter()->getVisibleFlag());
            break;
        case kFlashed:
        case kNothing:
            EXPECT_TRUE(box()->getVisibleFlag());
            break;
        }
        if (c.outcome == kFlashed) {
            // The backdrop lightens just after a click outside (alpha 180 over black), then settles at 90.
            redraw();
            // redraw() has let 15 ms pass, so the flash may already be on its way from 180 down to
            // 90. A bound of 150 proves the flash without fixing the curve of its fade.
            EXPECT_GT(pixel(20, 20).red, 150);
            platform.advance(200);
            frame->setDirty(true);
            frame->idle();
            EXPECT_NEAR(pixel(20, 20).red, 90, 3);
        }
        // A declined offer leaves the icon showing; unless hidden, it would satisfy the next
        // declined case by itself.
        icon()->setVisible(false);
        meter()->setVisible(false);
    }
}

TEST_F(UpdateViewsTest, DownloadEventsReachTheViewsOnlyThroughTheTimer)
{
    openViews();
    // Shown by hand, as no offer was accepted here; otherwise the check that the failure hides it
    // would prove nothing.
    meter()->setVisible(true);
    std::thread downloadThread([this] {
        notification->setDownloadProgress(0.5f);
        notification->setDownloadProgress(std::numeric_limits<float>::quiet_NaN());
        notification->setDownloadFailed();
    });
    downloadThread.join();
    // After the join all three calls are over, yet the views have not changed. The next 15 ms tick
    // applies progress and failure together, and the NaN is dropped, as the target stays at 0.5.
    EXPECT_EQ(meter()->getTarget(), 0.0f);
    EXPECT_FALSE(box()->getVisibleFlag());
    platform.advance(15);
    EXPECT_EQ(meter()->getTarget(), 0.5f);
    EXPECT_TRUE(box()->getVisibleFlag());
    EXPECT_EQ(box()->getBoxState(), CUpdateMessageBox::kDownloadFailed);
    EXPECT_FALSE(meter()->getVisibleFlag());

    // The single OK closes an outcome box; its edge counts.
    window->click(CPoint(350, 279.5));
    EXPECT_FALSE(box()->getVisibleFlag());
}

TEST_F(UpdateViewsTest, MeterEasesTowardItsTarget)
{
    openViews();
    Meruv::CDrawContext context(nullptr, nullptr, nullptr);
    meter()->setTarget(1.0f);
    int drawings = 0;
    // The easing goes by drawings, not by the clock, which stands still here. The cap of 100 ends
    // the loop if the value stops moving.
    while (meter()->getShown() <= 0.99f && drawings < 100) {
        meter()->draw(&context);
        ++drawings;
    }
    // 44 fits a step of one tenth of the remaining gap per drawing: 0.9^43 leaves 0.0108, still
    // short of 0.99, and 0.9^44 leaves 0.0097.
    EXPECT_EQ(drawings, 44);
    for (int more = 0; more < 300; ++more) {
        meter()->draw(&context);
    }
    EXPECT_GT(meter()->getShown(), 0.99995f);   // shown as 100.00 %
    EXPECT_LE(meter()->getShown(), 1.0f);
    meter()->setTarget(7.0f);
    EXPECT_EQ(meter()->getTarget(), 1.0f);
}

TEST_F(UpdateViewsTest, ViewsLeaveAFinishedRunAlone)
{
    Pyxle::setServerSettings(Pyxle::ServerSettings{});
    openViews();
    ASSERT_TRUE(runUntil([&] { return session->autoUpdateDone(); }));
    closeViews();
    openViews();
    // New views do not restart a run that has ended, whereas a declined offer does start over with
    // them, as the last test shows.
    EXPECT_TRUE(session->autoUpdateDone());
    // Used as a plain wait, so the result is ignored. The fixture starts the clock at 5000, and
    // 1000 steps of 15 ms are enough to pass 12000.
    runUntil([&] { return platform.milliseconds() > 12000; });
    EXPECT_FALSE(icon()->getVisibleFlag());
}

TEST_F(UpdateViewsTest, OfferedUpdateIsShownAcceptedAndSavedOnTheDesktop)
{
    checkReply = offer("/dl/Bexel2 Setup.dmg");
    installer.assign(200000, 'i');
    // The temporary stream closes at the end of the statement, so the name is already taken on
    // disk when the download is saved.
    std::ofstream(home.desktop() / "Bexel2 Setup.dmg") << "older";
    openViews();
    const uint32_t opened = platform.milliseconds();
    ASSERT_TRUE(runUntil([&] { return icon()->getVisibleFlag(); }));
    EXPECT_GT(platform.milliseconds() - opened, 1000u);

    // The icon pulses at the top left: a red outline on a dark body.
    redraw();
    // Counts strongly red pixels over the icon's whole 100 x 40 area, so the test does not depend
    // on the outline's exact place. That area's edge is about 280 pixels long, well above the 100
    // asked for.
    int red = 0;
    for (int x = 2; x < 102; ++x) {
        for (int y = 2; y < 42; ++y) {
            const Meruv::CColor c = pixel(x, y);
            red += c.red > 180 && c.green < 80 && c.blue < 80;
        }
    }
    EXPECT_GT(red, 100);
    window->mouseMove(CPoint(50, 20));
    EXPECT_TRUE(icon()->isHovered());

    // A click opens the question over the whole editor.
    window->click(CPoint(50, 20));
    EXPECT_FALSE(icon()->getVisibleFlag());
    ASSERT_TRUE(box()->getVisibleFlag());
    EXPECT_EQ(box()->getBoxState(), CUpdateMessageBox::kQuestion);
    platform.advance(400);
    frame->idle();
    EXPECT_NEAR(pixel(20, 20).red, 90, 3);          // the backdrop
    EXPECT_LT(pixel(100, 200).red, 40);             // the inner box
    const Meruv::CColor okFill = pixel(155, 254);   // inside OK, off its label: green at alpha 40
    EXPECT_GT(okFill.green, okFill.red + 20);

    window->click(box()->getQuestionOkButton().center());
    EXPECT_TRUE(meter()->getVisibleFlag());
    // The box appears when the timer delivers the outcome; the files and the saved check time
    // below are read only after that.
    ASSERT_TRUE(runUntil([&] { return box()->getVisibleFlag(); }));
    EXPECT_EQ(box()->getBoxState(), CUpdateMessageBox::kDownloadFinished);
    EXPECT_FALSE(meter()->getVisibleFlag());
    EXPECT_EQ(lastDownloadPath, "//dl/Bexel2 Setup.dmg");   // sent as %20, decoded by the server

    std::ifstream older(home.desktop() / "Bexel2 Setup.dmg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
    std::ifstream saved(home.desktop() / "Bexel2 Setup (1).dmg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), installer);
    EXPECT_EQ(lastUpdateCheck(), std::to_string(gSecondsSince1970.load()));

    window->click(box()->getSingleOkButton().center());
    EXPECT_FALSE(box()->getVisibleFlag());
}

TEST_F(UpdateViewsTest, DeclinedOfferReturnsWhenTheEditorIsBuiltAgain)
{
    checkReply = offer("/dl/Setup.dmg");
    openViews();
    ASSERT_TRUE(runUntil([&] { return icon()->getVisibleFlag(); }));
    window->click(CPoint(50, 20));
    // No platform time passes between the two clicks, so Cancel has to work before the fade-in is
    // over.
    window->click(box()->getCancelButton().center());
    EXPECT_TRUE(icon()->getVisibleFlag());
    EXPECT_FALSE(box()->getVisibleFlag());
    EXPECT_EQ(session->getUpdateState(), 3);
    EXPECT_EQ(lastUpdateCheck(), "absent");

    closeViews();
    openViews();
    // New views take the declined state back to 0, and the same session checks again.
    EXPECT_EQ(session->getUpdateState(), 0);
    ASSERT_TRUE(runUntil([&] { return icon()->getVisibleFlag(); }));
    // Both requests are update checks, since no download was counted.
    EXPECT_EQ(server->requests(), 2);
    EXPECT_EQ(downloads, 0);
}
