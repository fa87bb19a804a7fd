// Parameter display and text label tests: value texts compared with labels on pixels, box styles,
// shadow, dirty rules, the label's buffer and copies.
#include <gtest/gtest.h>

#include <string>

#include "CFontDesc.h"
#include "CParamDisplay.h"
#include "CTextLabel.h"
#include "ControlTestSupport.h"
#include "ParameterValueText.h"

namespace Meruv::ControlTest {
namespace {

// Draws displays and labels on a headless frame and reads the pixels back. To check a text, a
// display at (10, 10) is compared with a label at (10, 110) that has the same size, colours and
// font and holds the expected words; a tick has to draw both first. Two converter functions turn a
// value into text for the displays. Box styles, transparency and shadows are judged by single
// pixels or by counting colours. The last tests work on views outside a frame, for dirty marks,
// the label's buffer and copies.
constexpr CColor kBack = {0, 0, 160, 255};
// The red part is 230 here and 0 in the back colour, which lets the box test recognise a blended
// line by its red alone.
constexpr CColor kFrame = {230, 200, 0, 255};

// The display's value (normalised) as the parameter's value text, with its unit.
void parameterValueText(float value, char* text, void* parameter)
{
    // The pointer comes back untyped from setStringConvert(), so whoever registers this converter
    // has to pass a ParameterProperty that outlives the display's use of it.
    auto* property = static_cast<Tarsis::ParameterProperty*>(parameter);
    Tarsis::renderPropertyTextValue(property, float(property->denormalize(value)), text, true, true, false);
}

void percentText(float value, char* text)
{
    std::snprintf(text, 256, "%d%%", int(value * 100.0f + 0.5f));
}

// Both sides of a pixel comparison go through this function, so any difference left comes from the
// text or the box.
void lookLike(CParamDisplay* display)
{
    display->setBackColor(kBack);
    display->setFrameColor(kFrame);
    display->setFont(kNormalFont, 12);
}

class CParamDisplayTest : public ::testing::Test
{
protected:
    CParamDisplayTest() : frame(platform, &log, CRect(0, 0, 200, 200)) {}

    // Right and bottom are excluded, so an area of 100 by 20 gives at most 2000.
    int pixelsOf(CRect area, CColor color) const
    {
        int count = 0;
        for (int y = int(area.top); y < int(area.bottom); ++y)
            for (int x = int(area.left); x < int(area.right); ++x)
                count += frame.pixel(x, y) == color ? 1 : 0;
        return count;
    }
    // Text pixels: neither the back colour nor the frame colour nor the frame's black.
    int textPixels(CRect area) const
    {
        int count = 0;
        for (int y = int(area.top); y < int(area.bottom); ++y)
            for (int x = int(area.left); x < int(area.right); ++x) {
                // Text is found by exclusion because smoothed letter edges mix colours, which
                // leaves no single text colour to look for.
                const CColor c = frame.pixel(x, y);
                count += (c == kBack || c == kFrame || c == kBlackCColor) ? 0 : 1;
            }
        return count;
    }
    // A label of the same look at (10, 110) holding text; drawn on the next tick.
    CTextLabel* addReferenceLabel(const char* text)
    {
        // The label has the same 100 by 20 size as the displays it is compared with. The pointer
        // stays usable for new text until the label is removed from the frame.
        CTextLabel* label = new CTextLabel(CRect(10, 110, 110, 130), text);
        lookLike(label);
        frame.frame->addView(label);
        return label;
    }

    Tarsis::ParameterProperty parameter;
    CHeadlessPlatform platform;
    GestureLog log;
    ControlFrame frame;
};

TEST_F(CParamDisplayTest, RendersTheParameterValueText)
{
    setUpParameter(parameter, "Freq", 20.0f, 2020.0f, 1000.0f, 520.0f);
    parameter.setUnitType(Tarsis::kUnitHertz);
    CParamDisplay* display = new CParamDisplay(CRect(10, 10, 110, 30));
    lookLike(display);
    display->setStringConvert(parameterValueText, &parameter);
    // The display gets the normalised value and its converter turns it back, while the expected
    // text is made from the parameter itself. Equal pictures therefore cover the way there and
    // back as well.
    display->setValue(parameter.getCurrentValue_normalized());
    frame.frame->addView(display);

    char expected[Tarsis::ParameterProperty::kTextBufferSize] = {};
    Tarsis::renderPropertyText(&parameter, expected, true, true, false);
    // Makes sure that the reference contains the unit; otherwise a match would say nothing about
    // it.
    EXPECT_NE(std::string(expected).find("Hz"), std::string::npos) << expected;
    CTextLabel* label = addReferenceLabel(expected);
    frame.tick();
    // Two blank areas would also match, so some text has to be there before the comparison means
    // anything.
    EXPECT_GT(textPixels(CRect(10, 10, 110, 30)), 20);
    EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 110), 100, 20), 0);

    // A new parameter value shows its own text once the display is given it.
    parameter.setValue(1520.0f);
    // The display is not bound to the parameter. It has to be given the new value, and the dirty
    // mark makes the next tick redraw it.
    display->setValue(parameter.getCurrentValue_normalized());
    display->setDirty(true);
    frame.tick();
    // The label still holds the old text, so a difference here proves that the display changed.
    EXPECT_GT(frame.differingPixels(CPoint(10, 10), CPoint(10, 110), 100, 20), 0);
    Tarsis::renderPropertyText(&parameter, expected, true, true, false);
    label->setText(expected);
    frame.tick();
    EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 110), 100, 20), 0);
}

TEST_F(CParamDisplayTest, ValueTextWithoutAndWithConverters)
{
    struct Case
    {
        float value;
        int converter;   // 0 none, 1 plain, 2 with user data (wins over plain)
        const char* expected;
    };
    setUpParameter(parameter, "Gain", 0.0f, 10.0f, 5.0f, 5.0f);
    parameter.setUnitType(Tarsis::kUnitNumber);
    char withData[256] = {};
    // The expected text comes from the converter itself, called with the same 0.25 that the last
    // row gives to the display.
    parameterValueText(0.25f, withData, &parameter);
    const Case cases[] = {
        {0.5f, 0, "0.50"},
        {-1.0f, 0, "-1.00"},
        {0.25f, 1, "25%"},
        {0.25f, 2, withData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CParamDisplay* display = new CParamDisplay(CRect(10, 10, 110, 30));
        lookLike(display);
        display->setValue(c.value);
        // Row 2 runs through both calls, the plain converter first, and so shows that the one with
        // user data wins.
        if (c.converter >= 1)
            display->setStringConvert(percentText);
        if (c.converter == 2)
            display->setStringConvert(parameterValueText, &parameter);
        frame.frame->addView(display);
        CTextLabel* label = addReferenceLabel(c.expected);
        frame.tick();
        EXPECT_GT(textPixels(CRect(10, 10, 110, 30)), 10);
        EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 110), 100, 20), 0);
        // Each round removes its views, and the tick repaints the frame, so nothing from one row
        // can show through in the next.
        frame.frame->removeView(display, true);
        frame.frame->removeView(label, true);
        frame.tick();
    }
}

TEST_F(CParamDisplayTest, BoxStyles)
{
    // Lines are one pixel wide on pixel edges, so an edge pixel blends the line with what is under
    // it: it shows the frame colour when its red part is up.
    auto showsFrame = [](CColor c) { return c.red > 60; };
    const CRect box(20, 20, 120, 40);
    struct Case
    {
        long style;
        bool leftShowsFrame;
        bool rightShowsFrame;
    };
    const Case cases[] = {
        {0, true, true},            // outlined
        {kNoFrame, false, false},   // filled only
        {k3DIn, false, true},       // inset: back colour top and left, frame colour right and bottom
        {k3DOut, true, false},      // outset: the other way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Leaving out the text keeps the middle pixel in the plain back colour for the check
        // below.
        CParamDisplay* display = new CParamDisplay(box, nullptr, c.style | kNoTextStyle);
        lookLike(display);
        frame.frame->addView(display);
        frame.tick();
        EXPECT_EQ(showsFrame(frame.pixel(20, 30)), c.leftShowsFrame);
        // The right edge, 120, lies outside the box, so 119 is its last column, just as 20 is its
        // first.
        EXPECT_EQ(showsFrame(frame.pixel(119, 30)), c.rightShowsFrame);
        EXPECT_EQ(frame.pixel(70, 30), kBack);
        EXPECT_EQ(frame.pixel(19, 30), kBlackCColor);   // nothing outside the box
        EXPECT_EQ(frame.pixel(120, 30), kBlackCColor);
        if (c.style == kNoFrame) {
            // Without a frame every pixel of the box has the back colour, 2000 in all.
            EXPECT_EQ(pixelsOf(box, kBack), 100 * 20);
        }
        if (c.style == k3DIn) {
            // The inset look pairs the top with the left edge and the bottom with the right one.
            EXPECT_FALSE(showsFrame(frame.pixel(70, 21)));   // top edge
            EXPECT_TRUE(showsFrame(frame.pixel(70, 39)));    // bottom edge
        }
        frame.frame->removeView(display, true);
        frame.tick();
    }
}

TEST_F(CParamDisplayTest, TransparentAndHiddenDisplays)
{
    // Transparent without a background: only the text is drawn.
    CParamDisplay* transparent = new CParamDisplay(CRect(10, 10, 110, 30));
    lookLike(transparent);
    transparent->setTransparency(true);
    // With no converter this is drawn as "0.50", which gives the text count below something to
    // find.
    transparent->setValue(0.5f);
    frame.frame->addView(transparent);
    // No drawing at all: clean from the start and never drawn.
    CParamDisplay* hidden = new CParamDisplay(CRect(10, 50, 110, 70), nullptr, kNoDrawStyle);
    EXPECT_FALSE(hidden->isDirty());
    lookLike(hidden);
    frame.frame->addView(hidden);
    frame.tick();
    EXPECT_EQ(pixelsOf(CRect(10, 10, 110, 30), kBack), 0);
    EXPECT_GT(textPixels(CRect(10, 10, 110, 30)), 10);
    // The whole area still shows the frame's black, so the tick drew nothing for this view.
    EXPECT_EQ(pixelsOf(CRect(10, 50, 110, 70), kBlackCColor), 100 * 20);
    EXPECT_FALSE(hidden->isDirty());
}

TEST_F(CParamDisplayTest, ShadowTakesTheShadowColourOnlyWithoutTextTransparency)
{
    const CColor shadow = {0, 255, 0, 255};
    struct Case
    {
        long style;
        bool textTransparency;
        bool shadowShows;
    };
    // The first row is the only one that shows a shadow. The second adds text transparency and the
    // third drops the shadow style, so each changes one condition.
    const Case cases[] = {{kShadowText, false, true}, {kShadowText, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.textTransparency);
        CTextLabel* label = new CTextLabel(CRect(10, 10, 110, 40), "Shadow", nullptr, c.style);
        lookLike(label);
        label->setShadowColor(shadow);
        label->setTextTransparency(c.textTransparency);
        frame.frame->addView(label);
        frame.tick();
        // Shadow pixels: the shadow colour, alone or blended into the back colour.
        int shadowPixels = 0;
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 110; ++x) {
                const CColor p = frame.pixel(x, y);
                // The limits accept the pure shadow colour and strong blends of it: 70 percent
                // over the back colour gives green 178 and blue 48. The back colour itself fails
                // on green and the frame colour on red.
                shadowPixels += p.green > 150 && p.red < 80 && p.blue < 120 ? 1 : 0;
            }
        EXPECT_EQ(shadowPixels > 5, c.shadowShows) << shadowPixels;
        frame.frame->removeView(label, true);
        frame.tick();
    }
}

TEST_F(CParamDisplayTest, DirtyRules)
{
    CParamDisplay display(CRect(0, 0, 10, 10));
    // The mark is cleared before each step, so every check sees the effect of the calls since then
    // and nothing older.
    display.setDirty(false);
    display.setFontColor(kRedCColor);
    EXPECT_TRUE(display.isDirty());
    display.setDirty(false);
    // Setting the same colour again leaves the display clean, whereas setFont() below marks it
    // even when font and size are unchanged.
    display.setFontColor(kRedCColor);
    EXPECT_FALSE(display.isDirty());
    display.setFont(kNormalFont, 10);
    EXPECT_TRUE(display.isDirty());
    display.setDirty(false);
    display.setFont(kNormalFont, 10);
    EXPECT_TRUE(display.isDirty());
    display.setDirty(false);
    // On this display these four values cause no redraw, which is why one check after all of them
    // is enough. Changing the face to bold then does.
    display.setHoriAlign(kCenterText);
    display.setStyle(0);
    display.setTxtFace(kNormalFace);
    display.setAntialias(false);
    EXPECT_FALSE(display.isDirty());
    display.setTxtFace(kBoldFace);
    EXPECT_TRUE(display.isDirty());
}

TEST_F(CParamDisplayTest, LabelBufferGrowsOnlyWhenNeeded)
{
    CTextLabel label(CRect(0, 0, 10, 10), "short");
    // A short text still gets room for 255 characters.
    EXPECT_EQ(label.getCapacity(), 255);
    const std::string long300(300, 'a');
    label.setText(long300.c_str());
    // A text that doesn't fit makes the buffer grow to twice its length: 300 characters give 600.
    // The next text, with 400, still fits, so the capacity stays the same.
    EXPECT_EQ(label.getCapacity(), 600);
    EXPECT_EQ(label.getText(), long300);
    const std::string long400(400, 'b');
    label.setText(long400.c_str());
    EXPECT_EQ(label.getCapacity(), 600);
    EXPECT_EQ(label.getText(), long400);
    label.setText("c");
    EXPECT_STREQ(label.getText(), "c");
    label.setDirty(false);
    // Null keeps the old text but still marks the label dirty.
    label.setText(nullptr);
    EXPECT_STREQ(label.getText(), "c");
    EXPECT_TRUE(label.isDirty());
}

TEST_F(CParamDisplayTest, CopiesKeepTheLookAndTheirOwnText)
{
    CTextLabel* label = new CTextLabel(CRect(0, 0, 10, 10), "Copied");
    label->setFont(kNormalFont, 14);
    label->setFontColor(kGreenCColor);
    label->setHoriAlign(kRightText);
    label->setStringConvert(percentText);
    CTextLabel* copy = static_cast<CTextLabel*>(label->newCopy());
    // The original is changed and released before the copy is read, so a shared text buffer would
    // show up as "changed" or as freed memory.
    label->setText("changed");
    label->forget();
    EXPECT_EQ(copy->getFontSize(), 14);
    EXPECT_EQ(copy->getFontColor(), kGreenCColor);
    EXPECT_EQ(copy->getHoriAlign(), kRightText);
    EXPECT_STREQ(copy->getText(), "Copied");
    EXPECT_TRUE(copy->isTypeOf("CTextLabel") && copy->isTypeOf("CParamDisplay"));
    EXPECT_STREQ(copy->getClassName(), "CTextLabel");
    copy->forget();

    CParamDisplay display(CRect(0, 0, 10, 10), nullptr, k3DIn);
    display.setFont(kNormalFont, 14);
    // The display itself lives on the stack, but its copy is created with a reference of its own,
    // which the test has to release.
    CParamDisplay* displayCopy = static_cast<CParamDisplay*>(display.newCopy());
    EXPECT_EQ(displayCopy->getFontSize(), 14);
    EXPECT_EQ(displayCopy->getStyle(), k3DIn);
    displayCopy->forget();
}

}   // namespace
}   // namespace Meruv::ControlTest
