// The Vocorra editor on a headless frame: the speed knob with and without Sync, the page switch,
// the envelope displays' musical length, grid snapping and protected points, the length menus,
// Play, zoom and the follower display's grid, with synthetic events and pixels.
#include "CFXVocorraEditor.h"
#include "../../../support/LabelledBackground.h"
#include "CAllInOneRenderer.h"
#include "CBitmap.h"
#include "CDisplayOptionMenu.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CMenuItem.h"
#include "CVocorraButton.h"
#include "CVocorraDisplaySwitch.h"
#include "CVocorraEnvelopeDisplay.h"
#include "CVocorraEnvelopeFollowerDisplay.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_TextEdit.h"
#include "ReadoutTestFrame.h"
#include "VocorraEffectFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Vocorra;
using namespace VocorraTest;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

// Holds an effect and its editor, opened in a frame without a real window. Tests change the
// effect, the editor or synthetic mouse input, then call idle where the views catch up on a timer
// tick.
class VocorraEditorTest : public ::testing::Test
{
protected:
    VocorraEditorTest()
        : effect(makeEffect()), frame(new TestSupport::CReadoutTestFrame(CRect(0, 0, 700, 440), &platform)),
          window(platform.getLastFrame())
    {
        editor = static_cast<CFXVocorraEditor*>(effect->getEditor());
        editor->remember();   // the frame's reference; the effect keeps its own
        editor->setViewSize(CRect(0, 0, 700, 440));
        frame->addView(editor);
        editor->notifyOpen();
        frame->idle();
    }
    ~VocorraEditorTest() override
    {
        // The views leave the frame while the effect and the platform still exist; those two
        // members are destroyed after this body has run.
        frame->removeAll(true);
        frame->forget();
    }

    std::string speedText() const { return editor->getSpeedBox()->getText(); }
    // Chooses the entry titled choice in the next menu that opens.
    void chooseInMenu(const char* choice)
    {
        // The script has to be set before the press that opens the menu. It keeps the bare
        // pointer, so choice must outlive that press, as a string literal does. If no title
        // matches, the answer stays as default constructed.
        platform.setMenuScript([choice](Meruv::COptionMenu* menu) {
            Meruv::COptionMenuChoice answer;
            const std::vector<Meruv::CMenuItem*>& items = menu->getItems();
            for (size_t i = 0; i < items.size(); ++i) {
                if (std::string(items[i]->getTitle()) == choice) {
                    answer.menu = menu;
                    answer.index = int32_t(i);
                }
            }
            return answer;
        });
    }

    // The order of these members matters: the frame is built with the platform's address, and
    // window asks the platform for the frame created last, so each must come after what it uses.
    Meruv::CHeadlessPlatform platform;
    std::unique_ptr<CFXVocorra> effect;
    TestSupport::CReadoutTestFrame* frame;
    Meruv::CHeadlessFrame* window;
    CFXVocorraEditor* editor;
};

}   // namespace

TEST_F(VocorraEditorTest, SyncSwitchesTheSpeedKnobBetweenNoteLengthsAndHertz)
{
    Meruv::Meruv_AnimKnob* knob = editor->getSpeedKnob();
    ASSERT_NE(knob, nullptr);
    set(*effect, kSpeedSync, 0.0f);
    set(*effect, kSpeed, 2.0f);
    // The knob follows a change made on this thread at once, whereas the readout text is read
    // after an idle tick.
    EXPECT_FALSE(knob->getUseSteps());
    EXPECT_FLOAT_EQ(knob->getRange(), 200.0f);
    EXPECT_EQ(knob->getAttachedProperty(), effect->getParameterProperty(kSpeed));
    frame->idle();
    EXPECT_EQ(speedText(), "2.00Hz");

    set(*effect, kSpeedSync, 1.0f);
    EXPECT_TRUE(knob->getUseSteps());
    // The steps are the values 0 to 24: "off" and the 24 note lengths.
    EXPECT_EQ(knob->getNumSteps(), 25);
    EXPECT_FLOAT_EQ(knob->getRange(), 800.0f);
    EXPECT_EQ(knob->getAttachedProperty(), effect->getParameterProperty(kSpeedSynced));
    EXPECT_EQ(editor->getSpeedBox()->getAttachedProperty(), effect->getParameterProperty(kSpeedSynced));
    struct Case
    {
        float index;
        const char* text;
    };
    for (const Case& c : {Case{0.0f, "off"}, Case{1.0f, "1/4"}, Case{24.0f, "32/1T"}}) {
        set(*effect, kSpeedSynced, c.index);
        frame->idle();
        EXPECT_EQ(speedText(), c.text);
    }

    // Sync automated on the audio thread reaches the knob at the next idle tick.
    std::thread audio([this] { set(*effect, kSpeedSync, 0.0f); });
    // Joining first makes sure that the value has been set. The knob still being stepped then
    // shows that the switch waits for the idle tick, and not that the thread was late.
    audio.join();
    EXPECT_TRUE(knob->getUseSteps());
    editor->onIdle();
    EXPECT_FALSE(knob->getUseSteps());
}

TEST_F(VocorraEditorTest, ThePageSwitchShowsOnePageAndTheChunkKeepsIt)
{
    CVocorraDisplaySwitch* pages = editor->getPageSwitch();
    ASSERT_NE(pages, nullptr);
    // The button's rectangle is relative to the switch, so the switch's own corner is added to get
    // a point in the coordinates the switch expects.
    const CRect second = pages->getButton(1)->getViewSize();
    const CPoint onSecond(pages->getViewSize().left + second.center().x,
                          pages->getViewSize().top + second.center().y);
    // A right press does nothing.
    EXPECT_EQ(pages->onMouseDown(onSecond, Meruv::kRButton), Meruv::kMouseDownNoTarget);
    EXPECT_EQ(editor->getActiveDisplay(), 0);
    EXPECT_EQ(pages->onMouseDown(onSecond, Meruv::kLButton), Meruv::kMouseDownTakenNoCapture);
    EXPECT_EQ(editor->getActiveDisplay(), 1);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(editor->getPage(k)->getVisibleFlag(), k == 1);
        EXPECT_EQ(pages->getButton(k)->isOn(), k == 1);
    }
    // Saved with the next chunk and shown by the editor of the instance that loads it.
    auto other = makeEffect();
    // The chunk is loaded before the other editor is asked for, so that editor has to take its
    // page from the effect, without any click.
    load(*other, EffectChunks::of(*effect));
    EXPECT_EQ(other->getActiveDisplay(), 1);
    auto* otherEditor = static_cast<CFXVocorraEditor*>(other->getEditor());
    EXPECT_EQ(otherEditor->getActiveDisplay(), 1);
    EXPECT_TRUE(otherEditor->getPage(1)->getVisibleFlag());
    EXPECT_FALSE(otherEditor->getPage(0)->getVisibleFlag());
}

TEST_F(VocorraEditorTest, EnvelopeDisplaysShowTheirLengthAtTheTempo)
{
    struct Case
    {
        float tempo;
        float displayMs;
    };
    // One bar is four quarters: 2000 ms at 120 BPM. At 90 BPM it is 2666.67 ms, and the expected
    // 2666 shows that the display cuts the length to whole milliseconds.
    CVocorraEnvelopeDisplay* display = editor->getEnvelopeDisplay(0);
    ASSERT_NE(display, nullptr);
    effect->setEnvelopeTableLengthIndex(0, 2);   // "1 Bar"
    // The length was set on the effect directly, past the menu, so the editor is told to read its
    // state again.
    editor->presetLoadDone();
    for (const Case& c : {Case{120.0f, 2000.0f}, Case{90.0f, 2666.0f}, Case{60.0f, 4000.0f}}) {
        SCOPED_TRACE(c.tempo);
        effect->setTempo(c.tempo);
        Tarsis::CHostTimeInfo time = transport(false, 0.0, c.tempo);
        play(*effect, Stereo(44), time);
        // The converted value is the real time: at 120 BPM the display holds 1875 ms, and 1875 *
        // 128 / 120 gives 2000.
        editor->onIdle();
        // The display keeps its time on the axis of 128 BPM.
        EXPECT_NEAR(display->getDisplayTime() * 128.0f / c.tempo, c.displayMs, 0.01f);
    }
}

TEST_F(VocorraEditorTest, ChoosingALengthStretchesTheEnvelopeAndTheDisplay)
{
    CDisplayOptionMenu* menu = editor->getLengthMenu(1);
    ASSERT_NE(menu, nullptr);
    DSP::CNPointEnvelope& envelope = effect->getEnvelope(1);
    const int before = CFXVocorra::getLengthTableInfo(effect->getEnvelopeLengthIndex(1)).quarterNotes;
    // The last point is read at getNumPoints() - 1, which would be -1 for an empty envelope.
    ASSERT_GT(envelope.getNumPoints(), 0);
    const double lastBefore = envelope.getPoint(envelope.getNumPoints() - 1)->timeMs;
    chooseInMenu("4 Bars");
    // The second envelope's page is brought to the front before its menu is pressed.
    editor->setActiveDisplay(1);
    frame->idle();
    menu->onMouseDown(menu->getViewSize().center(), Meruv::kLButton);
    EXPECT_EQ(effect->getEnvelopeLengthIndex(1), 4);
    EXPECT_EQ(editor->getEnvelopeDisplay(1)->getQuarterNotes(), 16);
    // Points keep their musical place, so their times grow with the length: going from 4 to 16
    // quarters, a point at 500 ms would move to 2000 ms.
    EXPECT_NEAR(envelope.getPoint(envelope.getNumPoints() - 1)->timeMs, lastBefore * 16.0 / before, 1e-3);
    EXPECT_NEAR(editor->getEnvelopeDisplay(1)->getDisplayTime() * 128.0f / 120.0f, 8000.0f, 0.01f);
}

TEST_F(VocorraEditorTest, PlayOffRewindsTheEnvelopes)
{
    Tarsis::CHostTimeInfo time = transport(false);
    // A quarter of a second is enough to move the envelope off its start even though the host's
    // transport stands still.
    play(*effect, Stereo(44100 / 4), time);   // stopped, playing on its own
    int segment = 0;
    float fraction = 0.0f;
    effect->getEnvelope(0).getCurrentPosition(segment, fraction);
    EXPECT_GT(segment + fraction, 0.0f);
    // Both the play state and the rewind take effect inside setValue; no audio is processed before
    // the checks.
    editor->getPlayProperty()->setValue(0.0f);
    EXPECT_FALSE(effect->getPlayState());
    effect->getEnvelope(0).getCurrentPosition(segment, fraction);
    EXPECT_EQ(segment, 0);
    EXPECT_FLOAT_EQ(fraction, 0.0f);
    editor->getPlayProperty()->setValue(1.0f);
    EXPECT_TRUE(effect->getPlayState());
}

TEST_F(VocorraEditorTest, ARightClickKeepsTheOnlyPoint)
{
    CVocorraEnvelopeDisplay* display = editor->getEnvelopeDisplay(0);
    const int points = effect->getEnvelope(0).getNumPoints();
    ASSERT_GE(display->getPoints().size(), 2u);
    // The display's list begins with the start level, which the envelope does not count as a
    // point. The last handle therefore belongs to the envelope's last point.
    const CRect handle = display->getPoints().back().handleRect;
    EXPECT_EQ(display->onMouseDown(handle.center(), Meruv::kRButton), Meruv::kMouseDownCaptured);
    display->onMouseUp(handle.center(), Meruv::kRButton);
    EXPECT_EQ(effect->getEnvelope(0).getNumPoints(), points);
    // Presses on nothing are taken and change nothing.
    EXPECT_EQ(display->onMouseDown(CPoint(display->getViewSize().left + 2, display->getViewSize().top + 2),
                                   Meruv::kLButton),
              Meruv::kMouseDownCaptured);
}

TEST_F(VocorraEditorTest, DraggedPointsSnapToSixteenthsButNotToTheStart)
{
    // One bar at 120 BPM over the display: a sixteenth is 125 ms (117.1875 on the 128 BPM axis).
    effect->setEnvelopeTableLengthIndex(0, 2);
    DSP::CNPointEnvelope& envelope = effect->getEnvelope(0);
    {
        // The lock covers the whole replacement, from clearing to the last point, and ends with
        // this scope before the editor reads the result. The two durations, 900 and 1100 ms, fill
        // the 2000 ms bar.
        DSP::CNPointEnvelope::CLockedPoints locked(envelope);
        envelope.clearPoints();
        envelope.setStartLevel(0.0f, true);
        envelope.addPoint(-1, {0, 900.0, 1.0f, 0.0f, 0});
        envelope.addPoint(-1, {0, 1100.0, 0.0f, 0.0f, 1});
    }
    editor->presetLoadDone();
    CVocorraEnvelopeDisplay* display = editor->getEnvelopeDisplay(0);
    // The display time is on the 128 BPM axis, 1875 ms for this bar. The factor 120 / 128 turns
    // that into pixels per real millisecond, the same as width / 2000.
    const double pixelsPerMs = display->getInnerRect().width() / display->getDisplayTime() * 120.0 / 128.0;
    struct Case
    {
        double toMs;         // where the mouse takes the point
        double expectedMs;   // where it lands
    };
    const Case cases[] = {
        {630.0, 625.0},   // 0.6 pixel from the fifth sixteenth: snaps
        {690.0, 690.0},   // between lines: stays
        {4.0, 4.0},       // near the start: never snaps there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toMs);
        frame->idle();
        // The handle and the time are read anew in each round, since the previous case has moved
        // the point. Handle 1 is envelope point 0, because handle 0 is the start.
        const CRect handle = display->getPoints()[1].handleRect;
        const double fromMs = envelope.getPoint(0)->timeMs;
        const CPoint start = handle.center();
        const CPoint end(start.x + (c.toMs - fromMs) * pixelsPerMs, start.y);
        display->onMouseDown(start, Meruv::kLButton);
        display->onMouseMoved(CPoint(start.x + 1, start.y), Meruv::kLButton);
        display->onMouseMoved(end, Meruv::kLButton);
        display->onMouseUp(end, Meruv::kLButton);
        // Four pixels of tolerance allow for the mouse's coarse steps, but they are too wide to
        // tell a snapped point from a free one; the checks below do that.
        EXPECT_NEAR(envelope.getPoint(0)->timeMs, c.expectedMs, 4.0 / pixelsPerMs);
        if (c.expectedMs == 625.0) {
            EXPECT_NEAR(envelope.getPoint(0)->timeMs, 625.0, 0.01);
        } else {
            // The remainder is the distance to the nearest sixteenth: -60 for 690 ms and 4 for 4
            // ms. A point that had snapped to the start would give 0 and fail here.
            EXPECT_GT(std::fabs(std::remainder(envelope.getPoint(0)->timeMs, 125.0)), 0.01);
        }
    }
}

TEST_F(VocorraEditorTest, ZoomSetsTheFollowersTimeAndTheGridFollows)
{
    CVocorraEnvelopeFollowerDisplay* follower = editor->getFollowerDisplay();
    ASSERT_NE(follower, nullptr);
    // The zoom starts at 0.65, which shows 0.35 * 7400 + 100 = 2690 ms. The scale runs backwards:
    // full zoom shows the shortest time.
    EXPECT_FLOAT_EQ(follower->getVisibleTime(), (1.0f - 0.65f) * 7400.0f + 100.0f);
    editor->getZoomProperty()->setValue(1.0f);
    EXPECT_FLOAT_EQ(follower->getVisibleTime(), 100.0f);
    editor->getZoomProperty()->setValue(0.0f);
    EXPECT_FLOAT_EQ(follower->getVisibleTime(), 7500.0f);
    EXPECT_EQ(follower->getTraceRect().width(), 346.0);

    struct Case
    {
        float visibleMs;
        float stepMs;
        int spacing;
        float fade;
    };
    // The spacing is the step in pixels, cut to a whole number: 346 * 1000 / 7500 = 46.13 gives
    // 46, and 346 * 12 / 100 = 41.52 gives 41. Doubling the visible time doubles the step and
    // leaves spacing and fade alone. The expected fades match (spacing - 25) / 25.
    for (const Case& c : {Case{7500.0f, 1000.0f, 46, 0.84f}, Case{100.0f, 12.0f, 41, 0.64f},
                          Case{15000.0f, 2000.0f, 46, 0.84f}}) {
        SCOPED_TRACE(c.visibleMs);
        const auto step = CVocorraEnvelopeFollowerDisplay::gridStep(c.visibleMs, 346.0);
        EXPECT_FLOAT_EQ(step.stepMs, c.stepMs);
        EXPECT_EQ(step.spacing, c.spacing);
        EXPECT_NEAR(step.fade, c.fade, 1e-6);
    }

    // On pixels: at 7500 ms the even lines (2000, 4000, 6000 ms) stand at full strength.
    editor->setActiveDisplay(2);
    frame->idle();
    const CRect page = editor->getPage(2)->getViewSize();
    const CRect trace = follower->getTraceRect();
    const double y = page.top + trace.top + 20.0;
    for (int ms : {2000, 4000, 6000}) {
        SCOPED_TRACE(ms);
        // The offset is cut to a whole pixel before the corners are added: 2000 ms lies at 92.27,
        // so its line is sought at 92. The trace rectangle is relative to the page, hence both
        // left edges.
        const int x = int(std::floor(page.left + trace.left + std::trunc(346.0 * ms / 7500.0)));
        const Meruv::CColor line = window->windowPixel(x, int(y));
        // Ten pixels to the right is clear of the next line, which is about 46 pixels away.
        const Meruv::CColor beside = window->windowPixel(x + 10, int(y));
        EXPECT_GT(line.red + line.green + line.blue, beside.red + beside.green + beside.blue + 20);
    }
}

TEST_F(VocorraEditorTest, FollowerDataReachesItsPicture)
{
    editor->setActiveDisplay(2);
    frame->idle();
    set(*effect, kFolwr1Boost, 4.0f);
    Tarsis::CHostTimeInfo time = transport(true);
    // Forty rounds of 0.1 s make four seconds of sound. A round holds 44 whole cycles of 440 Hz,
    // so repeating it causes no jump, and the idle tick after it lets the display take up the new
    // data.
    for (int block = 0; block < 40; ++block) {
        play(*effect, stereoOf(tone(440.0, 0.8, kEffectRate, 4410)), time);
        frame->idle();
    }
    const auto* renderer = editor->getFollowerDisplay()->getRenderer();
    ASSERT_GT(renderer->getNumRenderPoints(), 0);
    // The array is read up to getNumRenderPoints(), which was checked to be above zero; a trace
    // that is drawn but flat would still fail the level check at the end.
    const float* levels = renderer->getDrawnMaxima(Meruv::CAllInOneRenderer::kTrace1);
    float highest = 0.0f;
    for (long i = 0; i < renderer->getNumRenderPoints(); ++i) {
        highest = std::max(highest, levels[i]);
    }
    EXPECT_GT(highest, 0.3f);
}

// The rectangle is left, top, right and bottom in the editor's coordinates, so it has to change
// together with the layout of the knob.
TEST_F(VocorraEditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: Formant under its knob.
    LabelledBackground::expectNamesClearOfViews(*editor, {330, 369, 370, 378});
}
