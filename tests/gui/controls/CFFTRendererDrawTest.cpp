// The spectrum renderer's drawing, checked on the pixels of a context's own buffer: where a sine's
// peak stands, the floor above the last bin, the raised-cosine curve between bins, the offset and
// the colours of line and fill.
#include "CDrawContext.h"
#include "CFFTRenderer.h"
#include "DisplayColors.h"
#include "IOSBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Meruv;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pixel
{
    unsigned char b, g, r, a;   // the buffer's byte order
};

// A context with its own cleared 1000 x 1000 buffer and a renderer set up like the EQ display's.
class CFFTRendererDrawTest : public ::testing::Test
{
protected:
    CFFTRendererDrawTest() : context(new CDrawContext(nullptr, nullptr, nullptr))
    {
        context->clear();
        renderer.setFFTSize(4096);
    }
    ~CFFTRendererDrawTest() override { context->forget(); }

    Pixel at(int x, int y) const
    {
        IOSBitmap* buffer = context->getPixelBuffer();
        const unsigned char* p = buffer->getPixelPtr() + size_t(y) * buffer->getBytesPerRow() + size_t(x) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    }
    // The first row from the top of the buffer with clear ink in column x; -1 for none.
    int topInk(int x, int threshold = 64) const
    {
        for (int y = 0; y < 1000; ++y)
            if (at(x, y).a >= threshold)
                return y;
        return -1;
    }
    void feed(const std::vector<float>& samples)
    {
        renderer.copyData(const_cast<float*>(samples.data()), nullptr, long(samples.size()), false, nullptr);
    }

    CDrawContext* context;
    CFFTRenderer renderer{16, 22050};
};

// The column of a frequency on the axis from 16 Hz to 22050 Hz over width columns.
double columnOf(double hz, double width)
{
    return width * std::log(hz / 16.0) / std::log(22050.0 / 16.0);
}

TEST_F(CFFTRendererDrawTest, ASinePeaksAtItsColumnAndHeight)
{
    // Bin 93 (about 1001 Hz) at amplitude 1 lies at level 12.89: above the top edge by 14 % of
    // the height. The offset shifts everything on the buffer.
    struct Case
    {
        CPoint offset;
    };
    for (const Case& c : {Case{CPoint(0, 0)}, Case{CPoint(20, 30)}}) {
        SCOPED_TRACE(c.offset.x);
        context->clear();
        context->setOffset(c.offset);
        std::vector<float> s(4096);
        for (int i = 0; i < 4096; ++i)
            s[i] = float(std::sin(2.0 * kPi * 93.0 * i / 4096.0));
        feed(s);
        CRect rect(50, 100, 450, 300);
        renderer.draw(context, &rect);

        int peakColumn = -1, peakRow = 1000;
        for (int x = 0; x < 1000; ++x) {
            const int y = topInk(x);
            if (y >= 0 && y < peakRow) {
                peakRow = y;
                peakColumn = x;
            }
        }
        const double expectedColumn = 50 + c.offset.x + columnOf(93.0 * 44100.0 / 4096.0, 400);
        EXPECT_NEAR(peakColumn, expectedColumn, 1.5);
        const double level = 40.0 * std::log10(0.21 * 4095.0 / 4096.0) + 40.0;
        const double expectedRow = std::floor(300 + c.offset.y - (level + 90.0) / 90.0 * 200.0);
        EXPECT_NEAR(peakRow, expectedRow, 1.0);
        // Far from the sine the curve lies on the bottom edge.
        const int quiet = int(50 + c.offset.x + columnOf(12000.0, 400));
        EXPECT_GE(topInk(quiet), int(300 + c.offset.y) - 2);
        // Nothing left of the rectangle.
        EXPECT_EQ(topInk(int(48 + c.offset.x), 1), -1);
    }
}

TEST_F(CFFTRendererDrawTest, ColumnsAboveTheLastUsedBinLieOnTheFloor)
{
    // At 22050 Hz the first half of the bins reaches 11025 Hz; an impulse gives every bin the
    // same level (40 dB for an impulse of 4096), so the curve is flat up to there and drops to the
    // bottom edge beyond.
    renderer.mSampleRate = 22050.0f;
    std::vector<float> impulse(4096, 0.0f);
    impulse[2048] = 4096.0f;
    feed(impulse);
    CRect rect(0, 100, 400, 300);
    renderer.draw(context, &rect);

    const int cut = int(columnOf(11025.0, 400));
    const int flatRow = int(std::floor(300 - 130.0 / 90.0 * 200.0));
    for (int x : {5, 100, 200, cut - 4}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(topInk(x), flatRow, 1.0);
    }
    for (int x : {cut + 3, 380, 399}) {
        SCOPED_TRACE(x);
        EXPECT_GE(topInk(x), 298);
    }
}

TEST_F(CFFTRendererDrawTest, TheLowestColumnsFollowARaisedCosineBetweenBins1And2)
{
    // Bin 1 at the floor, bin 2 at 0 dB, stroked only. At 44100 Hz and 4096 points the left edge
    // (16 Hz) lies at bin 1.49; the column where bin 1.75 lies sits 85 % of the way up, not the 75 %
    // a straight line would give.
    std::vector<float> levels = {-90.0f, -90.0f, 0.0f, 0.0f};
    CRect rect(0, 100, 400, 300);
    CColor line = kWhiteCColor;
    CColor fill = kWhiteCColor;
    renderer.drawDataAsLine(context, levels.data(), 4, 4096, rect, false, line, fill);

    const double bin = 44100.0 / 4096.0;
    for (double fraction : {0.75, 0.9}) {
        SCOPED_TRACE(fraction);
        const int x = int(std::lround(columnOf((1.0 + fraction) * bin, 400)));
        const double f = 16.0 * std::pow(22050.0 / 16.0, x / 400.0);
        const double t = f / bin - 1.0;
        const double raised = (1.0 - std::cos(kPi * t)) / 2.0;
        const double expectedRow = std::floor(300 - raised * 200.0);
        // The line passes through the column's centre at the curve's row (its segments to the
        // neighbouring columns cover a few rows more), and nowhere near a straight line's row.
        EXPECT_GE(at(x, int(expectedRow)).a, 64);
        const double linearRow = std::floor(300 - t * 200.0);
        ASSERT_GT(std::fabs(linearRow - expectedRow), 12.0);
        EXPECT_EQ(at(x, int(linearRow)).a, 0);
    }
    // Stroked only: no fill below the line.
    EXPECT_EQ(at(200, 250).a, 0);
}

TEST_F(CFFTRendererDrawTest, TheLineAndTheFadingFillTakeTheDisplayColours)
{
    std::vector<float> impulse(4096, 0.0f);
    impulse[2048] = 4096.0f;
    feed(impulse);
    CRect rect(0, 100, 400, 300);
    renderer.draw(context, &rect);
    const int flatRow = int(std::floor(300 - 130.0 / 90.0 * 200.0));
    const Pixel stroke = at(200, flatRow);
    const Pixel top = at(200, 110);
    const Pixel bottom = at(200, 295);
    // The display colours are blue-grey: more blue than red.
    EXPECT_GT(stroke.b, stroke.r);
    EXPECT_NEAR(stroke.a, kDisplayColor5.alpha, 8);
    EXPECT_GT(top.a, 0);
    EXPECT_LE(top.a, kDisplayColor2.alpha);
    EXPECT_GT(top.a, bottom.a);   // the fill fades toward alpha x 0.2 at the bottom
    EXPECT_GE(bottom.a, int(kDisplayColor2.alpha * 0.2) - 3);

    // Colours set by the owner replace them.
    context->clear();
    CColor red = kRedCColor;
    CColor green = kGreenCColor;
    renderer.setLineColor(red);
    renderer.setFillColor(green);
    feed(std::vector<float>(2048, 0.0f));   // the next frame holds half the impulse frame
    renderer.draw(context, &rect);
    EXPECT_EQ(at(200, 150).r, 0);
    EXPECT_GT(at(200, 150).g, 100);
}

TEST_F(CFFTRendererDrawTest, NothingIsDrawnWithoutAUsableRectangleOrRange)
{
    std::vector<float> levels(8, 0.0f);
    CColor line = kWhiteCColor;
    CColor fill = kWhiteCColor;
    CRect empty(10, 10, 10.5, 50);
    renderer.drawDataAsLine(context, levels.data(), 8, 4096, empty, true, line, fill);
    CFFTRenderer noRange(0, 22050);
    CRect rect(0, 0, 100, 100);
    noRange.drawDataAsLine(context, levels.data(), 8, 4096, rect, true, line, fill);
    renderer.draw(nullptr, &rect);
    renderer.drawDataAsLine(context, nullptr, 8, 4096, rect, true, line, fill);
    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 120; x += 3)
            ASSERT_EQ(at(x, y).a, 0) << x << "," << y;
}

}   // namespace
