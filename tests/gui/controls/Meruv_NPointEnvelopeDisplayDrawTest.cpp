// The envelope display's drawing on a headless frame: time and beat grids with their fading steps,
// the level grid, line, glow, fill, play dot, lit and hovered handles, the value box and the
// readout text.
#include "Meruv_NPointEnvelopeDisplay.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "EnvelopeTestSupport.h"
#include "IOSBitmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace Meruv;
using EnvelopeTest::makeEnvelope;

namespace {

const CRect kViewRect = EnvelopeTest::kWideViewRect;
constexpr double kLeft = EnvelopeTest::kWideLeft;
constexpr double kTop = EnvelopeTest::kWideTop;
constexpr double kHeight = EnvelopeTest::kWideHeight;

class CReadoutFrame : public CFrame
{
public:
    CReadoutFrame(const CRect& size, void* platform) : CFrame(size, platform, nullptr) {}
    void setDataReadOutText(const char* text) override { readout = text; }
    std::string readout;
};

// Exposes the display lock, which an editor holds while it changes the envelope.
class CLockableDisplay : public Meruv_NPointEnvelopeDisplay
{
public:
    using Meruv_NPointEnvelopeDisplay::Meruv_NPointEnvelopeDisplay;
    Core::Threads::CriticalSection& lock() { return mDisplayLock; }
};

// A three-frame handle bitmap: frame 0 blue, frame 1 green, frame 2 red, each 8 x 8.
CBitmap* newHandleStrip(int frames)
{
    CBitmap* strip = new CBitmap();
    strip->setSize(8, 8 * frames);
    const CColor colours[] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
    CDrawContext* context = strip->getDrawContext();
    for (int k = 0; k < frames; ++k) {
        context->setFillColor(colours[k]);
        context->drawRect(CRect(0, 8 * k, 8, 8 * (k + 1)), kDrawFilled);
    }
    return strip;
}

class EnvelopeDrawTest : public ::testing::Test
{
protected:
    EnvelopeDrawTest()
        : frame(new CReadoutFrame(CRect(0, 0, 520, 120), &platform)), window(platform.getLastFrame())
    {
        frame->setBackgroundColor(kBlackCColor);
    }
    ~EnvelopeDrawTest() override
    {
        frame->removeAll(true);
        frame->forget();
        if (strip)
            strip->forget();
    }
    // A display with the display time fixed at 1000 (2 ms per pixel), drawn once.
    CLockableDisplay* addDisplay(DSP::CNPointEnvelope* envelope, CBitmap* handles = nullptr,
                                 bool threeFrames = true)
    {
        auto* display = new CLockableDisplay(kViewRect, envelope, handles, threeFrames);
        display->mShadowWidth = 0.0f;
        display->setDisplayTime(1000.0f);
        display->preCalculateDraw(0);
        frame->addView(display);
        tick();
        return display;
    }
    void tick() { frame->idle(); }
    CColor at(double x, double y) const { return window->windowPixel(int(x), int(y)); }
    // Any ink in a rectangle of the window.
    int inkIn(int left, int top, int right, int bottom) const
    {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const CColor c = window->windowPixel(x, y);
                ink += c.red + c.green + c.blue > 60;
            }
        return ink;
    }

    CHeadlessPlatform platform;
    CReadoutFrame* frame;
    CHeadlessFrame* window;
    CBitmap* strip = nullptr;
};

TEST_F(EnvelopeDrawTest, LockedPointListSkipsTheDrawingAndAsksAgain)
{
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}});
    CLockableDisplay* display = addDisplay(envelope.get());
    CDrawContext* context = new CDrawContext(nullptr, nullptr, nullptr);
    context->clear();
    std::atomic<bool> held{false}, release{false};
    std::thread editor([&] {
        display->lock().enter();
        held = true;
        while (!release)
            std::this_thread::yield();
        display->lock().leave();
    });
    while (!held)
        std::this_thread::yield();
    display->setDirty(false);
    display->draw(context);
    release = true;
    editor.join();
    EXPECT_TRUE(display->isDirty());
    IOSBitmap* buffer = context->getPixelBuffer();
    int ink = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 511; ++x)
            ink += buffer->getPixelPtr()[size_t(y) * buffer->getBytesPerRow() + size_t(x) * 4 + 3] != 0;
    EXPECT_EQ(ink, 0);
    context->forget();
}

TEST_F(EnvelopeDrawTest, TimeGridStepsUpAndFadesEveryOtherLine)
{
    // 1 ms is 0 pixels, so the step grows to 50 ms (25 pixels) with a fade of 0: lines at 100,
    // 200, ... ms at full strength, those at 50, 150, ... invisible, labels likewise.
    auto envelope = makeEnvelope(0.0f, {});
    addDisplay(envelope.get());
    const double rowInArea = kTop + 0.4 * kHeight;   // between the 75 % and 50 % lines
    for (int ms : {100, 200, 300, 400}) {
        SCOPED_TRACE(ms);
        const double x = kLeft + ms / 2;
        EXPECT_GT(at(x, rowInArea).blue, 20) << "line";
        EXPECT_GT(inkIn(int(x) - 10, 100, int(x) + 10, 111), 5) << "label";
    }
    for (int ms : {50, 150, 250}) {
        SCOPED_TRACE(ms);
        const double x = kLeft + ms / 2;
        EXPECT_EQ(at(x, rowInArea).blue, 0);
        EXPECT_EQ(inkIn(int(x) - 6, 100, int(x) + 6, 111), 0);
    }
}

TEST_F(EnvelopeDrawTest, BeatGridDoublesItsUnitAndMarksTheBeats)
{
    // Tempo 128, display time 2000 over 500 pixels: a thirty-second is 14 pixels, so lines come
    // every sixteenth (29 pixels), the odd ones faded to 14/15, every beat 1.5 wide.
    auto envelope = makeEnvelope(0.0f, {});
    CLockableDisplay* display = addDisplay(envelope.get());
    display->mTempoSync = true;
    display->setTempo(128.0f);
    display->setDisplayTime(2000.0f);
    display->preCalculateDraw(0);
    display->setDirty(true);
    tick();
    const double row = kTop + 0.4 * kHeight;
    auto column = [](int sixteenths) {
        return kLeft + int(float(sixteenths) * 2.0f * 58.59375f / 2000.0f * 500.0f);
    };
    const int beat = at(column(4), row).blue;   // n = 8: a beat
    const int second = at(column(2), row).blue;
    const int first = at(column(1), row).blue;
    EXPECT_GT(beat, second + 20);
    EXPECT_GT(second, 0);
    EXPECT_GT(first, 0);
    EXPECT_LE(first, second);
    EXPECT_GT(inkIn(int(column(4)) - 6, 100, int(column(4)) + 6, 111), 3);
}

TEST_F(EnvelopeDrawTest, LevelGridLabelsSitAboveTheirLines)
{
    auto envelope = makeEnvelope(0.0f, {});
    addDisplay(envelope.get());
    for (double level : {0.75, 0.5, 0.25}) {
        SCOPED_TRACE(level);
        const double lineRow = std::floor(kTop + (1.0 - level) * kHeight) + 0.5;
        EXPECT_GT(at(300, lineRow).blue, 5) << "line";
        EXPECT_GT(inkIn(8, int(lineRow) - 9, 30, int(lineRow)), 5) << "label above";
    }
    EXPECT_EQ(inkIn(8, 7, 40, int(kTop) + 10), 0) << "no 100 %";
    EXPECT_GT(inkIn(8, int(kTop + kHeight) - 8, 30, int(kTop + kHeight)), 5) << "0 % at the bottom";
}

TEST_F(EnvelopeDrawTest, LineFillAndPlayDot)
{
    // From 0 up to 1 over 500 ms (250 pixels), then down to 0 over 500 ms.
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}, {500.0, 0.0f, 0.0f, 0}});
    CLockableDisplay* display = addDisplay(envelope.get());
    const CPoint middle(kLeft + 125.0, kTop + kHeight / 2.0);
    const CColor line = at(middle.x, middle.y);
    EXPECT_GT(line.red, 100);
    EXPECT_GT(line.red, line.blue + 60);
    EXPECT_LT(at(middle.x, middle.y + 20.0).red, 20) << "no fill";

    display->mFillUnderCurve = true;
    display->mLineColor = CColor{0, 200, 0, 255};
    display->setEnvelopePosition(1, 0.5f);
    display->setDirty(true);
    tick();
    EXPECT_GT(at(middle.x, middle.y).green, 150) << "the line's own colour";
    const CColor fill = at(middle.x, middle.y + 20.0);
    EXPECT_GT(fill.red, 30);
    EXPECT_GT(fill.red, fill.blue);
    // Segment 1 is played halfway: the dot sits at its middle.
    const CPoint dot = display->getPlayDot();
    EXPECT_NEAR(dot.x, kLeft + 375.0, 1.0);
    EXPECT_NEAR(dot.y, middle.y, 1.0);
    const CColor red = at(dot.x, dot.y);
    EXPECT_GT(red.red, 200);
    EXPECT_LT(red.green, 60);

    // A centre baseline fills up to the middle only.
    display->mCentreBaseline = true;
    display->setDirty(true);
    tick();
    EXPECT_LT(at(kLeft + 30.0, kTop + kHeight - 5.0).red, 20);
}

TEST_F(EnvelopeDrawTest, HandlesLightWhenPassedDimWhenDisabled)
{
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}, {400.0, 0.5f, 0.0f, 0}});
    strip = newHandleStrip(3);
    CLockableDisplay* display = addDisplay(envelope.get(), strip);
    const CPoint first = display->getPoints()[1].handleRect.center();
    const CPoint second = display->getPoints()[2].handleRect.center();
    EXPECT_GT(at(first.x, first.y).blue, 120);
    EXPECT_LT(at(first.x, first.y).red, 40);

    // Passing point 0 lights its handle for three drawings.
    display->setEnvelopePosition(0, 0.5f);
    display->setEnvelopePosition(1, 0.1f);
    for (int drawing = 0; drawing < 3; ++drawing) {
        display->setDirty(true);
        tick();
        EXPECT_GT(at(first.x, first.y).red, 120) << drawing;
    }
    display->setDirty(true);
    tick();
    EXPECT_LT(at(first.x, first.y).red, 40);
    EXPECT_LT(at(second.x, second.y).red, 40);

    display->setEnvelopeEnabled(false);
    tick();
    EXPECT_LT(at(second.x, second.y).blue, 100);   // alpha 50 over the line
    EXPECT_GT(at(second.x, second.y).blue, 20);
}

TEST_F(EnvelopeDrawTest, TwoFrameBitmapHasNoLitFrameAndCirclesTakeThePointColour)
{
    auto envelope = makeEnvelope(0.0f, {{500.0, 1.0f, 0.0f, 0}});
    strip = newHandleStrip(2);
    CLockableDisplay* display = addDisplay(envelope.get(), strip, false);
    const CPoint handle = display->getPoints()[1].handleRect.center();
    display->setEnvelopePosition(0, 0.5f);
    display->setEnvelopePosition(1, 0.0f);
    display->setDirty(true);
    tick();
    EXPECT_LT(at(handle.x, handle.y).red, 40);
    EXPECT_GT(at(handle.x, handle.y).blue, 120);

    auto plain = makeEnvelope(0.0f, {{500.0, 0.5f, 0.0f, 0}});
    frame->removeAll(true);
    CLockableDisplay* circles = addDisplay(plain.get());
    circles->mPointColor = CColor{0, 0, 255, 255};
    circles->setDirty(true);
    tick();
    const CPoint centre = circles->getPoints()[1].handleRect.center();
    EXPECT_GT(at(centre.x, centre.y).blue, 200);
}

TEST_F(EnvelopeDrawTest, HoverShowsTheValueBoxAndReadout)
{
    auto envelope = makeEnvelope(0.0f, {{250.0, 0.75f, 0.0f, 0}, {400.0, 0.2f, -3.5f, 0}});
    CLockableDisplay* display = addDisplay(envelope.get());
    const CRect handle = display->getPoints()[1].handleRect;
    window->mouseMove(handle.center(), 0);
    tick();
    EXPECT_EQ(frame->readout, "Time: 250.00 ms / Level: 75.00%");
    // The box right of the handle: dark with yellow text, two lines.
    EXPECT_GT(inkIn(int(handle.right) + 2, int(handle.top) + 1, int(handle.right) + 60, int(handle.top) + 23),
              20);
    EXPECT_EQ(window->getCursor(), kCursorDefault);

    // The start point: one line, its level.
    window->mouseMove(display->getPoints()[0].handleRect.center(), 0);
    tick();
    EXPECT_EQ(frame->readout, "Level: 0.00%");

    // The curve of the second segment, in the middle of its width: up-down cursor.
    const CPoint a = display->getPoints()[1].handleRect.center();
    const CPoint b = display->getPoints()[2].handleRect.center();
    const CPoint onCurve = display->getCurveCoordFunc()(a, b, -3.5f, 0.5f);
    window->mouseMove(onCurve, 0);
    tick();
    EXPECT_EQ(frame->readout, "Curve: -35.00%");
    EXPECT_EQ(window->getCursor(), kCursorVSize);

    window->mouseExit(CPoint(515, 115));
    EXPECT_EQ(frame->readout, "");
    EXPECT_EQ(display->getHoverPoint(), nullptr);
}

TEST_F(EnvelopeDrawTest, ValueBoxNearTheEdgeMovesInside)
{
    // The last point at the right edge: its box would leave the view, so it is moved left.
    auto envelope = makeEnvelope(0.0f, {{990.0, 0.95f, 0.0f, 0}});
    CLockableDisplay* display = addDisplay(envelope.get());
    const CRect handle = display->getPoints()[1].handleRect;
    window->mouseMove(handle.center(), 0);
    tick();
    EXPECT_GT(inkIn(int(handle.left) - 60, int(handle.top), int(handle.left) - 2, int(handle.top) + 20), 20);
    EXPECT_EQ(inkIn(511, 0, 520, 120), 0);
}

}   // namespace
