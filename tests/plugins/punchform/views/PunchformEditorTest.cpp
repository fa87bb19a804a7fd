// The Punchform editor in the open editor shell: band-count greying and its shading, the band
// display's scopes, the sensitivity slider's mouse and meter, the gain rings' ballistics and frames,
// the solo and link switches, and the bundle's 10 ms idle period.
#include "CEditorIdleEventLoop.h"
#include "CFXPunchform.h"
#include "CFXPunchformEditor.h"
#include "CLEDGainRing.h"
#include "CPunchformControls.h"
#include "CPunchformDisplay.h"
#include "CPunchformSenseSlider.h"
#include "IdleList.h"
#include "Meruv_AnimKnob.h"
#include "MouseEvents.h"
#include "ProductEditorFixture.h"
#include "PunchformParameters.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using Meruv::CColor;
using Meruv::CFXPunchformEditor;
using Meruv::CPoint;
using Meruv::CRect;
using namespace Punchform;

namespace {

constexpr int kBlock = 512;

class PunchformEditorTest : public EditorShellTest::ProductEditorFixture<CFXPunchform, CFXPunchformEditor>
{
protected:
    Meruv::CView* control(int band, int slot) const { return editor()->getControl(band, slot); }
    Meruv::CPunchformSenseSlider* slider(int band) const
    {
        return static_cast<Meruv::CPunchformSenseSlider*>(control(band, CFXPunchformEditor::kSliderSlot));
    }
    Meruv::CLEDGainRing* ring(int band, int slot) const
    {
        return static_cast<Meruv::CLEDGainRing*>(control(band, slot));
    }
    Meruv::CPunchformActionButton* button(int band, int slot) const
    {
        return static_cast<Meruv::CPunchformActionButton*>(control(band, slot));
    }
    CColor pixel(int x, int y) const { return window->windowPixel(x, y); }
    // Blocks of a 100 Hz sine through the effect (editor open).
    void playSine(float amplitude, int blocks)
    {
        std::vector<float> left(kBlock), right(kBlock);
        Tarsis::CHostTimeInfo time;
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                left[size_t(i)] =
                    amplitude * std::sin(2.0f * 3.14159265f * 100.0f * float(mPlayed++) / 44100.0f);
            }
            right = left;
            float* io[2] = {left.data(), right.data()};
            effect()->process(io, io, time, kBlock);
        }
    }
    long mPlayed = 0;
    // A block of the value with one sample at peak.
    static std::vector<float> blockWithPeak(float peak, float rest = 0.0f)
    {
        std::vector<float> block(kBlock, rest);
        block[kBlock / 3] = peak;
        return block;
    }
};

bool near(int a, int b, int tolerance)
{
    return std::abs(a - b) <= tolerance;
}

}   // namespace

// Band greying

TEST_F(PunchformEditorTest, OneBandGreysBandTwoTheLinksAndBandOneSolo)
{
    open();
    const int slots[] = {CFXPunchformEditor::kEnableSlot,      CFXPunchformEditor::kSliderSlot,
                         CFXPunchformEditor::kSoloSlot,        CFXPunchformEditor::kAttackKnobSlot,
                         CFXPunchformEditor::kSustainKnobSlot, CFXPunchformEditor::kAttackRingSlot,
                         CFXPunchformEditor::kSustainRingSlot};
    const struct
    {
        float split;
        bool twoBands;
    } cases[] = {{22050.0f, false}, {21999.0f, true}, {22050.0f, false}, {1000.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.split);
        parameter(kSplitFreq)->setValue(c.split);
        for (int slot : slots) {
            SCOPED_TRACE(slot);
            ASSERT_NE(control(0, slot), nullptr);
            ASSERT_NE(control(1, slot), nullptr);
            EXPECT_EQ(control(0, slot)->getEnabled(), slot != CFXPunchformEditor::kSoloSlot || c.twoBands);
            EXPECT_EQ(control(1, slot)->getEnabled(), c.twoBands);
        }
        for (int slot : {CFXPunchformEditor::kAttackLinkSlot, CFXPunchformEditor::kSustainLinkSlot}) {
            ASSERT_NE(control(1, slot), nullptr);
            EXPECT_EQ(control(1, slot)->getEnabled(), c.twoBands);
        }
        for (int slot : {int(CFXPunchformEditor::kAttackBoxSlot), int(CFXPunchformEditor::kSustainBoxSlot)}) {
            EXPECT_TRUE(editor()->getValueBox(0, slot)->getEnabled());
            EXPECT_EQ(editor()->getValueBox(1, slot)->getEnabled(), c.twoBands);
        }
        // The display: one scope over the whole view, or two with the upper one a pixel taller.
        Meruv::CPunchformDisplay* display = editor()->getDisplay();
        EXPECT_EQ(display->getVisibleScopes(), c.twoBands ? 2 : 1);
        const CRect upper = display->getScopeRect(0);
        if (c.twoBands) {
            EXPECT_EQ(upper, CRect(140, 94, 558, 155));
            EXPECT_EQ(display->getScopeRect(1), CRect(140, 154, 558, 214));
        } else {
            EXPECT_EQ(upper, CRect(140, 94, 558, 214));
        }
    }
}

TEST_F(PunchformEditorTest, SplitAutomatedOffTheMainThreadAppliesAtTheNextTick)
{
    open();
    std::thread automation([this] { parameter(kSplitFreq)->setValue(1000.0f); });
    automation.join();
    EXPECT_FALSE(control(1, CFXPunchformEditor::kEnableSlot)->getEnabled());
    tick();
    EXPECT_TRUE(control(1, CFXPunchformEditor::kEnableSlot)->getEnabled());
    EXPECT_EQ(editor()->getDisplay()->getVisibleScopes(), 2);
}

// Disabled switches lay black at alpha 165 over their face: the enable switch over its inset area,
// the solo switch over its rectangle moved in by (2, 2, 5, 4); pixels outside stay as they were.
TEST_F(PunchformEditorTest, DisabledSwitchesAreShadedOverTheirFace)
{
    parameter(kSplitFreq)->setValue(1000.0f);
    open();
    const struct
    {
        const char* name;
        int band;
        int slot;
        CRect shaded;
    } switches[] = {
        {"band 2 enable", 1, CFXPunchformEditor::kEnableSlot, CRect(142, 334, 159, 346)},
        {"band 2 solo", 1, CFXPunchformEditor::kSoloSlot, CRect(531, 334, 556, 346)},
        {"band 1 solo", 0, CFXPunchformEditor::kSoloSlot, CRect(531, 232, 556, 244)},
        {"attack link", 1, CFXPunchformEditor::kAttackLinkSlot, CRect(303, 358, 328, 370)},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(button(s.band, s.slot)->getShadedRect(), s.shaded);
    }
    struct Probe
    {
        CColor inside;
        CColor outside;
    };
    auto probe = [this](const CRect& r) {
        return Probe{pixel(int(r.left) + 3, int(r.top) + 3), pixel(int(r.right) + 1, int(r.bottom) + 1)};
    };
    std::vector<Probe> lit;
    for (const auto& s : switches) {
        lit.push_back(probe(s.shaded));
    }
    parameter(kSplitFreq)->setValue(22050.0f);
    tick(2);
    for (size_t i = 0; i < std::size(switches); ++i) {
        SCOPED_TRACE(switches[i].name);
        const Probe shaded = probe(switches[i].shaded);
        const auto expected = [](uint8_t c) { return int(c * (255 - 165) / 255.0); };
        EXPECT_TRUE(near(shaded.inside.red, expected(lit[i].inside.red), 2)) << int(shaded.inside.red);
        EXPECT_TRUE(near(shaded.inside.green, expected(lit[i].inside.green), 2));
        EXPECT_TRUE(near(shaded.inside.blue, expected(lit[i].inside.blue), 2));
        EXPECT_EQ(shaded.outside, lit[i].outside);
    }
}

// Sensitivity slider: mouse

TEST_F(PunchformEditorTest, SliderDragsJumpsAndResetsSenseInOneGestureEach)
{
    open();
    Meruv::CPunchformSenseSlider* s = slider(0);
    Tarsis::ParameterProperty* sense = parameter(kB1Sense);
    sense->setValue(1.0f);
    tick();
    // At Sense 1 the handle sits at the left: its grip takes presses from (162, 239) to (176, 251).
    EXPECT_EQ(s->getHitRect(), CRect(162, 239, 176, 251));

    // Dragging the grip 67 pixels right lowers Sense by 0.2, as one host gesture.
    host.events.clear();
    window->drag(CPoint(169, 245), CPoint(236, 245));
    EXPECT_NEAR(sense->getCurrentValue(), 0.8f, 1e-4f);
    ASSERT_GE(host.events.size(), 3u);
    EXPECT_EQ(host.events.front(), "begin " + automationIndexOf(kB1Sense));
    EXPECT_EQ(host.events.back(), "end " + automationIndexOf(kB1Sense));
    EXPECT_NEAR(s->getHitRect().left, 229.0, 1e-3);

    // A click on the track puts the grip under the pointer.
    window->click(CPoint(400, 245));
    EXPECT_NEAR(sense->getCurrentValue(), 1.0f - (400.0f - 7.0f - 162.0f) / 335.0f, 1e-4f);
    EXPECT_NEAR(s->getHitRect().left + 7.0, 400.0, 0.01);

    // Presses above the grip's row (on the LED bar) change nothing.
    const float before = sense->getCurrentValue();
    window->click(CPoint(300, 230));
    EXPECT_EQ(sense->getCurrentValue(), before);

    // A middle click restores the default, 0.75.
    host.events.clear();
    window->click(CPoint(300, 245), Meruv::kMButton);
    EXPECT_FLOAT_EQ(sense->getCurrentValue(), 0.75f);
    EXPECT_EQ(host.events, gestureOf(kB1Sense));

    // Dragging beyond either end stops at the range.
    window->drag(s->getHitRect().center(), CPoint(900, 245));
    EXPECT_FLOAT_EQ(sense->getCurrentValue(), 0.0f);
    window->drag(s->getHitRect().center(), CPoint(-200, 245));
    EXPECT_FLOAT_EQ(sense->getCurrentValue(), 1.0f);
}

TEST_F(PunchformEditorTest, SliderReadoutShowsSenseWhileHoveringOrDragging)
{
    open();
    parameter(kB1Sense)->setValue(0.5f);
    tick();
    const CPoint grip = slider(0)->getHitRect().center();
    window->mouseMove(grip);
    EXPECT_NE(readout().find("Band 1 Sensitivity"), std::string::npos) << readout();
    EXPECT_NE(readout().find("50"), std::string::npos) << readout();
    window->mouseMove(CPoint(grip.x, grip.y - 14));
    EXPECT_EQ(readout(), "");
}

// The switches at the slider's ends keep their presses where the slider's view overlaps them.
TEST_F(PunchformEditorTest, EnableAndSoloSwitchesTakeTheirPresses)
{
    parameter(kSplitFreq)->setValue(1000.0f);
    open();
    const struct
    {
        const char* name;
        CPoint where;
        int row;
        float after;
    } presses[] = {
        {"band 1 enable, its right edge", CPoint(157, 240), kB1Enabled, 0.0f},
        {"band 2 enable", CPoint(150, 338), kB2Enabled, 0.0f},
        {"band 2 solo, its left edge", CPoint(530, 338), kB2Solo, 1.0f},
        {"band 1 solo", CPoint(540, 238), kB1Solo, 1.0f},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        host.events.clear();
        window->click(p.where);
        EXPECT_FLOAT_EQ(parameter(p.row)->getCurrentValue(), p.after);
        EXPECT_FALSE(host.events.empty());
    }
    // Soloing band 1 switched band 2's solo off, and its switch follows.
    EXPECT_FLOAT_EQ(parameter(kB2Solo)->getCurrentValue(), 0.0f);
    tick();
    EXPECT_FALSE(button(1, CFXPunchformEditor::kSoloSlot)->getState());
    EXPECT_TRUE(button(0, CFXPunchformEditor::kSoloSlot)->getState());
}

TEST_F(PunchformEditorTest, LinkSwitchesTieTheBoostKnobs)
{
    parameter(kSplitFreq)->setValue(1000.0f);
    parameter(kB1AttackBoost)->setValue(0.3f);
    parameter(kB2AttackBoost)->setValue(-0.7f);
    open();
    window->click(CPoint(315, 364));
    EXPECT_FLOAT_EQ(effect()->getLinkPP(kLinkAttackBoost)->getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ(parameter(kB2AttackBoost)->getCurrentValue(), 0.3f);
    // Turning band 2's attack knob moves band 1's too; the sustain knobs stay apart.
    auto* knob = static_cast<Meruv::Meruv_AnimKnob*>(control(1, CFXPunchformEditor::kAttackKnobSlot));
    const CPoint centre = knob->getViewSize().center();
    window->drag(centre, CPoint(centre.x, centre.y + 40));
    const float moved = parameter(kB2AttackBoost)->getCurrentValue();
    EXPECT_LT(moved, 0.3f);
    EXPECT_FLOAT_EQ(parameter(kB1AttackBoost)->getCurrentValue(), moved);
    auto* sustain = static_cast<Meruv::Meruv_AnimKnob*>(control(1, CFXPunchformEditor::kSustainKnobSlot));
    window->drag(sustain->getViewSize().center(), CPoint(sustain->getViewSize().center().x, centre.y + 40));
    EXPECT_LT(parameter(kB2SusBoost)->getCurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ(parameter(kB1SusBoost)->getCurrentValue(), 0.0f);
}

// Sensitivity slider: meter

TEST_F(PunchformEditorTest, SliderMeterRisesAtOnceFallsFasterAndLightsTheLampAtTheThreshold)
{
    Meruv::CPunchformSenseSlider* s = slider(0);
    parameter(kB1Sense)->setValue(0.75f);   // the lamp lights for d above 0.25: ratio above 0.5125
    // The lamp starts lit and falls while no block reaches the threshold.
    const std::vector<float> quiet = blockWithPeak(0.35f, 0.1f);
    s->copy_data(quiet.data(), kBlock);
    EXPECT_FLOAT_EQ(s->getLevel(), 0.0f);
    EXPECT_LT(s->getLampLevel(), 1.0f);

    const struct
    {
        float peak;
        bool lamp;
    } thresholds[] = {{0.51f, false}, {0.52f, true}, {1.0f, true}};
    for (const auto& t : thresholds) {
        SCOPED_TRACE(t.peak);
        for (int i = 0; i < 300; ++i) {
            s->copy_data(quiet.data(), kBlock);   // everything has fallen
        }
        EXPECT_FLOAT_EQ(s->getLampLevel(), 0.0f);
        const std::vector<float> hit = blockWithPeak(-t.peak);
        s->copy_data(hit.data(), kBlock);
        EXPECT_NEAR(s->getLevel(), (t.peak - 0.35f) / 0.65f, 1e-5f);
        EXPECT_EQ(s->getLampLevel() == 1.0f, t.lamp);
    }
    // After the peak the level only falls, each block by more than the one before.
    std::vector<float> levels{s->getLevel()};
    for (int i = 0; i < 40; ++i) {
        s->copy_data(quiet.data(), kBlock);
        levels.push_back(s->getLevel());
    }
    for (size_t i = 2; i < levels.size() && levels[i] > 0.0f; ++i) {
        EXPECT_GT(levels[i - 1] - levels[i], levels[i - 2] - levels[i - 1]);
    }
    // Non-finite ratios count as nothing.
    const std::vector<float> broken = blockWithPeak(std::nanf(""), INFINITY);
    s->copy_data(broken.data(), kBlock);
    EXPECT_TRUE(std::isfinite(s->getLevel()));
    EXPECT_TRUE(std::isfinite(s->getLampLevel()));

    // At Sense 1 any ratio above 0.35 lights the lamp.
    parameter(kB1Sense)->setValue(1.0f);
    for (int i = 0; i < 300; ++i) {
        s->copy_data(quiet.data(), kBlock);
    }
    const std::vector<float> faint = blockWithPeak(0.36f);
    s->copy_data(faint.data(), kBlock);
    EXPECT_FLOAT_EQ(s->getLampLevel(), 1.0f);
}

TEST_F(PunchformEditorTest, RisingPeaksAtOneMarkerPositionRefreshThatMarkerOnly)
{
    Meruv::CPunchformSenseSlider* s = slider(0);
    const std::vector<float> quiet(kBlock, 0.0f);
    auto peakAt = [](float d) { return blockWithPeak(0.35f + 0.65f * d); };
    auto litMarkers = [s] {
        std::vector<Meruv::CPunchformSenseSlider::Marker> lit;
        for (int slot = 0; slot < Meruv::CPunchformSenseSlider::kMarkers; ++slot) {
            if (s->getMarker(slot).fade > 0.0f) {
                lit.push_back(s->getMarker(slot));
            }
        }
        return lit;
    };
    const std::vector<float> first = peakAt(0.30f);   // position 25
    s->copy_data(first.data(), kBlock);
    for (int i = 0; i < 20; ++i) {
        s->copy_data(quiet.data(), kBlock);   // fades to 0.488
    }
    const std::vector<float> second = peakAt(0.505f);   // position 42
    s->copy_data(second.data(), kBlock);
    s->copy_data(quiet.data(), kBlock);
    const std::vector<float> again = peakAt(0.51f);   // rising, still position 42
    s->copy_data(again.data(), kBlock);
    const auto lit = litMarkers();
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_EQ(lit[0].position, 25);
    EXPECT_NEAR(lit[0].fade, 1.0f - 21 * 0.00005f * kBlock, 1e-4f);
    EXPECT_EQ(lit[1].position, 42);
    EXPECT_FLOAT_EQ(lit[1].fade, 1.0f);
}

// Gain rings

TEST_F(PunchformEditorTest, GainRingFrameFollowsEnvelopeTimesBoost)
{
    Meruv::CLEDGainRing* attack = ring(0, CFXPunchformEditor::kAttackRingSlot);
    const std::vector<float> full = blockWithPeak(1.0f);
    const struct
    {
        float boost;
        int frame;
    } cases[] = {{0.0f, 32}, {1.0f, 64}, {-1.0f, 0}, {0.5f, 48}, {-0.5f, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boost);
        parameter(kB1AttackBoost)->setValue(c.boost);
        attack->copy_data(full.data(), kBlock);
        EXPECT_EQ(attack->getFrame(), c.frame);
    }
}

TEST_F(PunchformEditorTest, AttackRingJumpsAndFallsFasterAndFasterSustainRingNeverExceedsTheBlock)
{
    Meruv::CLEDGainRing* attack = ring(0, CFXPunchformEditor::kAttackRingSlot);
    Meruv::CLEDGainRing* sustain = ring(0, CFXPunchformEditor::kSustainRingSlot);
    ASSERT_FALSE(attack->hasSustainBallistics());
    ASSERT_TRUE(sustain->hasSustainBallistics());
    const std::vector<float> hit = blockWithPeak(0.8f);
    const std::vector<float> quiet(kBlock, 0.0f);
    attack->copy_data(hit.data(), kBlock);
    EXPECT_FLOAT_EQ(attack->getLevel(), 0.8f);
    std::vector<float> falling{attack->getLevel()};
    for (int i = 0; i < 30; ++i) {
        attack->copy_data(quiet.data(), kBlock);
        falling.push_back(attack->getLevel());
    }
    for (size_t i = 2; i < falling.size() && falling[i] > 0.0f; ++i) {
        EXPECT_GT(falling[i - 1] - falling[i], falling[i - 2] - falling[i - 1]);
    }

    // The sustain ring rises faster and faster towards the block's largest value and never beyond;
    // a smaller block brings it down at once.
    std::vector<float> rising{sustain->getLevel()};
    for (int i = 0; i < 200; ++i) {
        sustain->copy_data(hit.data(), kBlock);
        rising.push_back(sustain->getLevel());
        EXPECT_LE(sustain->getLevel(), 0.8f);
    }
    EXPECT_FLOAT_EQ(rising.back(), 0.8f);
    EXPECT_GT(rising[3] - rising[2], rising[2] - rising[1]);
    const std::vector<float> lower = blockWithPeak(0.3f);
    sustain->copy_data(lower.data(), kBlock);
    EXPECT_FLOAT_EQ(sustain->getLevel(), 0.3f);
}

// Disabled rings and handles draw greyed copies of their images.
TEST_F(PunchformEditorTest, DisabledRingsAndHandlesAreGrey)
{
    parameter(kSplitFreq)->setValue(1000.0f);
    open();
    // Band 2's rings' top LEDs (lit at no boost) and its handle's amber grip mark.
    const CPoint probes[] = {CPoint(275, 357), CPoint(425, 357),
                             slider(1)->getHitRect().center() + CPoint(0, -4)};
    auto isGrey = [](const CColor& c) { return near(c.red, c.green, 3) && near(c.green, c.blue, 3); };
    for (const CPoint& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        const CColor lit = pixel(int(p.x), int(p.y));
        EXPECT_GT(lit.red, lit.blue + 80);
    }
    parameter(kSplitFreq)->setValue(22050.0f);
    tick(2);
    for (const CPoint& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        const CColor grey = pixel(int(p.x), int(p.y));
        EXPECT_TRUE(isGrey(grey)) << int(grey.red) << " " << int(grey.green) << " " << int(grey.blue);
        EXPECT_GT(grey.red, 60);
    }
}

// Audio through the effect reaches the meters and the scopes while the editor is open.
TEST_F(PunchformEditorTest, ProcessingFeedsTheMetersAndTheScopes)
{
    parameter(kSplitFreq)->setValue(1000.0f);
    parameter(kB1AttackBoost)->setValue(1.0f);
    open();
    const CRect display(141, 95, 557, 213);
    std::vector<CColor> before;
    for (int y = int(display.top); y < int(display.bottom); ++y)
        for (int x = int(display.left); x < int(display.right); ++x)
            before.push_back(pixel(x, y));
    auto changed = [&] {
        int count = 0;
        size_t i = 0;
        for (int y = int(display.top); y < int(display.bottom); ++y)
            for (int x = int(display.left); x < int(display.right); ++x)
                count += pixel(x, y) != before[i++] ? 1 : 0;
        return count;
    };
    // A 100 Hz tone out of silence: a transient in band 1, then a steady level.
    playSine(0.0f, 8);
    playSine(0.8f, 4);
    EXPECT_GT(slider(0)->getLevel(), 0.0f);
    EXPECT_GT(ring(0, CFXPunchformEditor::kAttackRingSlot)->getLevel(), 0.0f);
    EXPECT_GT(ring(0, CFXPunchformEditor::kAttackRingSlot)->getFrame(), 32);
    tick(4);
    EXPECT_GT(changed(), 300);
}

// The bundle's idle period

TEST_F(PunchformEditorTest, BuildingTheEditorSetsTheBundleIdlePeriodTo10MsForGood)
{
    open();
    EXPECT_EQ(Tarsis::idleList.getTimerInterval(), 10);
    wrapper()->close();
    tick(2);
    EXPECT_EQ(Tarsis::idleList.getTimerInterval(), 10);
}

namespace {

struct CountingEditor : Tarsis::IPluginEditor
{
    bool isOpen() override { return true; }
    void idle() override { ++idles; }
    int idles = 0;
};

}   // namespace

// The period an open editor of the bundle reaches depends on how often the host's hook ticks the
// editor loop: every 10 ms wherever the host calls at least that often (VST 2 editor idle, AAX timer
// wake-ups), every 25 ms under the VST 3 run-loop timer and the Audio Unit main-loop timer.
TEST(PunchformIdlePeriodTest, IdlePeriodReachedForEachHostHook)
{
    {
        CFXPunchform effect;
        ASSERT_NE(effect.getEditor(), nullptr);
    }
    ASSERT_EQ(Tarsis::idleList.getTimerInterval(), 10);
    ASSERT_FALSE(Tarsis::idleList.isTimerRunning());
    const struct
    {
        const char* hook;
        uint64_t hookPeriodMs;
        int idlesPerSecond;
    } hooks[] = {
        {"VST 2 editor idle at 200 Hz", 5, 100}, {"AAX timer wake-up every 10 ms", 10, 100},
        {"VST 3 run-loop timer", 25, 40},        {"Audio Unit main-loop timer", 25, 40},
        {"a host idling every 40 ms", 40, 25},
    };
    for (const auto& h : hooks) {
        SCOPED_TRACE(h.hook);
        Tarsis::CEditorIdleEventLoop loop;
        Core::IEventLoop* previous = Core::getCurrentEventLoop();
        Core::setCurrentEventLoop(&loop);
        CountingEditor editor;
        Tarsis::idleList.add(&editor);
        for (uint64_t now = 0; now <= 1000; now += h.hookPeriodMs) {
            loop.idleAt(now);
        }
        EXPECT_EQ(editor.idles, h.idlesPerSecond);
        Tarsis::idleList.remove(&editor);
        loop.idleAt(2000);
        loop.idleAt(3000);
        EXPECT_FALSE(Tarsis::idleList.isTimerRunning());
        Core::setCurrentEventLoop(previous);
    }
}
