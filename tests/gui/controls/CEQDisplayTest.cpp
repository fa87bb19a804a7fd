// The EQ display on a headless frame: the drawn curve against the equaliser's measured response,
// grid and handle places, the ghost fed from another thread, the spectrum of a sine, and the mouse
// editing with the host gestures it sends.
#include "CEQDisplay.h"

#include "CFFTRenderer.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "EQTestSupport.h"
#include "ParameterProperty.h"
#include "ParameterPropertySetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace Meruv;

namespace {

using Log = std::vector<std::string>;

// The Sweepling editor's rectangle: the plot is (5.5, 5.5, 411.5, 187.5), 406 x 182.
const CRect kDisplayRect(0.5, 0.5, 416.5, 189.5);
// These restate the plot that follows from kDisplayRect: 5 in from the left, top and right edges
// and 2 from the bottom. The tests work out their expected positions from them, so a change to
// that rectangle must be made here too.
constexpr double kPlotLeft = 5.5;
constexpr double kPlotTop = 5.5;
constexpr double kPlotWidth = 406.0;
constexpr double kPlotHeight = 182.0;

// The value is formatted when the notification arrives, so the log keeps what the parameter held
// at that moment. Tests compare the text exactly, as in "perform EQ2Gain 0.00", so the two
// decimals matter.
std::string entry(const char* name, Tarsis::ParameterProperty* p)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s %s %.2f", name, p->getID(), p->getCurrentValue());
    return text;
}

// Logs the gestures the editor would pass on to the host, and keeps the readout.
class CLoggingFrame : public CFrame
{
public:
    // The log is borrowed: it must outlive the frame, which the fixture ensures by releasing the
    // frame in its destructor body.
    CLoggingFrame(const CRect& size, void* platform, Log* log) : CFrame(size, platform, nullptr), mLog(log) {}
    // The three edit overrides only log and do not call CFrame, so the order of entries is the
    // order in which the display sent them.
    void beginEdit(Tarsis::ParameterProperty* p) override
    {
        mLog->push_back(std::string("begin ") + p->getID());
    }
    void performEdit(Tarsis::ParameterProperty* p) override { mLog->push_back(entry("perform", p)); }
    void endEdit(Tarsis::ParameterProperty* p) override { mLog->push_back(std::string("end ") + p->getID()); }
    // Assigning to a std::string needs a non-null pointer; a cleared readout therefore has to
    // arrive as an empty text.
    void setDataReadOutText(const char* text) override { readout = text; }

    std::string readout;

private:
    Log* mLog;
};

// One id fills all three name columns, which is why the readouts expected below show texts such as
// "EQ1Frequency". The value is set after the setup, so each parameter starts on its default.
void setUp(Tarsis::ParameterProperty& p, const char* id, float minimum, float maximum, float defaultValue,
           float curve, Tarsis::ParameterUnitType unit)
{
    const Tarsis::ParameterPropertySetup row{id,           id,   id,    minimum, maximum, defaultValue,
                                             defaultValue, true, curve, unit,    0};
    p.setup(&row);
    p.setValue(defaultValue);
}

// The x of a frequency in the window, and the frequency of a plot column, on the display's axis.
double columnHz(double column)
{
    // The axis is logarithmic: column 0 gives 16 Hz, column 406 gives 22050 Hz, and the middle
    // column 203 gives their geometric mean, about 594 Hz.
    return 16.0 * std::pow(22050.0 / 16.0, column / kPlotWidth);
}
double windowX(double hz)
{
    // The inverse of columnHz with the plot's left edge added: 220 Hz lies 147.2 columns in, at x
    // 152.7. Nothing is clamped here, so a frequency above 22050 Hz would land right of the plot.
    return kPlotLeft + kPlotWidth * std::log(hz / 16.0) / std::log(22050.0 / 16.0);
}

// Owns everything a display points to: the parameters, the modulation values, the log and the
// platform. The frame is reference counted and released by hand, while the window pointer is only
// borrowed from the platform.
class CEQDisplayTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, so platform and log exist before the
    // frame takes their addresses, and getLastFrame() runs once the frame has been created. Moving
    // the declarations around would break this.
    CEQDisplayTest()
        : frame(new CLoggingFrame(CRect(0, 0, 420, 200), &platform, &log)), window(platform.getLastFrame())
    {
        // On black, the pixel tests can tell the curve, the grid and the spectrum apart by their
        // colour channels alone.
        frame->setBackgroundColor(kBlackCColor);
        const char* ids[2][3] = {{"EQ1Frequency", "EQ1Gain", "EQ1Q"}, {"EQ2Frequency", "EQ2Gain", "EQ2Q"}};
        // These become the parameters' defaults as well as their first values, so the reset test
        // expects 220 and 4000 Hz again.
        const float frequencies[2] = {220.0f, 4000.0f};
        for (int b = 0; b < 2; ++b) {
            setUp(frequency[b], ids[b][0], 20.0f, 18000.0f, frequencies[b], 30.0f, Tarsis::kUnitHertz);
            setUp(gain[b], ids[b][1], -15.0f, 15.0f, 0.0f, 0.0f, Tarsis::kUnitDecibel);
            setUp(q[b], ids[b][2], 0.0f, 1.0f, 0.2f, 0.0f, Tarsis::kUnitPercent);
        }
        setUp(state, "EQState", 0.0f, 1.0f, 1.0f, 0.0f, Tarsis::kUnitOnOff);
    }
    // The body runs before the members are destroyed, so the views and the frame are let go while
    // the parameters, the modulation values and the platform still exist.
    ~CEQDisplayTest() override
    {
        frame->removeAll(true);
        frame->forget();
    }

    // Builds the display through its record, as an editor would, and gives it to the frame; tests
    // must not forget the returned pointer. Both bands are filled in even when bands is 1, so the
    // count alone decides how many take part.
    CEQDisplay* addDisplay(int bands = 2)
    {
        CEQDisplay::CInfo info;
        info.setRect(kDisplayRect);
        info.mStateProperty = &state;
        info.mBandCount = bands;
        for (int b = 0; b < 2; ++b) {
            info.mBands[b].frequency = &frequency[b];
            info.mBands[b].gain = &gain[b];
            info.mBands[b].q = &q[b];
            // The record gets addresses, not values: a test can write to modulation later and the
            // next updateGhost() sees it.
            info.mBands[b].frequencyModulation = &modulation[b][0];
            info.mBands[b].gainModulation = &modulation[b][1];
            info.mBands[b].qModulation = &modulation[b][2];
        }
        auto* display = static_cast<CEQDisplay*>(info.createObject());
        frame->addView(display);
        // The first idle pass brings the display up to date, and whatever was logged on the way is
        // dropped, so a test starts with an empty log.
        tick();
        log.clear();
        return display;
    }
    // Tests call this after changing a value and before reading handles, plots or pixels, because
    // changes are taken up in the frame's idle pass.
    void tick() { frame->idle(); }

    // The centre row of the main curve's stroke in a window column, -1 when there is none: the
    // stroke is the only strongly yellow ink (the fills and the ghost are faint, grid and handles
    // bluish).
    double strokeRow(int x) const
    {
        // Averages the pixel centres of the matching rows: ink in rows 96 and 97 gives (96.5 +
        // 97.5) / 2 = 97.0. This finds the middle of an antialiased stroke to better than a whole
        // pixel.
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < 200; ++y) {
            const CColor c = window->windowPixel(x, y);
            if (c.red >= 100 && c.red > c.blue + 60) {
                sum += y + 0.5;
                ++count;
            }
        }
        // No plot row is near -1, so a missing curve fails a comparison and cannot pass by chance.
        return count ? sum / count : -1.0;
    }
    // Where a band's handle centre is, in the window.
    CPoint handleCentre(CEQDisplay* display, int band) const { return display->getHandleRect(band).center(); }

    Tarsis::ParameterProperty frequency[2], gain[2], q[2], state;   // outlive the display
    // All zero at the start, so the ghost lies on the main curve until a test writes a modulation.
    float modulation[2][3] = {};
    Log log;
    CHeadlessPlatform platform;
    CLoggingFrame* frame;
    CHeadlessFrame* window;
};

TEST_F(CEQDisplayTest, PlotAndHandlesSitWhereTheRectangleAndValuesPutThem)
{
    CEQDisplay* display = addDisplay();
    EXPECT_EQ(display->getPlotRect(), CRect(5.5, 5.5, 411.5, 187.5));
    // One less than the plot at the right and the bottom, which is why the spectrum test measures
    // its axis over 405 columns and not 406.
    EXPECT_EQ(display->getSpectrumRect(), CRect(5.5, 5.5, 410.5, 186.5));
    EXPECT_TRUE(display->isTypeOf("CEQDisplay"));
    EXPECT_TRUE(display->isTypeOf("CControl"));
    EXPECT_TRUE(display->isTypeOf("CView"));
    EXPECT_FALSE(display->isTypeOf("CKnob"));

    struct Case
    {
        float hz, db;
        double x, y;
    };
    // The height of 182 spans 40 dB, so one decibel is 4.55 pixels around the middle at 96.5. A
    // gain of 10 dB is 45.5 pixels up, and -15 dB is 68.25 down, which puts the handle at 165.25
    // with its half pixel.
    const double middle = kPlotTop + kPlotHeight / 2.0;
    const Case cases[] = {
        {220.0f, 0.0f, windowX(220.0), middle - 0.5},               // 0 dB: half a pixel above
        {1000.0f, 10.0f, windowX(1000.0), middle - 45.5 - 0.5},     // up a quarter of the height
        {4000.0f, -15.0f, windowX(4000.0), middle + 68.25 + 0.5},   // below: half a pixel lower
        {30000.0f, 0.0f, kPlotLeft + kPlotWidth, middle - 0.5},     // above 22050: at 22050
        {20.0f, 0.0f, windowX(20.0), middle - 0.5},                 // parameter's own lowest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        // The parameter would otherwise stop at 18000 Hz. Raising its maximum before setting the
        // value lets 30000 Hz through, so the case checks the display's own limit at the right
        // edge.
        frequency[0].setMax(40000.0f);
        frequency[0].setValue(c.hz);
        gain[0].setValue(c.db);
        tick();
        EXPECT_NEAR(handleCentre(display, 0).x, c.x, 0.01);
        EXPECT_NEAR(handleCentre(display, 0).y, c.y, 0.01);
        EXPECT_EQ(display->getHandleRect(0).width(), 10.0);
    }
}

TEST_F(CEQDisplayTest, GridLinesLieOnTheDecibelRows)
{
    // Both bands at 0 dB: the curve lies on the middle line; a column away from the labels shows
    // the grid's lines alone.
    addDisplay();
    // Column 300 lies between the two handles, whose centres are at about 152.7 and 315.6, so
    // neither of them covers the grid here.
    const int x = 300;
    std::vector<int> rows;
    for (int y = 6; y < 186; ++y) {
        const CColor c = window->windowPixel(x, y);
        // Asking for more blue than red leaves out the yellow curve. A row directly below the last
        // recorded one is skipped, so a line spread over two rows counts once.
        if (c.blue > 8 && c.blue > c.red && (rows.empty() || rows.back() != y - 1))
            rows.push_back(y);
    }
    // Bitmap rows 23.5, 46.5, 69.5, 91.5, 113.5, 136.5 and 159.5 (the middle one hidden under the
    // curve here), drawn from the plot's top at 5.5.
    const std::vector<int> expected = {23, 46, 69, 113, 136, 159};
    // Window row 6 is the first whole row inside the plot, so subtracting 6 turns window rows into
    // plot rows.
    std::vector<int> offsets;
    for (int row : rows)
        offsets.push_back(row - 6);
    // Each expected line must be found within one row. Further rows do not fail the test, so it
    // proves that lines are present, not that there are no others.
    for (int e : expected) {
        bool found = false;
        for (int o : offsets)
            found = found || std::abs(o - e) <= 1;
        EXPECT_TRUE(found) << "no grid line near plot row " << e;
    }
}

TEST_F(CEQDisplayTest, DrawnCurveFollowsTheCookbookResponseAtEveryRate)
{
    struct Case
    {
        float hz, db, q, rate;
    };
    const Case cases[] = {
        {1000.0f, 9.0f, 0.2f, 44100.0f}, {220.0f, -12.0f, 0.5f, 48000.0f}, {4000.0f, 6.0f, 0.05f, 96000.0f},
        {100.0f, 15.0f, 1.0f, 44100.0f}, {8000.0f, -7.5f, 0.3f, 48000.0f},
    };
    // With a single band the drawn curve is that band's response alone and can be compared with
    // one measured filter.
    CEQDisplay* display = addDisplay(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hz << " Hz " << c.db << " dB q " << c.q << " at " << c.rate);
        display->setSampleRate(c.rate);
        frequency[0].setValue(c.hz);
        gain[0].setValue(c.db);
        q[0].setValue(c.q);
        tick();
        // The expected level uses the Q that belongs to the parameter value, 4 x q + 0.1: 0.2
        // gives 0.9 and 1.0 gives 4.1. The sample rate is not passed on, so the drawn curve must
        // match the same response whatever rate the display was given.
        auto levelAt = [&](int column) {
            return EQTest::measuredBandLevel(Meruv_EQPlot::kPeak, c.hz, 4.0f * c.q + 0.1f, c.db,
                                             columnHz(column));
        };
        int checked = 0;
        // Takes 36 columns, from 5 to 390, of which some are skipped below.
        for (int column = 5; column < 400; column += 11) {
            const double expected = kPlotTop + kPlotHeight / 2.0 - levelAt(column) * kPlotHeight / 40.0;
            // Where the curve is steep a column's stroke spans its neighbours' rows.
            if (std::fabs(levelAt(column + 1) - levelAt(column - 1)) * kPlotHeight / 40.0 > 1.0)
                continue;
            // Pixel 5 + column has its centre at 5.5 + column, which is exactly that column of the
            // plot, so no half-pixel correction is needed.
            const int x = int(kPlotLeft) + column;
            const CRect handle = display->getHandleRect(0);
            if (x >= handle.left - 10 && x <= handle.right + 10)
                continue;   // the handle and its ring cover the curve there
            EXPECT_NEAR(strokeRow(x), expected, 1.0) << "column " << column;
            ++checked;
        }
        // More than 20 of the 36 columns must really have been compared; otherwise the two skips
        // could empty the test and let it pass.
        EXPECT_GT(checked, 20);
    }
}

TEST_F(CEQDisplayTest, GhostFollowsModulationSetFromTheAudioThread)
{
    CEQDisplay* display = addDisplay(1);
    gain[0].setValue(12.0f);
    frequency[0].setValue(1000.0f);
    tick();
    // Returns the index of the highest inner point, which serves as its plot column. Rows grow
    // downward, so the highest point has the smallest y; the end points are left out, and the
    // first of several equal points wins.
    auto peakColumn = [](const Meruv_EQPlot& plot) {
        const std::vector<CPoint>& points = plot.getPoints();
        size_t highest = 1;
        for (size_t i = 1; i + 1 < points.size(); ++i)
            if (points[i].y < points[highest].y)
                highest = i;
        return int(highest);
    };
    const int setColumn = peakColumn(display->getMainPlot());
    // Without modulation both curves must peak in the same place, which makes the later shift
    // attributable to the modulation alone.
    EXPECT_EQ(peakColumn(display->getGhostPlot()), setColumn);

    // The effect moves the frequency up by half its remaining range; the audio thread hands it over.
    modulation[0][0] = 0.5f;
    std::thread audio([&] { display->updateGhost(); });
    audio.join();
    tick();
    // The expected frequency comes from the parameter itself, so the test follows its range and
    // curve without repeating that calculation.
    const float modulated = frequency[0].getCurrentValueModified(0.5f);
    EXPECT_GT(modulated, 1000.0f);
    EXPECT_NEAR(peakColumn(display->getGhostPlot()), (windowX(modulated) - kPlotLeft), 1.5);
    EXPECT_EQ(peakColumn(display->getMainPlot()), setColumn);

    // A display that is not shown takes nothing from the audio side.
    display->setShown(false);
    // Taking this zero over would move the ghost back to 1000 Hz. Finding it still at the
    // modulated place shows that the hidden display ignored the call.
    modulation[0][0] = 0.0f;
    display->updateGhost();
    tick();
    EXPECT_NEAR(peakColumn(display->getGhostPlot()), (windowX(modulated) - kPlotLeft), 1.5);
}

TEST_F(CEQDisplayTest, SpectrumOfASinePeaksAtItsColumn)
{
    CEQDisplay* display = addDisplay();
    display->setSampleRate(44100.0f);
    std::vector<float> left(8192), right(8192);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(i) / 44100.0));
    float* channels[2] = {left.data(), right.data()};
    // A length of zero and a missing channel array must both leave the gathering untouched, hence
    // the fill position of 0 before the real block arrives.
    display->copyData(channels, 0);
    display->copyData(nullptr, 4096);
    EXPECT_EQ(display->getSpectrum()->getFillPosition(), 0);
    std::thread audio([&] { display->copyData(channels, long(left.size())); });
    audio.join();
    // Asks for a redraw outright, so the tick below paints the spectrum without depending on a
    // request from the audio side.
    display->setDirty(true);
    tick();
    // The topmost spectrum ink (a strong blue-grey) of each column; its highest point is the peak.
    int peakX = -1, peakY = 1000;
    for (int x = 6; x < 410; ++x) {
        for (int y = 6; y < 186; ++y) {
            const CColor c = window->windowPixel(x, y);
            // The scan runs downward and stops at the first match, so one row counts per column.
            // Only a strictly higher row replaces the peak, so the leftmost of equal columns is
            // kept.
            if (c.blue >= 70 && c.blue > c.red + 10) {
                if (y < peakY) {
                    peakY = y;
                    peakX = x;
                }
                break;
            }
        }
    }
    // For 1000 Hz this gives 5.5 + 405 x 0.572, about x 237.2.
    const double expectedX =
        kPlotLeft + (kPlotWidth - 1.0) * std::log(1000.0 / 16.0) / std::log(22050.0 / 16.0);
    EXPECT_NEAR(peakX, expectedX, 2.0);
    EXPECT_LT(peakY, 60);
}

TEST_F(CEQDisplayTest, FlipAndResetChangeTheBandsParameters)
{
    CEQDisplay* display = addDisplay();
    gain[0].setValue(6.0f);
    gain[1].setValue(-3.0f);
    display->flipEQGain();
    EXPECT_FLOAT_EQ(gain[0].getCurrentValue(), -6.0f);
    EXPECT_FLOAT_EQ(gain[1].getCurrentValue(), 3.0f);
    // Zero has to survive the flip; the float comparison treats -0 and 0 as equal, so either sign
    // passes.
    gain[0].setValue(0.0f);
    display->flipEQGain();
    EXPECT_FLOAT_EQ(gain[0].getCurrentValue(), 0.0f);

    frequency[1].setValue(900.0f);
    q[1].setValue(0.9f);
    display->resetEQ();
    EXPECT_NEAR(frequency[0].getCurrentValue(), 220.0f, 0.01f);
    EXPECT_NEAR(frequency[1].getCurrentValue(), 4000.0f, 0.1f);
    EXPECT_FLOAT_EQ(gain[1].getCurrentValue(), 0.0f);
    EXPECT_FLOAT_EQ(q[1].getCurrentValue(), 0.2f);
}

TEST_F(CEQDisplayTest, RecordBandCountIsHeldToTwo)
{
    CEQDisplay::CInfo info;
    info.setRect(kDisplayRect);
    info.mBandCount = 7;
    // Seven slots are filled although two bands is the limit, alternating between the fixture's
    // two parameters, so a display that used the extra ones would listen to valid objects.
    for (int b = 0; b < 7; ++b)
        info.mBands[b].frequency = &frequency[b % 2];
    CView* view = info.createObject();
    EXPECT_EQ(info.mCreatedObject, view);
    auto* display = static_cast<CEQDisplay*>(view);
    EXPECT_EQ(display->getBandCount(), 2);
    display->setBandCount(1);
    EXPECT_EQ(display->getBandCount(), 1);
    // The setter holds the count at the lower end too: a negative number becomes 0.
    display->setBandCount(-4);
    EXPECT_EQ(display->getBandCount(), 0);
    // This display was never added to the frame, so the test holds its reference and has to
    // release it.
    view->forget();
    // The released display listens no more.
    frequency[0].setValue(500.0f);
}

TEST_F(CEQDisplayTest, DiscDragMovesFrequencyAndGainInOneGesture)
{
    CEQDisplay* display = addDisplay();
    const CPoint start = handleCentre(display, 0);
    window->mouseMove(start, 0);
    EXPECT_EQ(display->getHoverKind(), CEQDisplay::kHoverDisc);
    EXPECT_EQ(frame->readout, "EQ1Frequency: 220.0Hz / EQ1Gain: 0.0dB");
    log.clear();

    // A click without moving keeps the values.
    window->mouseDown(start, kLButton);
    window->mouseUp(start, kLButton);
    EXPECT_NEAR(frequency[0].getCurrentValue(), 220.0f, 0.5f);
    EXPECT_EQ(gain[0].getCurrentValue(), 0.0f);
    // Both parameters open and close even when nothing moved. Entries between the two pairs are
    // allowed, so just the ends of the log are checked.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "begin EQ1Frequency");
    EXPECT_EQ(log[1], "begin EQ1Gain");
    EXPECT_EQ(log[log.size() - 2], "end EQ1Frequency");
    EXPECT_EQ(log.back(), "end EQ1Gain");
    log.clear();

    // Up a quarter of the height and right by the distance of one octave.
    const double octave = kPlotWidth * std::log(2.0) / std::log(22050.0 / 16.0);
    // One octave is 406 x ln 2 / ln(22050 / 16), about 38.9 pixels. The first move is that far to
    // the right but just one pixel up, which without the dead zone would be some 0.2 dB.
    window->mouseDown(start, kLButton);
    window->mouseMove(CPoint(start.x + octave, start.y - 1.0), kLButton);   // inside the dead zone
    EXPECT_EQ(gain[0].getCurrentValue(), 0.0f);
    window->mouseMove(CPoint(start.x + octave, start.y - 45.5), kLButton);
    window->mouseUp(CPoint(start.x + octave, start.y - 45.5), kLButton);
    EXPECT_NEAR(frequency[0].getCurrentValue(), 440.0f, 2.0f);
    EXPECT_NEAR(gain[0].getCurrentValue(), 10.0f, 0.25f);
    const Log expected = {"begin EQ1Frequency", "begin EQ1Gain"};
    // Two begins, two ends and at least one perform for each of the two moved parameters make six
    // entries.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(Log(log.begin(), log.begin() + 2), expected);
    for (size_t i = 2; i + 2 < log.size(); ++i)
        EXPECT_EQ(log[i].rfind("perform", 0), 0u) << log[i];
    EXPECT_EQ(log[log.size() - 2], "end EQ1Frequency");
    EXPECT_EQ(log.back(), "end EQ1Gain");

    // To the very top: +20 dB asked, the parameter keeps its +15.
    const CPoint now = handleCentre(display, 0);
    // The first drag moved the handle, so this press has to start from its new centre to land on
    // the disc.
    window->mouseDown(now, kLButton);
    window->mouseMove(CPoint(now.x, 0.0), kLButton);
    window->mouseUp(CPoint(now.x, 0.0), kLButton);
    EXPECT_FLOAT_EQ(gain[0].getCurrentValue(), 15.0f);
}

TEST_F(CEQDisplayTest, RingDragAndWheelChangeTheQ)
{
    CEQDisplay* display = addDisplay();
    const CPoint centre = handleCentre(display, 1);
    const CPoint onRing(centre.x + 10.0, centre.y);   // outside the disc, inside the ring
    window->mouseMove(onRing, 0);
    EXPECT_EQ(display->getHoverKind(), CEQDisplay::kHoverRing);
    EXPECT_EQ(display->getHoverBand(), 1);
    EXPECT_EQ(frame->readout, "EQ2Q: 20.00%");
    log.clear();

    // Dragging up 40 pixels raises the Q from 0.2 to 0.4, that is 0.005 per pixel.
    window->mouseDown(onRing, kLButton);
    window->mouseMove(CPoint(onRing.x, onRing.y - 40.0), kLButton);
    window->mouseUp(CPoint(onRing.x, onRing.y - 40.0), kLButton);
    EXPECT_NEAR(q[1].getCurrentValue(), 0.4f, 1e-4);
    EXPECT_EQ(log.front(), "begin EQ2Q");
    EXPECT_EQ(log.back(), "end EQ2Q");

    struct Case
    {
        float steps;
        int64_t modifiers;
        float expected;
    };
    // The cases build on each other, so their order matters: 0.4 + 0.05 = 0.45, then a tenth of a
    // step with shift gives 0.455, and twenty steps down would go below zero and stop at 0.
    const Case cases[] = {{1.0f, 0, 0.45f}, {1.0f, kShift, 0.455f}, {-20.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        log.clear();
        window->mouseMove(handleCentre(display, 1) + CPoint(10.0, 0.0), 0);
        EXPECT_TRUE(display->onWheel(handleCentre(display, 1) + CPoint(10.0, 0.0), c.steps, c.modifiers));
        EXPECT_NEAR(q[1].getCurrentValue(), c.expected, 1e-4);
        // One wheel event is a complete gesture of begin, one perform and end, however many steps
        // it carries and even when the value stops at its limit.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "begin EQ2Q");
        EXPECT_EQ(log[2], "end EQ2Q");
    }
    // Away from every ring the wheel is not taken.
    EXPECT_FALSE(display->onWheel(CPoint(30, 30), 1.0f, 0));
}

TEST_F(CEQDisplayTest, MiddleAndCommandClickResetTheGainOnly)
{
    const int64_t presses[] = {kMButton, kLButton | kCommand};
    CEQDisplay* display = addDisplay();
    for (int64_t buttons : presses) {
        SCOPED_TRACE(buttons);
        // All three values differ from their defaults of 4000 Hz, 0 dB and 0.2, so a reset that
        // touched the frequency or the Q would show.
        frequency[1].setValue(2000.0f);
        gain[1].setValue(9.0f);
        q[1].setValue(0.7f);
        tick();
        const CPoint centre = handleCentre(display, 1);
        window->mouseMove(centre, 0);
        log.clear();
        // The press is captured although it starts no drag; the move and release that follow must
        // leave the values alone.
        EXPECT_EQ(window->mouseDown(centre, buttons), kMouseDownCaptured);
        window->mouseMove(CPoint(centre.x + 30, centre.y - 30), buttons);   // a move does not drag
        window->mouseUp(centre, buttons);
        EXPECT_FLOAT_EQ(gain[1].getCurrentValue(), 0.0f);
        EXPECT_NEAR(frequency[1].getCurrentValue(), 2000.0f, 0.1f);
        EXPECT_FLOAT_EQ(q[1].getCurrentValue(), 0.7f);
        // The gesture opens and closes both parameters of the disc, but a value is sent for the
        // gain only.
        const Log expected = {"begin EQ2Frequency", "begin EQ2Gain", "perform EQ2Gain 0.00",
                              "end EQ2Frequency", "end EQ2Gain"};
        EXPECT_EQ(log, expected);
    }
}

TEST_F(CEQDisplayTest, RightClickAndMissesAreNotTaken)
{
    CEQDisplay* display = addDisplay();
    const CPoint centre = handleCentre(display, 0);
    window->mouseMove(centre, 0);
    log.clear();
    // Calls the display directly, so the results are its own answers for the disc, the ring and an
    // empty spot of the plot.
    EXPECT_EQ(display->onMouseDown(centre, kRButton), kMouseDownNoTarget);
    EXPECT_EQ(display->onMouseDown(centre + CPoint(10, 0), kRButton), kMouseDownNoTarget);
    EXPECT_EQ(display->onMouseDown(CPoint(200, 30), kLButton), kMouseDownNoTarget);
    EXPECT_EQ(display->getDragBand(), -1);
    // A move with the button held after a press that was not taken drags nothing.
    display->onMouseMoved(CPoint(220, 20), kLButton);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(frequency[0].getCurrentValue(), 220.0f, 0.01f);
}

TEST_F(CEQDisplayTest, HoverNamesTheLaterBandPressTakesTheEarlier)
{
    // With the same frequency and both gains at 0 dB the two handles coincide, which the assertion
    // below confirms before the bands are told apart.
    frequency[1].setValue(220.0f);
    CEQDisplay* display = addDisplay();
    const CPoint centre = handleCentre(display, 0);
    ASSERT_EQ(centre, handleCentre(display, 1));
    window->mouseMove(centre, 0);
    EXPECT_EQ(display->getHoverBand(), 1);
    EXPECT_EQ(frame->readout, "EQ2Frequency: 220.0Hz / EQ2Gain: 0.0dB");
    log.clear();
    window->mouseDown(centre, kLButton);
    window->mouseMove(CPoint(centre.x, centre.y - 45.5), kLButton);
    window->mouseUp(CPoint(centre.x, centre.y - 45.5), kLButton);
    // The press took band 0 although band 1 was hovered: 45.5 pixels up is 10 dB on the first
    // gain, and the second stays at 0.
    EXPECT_NEAR(gain[0].getCurrentValue(), 10.0f, 0.25f);
    EXPECT_EQ(gain[1].getCurrentValue(), 0.0f);
    // The gesture brackets the parameters the press edits.
    EXPECT_EQ(log.front(), "begin EQ1Frequency");
    EXPECT_EQ(log.back(), "end EQ1Gain");
}

TEST_F(CEQDisplayTest, ReleaseOutsideClearsTheHoverLeavingKeepsIt)
{
    CEQDisplay* display = addDisplay();
    const CPoint centre = handleCentre(display, 0);
    window->mouseMove(centre, 0);
    // The point is inside the 420 x 200 frame but outside the display. Leaving empties the
    // readout, yet the display still remembers the disc as hovered.
    window->mouseExit(CPoint(419, 199));
    EXPECT_EQ(display->getHoverKind(), CEQDisplay::kHoverDisc);
    EXPECT_EQ(frame->readout, "");

    window->mouseMove(centre, 0);
    window->mouseDown(centre, kLButton);
    // A release far outside the display ends the drag and, unlike leaving, also drops the hover,
    // so the band goes back to -1.
    display->onMouseUp(CPoint(500, 300), kLButton);
    EXPECT_EQ(display->getHoverKind(), CEQDisplay::kHoverNone);
    EXPECT_EQ(display->getHoverBand(), -1);
}

TEST_F(CEQDisplayTest, HoverDrawsTheBandsValuesBesideItsHandle)
{
    CEQDisplay* display = addDisplay();
    const CPoint centre = handleCentre(display, 0);
    // Counts yellow pixels in a box to the right of the first handle, from 25 rows above its
    // centre to 39 below. The box ends well before the second handle, and the seven rows around
    // the centre are left out.
    auto inkBeside = [&]() {
        int ink = 0;
        for (int y = int(centre.y) - 25; y < int(centre.y) + 40; ++y) {
            if (std::abs(y - int(centre.y)) <= 3)
                continue;   // the curve runs through the middle line here
            for (int x = int(centre.x) + 10; x < int(centre.x) + 100; ++x) {
                const CColor c = window->windowPixel(x, y);
                ink += c.red > 100 && c.red > c.blue + 50;   // the readout's yellow
            }
        }
        return ink;
    };
    // The zero before hovering proves that the box holds no other yellow ink, so whatever is
    // counted afterwards belongs to the readout.
    EXPECT_EQ(inkBeside(), 0);
    window->mouseMove(centre + CPoint(10, 0), 0);   // on the ring: frequency, gain and Q
    tick();
    EXPECT_GT(inkBeside(), 60);
    // The hovered ring is drawn stronger than the other band's.
    window->mouseMove(CPoint(30, 30), 0);
    // The readout disappears with the next idle pass after the hover has moved away, so the tick
    // has to come before the second count.
    tick();
    EXPECT_EQ(inkBeside(), 0);
}

}   // namespace
