// CFXSweeplingEditor's layout: the controls above and below the display area and the five pages.
#include "CFXSweeplingEditor.h"

#include "CEQDisplay.h"
#include "CEnvelopeDisplay.h"
#include "CFXSweepling.h"
#include "CModPageListView.h"
#include "CSweeplingButton.h"
#include "CSweeplingDial.h"
#include "CSweeplingDisplaySwitch.h"
#include "CSweeplingLFOShapeView.h"
#include "CSweeplingOptionMenu.h"
#include "CSweeplingPPChangingDial.h"
#include "CSweeplingSlider.h"
#include "Meruv_ActionButton.h"
#include "SweeplingEditorImages.h"

#include <cmath>

using namespace Meruv;

namespace Sweepling {

// Loaded by the editor's constructor before prepareControls gives it to the slope buttons, and
// released by the destructor after those buttons are gone.
Meruv::CBitmap* gHorizDip = nullptr;

namespace {

// Must keep the order of the Page enum, since the switch works with the same indexes as mPages.
constexpr const char* kTabNames[CFXSweeplingEditor::kPageCount] = {"Env. 1", "Env. 2", "EQ", "LFO 1",
                                                                   "LFO 2"};
// In editor coordinates, 416 by 212 pixels. The pages lay out their children from 0,0 and use only
// the width and height.
const CRect kPageRect(141, 114, 141 + 416, 114 + 212);

// Pairs a dial's label with the row handed to getParameterProperty.
struct DialRow
{
    const char* name;
    int row;
};
// Rows A then B, three each, per envelope page.
constexpr DialRow kEnvelopeDials[2][6] = {{{"LPF Cut", kEnv1ToLPCut},
                                           {"HPF Cut", kEnv1ToHPCut},
                                           {"Pan", kEnv1ToPan},
                                           {"LPF Res", kEnv1ToLPRes},
                                           {"HPF Res", kEnv1ToHPRes},
                                           {"Vol", kEnv1ToVolume}},
                                          {{"EQ1 Freq", kEnv2ToEQ1Freq},
                                           {"EQ1 Gain", kEnv2ToEQ1Gain},
                                           {"EQ1 Q", kEnv2ToEQ1Q},
                                           {"EQ2 Freq", kEnv2ToEQ2Freq},
                                           {"EQ2 Gain", kEnv2ToEQ2Gain},
                                           {"EQ2 Q", kEnv2ToEQ2Q}}};
// Must follow the order of the parameter rows from kLFO1ToLPCut on: createLFOPage adds the index
// here to that row, so a swapped name would label the wrong parameter.
constexpr const char* kLFOSliderNames[12] = {"LPF Cut", "LPF Res",  "HPF Cut",  "HPF Res",
                                             "Pan",     "Vol",      "EQ1 Freq", "EQ1 Gain",
                                             "EQ1 Q",   "EQ2 Freq", "EQ2 Gain", "EQ2 Q"};
constexpr int kMainKnobRows[7] = {kMix, kLPCutoff, kLPResonance, kHPCutoff, kHPResonance, kPan, kVolume};

// Moves a copy, so one cell can serve as the origin for a whole row of controls.
CRect movedBy(CRect r, double dx, double dy)
{
    r.offset(dx, dy);
    return r;
}

}   // namespace

// Builds the controls in dependency order: the Time Offset dial and the pages come first, then the
// envelope lengths are applied, which uses both. Choosing the active page comes last.
void CFXSweeplingEditor::prepareControls()
{
    CFXSweepling* effect = mSweepling;
    // Gives null when there is no effect, so the layout code can pass the result on without
    // testing it each time.
    auto property = [effect](int row) {
        return effect != nullptr ? effect->getParameterProperty(row) : nullptr;
    };

    mDisplaySwitch = new CSweeplingDisplaySwitch(CRect(140, 94, 140 + 270, 94 + 18), this, nullptr,
                                                 kPageCount, const_cast<const char**>(kTabNames));
    addView(mDisplaySwitch);

    CSweeplingButton::BUTTON_INFO play;
    play.rect = CRect(438, 94, 438 + 38, 94 + 18);
    play.label = "Play";
    play.readoutText = "Play";
    // Matches none of the tags in valueChanged; the button works through its property, whose
    // changes arrive in parameterChanged.
    play.tag = -1;
    play.property = &mPlayProperty;
    addView(new CSweeplingButton(play, this));

    mTimeOffsetDial = new CSweeplingDial(CRect(481, 94, 481 + 78, 94 + 20), "Time Offset", nullptr, 0,
                                         property(kTimeOffset), true, true);
    mTimeOffsetDial->setUseSnap(true);
    mTimeOffsetDial->setUseSteps(true);
    mTimeOffsetDial->setSteppedDisplay(true);
    addView(mTimeOffsetDial);

    for (int i = 0; i < kPageCount; ++i) {
        mPages[i] = new CViewContainer(kPageRect, nullptr, nullptr);
        mPages[i]->setTransparency(true);
        // Every page starts hidden; setActiveDisplay at the end of this method makes one of them
        // visible.
        mPages[i]->setVisible(false);
        addView(mPages[i]);
    }
    createEnvelopePage(mPages[kEnvelope1Page], 0);
    createEnvelopePage(mPages[kEnvelope2Page], 1);
    createEQPage(mPages[kEQPage]);
    createLFOPage(mPages[kLFO1Page], 0);
    createLFOPage(mPages[kLFO2Page], 1);

    for (int i = 0; i < 7; ++i) {
        // Knobs are 70 pixels apart, the first coordinate running from 119 to 539.
        createDial(119 + 70 * i, 335, 110 + 70 * i, 387, property(kMainKnobRows[i]), false, false);
    }
    const struct
    {
        double left;
        // The left edges fall between a filter's two knobs: 232 lies between cutoff at 189 and
        // resonance at 259, and 372 between 329 and 399.
        int row;
    } slopes[2] = {{232, kLPSlope}, {372, kHPSlope}};
    for (const auto& slope : slopes) {
        // Without a parameter the slope switch is left out altogether, unlike the dials above,
        // which are created anyway.
        if (Tarsis::ParameterProperty* parameter = property(slope.row)) {
            addView(
                new Meruv_ActionButton(CRect(slope.left, 330, slope.left + 16, 330 + kHorizDipFrameHeight),
                                       parameter, gHorizDip, kHorizDipFrameHeight, false, 1.0f));
        }
    }

    for (int e = 0; e < 2; ++e) {
        if (mEnvelopeLengthMenus[e] != nullptr) {
            // The menus were given their entry before the editor listened to them, so the displays
            // still have their default length. This passes the chosen lengths on.
            valueChanged(mEnvelopeLengthMenus[e]);
        }
    }
    updateTimeOffsetSteps();
    setActiveDisplay(mActiveDisplay);
}

// Fills one envelope page: the display on top, and below it a 50 pixel strip with two rows of
// dials, two buttons and the length menu. Without an effect it leaves the display and menu
// pointers null, which the editor's other methods test for.
void CFXSweeplingEditor::createEnvelopePage(CViewContainer* page, int e)
{
    CFXSweepling* effect = mSweepling;
    if (page == nullptr || effect == nullptr) {
        return;
    }
    const CRect p(0, 0, kPageRect.width(), kPageRect.height());
    auto* display =
        new CEnvelopeDisplay(CRect(p.left, p.top, p.right, p.bottom - 50), effect, effect->getEnvelope(e), e);
    // Tempo sync, tempo and line width are set before setDisplayTime, because that call
    // recalculates the drawing.
    display->mTempoSync = true;
    display->setTempo(effect->getTempo());
    display->mLineWidth = 3.0f;
    display->setDisplayTime(CEnvelopeDisplay::kDisplayTimeMs);
    page->addView(display);
    mEnvelopeDisplays[e] = display;

    const double bottom = p.bottom - 50;
    // A quarter of the page, 104 pixels. Three columns hold dials of 94 pixels each; the fourth,
    // from 312 on, holds the buttons and the menu.
    const int h = int(p.width() * 0.25);
    const CRect rowA(p.left, bottom + 3, p.left + h - 10, bottom + 3 + 22);
    // The strip starts at 162, so row A spans 165 to 187. Half of its 50 pixels moves row B to 190
    // to 212, flush with the page's bottom edge.
    const CRect rowB = movedBy(rowA, 0, (p.height() - bottom) * 0.5);
    for (int k = 0; k < 3; ++k) {
        for (int line = 0; line < 2; ++line) {
            const DialRow& dial = kEnvelopeDials[e][line * 3 + k];
            page->addView(new CSweeplingDial(movedBy(line == 0 ? rowA : rowB, double(h * k), 0), dial.name,
                                             nullptr, 0, effect->getParameterProperty(dial.row), true, true));
        }
    }

    const double left = rowA.left + 3.0 * h;
    const int w = int(0.5 * h);
    // Envelope 2's parameters lie a fixed number of rows after envelope 1's, so adding this to a
    // kEnv1 row reaches the matching one. It is 0 for the first envelope.
    const int stride = kEnvelopeBlockStride * e;
    CSweeplingButton::BUTTON_INFO pingPong;
    pingPong.rect = CRect(left + 1, rowA.top + 3, left + w - 1, rowA.bottom - 3);
    pingPong.label = "PingPong";
    pingPong.readoutText = e == 0 ? "Envelope 1 PingPong Mode" : "Envelope 2 PingPong Mode";
    pingPong.tag = -1;
    pingPong.property = effect->getParameterProperty(kEnv1PingPong + stride);
    page->addView(new CSweeplingButton(pingPong, this));
    // Starts from PingPong's settings, so size and tag carry over; position, texts and property
    // must all be replaced.
    CSweeplingButton::BUTTON_INFO on = pingPong;
    on.rect = movedBy(pingPong.rect, w, 0);
    on.label = "On";
    on.readoutText = e == 0 ? "Envelope 1 On/Off" : "Envelope 2 On/Off";
    on.property = effect->getParameterProperty(kEnv1State + stride);
    page->addView(new CSweeplingButton(on, this));

    const char* const* names = effect->getEnvelopeLengthNames();
    auto* menu = new CSweeplingOptionMenu(CRect(left, rowB.top, p.right, rowB.bottom),
                                          effect->getParameterProperty(kEnv1Length + stride), "Env. Size",
                                          const_cast<const char**>(names), kEnvelopeLengthCount);
    // Selected before the listener is attached, so valueChanged does not run while the page is
    // half built. prepareControls applies the choice later.
    menu->setCurrent(effect->getEnvelopeLengthIndex(e), true);
    menu->setTag(e == 0 ? kEnvLength1Tag : kEnvLength2Tag);
    menu->setListener(this);
    page->addView(menu);
    mEnvelopeLengthMenus[e] = menu;
}

// Describes the EQ display completely in the info object before creating it, then places the
// buttons by the display's actual rectangle. Without an effect mEQDisplay stays null.
void CFXSweeplingEditor::createEQPage(CViewContainer* page)
{
    CFXSweepling* effect = mSweepling;
    if (page == nullptr || effect == nullptr) {
        return;
    }
    const CRect p(0, 0, kPageRect.width(), kPageRect.height());
    CEQDisplay::CInfo info;
    // Leaves 22 pixels at the bottom for the buttons. With the 416 by 212 page this gives 0.5, 0.5
    // to 416.5, 189.5.
    info.setRect(CRect(std::floor(p.left) + 0.5, std::floor(p.top) + 0.5, std::floor(p.right + 1) - 0.5,
                       std::floor(p.bottom - 22) - 0.5));
    info.mBandCount = 2;
    for (int band = 0; band < 2; ++band) {
        // Each band takes three consecutive rows, frequency, gain and Q, so band 1 starts three
        // rows after band 0. The modulation values are looked up by the same rows.
        const int first = kEQ1Frequency + 3 * band;
        CEQDisplay::CBand& b = info.mBands[band];
        b.frequency = effect->getParameterProperty(first);
        b.gain = effect->getParameterProperty(first + 1);
        b.q = effect->getParameterProperty(first + 2);
        b.frequencyModulation = effect->getModValuePRT(first);
        b.gainModulation = effect->getModValuePRT(first + 1);
        b.qModulation = effect->getModValuePRT(first + 2);
    }
    info.mStateProperty = effect->getParameterProperty(kEQState);
    mEQDisplay = static_cast<CEQDisplay*>(info.createObject());
    page->addView(mEQDisplay);
    // Supplies the starting rate; later changes arrive through sampleRateChanged.
    mEQDisplay->setSampleRate(effect->getSampleRate());

    const CRect display = mEQDisplay->getViewSize();
    const int b = int(p.width() * 0.125);
    // Given the rectangle set above, the shift is 189.5 + 1 - 0.5 = 190, so the buttons span 193
    // to 209, just below the display.
    const CRect cell = movedBy(CRect(p.left + 1, p.top + 3, p.left + b - 1, p.top + 22 - 3), 0,
                               display.bottom + 1 - display.top);
    CSweeplingButton::BUTTON_INFO reset;
    reset.rect = cell;
    reset.label = "Reset";
    reset.readoutText = "Reset EQ";
    reset.tag = kResetEQTag;
    reset.momentary = true;
    reset.listener = this;
    page->addView(new CSweeplingButton(reset, this));
    // The copy keeps the momentary flag and the listener; the new tag is what makes valueChanged
    // flip instead of reset.
    CSweeplingButton::BUTTON_INFO flip = reset;
    flip.rect = movedBy(cell, b, 0);
    flip.label = "Flip";
    flip.readoutText = "Flip EQ on X-Axis";
    flip.tag = kFlipEQTag;
    page->addView(new CSweeplingButton(flip, this));
    CSweeplingButton::BUTTON_INFO on;
    // The eighth of eight 52 pixel columns, so it spans 365 to 415, the same place as On on the
    // envelope pages.
    on.rect = movedBy(cell, 7 * b, 0);
    on.label = "On";
    on.readoutText = "EQ On/Off";
    on.tag = 0;
    // The same parameter as mStateProperty above, so button and display share one on/off state.
    on.property = effect->getParameterProperty(kEQState);
    page->addView(new CSweeplingButton(on, this));
}

// Sliders fill the left side; the shape view, dials and modulation list take the right. Unlike the
// other page builders it goes on without an effect: the controls then receive null properties and
// the list a null handler.
void CFXSweeplingEditor::createLFOPage(CViewContainer* page, int n)
{
    CFXSweepling* effect = mSweepling;
    if (page == nullptr) {
        return;
    }
    auto property = [effect](int row) {
        return effect != nullptr ? effect->getParameterProperty(row) : nullptr;
    };
    // Moves every kLFO1 row below to the block of LFO n; for n = 0 it adds nothing.
    const int u = kLFOBlockStride * n;
    const CRect r(5, 5, kPageRect.width() - 5, kPageRect.height() - 5);
    const float width = float(r.width());
    const float height = float(r.height());
    // Twelve sliders share the height: 202 / 11 - 1.25 is about 17.1, so they take some 205 pixels
    // and end near 210, still inside the 212 pixel page.
    const float s = height / 11.0f - 1.25f;
    const float sw = 0.32f * width - 5.0f;
    for (int i = 0; i < 12 && kLFOSliderNames[i] != nullptr; ++i) {
        CSweeplingSlider::SLIDER_INFO info;
        info.property = property(kLFO1ToLPCut + u + i);
        info.rect = CRect(r.left, r.top + double(float(i) * s), r.left + double(sw),
                          r.top + double(s + float(i) * s));
        info.name = kLFOSliderNames[i];
        info.labelWidth = 45.0f;
        info.bipolar = true;
        info.detent = true;
        info.container = page;
        auto* slider = new CSweeplingSlider(info);
        page->addView(slider);
        // Called once the slider is on the page, which is also the container named in its info.
        slider->placeValueBox();
    }

    const double shapeLeft = r.left + double(sw) + 7.0;
    const CRect shape(shapeLeft, r.top + 1, shapeLeft + 120, r.top + 1 + 83);
    const int shapeRows[3] = {kLFO1Shape + u, kLFO1Phase + u, kLFO1Offset + u};
    page->addView(new CSweeplingLFOShapeView(shape, effect, shapeRows));

    // The room right of the shape view is halved, cut to a whole number and widened by a fifth:
    // here 74 * 1.2 = 88.8. It serves as the distance from the dial column to the Speed dial.
    const double a = int((r.right - 5 - shape.right) * 0.5) * 1.2;
    // A third of the shape view's height, cut to 27, so the three dials start at 10, 37 and 64
    // beside it.
    const double step = int((shape.bottom - shape.top) / 3);
    const CRect column(shape.right + 5, shape.top + 4, shape.right + 5 + a - 5, shape.top + 4 + 22);
    const DialRow dials[3] = {
        {"Shape", kLFO1Shape + u}, {"Phase", kLFO1Phase + u}, {"Offset", kLFO1Offset + u}};
    for (int j = 0; j < 3; ++j) {
        auto* dial = new CSweeplingDial(movedBy(column, 0, step * j), dials[j].name, nullptr, 0,
                                        property(dials[j].row), j == 2, true);
        if (j == 0) {
            dial->setSteppedDisplay(true);
            dial->setValueMenu(true);
        }
        page->addView(dial);
    }

    const int c = int(r.width() / 11);
    CSweeplingButton::BUTTON_INFO on;
    on.rect = CRect(r.right + 4 - c, r.top + 5, r.right + 4, r.top + 5 + 16);
    on.label = "On";
    on.readoutText = "LFO On/Off";
    on.tag = 0;
    on.property = property(kLFO1State + u);
    page->addView(new CSweeplingButton(on, this));

    CRect speedRect = movedBy(column, a, step);
    // Narrowed to about 64 pixels so that the dial, which starts near 351, ends at about 415 and
    // stays on the page.
    speedRect.right = speedRect.left + (column.right - column.left) / 1.3;
    CSweeplingPPChangingDial::PARAM_INFO free;
    free.property = property(kLFO1Rate + u);
    CSweeplingPPChangingDial::PARAM_INFO synced;
    synced.property = property(kLFO1RateSynced + u);
    synced.steppedDisplay = true;
    CSweeplingPPChangingDial::PARAM_INFO sync;
    // The Sync button below is given this same parameter, so the dial and the button follow one
    // switch.
    sync.property = property(kLFO1Sync + u);
    page->addView(new CSweeplingPPChangingDial(speedRect, "Speed", nullptr, 0, free, synced, sync));

    CSweeplingButton::BUTTON_INFO syncButton;
    syncButton.rect = CRect(speedRect.left - 5, speedRect.top + step - 3, speedRect.left - 5 + 32,
                            speedRect.top + step - 3 + 16);
    syncButton.label = "Sync";
    syncButton.readoutText = "Speed Sync";
    syncButton.tag = -1;
    syncButton.property = property(kLFO1Sync + u);
    page->addView(new CSweeplingButton(syncButton, this));

    // Top plus bottom of the shape view is a sum on purpose of position: 6 + 89 = 95, which leaves
    // a gap of 6 pixels below it. The width is what the slider column leaves over, so the right
    // edge comes to about 413.
    const CRect matrix(shape.left, shape.top + shape.bottom, shape.left + double(width - 0.32f * width),
                       shape.top + double(height) + 2);
    page->addView(
        new CModPageListView(matrix, nullptr, effect != nullptr ? effect->getModHandler(n) : nullptr));
}

}   // namespace Sweepling
