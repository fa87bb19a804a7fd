// The free-drawn filter editor: columns written by drags and clicks (and heard through the effect),
// the 0 dB snap and the ends of the gain axis, Option lines, readouts, and automation from another
// thread.
#include "CFFTEdit_Free.h"
#include "PrismelDisplayAxes.h"
#include "PrismelViewTestSupport.h"

#include <cmath>
#include <thread>

using namespace Meruv;
using namespace PrismelViewTest;
using Prismel::CFFTEdit_Free;
using Prismel::CFXFEQ1;

namespace {

class FreeEditorTest : public ViewFixture
{
protected:
    FreeEditorTest()
    {
        view = add(new CFFTEdit_Free(CRect(0, 0, kContentWidth, kContentHeight), effect.get(), kFilter));
    }

    // The bins column x writes: from the bin of its left edge to the one before the next column's.
    std::pair<int, int> binsOfColumn(int x) const
    {
        const float width = float(view->getPlotRect().width());
        const int first = effect->getBinIndex(Prismel::frequencyAt(float(x), width));
        const int next = effect->getBinIndex(Prismel::frequencyAt(float(x + 1), width));
        return {first, std::max(next - 1, first)};
    }
    float gainAtY(double y) const { return Prismel::gainAt(float(y), view->getPlotRect()); }
    float freeCurve(int bin) const { return curveAt(CFXFEQ1::kFreeCurves + kFilter, bin); }

    static constexpr int kFilter = 1;
    CFFTEdit_Free* view = nullptr;
};

TEST_F(FreeEditorTest, DragWritesEveryColumnOnTheWayWithInterpolatedGains)
{
    // One move from x = 10 to x = 200: the gain slides from the press height to the release height.
    const double fromY = 40.0, toY = 140.0;
    window->mouseDown(CPoint(10, fromY));
    window->mouseMove(CPoint(200, toY), kLButton);
    window->mouseUp(CPoint(200, toY));
    int checked = 0;
    for (int x = 10; x <= 200; ++x) {
        const auto [first, last] = binsOfColumn(x);
        if (binsOfColumn(x + 1).first == first && x < 200)
            continue;   // the next column rewrites this bin
        SCOPED_TRACE(x);
        const float y = float(fromY) + float(x - 10) / 190.0f * float(toY - fromY);
        const float expected = Prismel::amplitudeOfGain(gainAtY(y));
        EXPECT_NEAR(freeCurve(first), expected, 1e-5f * expected + 1e-7f);
        EXPECT_EQ(view->getCurve()[first], freeCurve(first));
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // Bins the drag did not reach keep the flat curve.
    EXPECT_EQ(freeCurve(binsOfColumn(300).first), 1.0f);
}

TEST_F(FreeEditorTest, DrawnGainsAreWhatTheEffectPlays)
{
    // A gentle slope from +13.5 dB to +10.5 dB, so that neighbouring bins hardly differ.
    window->mouseDown(CPoint(10, 50));
    window->mouseMove(CPoint(200, 70), kLButton);
    window->mouseUp(CPoint(200, 70));
    PrismelTest::soloFilter(*effect, kFilter);
    const float width = float(kContentWidth);
    struct Case
    {
        float hz;
        bool underTheDrag;
    };
    const Case cases[] = {{150.0f, true}, {300.0f, true}, {5000.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const float x = Prismel::positionOfFrequency(c.hz, width);
        const float y = 50.0f + (x - 10.0f) / 190.0f * 20.0f;
        const double expected = c.underTheDrag ? gainAtY(y) : 0.0;
        EXPECT_NEAR(PrismelTest::gainAtDb(*effect, c.hz), expected, 0.5);
    }
}

TEST_F(FreeEditorTest, ClickWithoutMovingWritesOneColumn)
{
    std::vector<float> before(effect->getSpectralFilter()->binCount + 1);
    for (size_t j = 0; j < before.size(); ++j)
        before[j] = freeCurve(int(j));
    window->click(CPoint(300, 150));
    const auto [first, last] = binsOfColumn(300);
    for (size_t j = 0; j < before.size(); ++j) {
        const bool inColumn = int(j) >= first && int(j) <= last;
        EXPECT_EQ(freeCurve(int(j)) != before[j], inColumn) << j;
    }
}

TEST_F(FreeEditorTest, SnapAndTheEndsOfTheGainAxis)
{
    // The plot runs from y = 12 (+24 dB) to y = 183 (silence); its middle is 0 dB.
    struct Case
    {
        const char* name;
        double y;
        int64_t buttons;
        float expectedDb;   // written; -100 for silence
        const char* readoutGain;
    };
    const Case cases[] = {
        {"+0.7 dB snaps to 0 dB", 95, kLButton, 0.0f, "0.00dB"},
        {"Shift keeps +0.7 dB", 95, kLButton | kShift, 0.7017f, "0.00dB"},
        {"the middle", 97.5, kLButton, 0.0f, "0.00dB"},
        {"the top of the plot", 12, kLButton, 24.0f, "24.00dB"},
        {"above the plot", 2, kLButton, 24.0f, "24.00dB"},
        {"the bottom: silence", 183, kLButton, -100.0f, "-48.00dB"},
        {"below the plot", 194, kLButton, -100.0f, "-48.00dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->mouseDown(CPoint(250, c.y), c.buttons);
        EXPECT_NE(frame->readout.find(c.readoutGain), std::string::npos) << frame->readout;
        window->mouseUp(CPoint(250, c.y), c.buttons);
        EXPECT_EQ(frame->readout, "");
        const float written = freeCurve(binsOfColumn(250).first);
        if (c.expectedDb < -99.0f)
            EXPECT_EQ(written, 0.0f);
        else
            EXPECT_NEAR(20.0f * std::log10(written), c.expectedDb, 1e-3f);
    }
}

TEST_F(FreeEditorTest, OptionLineIsTheSameInEitherDirection)
{
    const CPoint left(40, 40), right(330, 160);
    std::vector<std::vector<float>> curves;
    for (bool rightToLeft : {false, true}) {
        auto fresh = PrismelTest::makeEffect();
        auto* other = new CFFTEdit_Free(CRect(0, 0, kContentWidth, kContentHeight), fresh.get(), kFilter);
        frame->removeAll(true);
        add(other);
        const CPoint from = rightToLeft ? right : left;
        const CPoint to = rightToLeft ? left : right;
        window->mouseDown(from, kLButton | kAlt);
        window->mouseMove(CPoint((from.x + to.x) / 2, 100), kLButton | kAlt);
        // While the line is only shown, nothing is written.
        EXPECT_EQ(fresh->getSpectralFilter()->curves[CFXFEQ1::kFreeCurves + kFilter][20].re, 1.0f);
        window->mouseUp(to, kLButton | kAlt);
        const auto* block = fresh->getSpectralFilter();
        curves.emplace_back();
        for (int j = 0; j <= block->binCount; ++j)
            curves.back().push_back(block->curves[CFXFEQ1::kFreeCurves + kFilter][j].re);
        frame->removeAll(true);
    }
    EXPECT_EQ(curves[0], curves[1]);
    EXPECT_NE(curves[0][20], 1.0f);
}

TEST_F(FreeEditorTest, HoverShowsTheSweptCurveAndLeavingClearsIt)
{
    window->mouseMove(CPoint(200, 100));
    EXPECT_EQ(frame->readout.rfind("EQ Setting: ", 0), 0u);
    EXPECT_NE(frame->readout.find("Hz / 0.00dB"), std::string::npos) << frame->readout;

    // Low-pass at 1 kHz with the steepest slope: far above it the swept curve is 0.
    effect->getParameterProperty(Prismel::kRowsPerFilter * kFilter + Prismel::kFilterLowPass)
        ->setValue(1000.0f);
    PrismelTest::render(*effect, std::vector<float>(4096, 0.0f));
    redrawAll();
    window->mouseMove(CPoint(410, 100));
    EXPECT_NE(frame->readout.find("-inf"), std::string::npos) << frame->readout;

    window->mouseExit(CPoint(700, 100));
    EXPECT_EQ(frame->readout, "");
}

TEST_F(FreeEditorTest, AutomationFromAnotherThreadOnlyAsksForARedraw)
{
    const int shown = window->getShowCount();
    Tarsis::ParameterProperty* sweep =
        effect->getParameterProperty(Prismel::kRowsPerFilter * kFilter + Prismel::kFilterSweep);
    std::thread automation([&] { sweep->setValue(sweep->getMax()); });
    automation.join();
    EXPECT_FALSE(view->isDirty());
    EXPECT_EQ(window->getShowCount(), shown);
    tick();
    EXPECT_GT(window->getShowCount(), shown);
}

TEST_F(FreeEditorTest, DrawsTheCurveAndItsFillOverBlack)
{
    // A flat curve lies on the middle line; below it the gradient fill, above it nothing.
    const double middle = kContentHeight / 2.0;
    const CColor line = at(200, middle);
    EXPECT_GT(line.red, 100);
    EXPECT_TRUE(lit(at(200, middle + 20)));
    EXPECT_FALSE(lit(at(200, middle - 20), 5));
    saveShot("free-editor");
}

}   // namespace
