// The envelope display's mouse editing on a headless frame: scripts of presses, moves and menu
// choices, and the envelope's points after each, checked against what the envelope then plays.
#include "Meruv_NPointEnvelopeDisplay.h"

#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CMenuItem.h"
#include "COptionMenu.h"
#include "EnvelopeTestSupport.h"
#include "INPointChangeListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Meruv;
using EnvelopeTest::makeEnvelope;
using EnvelopeTest::PointSpec;

namespace {

const CRect kViewRect = EnvelopeTest::kWideViewRect;
constexpr double kLeft = EnvelopeTest::kWideLeft;
constexpr double kTop = EnvelopeTest::kWideTop;
constexpr double kHeight = EnvelopeTest::kWideHeight;

// Turns an envelope time and level into a mouse position. Two milliseconds per pixel holds just
// for the display time of 1000 that addDisplay sets, and y grows downward, so level 1 gives kTop.
// at(200, 0.5) is 100 pixels right of kLeft, half way down.
CPoint at(double ms, double level)
{
    return CPoint(kLeft + ms / 2.0, kTop + kHeight - level * kHeight);
}

using Log = std::vector<std::string>;

// Turns each callback into one word in the log, so a test can compare kind, number and order of
// notifications in a single equality.
class CLoggingListener : public INPointChangeListener
{
public:
    explicit CLoggingListener(Log* log) : mLog(log) {}
    void NPointBeginEdit(Meruv_NPointEnvelopeDisplay*) override { mLog->push_back("begin"); }
    void NPointEndEdit(Meruv_NPointEnvelopeDisplay*) override { mLog->push_back("end"); }
    void NPointPerformEdit(Meruv_NPointEnvelopeDisplay*) override { mLog->push_back("perform"); }
    void NPointPointRemoved(Meruv_NPointEnvelopeDisplay*) override { mLog->push_back("removed"); }
    void NPointPointAdded(Meruv_NPointEnvelopeDisplay* display) override
    {
        // The two texts tell a null display from a real one. The double-click cases expect plain
        // "added", which pins that the callback gets null there.
        mLog->push_back(display ? "added by display" : "added");
    }

private:
    // Not owned. It points at the fixture's log, so clearing that log between steps also resets
    // what this listener has collected.
    Log* mLog;
};

// A display that lets points be dragged away.
class CDeletingDisplay : public Meruv_NPointEnvelopeDisplay
{
public:
    using Meruv_NPointEnvelopeDisplay::Meruv_NPointEnvelopeDisplay;
    bool isDeletePointAllowed(CEnvelopePoint*) override { return true; }
};

// The state a script should leave behind. A point's time counts from the previous point, not from
// zero: 200, 300, 300 means points at 200, 500 and 800 ms.
struct Expected
{
    float startLevel;
    std::vector<PointSpec> points;   // time, level, curve (flags not compared)
};

class EnvelopeMouseTest : public ::testing::Test
{
public:
    // Relies on the member order below: the platform must exist before the frame takes its
    // address, and the frame must exist before getLastFrame can return its window.
    EnvelopeMouseTest()
        : frame(new CFrame(CRect(0, 0, 520, 120), &platform, nullptr)), window(platform.getLastFrame())
    {}
    ~EnvelopeMouseTest() override
    {
        // Runs before the members are destroyed, so the platform and the listener still exist
        // while the views and the frame go away.
        frame->removeAll(true);
        frame->forget();
    }
    // Hands the display to the frame, so the returned pointer is good only until the next
    // frame->removeAll(true).
    Meruv_NPointEnvelopeDisplay* addDisplay(DSP::CNPointEnvelope* envelope, bool deleting = false)
    {
        Meruv_NPointEnvelopeDisplay* display =
            deleting ? new CDeletingDisplay(kViewRect, envelope, nullptr, false)
                     : new Meruv_NPointEnvelopeDisplay(kViewRect, envelope, nullptr, false);
        // Replaces whatever display time the constructor's fit chose. The layout pass with 0 then
        // places the points without refitting, which keeps at() valid.
        display->setDisplayTime(1000.0f);
        display->preCalculateDraw(0);
        display->setPointListener(&listener);
        frame->addView(display);
        frame->idle();
        return display;
    }
    // A press, moves and the release, with the hover move a real mouse makes first.
    void drag(const CPoint& from, const std::vector<CPoint>& path, int64_t buttons = kLButton)
    {
        window->mouseMove(from, 0);
        window->mouseDown(from, buttons);
        for (const CPoint& p : path)
            window->mouseMove(p, buttons);
        // Releases where the last move ended. With an empty path this is a press and release on
        // the spot.
        window->mouseUp(path.empty() ? from : path.back(), buttons);
    }
    void doubleClick(const CPoint& where)
    {
        window->mouseMove(where, 0);
        // One press that already carries the double-click flag. No plain click comes before it, so
        // no begin or end from a first click gets into the log.
        window->mouseDown(where, kLButton | kDoubleClick);
        window->mouseUp(where, kLButton);
    }

    // Keep platform, frame, window in this order, because the constructor's initialisers run in
    // declaration order and each needs the one before. The same goes for log and listener.
    CHeadlessPlatform platform;
    CFrame* frame;
    CHeadlessFrame* window;
    Log log;
    CLoggingListener listener{&log};
};

// The envelope holds the expected points, and plays what an envelope made of them plays.
void expectEnvelope(DSP::CNPointEnvelope& envelope, const Expected& expected)
{
    // Compares the stored points first, then the sound of them. It changes the envelope's loop
    // mode, sample rate and play position, so call it after the edits. The 2 ms tolerance below is
    // one pixel of the axis.
    EXPECT_NEAR(envelope.getStartLevel(), expected.startLevel, 0.012f);
    // A wrong count ends this function here, which keeps the loop below from indexing past
    // expected.points. The calling test goes on.
    ASSERT_EQ(envelope.getNumPoints(), int(expected.points.size()));
    for (int i = 0; i < envelope.getNumPoints(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(envelope.getPoint(i)->timeMs, expected.points[size_t(i)].timeMs, 2.0);
        EXPECT_NEAR(envelope.getPoint(i)->level, expected.points[size_t(i)].level, 0.012f);
        EXPECT_NEAR(envelope.getPoint(i)->curve, expected.points[size_t(i)].curve, 0.05f);
    }
    // Rebuilt from the edited envelope's own points, so both must play alike. A difference means
    // an edit left the envelope in another state than adding the same points afresh would.
    auto reference = makeEnvelope(envelope.getStartLevel(), {});
    for (int i = 0; i < envelope.getNumPoints(); ++i) {
        const DSP::CNPointEnvelope::ENV_POINT* p = envelope.getPoint(i);
        reference->addPoint(-1, *p);
    }
    for (DSP::CNPointEnvelope* e : {&envelope, reference.get()}) {
        e->setLoopMode(false);
        e->setSampleRate(1000.0f);
        e->reset(0.0);
    }
    // Built from the nominal values instead of the edited ones, so pixel rounding shows up here
    // and the comparison below needs the wider 0.03.
    auto expectedEnvelope = makeEnvelope(expected.startLevel, expected.points);
    expectedEnvelope->setLoopMode(false);
    expectedEnvelope->setSampleRate(1000.0f);
    expectedEnvelope->reset(0.0);
    // At 1000 samples per second a block of 10 is 10 ms, so 120 blocks cover 1200 ms and run past
    // the last point of the scripts, at 900 ms at most.
    for (int block = 0; block < 120; ++block) {
        // Read once per round, because each call advances the envelope. All three envelopes have
        // to step together for the values to belong to the same time.
        const float played = envelope.processBlock(10);
        EXPECT_NEAR(played, expectedEnvelope->processBlock(10), 0.03f) << "at " << block * 10 << " ms";
        EXPECT_FLOAT_EQ(played, reference->processBlock(10));
    }
}

TEST_F(EnvelopeMouseTest, ScriptsEditTheEnvelope)
{
    // Up to 0.5 at 200 ms, to 1 at 500 ms, down to 0.2 at 800 ms.
    const std::vector<PointSpec> start = {{200, 0.5f, 0, 0}, {300, 1.0f, 0, 0}, {300, 0.2f, 0, 0}};
    // One script with the points and the complete notification list it must leave; an empty list
    // means that nothing may be reported.
    struct Case
    {
        const char* name;
        std::function<void(EnvelopeMouseTest&, Meruv_NPointEnvelopeDisplay&)> script;
        Expected expected;
        Log notifications;
    };
    // Expected times follow from the segment rule. Appending at 900 after a point at 800 gives
    // 100; inserting at 350 splits the 300 ms segment from 200 to 500 into 150 and 150.
    const Case cases[] = {
        {"double-click right of the last point appends there",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) { t.doubleClick(at(900, 0.5)); },
         {0.0f, {{200, 0.5f, 0, 0}, {300, 1.0f, 0, 0}, {300, 0.2f, 0, 0}, {100, 0.5f, 0, 0}}},
         {"added"}},
        {"double-click on the line inserts, the next point keeps its time",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) { t.doubleClick(at(350, 0.75)); },
         {0.0f, {{200, 0.5f, 0, 0}, {150, 0.75f, 0, 0}, {150, 1.0f, 0, 0}, {300, 0.2f, 0, 0}}},
         {"added"}},
        {"double-click on a handle or away from the line adds nothing",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             // The first click is on the handle of the point at 500 ms. The second is at 350 ms,
             // where the line is at 0.75, so 0.2 is far below it.
             t.doubleClick(at(500, 1.0));
             t.doubleClick(at(350, 0.2));
         },
         {0.0f, start},
         {}},
        {"drag right moves the time, the following point keeps its place",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             // The point goes from 200 to 250 ms and the next segment shrinks from 300 to 250, so
             // its end stays at 500. The log holds one perform more than there are moves.
             t.drag(at(200, 0.5), {at(230, 0.5), at(250, 0.5)});
         },
         {0.0f, {{250, 0.5f, 0, 0}, {250, 1.0f, 0, 0}, {300, 0.2f, 0, 0}}},
         {"begin", "perform", "perform", "perform", "end"}},
        {"drag past the following point stops at it",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) { t.drag(at(200, 0.5), {at(700, 0.5)}); },
         {0.0f, {{500, 0.5f, 0, 0}, {0, 1.0f, 0, 0}, {300, 0.2f, 0, 0}}},
         {"begin", "perform", "perform", "end"}},
        {"alt moves only the time",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             // The pointer also rises to 0.9, yet the level must stay 0.5. Only the 100 ms to the
             // right may count.
             t.drag(at(200, 0.5), {at(300, 0.9)}, kLButton | kAlt);
         },
         {0.0f, {{300, 0.5f, 0, 0}, {200, 1.0f, 0, 0}, {300, 0.2f, 0, 0}}},
         {"begin", "perform", "perform", "end"}},
        {"shift moves only the level",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             t.drag(at(200, 0.5), {at(300, 0.25)}, kLButton | kShift);
         },
         {0.0f, {{200, 0.25f, 0, 0}, {300, 1.0f, 0, 0}, {300, 0.2f, 0, 0}}},
         {"begin", "perform", "perform", "end"}},
        {"the start point moves in level only",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) { t.drag(at(0, 0.0), {at(100, 0.5)}); },
         {0.5f, start},
         {"begin", "perform", "perform", "end"}},
        {"delete from the menu gives the time to the next point",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             // The script answers in place of a user, so it has to be set before the press that
             // opens the menu. The title check guards the choice of entry 0.
             t.platform.setMenuScript([](COptionMenu* menu) {
                 EXPECT_STREQ(menu->getEntry(0)->getTitle(), "Delete Point");
                 return COptionMenuChoice{menu, 0};
             });
             // Removing the point at 500 ms merges its 300 ms into the next segment: 300 + 300 =
             // 600, so the last point stays at 800.
             t.window->mouseMove(at(500, 1.0), 0);
             t.window->mouseDown(at(500, 1.0), kRButton);
             t.window->mouseUp(at(500, 1.0), kRButton);
         },
         {0.0f, {{200, 0.5f, 0, 0}, {600, 0.2f, 0, 0}}},
         {"removed"}},
        {"delete on the start point makes the first point's level the start",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             // The point at 200 ms is used up as the new start: its level 0.5 becomes the start
             // level and its 200 ms join the next segment, 200 + 300 = 500.
             t.platform.setMenuScript([](COptionMenu* menu) { return COptionMenuChoice{menu, 0}; });
             t.window->mouseMove(at(0, 0.0), 0);
             t.window->mouseDown(at(0, 0.0), kRButton);
             t.window->mouseUp(at(0, 0.0), kRButton);
         },
         {0.5f, {{500, 1.0f, 0, 0}, {300, 0.2f, 0, 0}}},
         {"removed"}},
        {"a dismissed menu and a right press off the handles change nothing",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             // No menu script is set here, which stands for a dismissed menu. The second press is
             // at 650 ms, where the line is at 0.6, well away from 0.9 and from the handles.
             t.window->mouseDown(at(500, 1.0), kRButton);
             t.window->mouseUp(at(500, 1.0), kRButton);
             t.window->mouseDown(at(650, 0.9), kRButton);
             t.window->mouseUp(at(650, 0.9), kRButton);
         },
         {0.0f, start},
         {}},
        {"dragging far outside deletes nothing here",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay&) {
             // Goes far above the view and comes back to the handle, so an unchanged envelope
             // shows that the plain display kept the point. CDeletingDisplay covers the other
             // answer.
             t.drag(at(500, 1.0), {CPoint(at(500, 1.0).x, -300.0), at(500, 1.0)});
         },
         {0.0f, start},
         {"begin", "perform", "perform", "perform", "end"}},
        {"a middle press on the curve makes the segment straight",
         [](EnvelopeMouseTest& t, Meruv_NPointEnvelopeDisplay& display) {
             // Written straight into the envelope, so the display has to reload before it knows
             // the bend. Envelope point 2 is entry 3 of the display's list, because entry 0 is the
             // start point.
             display.getEnvelope()->getPoint(2)->curve = 4.0f;
             display.loadEnvelopePointsFromDSPEnvelope();
             const auto& points = display.getPoints();
             // Asks the display's own curve function for the half-way position, since a segment
             // bent by 4 does not pass through the middle of the straight line.
             const CPoint onCurve = display.getCurveCoordFunc()(points[2].handleRect.center(),
                                                                points[3].handleRect.center(), 4.0f, 0.5f);
             t.window->mouseMove(onCurve, 0);
             // There is no release: begin, perform and end must all come from the press itself.
             t.window->mouseDown(onCurve, kMButton);
         },
         {0.0f, start},
         {"begin", "perform", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's display first, so that the mouse events reach just the
        // new one.
        frame->removeAll(true);
        // Drops the previous case's menu answer, which would otherwise choose an entry in a case
        // that expects a dismissed menu.
        platform.setMenuScript(nullptr);
        auto envelope = makeEnvelope(0.0f, start);
        Meruv_NPointEnvelopeDisplay* display = addDisplay(envelope.get());
        // Cleared after the display is set up, so the log holds only what the script causes.
        log.clear();
        c.script(*this, *display);
        EXPECT_EQ(log, c.notifications);
        expectEnvelope(*envelope, c.expected);
        // The list always mirrors the envelope.
        EXPECT_EQ(display->getPoints().size(), size_t(envelope->getNumPoints()) + 1);
    }
}

TEST_F(EnvelopeMouseTest, CurveDragBendsAfterADeadZoneAndShiftSlowsWithoutAJump)
{
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}, {400.0, 0.0f, 0.0f, 0}});
    Meruv_NPointEnvelopeDisplay* display = addDisplay(envelope.get());
    const auto& points = display->getPoints();
    // The falling segment's middle.
    const CPoint middle = (points[1].handleRect.center() + points[2].handleRect.center());
    // The sum of both centres, halved. The segment is still straight, so this middle lies on the
    // line.
    const CPoint onCurve(middle.x / 2.0, middle.y / 2.0);
    window->mouseMove(onCurve, 0);
    // Stops the test if the hover missed the curve, as the drags below would then say nothing
    // about bending.
    ASSERT_EQ(display->getHoverKind(), Meruv_NPointEnvelopeDisplay::kHitCurve);
    window->mouseDown(onCurve, kLButton);
    window->mouseMove(onCurve + CPoint(0, -4), kLButton);
    EXPECT_EQ(envelope->getPoint(1)->curve, 0.0f) << "inside the dead zone";
    window->mouseMove(onCurve + CPoint(0, -40), kLButton);
    const float bent = envelope->getPoint(1)->curve;
    EXPECT_GT(bent, 0.5f);   // a falling segment: up raises the handle's value
    // Shift arrives: the curve stays where it is, then moves ten times slower than before.
    window->mouseMove(onCurve + CPoint(0, -41), kLButton | kShift);
    // Only one pixel was added, so the curve may hardly change. Applying the slower rate to the
    // whole 41 pixels of travel instead would pull it far back and fail here.
    EXPECT_NEAR(envelope->getPoint(1)->curve, bent, 0.2f);
    window->mouseMove(onCurve + CPoint(0, -60), kLButton | kShift);
    const float slow = envelope->getPoint(1)->curve;
    EXPECT_GT(slow, bent);
    // Letting go of shift must not jump either: the travel made at the slow rate may not be
    // counted again at full speed.
    window->mouseMove(onCurve + CPoint(0, -61), kLButton);
    EXPECT_NEAR(envelope->getPoint(1)->curve, slow, 0.2f);
    window->mouseUp(onCurve + CPoint(0, -61), kLButton);
    // The envelope plays the curve it shows.
    expectEnvelope(*envelope, {0.0f, {{500, 1.0f, 0, 0}, {400, 0.0f, envelope->getPoint(1)->curve, 0}}});
}

TEST_F(EnvelopeMouseTest, TempoSyncStoresDisplayTimesAtTheBaseTempo)
{
    auto envelope = makeEnvelope(0.0f, {{300.0, 0.5f, 0.0f, 0}});
    Meruv_NPointEnvelopeDisplay* display = addDisplay(envelope.get());
    display->mTempoSync = true;
    display->setTempo(120.0f);
    // Sync scales times by 120 / 128, so 1066.67 ms become 1000 on the axis and at() still fits.
    display->setDisplayTime(1000.0f * 128.0f / 120.0f);   // 1000 on the axis
    display->preCalculateDraw(0);
    // The point at 300 ms shows at 300 x 120 / 128 = 281.25 on the axis; add one 150 later.
    const double shown = 300.0 * 120.0 / 128.0;
    doubleClick(at(shown + 150.0, 0.5));
    ASSERT_EQ(envelope->getNumPoints(), 2);
    // The 150 axis units are stored as 150 x 128 / 120 = 160 ms.
    EXPECT_NEAR(envelope->getPoint(1)->timeMs, 150.0 * 128.0 / 120.0, 3.0);
}

TEST_F(EnvelopeMouseTest, DragAwayDeletesWhereTheSubclassAllowsIt)
{
    auto envelope = makeEnvelope(0.0f, {{200.0, 0.5f, 0.0f, 0}, {300.0, 1.0f, 0.0f, 0}});
    addDisplay(envelope.get(), true);
    log.clear();
    // Both moves are below the 120-pixel frame, but the log expects a single perform: the first
    // move removes the point and the second finds nothing to drag. The edit ends before the
    // removal is reported.
    drag(at(200, 0.5), {CPoint(at(200, 0.5).x, 250.0), CPoint(at(200, 0.5).x, 260.0)});
    ASSERT_EQ(envelope->getNumPoints(), 1);
    // The deleted point's 200 ms go to the next one, 200 + 300, so it stays at 500 ms.
    EXPECT_NEAR(envelope->getPoint(0)->timeMs, 500.0, 0.01);
    const Log expected = {"begin", "perform", "end", "removed"};
    EXPECT_EQ(log, expected);
}

TEST_F(EnvelopeMouseTest, DisabledDisplayIgnoresTheMouse)
{
    auto envelope = makeEnvelope(0.0f, {{200.0, 0.5f, 0.0f, 0}});
    Meruv_NPointEnvelopeDisplay* display = addDisplay(envelope.get());
    display->setEnvelopeEnabled(false);
    // Calls the display directly, not through the window, so that the returned result can be
    // checked as well as the untouched envelope.
    EXPECT_EQ(display->onMouseDown(at(200, 0.5), kLButton), kMouseDownNoTarget);
    EXPECT_EQ(display->onMouseMoved(at(300, 0.9), kLButton), kMouseDownNoTarget);
    EXPECT_EQ(display->onMouseDown(at(400, 0.5), kLButton | kDoubleClick), kMouseDownNoTarget);
    EXPECT_EQ(envelope->getNumPoints(), 1);
    EXPECT_EQ(envelope->getPoint(0)->timeMs, 200.0);
}

}   // namespace
