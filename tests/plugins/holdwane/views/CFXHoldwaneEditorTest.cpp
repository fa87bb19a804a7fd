// The whole Holdwane editor view on a headless frame of the shell's size, made by its effect: the
// layout and the bundle's images, the main display's tabs, side and mod views driven by synthetic
// mouse events, the time display on a fake ring and clock, the record-length row of the system
// page, the editor's messages from processing and the chunk's "ActiveTab".
#include "CFXHoldwaneEditor.h"
#include "../../../support/LabelledBackground.h"
#include "CBitmap.h"
#include "CDisplayTopMenu.h"
#include "CFreezStepEnvelope.h"
#include "CHoldwaneResetButton.h"
#include "CHoldwanebufferSize_Syspage.h"
#include "CMainDisplay.h"
#include "CModView.h"
#include "CSettingStore.h"
#include "CSideView.h"
#include "CTimeDisplay.h"
#include "ContentLocation.h"
#include "DisplayColors.h"
#include "HoldwaneDisplayColors.h"
#include "HoldwaneSyncTimes.h"
#include "HoldwaneTestEffect.h"
#include "HoldwaneViewTestSupport.h"

#include <algorithm>
#include <cmath>
#include <thread>

using namespace Meruv;
using namespace Holdwane;
using namespace HoldwaneViewTest;

namespace {

constexpr double kDisplayLeft = 140.0;
constexpr double kDisplayTop = 71.0;

std::vector<char> chunkOf(CFXHoldwane& effect)
{
    char* data = nullptr;
    long length = 0;
    effect.getDataChunk(&data, length);
    return std::vector<char>(data, data + length);
}

int storedTab(CFXHoldwane& effect)
{
    std::vector<char> chunk = chunkOf(effect);
    CSettingStore store;
    EXPECT_TRUE(store.setSettings(chunk.data(), long(chunk.size())));
    return store.checkSetting("ActiveTab") ? store.getInt32("ActiveTab") : -1;
}

CPoint centreOf(const CRect& rect)
{
    return CPoint((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
}

// The effect's editor in a frame of the shell's size, open as the wrapper opens it.
class EditorTest : public ViewFixture
{
protected:
    EditorTest() : ViewFixture(CRect(0, 0, 700, 440))
    {
        editor = static_cast<CFXHoldwaneEditor*>(effect->getEditor());
        open(editor);
    }
    ~EditorTest() override
    {
        editor->clearEditorOpen();
        frame->removeAll(true);
    }

    void open(CFXHoldwaneEditor* view)
    {
        view->setViewSize(CRect(0, 0, 700, 440));
        view->remember();   // the frame's reference; the effect keeps its own
        frame->addView(view);
        view->notifyOpen();
        redrawAll();
    }

    CMainDisplay* display() const { return editor->getMainDisplay(); }
    // A point of the main display (its own coordinates) in the frame.
    static CPoint inDisplay(const CPoint& point)
    {
        return CPoint(point.x + kDisplayLeft, point.y + kDisplayTop);
    }
    CPoint tabCentre(int tab) const { return inDisplay(centreOf(display()->getTopMenu()->getTabRect(tab))); }
    void clickTab(int tab)
    {
        window->click(tabCentre(tab), kLButton);
        tick();
    }
    bool shows(int tab, int slot) const
    {
        CView* view = display()->getView(tab, slot);
        return view != nullptr && view->getVisibleFlag();
    }
    Tarsis::ParameterProperty* parameter(int row) { return effect->getParameterProperty(row); }
    // Blocks of 64 frames of a quiet signal on a running transport at 120 BPM.
    void play(int blocks)
    {
        std::vector<float> left(64);
        std::vector<float> right(64);
        for (int k = 0; k < blocks; ++k) {
            std::fill(left.begin(), left.end(), 0.1f);
            std::fill(right.begin(), right.end(), 0.1f);
            float* in[2] = {left.data(), right.data()};
            float* out[2] = {left.data(), right.data()};
            Tarsis::CHostTimeInfo time;
            time.samplePosition = position;
            time.quarterNotePosition = position * 120.0 / (60.0 * 44100.0);
            time.tempo = 120.0;
            time.playing = true;
            effect->process(in, out, time, 64);
            position += 64;
        }
    }

    CFXHoldwaneEditor* editor = nullptr;
    double position = 0.0;
};

// The images

TEST_F(EditorTest, BuildsItsFaceFromTheBundlesImages)
{
    ASSERT_NE(gStopButton, nullptr);
    ASSERT_NE(gSegmentFont, nullptr);
    ASSERT_NE(gCorvaneDial, nullptr);
    ASSERT_NE(gResetButton, nullptr);
    EXPECT_EQ(gCorvaneDial->getHeight(), 28 * 128);

    // The freeze button takes its bitmap's size at its place.
    EXPECT_EQ(editor->getFreezeButton()->getViewSize(), CRect(295, 237, 405, 347));
    EXPECT_EQ(editor->getResetButton()->getViewSize(), CRect(297, 375, 407, 424));
    EXPECT_EQ(display()->getViewSize(), CRect(140, 71, 560, 226));

    // Freeze off: the blue-grey face; on: amber once the fade has run.
    const CColor off = at(350, 292);
    EXPECT_GT(off.blue, off.red);
    set(kFreeze, 1.0f);
    for (int k = 0; k < 6; ++k) {   // the cross-fade runs on the toolkit's clock
        platform.advance(20);
        tick();
    }
    const CColor on = at(350, 292);
    EXPECT_GT(on.red, 180);
    EXPECT_GT(on.red, on.blue + 80);

    // The reset button's pale label on its dark face.
    bool label = false;
    for (int x = 320; x < 390 && !label; ++x)
        label = at(x, 392).blue > 120;
    EXPECT_TRUE(label);

    // The two large dials: a ring knob drawn in each 28 x 28 square.
    for (const double left : {152.0, 528.0}) {
        SCOPED_TRACE(left);
        int lit = 0;
        for (int y = 246; y < 274; ++y)
            for (int x = int(left); x < int(left) + 28; ++x)
                lit += at(x, y).red + at(x, y).green + at(x, y).blue > 90 ? 1 : 0;
        EXPECT_GT(lit, 60);
    }

    // The time display at lag 0: a minus, then the same "0" glyph in every digit cell and two
    // amber colons.
    EXPECT_EQ(effect->getEngine()->getRingBufferReadWriteDelta(), 0);
    CTimeDisplay* time = editor->getTimeDisplay();
    time->onTimer(0);
    tick();
    auto cellPixels = [&](int cell) {
        const CRect& rect = time->getCellRect(cell);
        std::vector<int> pixels;
        for (int y = int(rect.top); y < int(rect.bottom); ++y)
            for (int x = int(rect.left) + 4; x < int(rect.right) - 4; ++x)
                pixels.push_back(at(x, y).red);
        return pixels;
    };
    const std::vector<int> zero = cellPixels(1);
    for (const int cell : {2, 4, 5, 7, 8, 9})
        EXPECT_EQ(cellPixels(cell), zero) << cell;
    EXPECT_NE(cellPixels(0), zero);
    for (const int cell : {3, 6}) {
        const CPoint middle = centreOf(time->getCellRect(cell));
        EXPECT_GT(at(middle.x, middle.y - 0.16 * 24).red, 150) << cell;   // the upper dot
    }
    saveShot("holdwane-editor");
}

TEST(CFXHoldwaneEditorImages, EditorsShareTheImagesAndTheLastOneFreesThem)
{
    auto first = std::make_unique<CFXHoldwane>();
    auto second = std::make_unique<CFXHoldwane>();
    first->getEditor();
    CBitmap* const stop = gStopButton;
    ASSERT_NE(stop, nullptr);
    const int32_t references = stop->getNbReference();
    second->getEditor();
    EXPECT_EQ(gStopButton, stop);
    EXPECT_GT(stop->getNbReference(), references);

    first.reset();
    EXPECT_EQ(gStopButton, stop);
    EXPECT_EQ(stop->getNbReference(), references);
    EXPECT_NE(second->getHoldwaneEditor()->getTimeDisplay(), nullptr);
    second.reset();
    for (CBitmap* global : {gStopButton, gSegmentFont, gCorvaneDial, gResetButton})
        EXPECT_EQ(global, nullptr);
}

// Tabs

TEST_F(EditorTest, ChosenTabIsStoredInTheChunkAndShownAgainAfterRestoring)
{
    EXPECT_EQ(display()->getActiveTab(), 1);
    clickTab(2);
    EXPECT_EQ(display()->getActiveTab(), 2);
    EXPECT_TRUE(shows(2, CMainDisplay::kSideView));
    EXPECT_FALSE(shows(1, CMainDisplay::kSideView));
    const std::vector<char> chunk = chunkOf(*effect);
    EXPECT_EQ(storedTab(*effect), 2);

    // Into this editor, which shows another tab now.
    clickTab(5);
    std::vector<char> copy = chunk;
    effect->setDataChunk(copy.data(), long(copy.size()));
    tick();
    EXPECT_EQ(display()->getActiveTab(), 2);
    EXPECT_TRUE(shows(2, CMainDisplay::kSideView));
    EXPECT_FALSE(shows(5, CMainDisplay::kSideView));

    // Into an effect that has no editor yet: none is made, and the first one shows the tab.
    CFXHoldwane restored;
    copy = chunk;
    restored.setDataChunk(copy.data(), long(copy.size()));
    EXPECT_EQ(restored.getHoldwaneEditor(), nullptr);
    EXPECT_EQ(storedTab(restored), 2);
    auto* second = static_cast<CFXHoldwaneEditor*>(restored.getEditor());
    EXPECT_EQ(second->getMainDisplay()->getActiveTab(), 2);
    EXPECT_TRUE(second->getMainDisplay()->getView(2, CMainDisplay::kSideView)->getVisibleFlag());
}

TEST_F(EditorTest, AutomatedModeSwapsInTheStepEditorAtTheNextTickOnlyOnTheActiveTab)
{
    set(kPitchEnv + kEnvMode, 0.0f);
    set(kTimeEnv + kEnvMode, 0.0f);
    clickTab(2);
    ASSERT_TRUE(shows(2, CMainDisplay::kEnvelopeView));
    saveShot("holdwane-pitch-envelope");
    std::thread automation([this] {
        set(kPitchEnv + kEnvMode, 1.0f);
        set(kTimeEnv + kEnvMode, 1.0f);
    });
    automation.join();
    // Nothing changed in the view tree from the automation's thread.
    EXPECT_TRUE(shows(2, CMainDisplay::kEnvelopeView));
    EXPECT_FALSE(shows(2, CMainDisplay::kStepView));
    tick();
    EXPECT_FALSE(shows(2, CMainDisplay::kEnvelopeView));
    EXPECT_TRUE(shows(2, CMainDisplay::kStepView));
    // The Time tab is not shown: neither of its editors is.
    EXPECT_FALSE(shows(1, CMainDisplay::kEnvelopeView));
    EXPECT_FALSE(shows(1, CMainDisplay::kStepView));
    // Selecting it shows the editor of its mode.
    clickTab(1);
    EXPECT_TRUE(shows(1, CMainDisplay::kStepView));
    EXPECT_FALSE(shows(1, CMainDisplay::kEnvelopeView));
    EXPECT_FALSE(shows(2, CMainDisplay::kStepView));
}

TEST_F(EditorTest, LampTogglesTheSequencerAndKeepsTheTab)
{
    clickTab(3);
    CDisplayTopMenu* menu = display()->getTopMenu();
    const CPoint lamp = inDisplay(centreOf(menu->getLampRect()));
    // The light inside the lamp's rim: green while the sequencer runs, else the display grey
    // over the rim's blue.
    auto green = [](CColor c) { return c.green > c.red + 20 && c.green > c.blue + 60; };
    const bool wasOn = value(kSeqOnOff) > 0.5f;
    EXPECT_EQ(green(at(lamp.x, lamp.y)), wasOn);
    for (const bool on : {!wasOn, wasOn}) {
        window->click(lamp, kLButton);
        tick();
        EXPECT_EQ(value(kSeqOnOff), on ? 1.0f : 0.0f);
        EXPECT_EQ(display()->getActiveTab(), 3);
        EXPECT_TRUE(shows(3, CMainDisplay::kSideView));
        const CColor light = at(lamp.x, lamp.y);
        EXPECT_EQ(green(light), on) << int(light.red) << "," << int(light.green) << "," << int(light.blue);
        if (!on) {
            EXPECT_GT(light.blue, light.green);
        }
    }
}

TEST_F(EditorTest, HoverReadsTheLongNamesAndTabSevenHidesEveryTab)
{
    const struct
    {
        int tab;
        const char* readout;
    } cases[] = {{0, "Sequencer"}, {2, "Pitch Envelope"}, {5, "Misc Envelope 3"}, {6, "Misc Envelope 4"}};
    for (const auto& c : cases) {
        window->mouseMove(tabCentre(c.tab), 0);
        EXPECT_EQ(frame->readout, c.readout);
    }
    window->mouseMove(inDisplay(centreOf(display()->getTopMenu()->getLampRect())), 0);
    EXPECT_EQ(frame->readout.rfind("Sequencer On/Off: ", 0), 0u) << frame->readout;

    for (const int tab : {7, -1}) {
        SCOPED_TRACE(tab);
        display()->setActiveTab(tab);
        tick();
        for (int t = 0; t < CMainDisplay::kTabCount; ++t)
            for (int slot = 0; slot < CMainDisplay::kSlots; ++slot)
                EXPECT_FALSE(shows(t, slot)) << t << "/" << slot;
        EXPECT_EQ(storedTab(*effect), tab);
    }
}

// Mod and side views

TEST_F(EditorTest, ModDialDragsOverItsRangeAndTheMiddleButtonResetsIt)
{
    clickTab(3);   // Misc 1: five dials, "Volume" first
    CModView* mod = display()->getModView(2);
    ASSERT_EQ(mod->getSlotCount(), 5);
    EXPECT_STREQ(mod->getSlotLabel(0), "Volume");
    Tarsis::ParameterProperty* amount = mod->getSlotParameter(0);
    amount->setValue_Normalized(0.0f);
    const CPoint start = inDisplay(centreOf(mod->getDialRect(0)));
    saveShot("holdwane-misc1-steps");
    window->mouseDown(start, kLButton);
    window->mouseMove(CPoint(start.x, start.y - 66.7), kLButton);
    EXPECT_NEAR(amount->getCurrentValue_normalized(), 0.5f, 0.002f);
    window->mouseMove(CPoint(start.x, start.y - 133.3), kLButton);
    EXPECT_NEAR(amount->getCurrentValue_normalized(), 1.0f, 0.001f);
    window->mouseUp(CPoint(start.x, start.y - 133.3), kLButton);

    window->click(start, kMButton);
    EXPECT_FLOAT_EQ(amount->getCurrentValue(), amount->getDefaultValue());
    window->mouseMove(CPoint(start.x + 1.0, start.y), 0);
    window->mouseMove(CPoint(start.x + 2.0, start.y), 0);
    EXPECT_EQ(mod->getHoverSlot(), 0);
    EXPECT_EQ(frame->readout.rfind(amount->getParamLongName(), 0), 0u) << frame->readout;
}

TEST_F(EditorTest, SideViewSetsItsEnvelopesParameters)
{
    clickTab(1);
    CSideView* side = display()->getSideView(0);
    auto element = [&](int e) { return inDisplay(centreOf(side->getElementRect(e))); };

    // "I" toggles Enable both ways.
    const float enabled = value(kTimeEnv + kEnvEnable);
    window->click(element(CSideView::kEnable), kLButton);
    EXPECT_EQ(value(kTimeEnv + kEnvEnable), enabled > 0.5f ? 0.0f : 1.0f);
    window->click(element(CSideView::kEnable), kLButton);
    EXPECT_EQ(value(kTimeEnv + kEnvEnable), enabled > 0.5f ? 1.0f : 0.0f);

    // The length menu offers the note lengths and sets "Length".
    const char* chosen = gSyncTimes.getEntry(5)->name;
    chooseFromNextMenu(chosen);
    window->click(element(CSideView::kLength), kLButton);
    ASSERT_EQ(int(menuTitles.size()), gSyncTimes.getCount());
    EXPECT_EQ(value(kTimeEnv + kEnvLength), 5.0f);
    tick();
    EXPECT_EQ(side->getLengthText(), chosen);

    // The mode button switches between the free envelope and steps (on the release); only steps
    // show the step-count dial, whose first move from 16 sets 15 (the count is taken from the
    // maximum alone).
    ASSERT_EQ(value(kTimeEnv + kEnvMode), 1.0f);
    for (const float mode : {0.0f, 1.0f}) {
        window->click(element(CSideView::kMode), kLButton);
        tick();
        EXPECT_EQ(value(kTimeEnv + kEnvMode), mode);
        EXPECT_EQ(shows(1, CMainDisplay::kStepView), mode == 1.0f);
        EXPECT_EQ(shows(1, CMainDisplay::kEnvelopeView), mode == 0.0f);
        EXPECT_EQ(side->isStepMode(), mode == 1.0f);
    }
    set(kTimeEnv + kEnvNumSteps, 16.0f);
    const CPoint dial = element(CSideView::kStepCount);
    window->mouseDown(dial, kLButton);
    window->mouseMove(dial, kLButton);
    EXPECT_EQ(value(kTimeEnv + kEnvNumSteps), 15.0f);
    window->mouseMove(CPoint(dial.x, dial.y - 200.0), kLButton);
    EXPECT_EQ(value(kTimeEnv + kEnvNumSteps), 32.0f);
    window->mouseUp(CPoint(dial.x, dial.y - 200.0), kLButton);
    window->click(dial, kMButton);
    EXPECT_EQ(value(kTimeEnv + kEnvNumSteps), parameter(kTimeEnv + kEnvNumSteps)->getDefaultValue());
}

// Messages from processing

TEST_F(EditorTest, SequencerResetFlashesTheResetButton)
{
    // A reset on the sequencer's second step (sixteenths at 120 BPM: 5513 frames in).
    effect->getSequencerInfo()->resetSteps[1] = 1;
    set(kSeqResolution, 3.0f);
    set(kSeqOnOff, 1.0f);
    CHoldwaneResetButton* reset = editor->getResetButton();
    const CColor before = at(352, 385);
    play(80);
    tick();
    EXPECT_EQ(reset->getFlashLevel(), 0);
    play(10);
    EXPECT_GT(reset->getFlashLevel(), 200);
    tick();
    const CColor flash = at(352, 385);
    EXPECT_GT(flash.red, before.red + 60);
}

TEST_F(EditorTest, ProcessingFeedsTheOpenEditorOnly)
{
    // The Time envelope in step mode on the shown tab, running with the transport.
    set(kTimeEnv + kEnvEnable, 1.0f);
    set(kTimeEnv + kEnvMode, 1.0f);
    tick();
    ASSERT_TRUE(shows(1, CMainDisplay::kStepView));
    CFreezStepEnvelope* steps = display()->getStepEditor(0);
    const float start = steps->getPlayingPosition();
    play(400);
    const float moved = steps->getPlayingPosition();
    EXPECT_NE(moved, start);

    // Closed: the effect no longer calls its view.
    editor->clearEditorOpen();
    play(400);
    EXPECT_EQ(steps->getPlayingPosition(), moved);
    editor->notifyOpen();
}

// Time display

// The display on a ring the test sets.
class CFakeRingTimeDisplay : public CTimeDisplay
{
public:
    using CTimeDisplay::CTimeDisplay;
    int delta = 0;
    int ringSize = 2646010;

protected:
    void readRing(int& d, int& size) override
    {
        d = delta;
        size = ringSize;
    }
};

TEST_F(EditorTest, TimeDisplayShowsTheLagInEngineSamplesAtEveryHostRate)
{
    struct Case
    {
        int lag;
        int glyphs[CTimeDisplay::kCells];
    };
    const Case cases[] = {
        {0, {10, 0, 0, 11, 0, 0, 11, 0, 0, 0}},
        {2712150, {10, 0, 1, 11, 0, 1, 11, 5, 0, 0}},              // 61.5 s
        {-2712150, {10, 0, 1, 11, 0, 1, 11, 5, 0, 0}},             // the distance either way
        {44100 * 6000 + 441, {10, 0, 0, 11, 0, 0, 11, 0, 1, 0}},   // 100 minutes wrap to 00
    };
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        effect->setSampleRate(rate);
        auto* time = new CFakeRingTimeDisplay(CRect(283, 20, 418, 44), gSegmentFont, effect.get());
        add(time);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, lag " << c.lag);
            time->delta = c.lag;
            time->onTimer(1);
            EXPECT_EQ(time->getLag(), std::abs(c.lag));
            int glyphs[CTimeDisplay::kCells] = {};
            CTimeDisplay::glyphsForLag(time->getLag(), glyphs);
            for (int cell = 0; cell < CTimeDisplay::kCells; ++cell)
                EXPECT_EQ(glyphs[cell], c.glyphs[cell]) << cell;
        }
        frame->removeView(time, true);
    }
}

TEST_F(EditorTest, TimeDisplayBlinksNearTheEndOfTheRingUnlessSpeedIsOne)
{
    auto* time = add(new CFakeRingTimeDisplay(CRect(283, 20, 418, 44), gSegmentFont, effect.get()));
    const int ring = time->ringSize;
    // Milliseconds of a fake 1 ms clock at which the digits change between shown and hidden.
    auto flipsOver = [&](float remainingMs, int ms) {
        time->delta = ring - int(remainingMs * 44.1f);
        std::vector<int> flips;
        float alpha = time->getAlpha();
        for (int t = 1; t <= ms; ++t) {
            time->onTimer(1);
            if (time->getAlpha() != alpha) {
                flips.push_back(t);
                alpha = time->getAlpha();
            }
        }
        return flips;
    };
    struct Case
    {
        float speed;
        float remainingMs;
        std::vector<int> flips;
    };
    const Case cases[] = {
        {0.5f, 6000.0f, {}},
        {0.5f, 4000.0f, {250, 500, 750, 1000}},
        {0.5f, 1500.0f, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {1.0f, 4000.0f, {}},
        {1.0f, 1500.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.remainingMs << " ms left");
        set(kSpeed, c.speed);
        // From a steady start: shown, the blink clock restarted by a slow phase.
        time->delta = 0;
        time->onTimer(0);
        set(kSpeed, 1.0f);
        time->onTimer(0);
        set(kSpeed, c.speed);
        flipsOver(7000.0f, 1);   // steady: the clock grows, harmless
        time->delta = 0;
        // A blink phase flips when the clock reaches it, counted from the last flip.
        std::vector<int> flips = flipsOver(c.remainingMs, 1000);
        if (!c.flips.empty()) {
            ASSERT_FALSE(flips.empty());
            // The first flip may come early (the steady clock kept running); then whole phases.
            for (size_t i = 1; i < flips.size(); ++i)
                EXPECT_EQ(flips[i] - flips[i - 1], c.flips[1] - c.flips[0]) << i;
            EXPECT_NEAR(double(flips.size()), double(c.flips.size()), 1.0);
        } else {
            EXPECT_TRUE(flips.empty());
            EXPECT_EQ(time->getAlpha(), 1.0f);
        }
    }

    // Hidden in a blink phase, "Speed" 1 shows the digits again at the next tick.
    set(kSpeed, 0.5f);
    flipsOver(1500.0f, 300);
    while (time->getAlpha() != 0.0f)
        time->onTimer(1);
    tick();
    const CPoint colonDot = centreOf(time->getCellRect(3));
    EXPECT_LT(at(colonDot.x, colonDot.y - 0.16 * 24).red, 20);
    set(kSpeed, 1.0f);
    time->onTimer(1);
    EXPECT_EQ(time->getAlpha(), 1.0f);
    tick();
    EXPECT_GT(at(colonDot.x, colonDot.y - 0.16 * 24).red, 150);
}

// The record-length row

TEST_F(EditorTest, RecordPageChoosesTheLengthAndSetsTheDefaultOnlyFromTheButton)
{
    HoldwaneTest::CTemporaryHome home("record-page");
    effect->setDefaultRecordBufferSize(kRecord60s);
    auto* page = static_cast<CHoldwanebufferSize_Syspage*>(editor->getSyspageView(0));
    EXPECT_EQ(editor->getRecordPage(), page);
    EXPECT_EQ(page->getViewSize(), CRect(175, 146, 525, 167));
    add(page);   // the system page lies over the editor at the same origin
    EXPECT_STREQ(page->getShownText(), "1 Min.");

    chooseFromNextMenu("5 Min.");
    window->click(centreOf(page->getListRect()), kLButton);
    const std::vector<std::string> listed = {"10 sec.",          "20 sec.", "30 sec.",
                                             "1 Min. (default)", "2 Min.",  "5 Min."};
    EXPECT_EQ(menuTitles, listed);
    EXPECT_EQ(effect->getRecordBufferSizeIndex(), kRecord300s);
    EXPECT_EQ(effect->getEngine()->getRecordBufferSampleSize(), 13230010);
    EXPECT_EQ(page->getSelectedIndex(), kRecord300s);
    EXPECT_STREQ(page->getShownText(), "5 Min.");

    // A press in the list released over the button sets no default.
    chooseFromNextMenu("");
    window->mouseDown(centreOf(page->getListRect()), kLButton);
    window->mouseUp(centreOf(page->getButtonRect()), kLButton);
    EXPECT_EQ(effect->getDefaultRecordBufferSizeIndex(), kRecord60s);
    EXPECT_EQ(effect->getRecordBufferSizeIndex(), kRecord300s);   // closing the menu changes nothing

    window->click(centreOf(page->getButtonRect()), kLButton);
    EXPECT_EQ(effect->getDefaultRecordBufferSizeIndex(), kRecord300s);
    char stored[32] = {};
    ASSERT_TRUE(gRegistryHandler.getString("DefaultBufferSize", stored, ""));
    EXPECT_STREQ(stored, "300");
    chooseFromNextMenu("");
    window->click(centreOf(page->getListRect()), kLButton);
    EXPECT_EQ(menuTitles.back(), "5 Min. (default)");

    // A length set from elsewhere (a chunk, the host) reaches the open page.
    effect->setRecordBufferSize(kRecord10s);
    EXPECT_STREQ(page->getShownText(), "10 sec.");

    // The next opening's page is the one the editor addresses.
    frame->removeView(page, true);
    EXPECT_EQ(editor->getRecordPage(), nullptr);
    effect->setRecordBufferSize(kRecord20s);   // no page: nothing to show it
    auto* next = static_cast<CHoldwanebufferSize_Syspage*>(editor->getSyspageView(0));
    EXPECT_EQ(editor->getRecordPage(), next);
    EXPECT_STREQ(next->getShownText(), "20 sec.");
    next->forget();
}

}   // namespace

TEST_F(EditorTest, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: Grain Size over its value.
    LabelledBackground::expectNamesClearOfViews(*editor, {240, 238, 278, 247});
}
