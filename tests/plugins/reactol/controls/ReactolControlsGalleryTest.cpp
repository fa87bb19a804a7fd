// Writes a gallery of the drawn controls and the toolkit pieces they come with (label, scrolling
// label, drawn dials and menu, readout button, mini knobs, polygons, a scope band) into the build
// folder as "reactol-controls-gallery.png", for a person to look at; checks that each area drew.
#include <png.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "CActionButtonWithReadoutText.h"
#include "CBitmap.h"
#include "CDialDrawn.h"
#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CMultiLayerScopeDataProvider.h"
#include "CNewScopeRenderer.h"
#include "COptionmenuDrawn.h"
#include "CScrollingLabel.h"
#include "DisplayColors.h"
#include "Meruv_Label.h"
#include "Meruv_MiniDial.h"
#include "ReactolControlsTestSupport.h"
#include "ToolkitTestSupport.h"

using namespace Meruv;

namespace ReactolControlsTest {
namespace {

// Polygons in the three styles: outline, fill, both.
class CPolygonView : public CView
{
public:
    explicit CPolygonView(const CRect& size) : CView(size) {}
    // Each shape is an arrowhead: two feet 10 above the bottom, a tip 8 below the top and a notch
    // 22 above the bottom between the feet. In the 60 high view at (280, 140) the first one has
    // its feet at (290, 190) and (326, 190), its tip at (308, 148) and its notch at (308, 178).
    void draw(CDrawContext* context) override
    {
        context->setLineWidth(1.0);
        context->setFrameColor(kDisplayColor5);
        context->setFillColor(kDisplayColor2);
        // The loop index is cast straight to CDrawStyle, so the three styles must keep the values
        // 0 to 2. Shapes are 36 wide and start 45 apart, which leaves 9 between neighbours.
        for (int style = 0; style < 3; ++style) {
            const double x = mSize.left + 10 + style * 45;
            const CPoint points[] = {{x, mSize.bottom - 10},
                                     {x + 18, mSize.top + 8},
                                     {x + 36, mSize.bottom - 10},
                                     {x + 18, mSize.bottom - 22}};
            context->drawPolygon(points, 4, CDrawStyle(style), true, true);
        }
        setDirty(false);
    }
};

// A scope band, styled as the Curvex scope, over a provider fed with a decaying tone.
class CScopeView : public CView
{
public:
    // The whole signal is fed in here, before the first draw, so the band shows a fixed picture
    // that needs no timer or audio thread. 22050 samples at 44100 Hz last 500 ms, the same figure
    // as the visible time.
    explicit CScopeView(const CRect& size) : CView(size)
    {
        mProvider.setSampleRate(44100.0f);
        mProvider.setVisibleTime(500.0f);
        mProvider.initialize(1);
        const CNewScopeRenderer::layer_style_t style = {
            kDisplayColor4, kDisplayColor3, kDisplayColor1, kDisplayColor3, kDisplayColor1, 0.4f, 2, 0.0f};
        // One less than the view's width, because draw() insets the box by half a pixel on each
        // side: a view from 425 to 585 gives a box 159 wide.
        mRenderer.initialize(&mProvider, int(size.width()) - 1, &style);
        std::vector<float> left(22050), right(22050);
        for (size_t i = 0; i < left.size(); ++i) {
            const double t = double(i) / 44100.0;
            // The envelope restarts at 1 each quarter of a second and falls to about exp(-1.5) =
            // 0.22, so the half second holds two bursts. The channels differ in level and pitch,
            // which lets them be told apart in the picture.
            const double envelope = std::exp(-6.0 * std::fmod(t, 0.25));
            left[i] = float(0.9 * envelope * std::sin(2.0 * M_PI * 220.0 * t));
            right[i] = float(0.6 * envelope * std::sin(2.0 * M_PI * 330.0 * t));
        }
        // The provider gets blocks of at most 512 samples. 22050 is not a multiple of that: after
        // 43 full blocks (22016 samples) the last one has 34, and the minimum keeps it from
        // reading past the vectors.
        for (size_t at = 0; at < left.size(); at += 512) {
            CMultiLayerScopeDataProvider::channel_info_t info{2, 4, {left.data() + at, right.data() + at}};
            CMultiLayerScopeDataProvider::channel_info_t* layers[] = {&info};
            mProvider.update(layers, int(std::min<size_t>(512, left.size() - at)));
        }
    }
    void draw(CDrawContext* context) override
    {
        // Flooring and then insetting by 0.5 puts the one pixel wide outline on pixel centres, so
        // it stays sharp even if the view has fractional bounds.
        const CRect box(std::floor(mSize.left) + 0.5, std::floor(mSize.top) + 0.5,
                        std::floor(mSize.right) - 0.5, std::floor(mSize.bottom) - 0.5);
        context->setLineWidth(1.0);
        context->setFrameColor(kDisplayColor2);
        context->drawRect(box, kDrawStroked);
        mRenderer.renderScope(context, box);
        setDirty(false);
    }

private:
    // Must stay declared before the renderer, which is handed its address: members are destroyed
    // in reverse order, so the renderer goes first.
    CMultiLayerScopeDataProvider mProvider;
    CNewScopeRenderer mRenderer;
};

// Two button faces stacked in one bitmap, 26 rows each: bluish on top, reddish below, offset by 26
// * frame. The caller holds a reference to the result and must call forget() on it.
CBitmap* newButtonBitmap()
{
    CBitmap* bitmap = new CBitmap();
    bitmap->setSize(46, 52);
    CDrawContext* context = bitmap->getDrawContext();
    for (int frame = 0; frame < 2; ++frame) {
        context->setFillColor(frame == 0 ? CColor{50, 54, 80, 255} : CColor{120, 40, 40, 255});
        context->setFrameColor(kDisplayColor3);
        context->setLineWidth(1.0);
        context->drawRoundRect(CRect(2.5, 5.5 + 26 * frame, 43.5, 20.5 + 26 * frame), 3.0f,
                               kDrawFilledAndStroked);
        context->setFillColor(CColor{230, 60, 60, 255});
        // The dot shares the centre of its face, (23, 13) in the upper one and (23, 39) in the
        // lower.
        context->drawEllipse(CRect(18, 8 + 26 * frame, 28, 18 + 26 * frame), kDrawFilled);
    }
    return bitmap;
}

class ReactolControlsGalleryTest : public ControlsFixture
{
protected:
    ReactolControlsGalleryTest() : ControlsFixture(CRect(0, 0, 600, 260)) {}

    // Whether an area holds anything but the background.
    bool drew(const CRect& area) const { return inkColumns(area).first >= 0; }
};

TEST_F(ReactolControlsGalleryTest, WritesTheGallery)
{
    const char* bandNames[] = {"4", "8", "16", "24", "32", "64"};
    Tarsis::ParameterProperty zoom, scopeOn;
    const Tarsis::ParameterPropertySetup zoomRow{
        "Zoom", "Zoom", "Zoom", 0.0f, 100.0f, 60.0f, 50.0f, true, 0.0f, Tarsis::kUnitPercentPlain, 3};
    zoom.setup(&zoomRow);
    const Tarsis::ParameterPropertySetup onRow{
        "Scope", "Scope", "Scope", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitOnOff, 4};
    scopeOn.setup(&onRow);
    CBitmap* buttonBitmap = newButtonBitmap();

    // Top row: the editor's own controls at their sizes.
    auto* label = add(new Meruv_Label(CRect(20, 20, 140, 34), nullptr, nullptr, 0, &boost));
    label->setFontColor(kDisplayColor5);
    label->setTransparency(true);
    add(new Reactol::CDialDrawn(CRect(150, 17, 210, 37), "Range", nullptr, 0, &boost));
    add(new Reactol::COptionmenuDrawn(CRect(210, 17, 270, 37), &bands, "Bands", bandNames, 6));
    auto* fits = add(new Reactol::CScrollingLabel(CRect(290, 20, 418, 34), "no fingerprint", nullptr, 0));
    fits->setFontColor(kDisplayColor5);
    auto* scrolls = add(new Reactol::CScrollingLabel(CRect(430, 20, 558, 34), nullptr, nullptr, 0));
    scrolls->setFontColor(kDisplayColor5);
    // setText() keeps only the file name without folder and extension, so the label scrolls "A
    // long song name that has to scroll".
    scrolls->setText("/fingerprints/A long song name that has to scroll.Fingerprint");
    // Both buttons share the one bitmap. Their rectangles are 46 by 26, the size of a single face,
    // and the 26 passed along must match the step used in newButtonBitmap().
    auto* record = add(new Reactol::CActionButtonWithReadoutText(CRect(20, 50, 66, 76), nullptr, 0,
                                                                 buttonBitmap, 26, false, 1.0f));
    record->setReadoutText("Record a new fingerprint");
    auto* recordOn = add(new Reactol::CActionButtonWithReadoutText(CRect(70, 50, 116, 76), nullptr, 1,
                                                                   buttonBitmap, 26, false, 1.0f));
    recordOn->setValue(1.0f);

    // Second row: larger drawn dials, unipolar and bipolar at three values.
    const float values[] = {0.0f, 0.5f, 1.0f};
    Tarsis::ParameterProperty dialValues[3];
    // A unipolar and a bipolar dial share each parameter, so both show the same value. At 95 apart
    // and 90 wide the six dials run from x = 20 to 590, which the check area below spans.
    for (int i = 0; i < 3; ++i) {
        dialValues[i].setValue_Normalized(values[i]);
        add(new Reactol::CDialDrawn(CRect(20 + 95 * i, 90, 110 + 95 * i, 120), "Uni", nullptr, 0,
                                    &dialValues[i]));
        add(new Reactol::CDialDrawn(CRect(310 + 95 * i, 90, 400 + 95 * i, 120), "Bi", nullptr, 0,
                                    &dialValues[i], true));
    }

    // Third row: mini knobs (name, value, box, disabled), polygons and a scope band.
    Meruv_MiniDial::CInfo knob;
    knob.setRect(CRect(20, 140, 100, 200));
    knob.mAttachedProperty = &zoom;
    knob.mKnobRect = CRect(0, 0, 20, 20);
    knob.mKnobOffsetX = 0.0;
    knob.mKnobOffsetY = 20.0;
    knob.mFlags = Meruv_MiniDial::kDrawValue | Meruv_MiniDial::kValueWithUnit;
    knob.mFontSize = 9.0;
    add(static_cast<Meruv_MiniDial*>(knob.createObject()));
    // Starts as a copy, so whatever is not set again, such as the property, knob size and font
    // size, carries over from the first knob.
    Meruv_MiniDial::CInfo named = knob;
    named.setRect(CRect(110, 140, 190, 160));
    named.mKnobOffsetX = 0.0;
    named.mKnobOffsetY = 0.0;
    named.mFlags = Meruv_MiniDial::kDrawName;
    named.mTextColor = kDisplayColor5;
    add(static_cast<Meruv_MiniDial*>(named.createObject()));
    // Copied from the named knob, so it also draws its name in the same colour, but on the on/off
    // parameter.
    Meruv_MiniDial::CInfo box = named;
    box.setRect(CRect(110, 170, 190, 184));
    box.mAttachedProperty = &scopeOn;
    box.mKnobRect = CRect(0, 0, 12, 12);
    // Centres the 12 high box in the 14 high view: (14 - 12) / 2 = 1.
    box.mKnobOffsetY = 1.0;
    add(static_cast<Meruv_MiniDial*>(box.createObject()));
    Meruv_MiniDial::CInfo disabled = knob;
    disabled.setRect(CRect(200, 140, 240, 200));
    disabled.setRect(CRect(200, 140, 280, 200));
    auto* off = add(static_cast<Meruv_MiniDial*>(disabled.createObject()));
    // add() has already run idle() with the knob enabled; the redraw of the whole frame below
    // brings its disabled look into the picture.
    off->setEnabled(false);
    add(new CPolygonView(CRect(280, 140, 420, 200)));
    add(new CScopeView(CRect(425, 140, 585, 240)));

    // Values, colours and texts were partly set after add() had let the frame draw, so everything
    // is drawn once more before pixels are read.
    frame->setDirty(true);
    frame->idle();
    // Neighbouring controls share an area, for example the first dial and the menu, or both
    // buttons. An area passes as soon as one of its pixels differs from the background.
    const CRect areas[] = {CRect(20, 20, 140, 34),   CRect(150, 17, 270, 37),   CRect(290, 20, 418, 34),
                           CRect(430, 20, 558, 34),  CRect(20, 50, 116, 76),    CRect(20, 90, 590, 120),
                           CRect(20, 140, 280, 200), CRect(280, 140, 420, 200), CRect(425, 140, 585, 240)};
    for (const CRect& area : areas)
        EXPECT_TRUE(drew(area)) << area.left << "," << area.top;

    const std::filesystem::path path =
        std::filesystem::path(TARSIS_TEST_BINARY_DIR) / "reactol-controls-gallery.png";
    EXPECT_TRUE(savePNG(path.string())) << path;
    // The fixture's destructor also removes the views, but it runs after the test body's own
    // parameters (zoom, scopeOn, dialValues) are gone, so it would be too late for them.
    frame->removeAll(true);   // before the parameters they listen to go
    buttonBitmap->forget();
}

}   // namespace
}   // namespace ReactolControlsTest
