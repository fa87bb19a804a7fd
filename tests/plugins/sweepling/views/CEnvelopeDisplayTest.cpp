// The Sweepling envelope display on the effect's first envelope: grid labels, sixteenth-note
// snapping, the right-click menus and the fixed display time.
#include "CEnvelopeDisplay.h"
#include "MouseEvents.h"
#include "SweeplingViewTestSupport.h"

using namespace Sweepling;
using namespace SweeplingViewTest;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

class EnvelopeFixture : public ViewFixture
{
protected:
    EnvelopeFixture() : ViewFixture(CRect(0, 0, 420, 170))
    {
        display = new CEnvelopeDisplay(CRect(0, 0, 416, 162), effect.get(), effect->getEnvelope(0), 0);
        display->mTempoSync = true;
        display->setTempo(120.0f);
        display->mLineWidth = 3.0f;
        display->setDisplayTime(CEnvelopeDisplay::kDisplayTimeMs);
        add(display);
    }
    // A point's centre in frame coordinates.
    CPoint centreOf(size_t index) const
    {
        const auto& point = display->getPoints()[index];
        return CPoint(display->getInnerRect().left + point.x, display->getInnerRect().top + point.y);
    }

    CEnvelopeDisplay* display = nullptr;
};

}   // namespace

TEST(CEnvelopeDisplayLabels, GridLabelsCountBarsAndNoteValues)
{
    struct Case
    {
        int k;
        float quarters;
        const char* text;
    };
    const Case cases[] = {
        {1, 4.0f, "1/8"},  {2, 4.0f, "1"}, {3, 4.0f, "1/8"},  {4, 4.0f, "2"},
        {1, 1.0f, "1/32"}, {8, 1.0f, "1"}, {3, 1.0f, "3/32"}, {1, 2.0f, "1/16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        char text[32];
        CEnvelopeDisplay::beatGridLabel(c.k, c.quarters, text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(EnvelopeFixture, DisplayTimeStaysAtOneSecondOfEnvelope)
{
    display->setDisplayTime(5000.0f);
    EXPECT_FLOAT_EQ(display->getDisplayTime(), 1000.0f * 120.0f / 128.0f);
    display->setLength(0.25f);
    EXPECT_FLOAT_EQ(display->getLengthQuarters(), 0.25f);
    EXPECT_FLOAT_EQ(display->getDisplayTime(), 1000.0f * 120.0f / 128.0f);
}

TEST_F(EnvelopeFixture, PointsSnapToSixteenthNotesWithinFivePixels)
{
    // The third sixteenth lies at 351.5625 display units; 5 px are worth this many units.
    const float pixel = display->convertXToTime(nullptr, 1.0f);
    struct Case
    {
        float pixelsAway;
        bool snaps;
    };
    for (const Case c : {Case{2.0f, true}, Case{-2.0f, true}, Case{6.0f, false}}) {
        SCOPED_TRACE(c.pixelsAway);
        const float target = 351.5625f + c.pixelsAway * pixel;
        float time = target * 128.0f / 120.0f;   // the segment from 0, in envelope milliseconds
        Meruv::Meruv_NPointEnvelopeDisplay::CEnvelopePoint point;
        point.startTime = 0.0;
        point.nextIndex = -1;
        display->handlePointTimeChange(&point, time);
        const float displayed = time * 120.0f / 128.0f;
        EXPECT_NEAR(displayed, c.snaps ? 351.5625f : target, 1e-3f);
    }
    // Near position 0 nothing is pulled to 0.
    float time = 1.0f * pixel * 128.0f / 120.0f;
    Meruv::Meruv_NPointEnvelopeDisplay::CEnvelopePoint first;
    first.nextIndex = -1;
    display->handlePointTimeChange(&first, time);
    EXPECT_GT(time, 0.0f);
}

TEST_F(EnvelopeFixture, RightClickOnEmptySpaceReversesAndPointsAreDeletedOnlyWithThree)
{
    // The default ramp 0 -> 1: reversed it falls from 1 to 0.
    chooseNotingChecks("Reverse");
    const CPoint below(200, 140);   // under the rising line: empty space
    EXPECT_EQ(display->onMouseDown(below, Meruv::kRButton), Meruv::kMouseDownCaptured);
    EXPECT_EQ(menuTitles, (std::vector<std::string>{"Invert", "Reverse", "-", "Reset"}));
    EXPECT_FLOAT_EQ(effect->getEnvelope(0)->getStartLevel(), 1.0f);
    EXPECT_FLOAT_EQ(display->getPoints()[0].level, 1.0f);

    // Two entries (start point and end point): a right click on the end point offers nothing.
    ASSERT_EQ(display->getPoints().size(), 2u);
    chooseNotingChecks("Delete Point");
    const int opened = platform.getMenusOpened();
    display->onMouseDown(centreOf(1), Meruv::kRButton);
    EXPECT_EQ(platform.getMenusOpened(), opened);

    // A left press or double click on empty space adds nothing.
    display->onMouseDown(CPoint(100, 20), Meruv::kLButton | Meruv::kDoubleClick);
    EXPECT_EQ(display->getPoints().size(), 2u);

    // With a point in the middle, it can be deleted.
    DSP::CNPointEnvelope* envelope = effect->getEnvelope(0);
    {
        DSP::CNPointEnvelope::CLockedPoints locked(*envelope);
        envelope->clearPoints();
        envelope->addPoint(-1, {0, 500.0, 0.2f, 0.0f, 0});
        envelope->addPoint(-1, {0, 500.0, 1.0f, 0.0f, DSP::CNPointEnvelope::kPointTimeFixed});
        envelope->updatePoints();
    }
    display->loadEnvelopePointsFromDSPEnvelope();
    ASSERT_EQ(display->getPoints().size(), 3u);
    chooseNotingChecks("Delete Point");
    display->onMouseDown(centreOf(1), Meruv::kRButton);
    EXPECT_EQ(envelope->getNumPoints(), 1);
}
