/*
 * Checks the text a parameter shows for a value and the value it takes from typed text. The table
 * tests pass each row through render() or parse(), which build a new parameter with define(), so
 * no state passes from one row to the next. Other tests keep one parameter and set renderers or a
 * data area on it between calls, so the order of their steps matters. The last test covers the
 * free functions that build on the same texts.
 */
#include "CStringBufferd.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using Tarsis::ParameterProperty;
using Tarsis::ParameterPropertySetup;

namespace {

// Flags are joined with | in the tables. 0 asks for the value text alone, though types 6 and 7
// print their "%" and "cent" even then.
constexpr long kUnit = ParameterProperty::kRenderWithUnit;
constexpr long kName = ParameterProperty::kRenderWithName;
constexpr long kCoarse = ParameterProperty::kRenderCoarse;

// The minimum is passed three times: as the lower end of the range and again in the two fields
// after the maximum.
void define(ParameterProperty& parameter, int type, float minimum, float maximum,
            const char* name = "Parameter")
{
    // This row dies when define() returns, so the parameter may not rely on its address later. The
    // strings are literals and live on; "kParam" is read back through getID() in a later test.
    const ParameterPropertySetup row = {"kParam", name, "Par", minimum, maximum, minimum,
                                        minimum,  true, 0.0f,  type,    0};
    parameter.setup(&row);
}

// The value goes in as an argument and is never set as the current value, so the result depends on
// the arguments alone.
std::string render(int type, float minimum, float maximum, float value, long flags)
{
    ParameterProperty parameter;
    define(parameter, type, minimum, maximum);
    char text[ParameterProperty::kTextBufferSize];
    // A buffer full of 'Z' makes a missing terminator visible as trailing letters; zeros would
    // hide it.
    std::memset(text, 'Z', sizeof text);
    parameter.getStringFromValue(value, text, flags);
    return text;
}

// Reads the value back from the parameter, so the range has already been applied: "1e9" on 0 to
// 100 comes out as 100.
float parse(int type, float minimum, float maximum, const char* text)
{
    ParameterProperty parameter;
    define(parameter, type, minimum, maximum);
    parameter.setValue(text);
    return parameter.getCurrentValue();
}

// The range is part of the row because it can change the text: type 1 shows 0.5 as "50.00" on 0 to
// 1 but as "+50.00" on -1 to 1.
struct RenderCase
{
    int type;
    float minimum, maximum, value;
    long flags;
    const char* text;
};

void expectRendering(const RenderCase* begin, const RenderCase* end)
{
    for (const RenderCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c->type << " value " << c->value << " flags " << c->flags);
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(render(c->type, c->minimum, c->maximum, c->value, c->flags), c->text);
    }
}

}   // namespace

// Numbers get one decimal, or none with kCoarse. 2.25 is exact in binary, so it lies halfway and
// goes to the even digit: "2.2". Types 99 and -1 show that an unknown type falls back to the plain
// number without a unit.
TEST(ParameterPropertyTextTest, PlainNumberTypes)
{
    const RenderCase cases[] = {
        {0, 0, 1000, 12.5f, kUnit, "12.5ms"},  {0, 0, 1000, 12.4f, kUnit | kCoarse, "12ms"},
        {2, 0, 100, 50, kUnit, "50.0%"},       {4, -60, 6, -3.5f, kUnit, "-3.5dB"},
        {5, 20, 20000, 440, kUnit, "440.0Hz"}, {10, 0, 10, 3.14159f, 0, "3.1"},
        {10, 0, 10, 3.14159f, kCoarse, "3"},   {11, 0, 1, 0, kUnit, "0.0"},
        {99, 0, 10, 2.25f, kUnit, "2.2"},      {-1, 0, 10, 7, 0, "7.0"},
    };
    expectRendering(std::begin(cases), std::end(cases));
}

// The value is divided by the maximum, not by the width of the range: 1.0 on 0 to 2 is 50%, and
// -0.25 on -1 to 1 is -25%. A range that starts below zero also puts a plus before positive values
// and zero.
TEST(ParameterPropertyTextTest, PercentOfTheRangeEnd)
{
    const RenderCase cases[] = {
        {1, 0, 1, 0.5f, 0, "50.00"},        {1, 0, 1, 0.5f, kUnit | kCoarse, "50%"},
        {1, -1, 1, 0.5f, 0, "+50.00"},      {1, -1, 1, -0.25f, 0, "-25.00"},
        {1, -1, 1, -0.25f, kCoarse, "-25"}, {1, 0, 2, 1.0f, kUnit, "50.00%"},
        {1, -1, 1, 0.0f, kCoarse, "+0"},
    };
    expectRendering(std::begin(cases), std::end(cases));
}

// The text is 20 * log10(value): 0.5 gives -6.02, 2 gives +6.02 and 0.01 gives -40.00. Zero has no
// logarithm and shows "-oo", and so does 1e-6, which would be -120 dB.
TEST(ParameterPropertyTextTest, GainInDecibels)
{
    const RenderCase cases[] = {
        // The coarse format keeps a width of two: "+ 0".
        {3, 0, 4, 1.0f, 0, "+0.00"},   {3, 0, 4, 1.0f, kCoarse, "+ 0"},   {3, 0, 4, 0.5f, 0, "-6.02"},
        {3, 0, 4, 0.0f, 0, "-oo"},     {3, 0, 4, 2.0f, kUnit, "+6.02dB"}, {3, 0, 4, 1e-6f, kUnit, "-oodB"},
        {3, 0, 4, 0.01f, 0, "-40.00"}, {3, 0, 4, 0.5f, kCoarse, "-6"},
    };
    expectRendering(std::begin(cases), std::end(cases));
}

// Semitones are cut towards zero and the rest becomes cents with the same sign, so -1.5 is "-1 -50
// cent" and not -2 plus 50. On/off switches at exactly 0.5. A ratio of 12 already reads "inf"
// although the range goes on to 20.
TEST(ParameterPropertyTextTest, WordAndSignTypes)
{
    const RenderCase cases[] = {
        // signed percent
        {6, -1, 1, 0.5f, 0, "+50.00%"},
        {6, -1, 1, -0.5f, 0, "-50.00%"},
        {6, -1, 1, -0.5f, kCoarse, "-50%"},
        {6, 0, 1, 0.0f, kUnit, "0.00%"},
        // semitones and cents
        {7, -24, 24, 1.5f, 0, "+1 +50 cent"},
        {7, -24, 24, -1.5f, 0, "-1 -50 cent"},
        {7, -24, 24, 0.0f, 0, "0 0 cent"},
        // on/off
        {8, 0, 1, 0.5f, kUnit, "On"},
        {8, 0, 1, 0.49f, 0, "Off"},
        // pan
        {9, -1, 1, 0.0f, 0, "Center"},
        {9, -1, 1, 0.5f, 0, "Right 50"},
        {9, -1, 1, -0.5f, kUnit, "Left 50"},
        // integer
        {13, -10, 10, 2.99f, kUnit, "3"},
        {13, -10, 10, -1.99f, 0, "-2"},
        // ratio
        {14, 1, 20, 4.0f, 0, " 1 : 4.00"},
        {14, 1, 20, 12.0f, kUnit, " 1 : inf"},
    };
    expectRendering(std::begin(cases), std::end(cases));
}

// The octave is the note number divided by 12, less 2: 60 / 12 - 2 gives "C 3", and 127 is 10 * 12
// + 7, so "G 8". Below zero the division must round down: -121.5 is shown as note -121, which is
// -11 * 12 + 11, so B of octave -13.
TEST(ParameterPropertyTextTest, NoteNames)
{
    const RenderCase cases[] = {
        {12, -200, 127, 60, 0, "C 3"},
        {12, -200, 127, 61, kUnit, "C#3"},
        {12, -200, 127, 2, 0, "D -2"},
        {12, -200, 127, 0, 0, "C -2"},
        {12, -200, 127, 127, 0, "G 8"},
        {12, -200, 127, 59.99f, 0, "C 3"},
        // Negative note numbers name notes of lower octaves, never reading before the table.
        {12, -200, 127, -1.5f, 0, "B -3"},
        {12, -200, 127, -13, 0, "C -3"},
        {12, -200, 127, -121.5f, 0, "B -13"},
    };
    expectRendering(std::begin(cases), std::end(cases));
}

TEST(ParameterPropertyTextTest, NamePrefixComesBeforeAnyValueText)
{
    EXPECT_EQ(render(1, 0, 1, 0.5f, kName | kUnit), "Parameter: 50.00%");

    ParameterProperty parameter;
    define(parameter, 10, 0, 10, "Release");
    // The current value 2 differs from the 7 passed below, so the text tells which of the two a
    // renderer was given.
    parameter.setValue(2.0f);
    char text[ParameterProperty::kTextBufferSize];

    // The three renderers, consulted in order; each writes the whole value text.
    struct Object : Tarsis::IParameterValueRenderer
    {
        void renderValue(char* out, bool withUnit, float currentValue) override
        {
            // The buffer arrives without its size, so the renderer has to set its own limit.
            std::snprintf(out, 64, "object %.1f%s", currentValue, withUnit ? " u" : "");
        }
    } object;
    parameter.mValueRendererObject = &object;
    parameter.getStringFromValue(7.0f, text, kName | kUnit);
    EXPECT_STREQ(text, "Release: object 2.0 u");   // the object gets the current value

    // mDataPointer reaches the renderer as a plain void*, so the cast inside it must name the type
    // that was stored here.
    int marker = 5;
    parameter.mDataPointer = &marker;
    // The object renderer is still set, so this also shows that the renderer with data goes before
    // it.
    parameter.mValueRendererWithData = [](ParameterProperty* p, char* out, bool withUnit, void* data,
                                          float value) {
        std::snprintf(out, 64, "%s %d %.1f%s", p->getID(), *static_cast<int*>(data), value,
                      withUnit ? " u" : "");
    };
    parameter.getStringFromValue(7.0f, text, kName);
    EXPECT_STREQ(text, "Release: kParam 5 7.0");

    // Both earlier renderers stay in place, yet this one wins. The name prefix still comes from
    // the parameter, as "Release: Auto" shows.
    parameter.mValueRenderer = [](float value, char* out, bool withUnit) {
        if (value <= 1.0f)
            std::strcpy(out, "Auto");
        else
            std::snprintf(out, 64, withUnit ? "%.2fms" : "%.2f", value);
    };
    parameter.getStringFromValue(1.0f, text, kName);
    EXPECT_STREQ(text, "Release: Auto");
    parameter.getStringFromValue(12.5f, text, kUnit);
    EXPECT_STREQ(text, "12.50ms");
}

// Parsing undoes the rendering: "-6" dB is 10^(-6/20) = 0.501187. A note is (octave + 2) * 12 plus
// its place in the octave, plus 0.02: "C#3" gives 60 + 1 + 0.02. Letters may be lower case, text
// after a number is ignored, and results stay in the range, so "inf" gives the maximum and "-inf"
// the minimum.
TEST(ParameterPropertyTextTest, ParsingByUnitType)
{
    struct Case
    {
        int type;
        float minimum, maximum;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {1, 0, 1, "50", 0.5f},          {1, -1, 1, "-25.00%", -0.25f},
        {3, 0, 4, "-6", 0.501187f},     {3, 0, 4, "+6.02dB", 1.99986f},
        {3, 0, 4, "-oo", 1.0f},   // no leading number: 0 dB
        {9, -1, 1, "-50", -0.5f},       {12, 0, 127, "C#3", 61.02f},
        {12, 0, 127, "d -2", 2.02f},    {12, 0, 127, "X", 0.0f},
        {12, 0, 127, "E#1", 36.02f},   // an unknown note gives the octave's C
        {12, 0, 127, "a 4", 81.02f},    {12, 0, 127, "G 99999999999999999999", 127.0f},
        {14, 1, 10, " 1 : inf", 10.0f}, {14, 1, 10, " 1 : -inf", 1.0f},
        {14, 1, 10, " 1 : 2.5", 2.5f},  {14, 1, 10, "1:3", 3.0f},
        {14, 1, 10, "7", 7.0f},         {10, 0, 100, "  12.5xyz", 12.5f},
        {10, 0, 100, "abc", 0.0f},      {10, 0, 100, "1e9", 100.0f},
        {0, 0, 1000, "1e2", 100.0f},    {8, 0, 1, "nan", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " text '" << c.text << "'");
        EXPECT_NEAR(parse(c.type, c.minimum, c.maximum, c.text), c.value, 1e-4f);
    }

    // Null text must leave the value alone. 4 is set first because it differs from the minimum, so
    // a reset would show.
    ParameterProperty parameter;
    define(parameter, 10, 0, 10);
    parameter.setValue(4.0f);
    parameter.setValue(static_cast<const char*>(nullptr));
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 4.0f);
}

// The tolerance has to cover what the text loses and what parsing adds: 61 becomes "C#3" and
// returns as 61.02, and a gain of 2 becomes "+6.02dB" and returns as 1.99986.
TEST(ParameterPropertyTextTest, RenderedTextsParseBack)
{
    struct Case
    {
        int type;
        float minimum, maximum, value;
    };
    const Case cases[] = {
        {0, 0, 1000, 12.5f}, {1, 0, 1, 0.5f},      {1, -1, 1, -0.25f},     {2, 0, 100, 33.3f},
        {3, 0, 4, 2.0f},     {4, -60, 6, -3.5f},   {5, 20, 20000, 440.0f}, {10, 0, 10, 7.5f},
        {12, 0, 127, 61.0f}, {13, -10, 10, -3.0f}, {14, 1, 20, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string text = render(c.type, c.minimum, c.maximum, c.value, kUnit);
        EXPECT_NEAR(parse(c.type, c.minimum, c.maximum, text.c_str()), c.value, 0.03f) << text;
    }
}

TEST(ParameterPropertyTextTest, TypedTextIsCopiedBoundedIntoTheDataArea)
{
    ParameterProperty parameter;
    define(parameter, 11, 0, 1);
    char area[12];

    // Without a stated capacity nothing is written.
    std::memset(area, '#', sizeof area);
    // Setting the pointer alone leaves the capacity unknown; setDataArea() gives both.
    parameter.mDataPointer = area;
    parameter.setValue("name");
    EXPECT_EQ(area[0], '#');

    std::memset(area, '#', sizeof area);
    // A capacity of 8 leaves room for seven characters and the terminator. The area has 12 bytes,
    // so the last four show any write past the limit.
    parameter.setDataArea(area, 8);
    parameter.setValue("a long typed text");
    EXPECT_STREQ(area, "a long ");
    EXPECT_EQ(std::string(area + 8, 4), "####");
    // The typed text goes to the data area only and does not become a number.
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 0.0f);

    parameter.setValue("short");
    EXPECT_STREQ(area, "short");
}

TEST(ParameterPropertyTextTest, FreeRenderFunctions)
{
    ParameterProperty time, mode;
    define(time, 0, 0, 100, "Time");
    define(mode, 8, 0, 1, "Mode");
    time.setValue(12.25f);
    mode.setValue(1.0f);
    // Twice the usual size, because the dual function writes two property texts into one buffer.
    char text[2 * ParameterProperty::kTextBufferSize];

    Tarsis::renderPropertyText(&time, text, false, true, true);
    EXPECT_STREQ(text, "Time: 12.2ms");
    // The first flag selects the coarse format; the other two, both off here, bring the unit and
    // the name.
    Tarsis::renderPropertyText(&time, text, true, false, false);
    EXPECT_STREQ(text, "12");
    // Formats the 40 it is given, not the current 12.25.
    Tarsis::renderPropertyTextValue(&time, 40.0f, text, true, true, true);
    EXPECT_STREQ(text, "40.0ms");

    std::strcpy(text, "untouched");
    Tarsis::renderPropertyText(nullptr, text, false, true, true);
    EXPECT_STREQ(text, "untouched");

    // The " / " appears only when both properties are given; a null on either side leaves the
    // other text alone.
    Tarsis::renderDualPropertyText(&time, &mode, text);
    EXPECT_STREQ(text, "Time: 12.2ms / Mode: On");
    Tarsis::renderDualPropertyText(nullptr, &mode, text);
    EXPECT_STREQ(text, "Mode: On");
    Tarsis::renderDualPropertyText(&time, nullptr, text);
    EXPECT_STREQ(text, "Time: 12.2ms");

    Core::CStringBufferd<256> out;
    // This overload prints neither name nor unit, and it shows the value passed in.
    time.getStringFromValue(2.0, &out);
    EXPECT_STREQ(out.get(), "2.0");
}
