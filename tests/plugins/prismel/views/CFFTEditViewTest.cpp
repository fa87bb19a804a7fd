// The EQ-point editor: adding, moving, reshaping, retyping and deleting points with the mouse, and
// the hover highlights.
#include "CFFTEditView.h"
#include "PrismelDisplayAxes.h"
#include "PrismelViewTestSupport.h"

#include <cmath>

using namespace Meruv;
using namespace PrismelViewTest;
using Prismel::CFFTEditView;
using Prismel::CFXFEQ1;

namespace {

// Drives the EQ-point view for one filter with simulated mouse input and checks three results: the
// points held by the effect's converter, the filter's EQ curve, and what the view shows as
// handles, readout and hit state. The fixture switches the filter to the EQ edit style and creates
// the view on the same effect, so a gesture on the view can be read back from the converter. Tests
// aim through the view's handle rectangles. Where a point is changed directly, the curve is
// rebuilt and the view redrawn before the mouse is used again.
class EQPointEditorTest : public ViewFixture
{
protected:
    EQPointEditorTest()
    {
        editState().editStyle[kFilter] = CFXFEQ1::kEditStyleEQ;
        view = add(new CFFTEditView(CRect(0, 0, kContentWidth, kContentHeight), effect.get(), kFilter));
    }
    CSpectralConverter& converter() { return effect->getConverter(kFilter); }
    // Returns a reference into the converter, so a test can write a point's fields directly. Such
    // a write bypasses the view's mouse handling. Indices shift down when an earlier point is
    // deleted.
    CSpectralConverter::eq_point_t& point(int i) { return *converter().getPoint(i); }
    CPoint centreOf(int i) const { return view->getHandleRect(i).center(); }
    float eqCurve(int bin) const { return curveAt(CFXFEQ1::kEQCurves + kFilter, bin); }

    static constexpr int kFilter = 2;
    CFFTEditView* view = nullptr;
};

TEST_F(EQPointEditorTest, HandlesSitAtTheirPointsFrequencyAndGain)
{
    // The four default points: peaks at 100, 500, 2000 and 8000 Hz, 0 dB.
    ASSERT_EQ(view->getDrawnPointCount(), 4);
    const CRect& plot = view->getPlotRect();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CRect handle = view->getHandleRect(i);
        EXPECT_DOUBLE_EQ(handle.width(), 17.0);
        EXPECT_NEAR(handle.center().y, plot.top + plot.height() / 2.0, 1e-9);
        // Handles span the plot width minus one pixel, while the double-click test below converts
        // its x with the full content width.
        const float x = Prismel::positionOfFrequency(point(i).frequency, float(plot.width() - 1.0));
        EXPECT_NEAR(handle.center().x, x, 1e-4);
    }
    saveShot("eq-point-editor");
}

TEST_F(EQPointEditorTest, DoubleClickInAnEmptyPlaceAddsAPeakThere)
{
    const double middle = view->getPlotRect().top + view->getPlotRect().height() / 2.0;
    window->mouseDown(CPoint(300, middle), kLButton | kDoubleClick);
    window->mouseUp(CPoint(300, middle));
    ASSERT_EQ(converter().getPointCount(), 5);
    // A new point goes to the end of the list, whatever its frequency, so it is index 4 here.
    const CSpectralConverter::eq_point_t& added = point(4);
    EXPECT_EQ(added.type, CSpectralConverter::kPeak);
    EXPECT_EQ(added.gain, 0.0f);
    EXPECT_EQ(added.q, 0.5f);
    EXPECT_FLOAT_EQ(added.frequency, Prismel::frequencyAt(300.0f, float(kContentWidth)));

    // Off the middle the point takes the gain under the mouse; a plain click adds nothing.
    window->mouseDown(CPoint(360, 40), kLButton | kDoubleClick);
    window->mouseUp(CPoint(360, 40));
    ASSERT_EQ(converter().getPointCount(), 6);
    EXPECT_FLOAT_EQ(point(5).gain, Prismel::gainAt(40.0f, view->getPlotRect()));
    window->click(CPoint(20, 150));
    window->click(CPoint(20, 150), kRButton);
    EXPECT_EQ(converter().getPointCount(), 6);
    // The effect's curve follows: a boost around the new point.
    const int bin = effect->getBinIndex(point(5).frequency);
    // The curve holds linear factors: 1.5 is about +3.5 dB.
    EXPECT_GT(eqCurve(bin), 1.5f);
}

TEST_F(EQPointEditorTest, DoubleClickOnAPointDeletesIt)
{
    // Copied before the deletion, because index 0 names the former second point afterwards.
    const float second = point(1).frequency;
    window->mouseDown(centreOf(0), kLButton | kDoubleClick);
    window->mouseUp(centreOf(0));
    ASSERT_EQ(converter().getPointCount(), 3);
    EXPECT_EQ(point(0).frequency, second);
}

TEST_F(EQPointEditorTest, DraggingTheCentreStopsAt25HzAnd20kHz)
{
    struct Case
    {
        double toX;
        float expectedHz;
    };
    const Case cases[] = {{-300, 25.0f}, {900, 20000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        // The second case starts from where the first left the point, so the handle is redrawn
        // before its centre is read.
        redrawAll();
        const CPoint centre = centreOf(1);
        window->mouseDown(centre);
        window->mouseMove(CPoint(c.toX, centre.y - 30), kLButton);
        // The index stays 1 although 25 Hz lies below point 0 and 20 kHz above point 3: dragging
        // does not reorder the points.
        EXPECT_EQ(point(1).frequency, c.expectedHz);
        EXPECT_GT(point(1).gain, 5.0f);
        EXPECT_EQ(frame->readout.rfind("EQ Setting: ", 0), 0u);
        window->mouseUp(CPoint(c.toX, centre.y - 30));
        EXPECT_EQ(frame->readout, "");
    }
}

TEST_F(EQPointEditorTest, DraggingTheRingUpwardWidensQ)
{
    ASSERT_FLOAT_EQ(point(2).q, 0.25f);
    const CPoint ring = centreOf(2) + CPoint(7, 0);   // in the square, outside the centre dot
    struct Case
    {
        double up;
        float expectedQ;
        const char* readout;
    };
    // Q changes by 0.5 per 100 pixels and is held within 0 to 1: 0.25 + 0.5 = 0.75, 0.25 + 1.0
    // stops at 1, and 0.25 - 0.5 stops at 0.
    const Case cases[] = {{100, 0.75f, "Q: 75.00%"}, {200, 1.0f, "Q: 100.00%"}, {-100, 0.0f, "Q: 0.00%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up);
        // Each case needs the same starting Q, since the drag before it left its own result.
        point(2).q = 0.25f;
        window->mouseDown(ring);
        EXPECT_EQ(view->getHitMode(), 1);
        window->mouseMove(ring - CPoint(0, c.up), kLButton);
        EXPECT_FLOAT_EQ(point(2).q, c.expectedQ);
        EXPECT_EQ(frame->readout, c.readout);
        window->mouseUp(ring - CPoint(0, c.up));
    }
}

TEST_F(EQPointEditorTest, MenuChangesTheTypeAndTheCurve)
{
    point(0).gain = 12.0f;
    // The gain was written straight into the point, so the curve must be rebuilt before the peak's
    // reach is measured.
    effect->updateSpectrumMultiplierFromEQ(kFilter);
    redrawAll();
    const int lowBin = effect->getBinIndex(30.0f);
    const float peakAtLowEnd = eqCurve(lowBin);

    // The answer is set before the right-click, because the menu opens and is answered during that
    // click.
    chooseFromNextMenu("Low Shelf");
    window->click(centreOf(0), kRButton);
    EXPECT_EQ(menuTitles, (std::vector<std::string>{"Peak", "Low Shelf", "High Shelf", "-", "Delete"}));
    EXPECT_EQ(point(0).type, CSpectralConverter::kLowShelf);
    // A shelf lifts everything below it; the peak did not reach that far down.
    EXPECT_GT(eqCurve(lowBin), 2.0f * peakAtLowEnd);
    EXPECT_EQ(view->getSelectedPoint(), -1);

    chooseFromNextMenu("");   // dismissed: nothing changes
    window->click(centreOf(0), kRButton);
    EXPECT_EQ(point(0).type, CSpectralConverter::kLowShelf);

    chooseFromNextMenu("Delete");
    window->click(centreOf(0), kRButton);
    EXPECT_EQ(converter().getPointCount(), 3);
}

TEST_F(EQPointEditorTest, HoverHighlightsTheRingOrTheCentre)
{
    const CPoint centre = centreOf(1);
    struct Case
    {
        CPoint where;
        int hovered;
        int hitMode;
        bool dotHighlighted;
    };
    // Hit mode 2 is the centre dot, 1 the ring around it and 0 a miss. The handle reaches 8.5
    // pixels from its centre, so 7 pixels aside is still inside and 40 below is not.
    const Case cases[] = {
        {centre, 1, 2, true},
        {centre + CPoint(7, 0), 1, 1, false},
        {centre + CPoint(0, 40), -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitMode);
        window->mouseMove(c.where);
        tick();
        EXPECT_EQ(view->getHoveredPoint(), c.hovered);
        EXPECT_EQ(view->getHitMode(), c.hitMode);
        // The dot: the highlight colour is warm (little blue), the normal one cool.
        const CColor dot = at(centre.x, centre.y);
        EXPECT_EQ(dot.blue < dot.red - 60, c.dotHighlighted) << int(dot.red) << " " << int(dot.blue);
    }
}

}   // namespace
