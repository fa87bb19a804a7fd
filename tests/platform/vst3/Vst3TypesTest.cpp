// Interface ids, string fields and the parameter helpers of our VST 3 layer.
#include "CPluginFactory.h"
#include "SingleComponentEffect.h"
#include "Vst3StringListParameter.h"
#include "Vst3Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Pins down the data formats shared with VST 3 hosts and the parameter classes built on them.
// Interface IDs are compared byte by byte, text is converted between UTF-8 and fixed UTF-16 or
// 8-bit fields, and parameters turn normalized values into text and back. String128 fields carry
// the text in the parameter tests too, so those depend on the conversions checked before them.
// Comparing an ID with null must give false.
TEST(Vst3TypesTest, InterfaceIdsAreStoredMostSignificantByteFirst)
{
    // Linux hosts compare these sixteen bytes as they lie in memory.
    const unsigned char unknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(std::memcmp(FUnknown::iid.bytes, unknown, 16), 0);
    const unsigned char component[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                         0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
    EXPECT_EQ(std::memcmp(IComponent::iid.bytes, component, 16), 0);
    EXPECT_FALSE(iidEqual(IComponent::iid.bytes, nullptr));
}

TEST(Vst3TypesTest, StringFieldsKeepAtMost127UnitsAndATerminator)
{
    struct Case
    {
        std::string text;
        std::size_t expectedUnits;
    };
    // Lengths count UTF-16 units, not bytes: the five bytes of the accented case give 3 units.
    // After 126 letters one unit is free before the terminator, and since half a surrogate pair
    // would be invalid text, the pair is dropped whole and 126 remain.
    const Case cases[] = {
        {"", 0},
        {"Gain", 4},
        {std::string(127, 'a'), 127},
        {std::string(200, 'b'), 127},
        {"\xC3\xA9t\xC3\xA9", 3},   // two-byte characters
        {std::string(126, 'c') + "\xF0\x9F\x8E\xB5",
         126},   // a surrogate pair that would not fit is left out
        {"a\xFF"
         "b",
         3},   // an invalid byte becomes U+FFFD
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        String128 field;
        // The filler is non-zero, so a missing terminator would let the count below run on to 128
        // and fail.
        std::fill(std::begin(field), std::end(field), char16(0x7777));
        utf8ToString128(c.text.c_str(), field);
        std::size_t units = 0;
        while (units < 128 && field[units] != 0) {
            ++units;
        }
        EXPECT_EQ(units, c.expectedUnits);
    }
    String128 field;
    // The last character needs a surrogate pair, so the way back has to join two units into one
    // four-byte sequence.
    utf8ToString128("\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5", field);
    EXPECT_EQ(utf16ToUtf8(field), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5");
}

TEST(Vst3TypesTest, EightBitFieldsAreCutAndTerminated)
{
    // Eight bytes leave room for seven characters and the terminator.
    char field[8];
    copyToField8("Fx|Ostrander", field, sizeof(field));
    EXPECT_STREQ(field, "Fx|Ostr");
    copyToField8(nullptr, field, sizeof(field));
    EXPECT_STREQ(field, "");
}

TEST(Vst3ParameterTest, StringListMapsEntriesToSteps)
{
    StringListParameter bypass("Bypass", 0x4D427970, nullptr,
                               ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
    bypass.appendString("Off");
    bypass.appendString("On");
    // Steps lie between entries, so two entries make one step.
    EXPECT_EQ(bypass.getInfo().stepCount, 1);
    EXPECT_EQ(bypass.getInfo().flags, 0x10001);

    String128 text;
    bypass.toString(0.0, text);
    EXPECT_EQ(utf16ToUtf8(text), "Off");
    bypass.toString(1.0, text);
    EXPECT_EQ(utf16ToUtf8(text), "On");
    // With two entries, 0.6 falls in the upper half of the range and becomes entry 1.
    EXPECT_EQ(bypass.toPlain(0.6), 1.0);
    EXPECT_EQ(bypass.toNormalized(1.0), 1.0);

    // Starts outside the normalized range, so the 1.0 expected below can only have been written by
    // fromString().
    ParamValue value = -1.0;
    utf8ToString128("On", text);
    EXPECT_TRUE(bypass.fromString(text, value));
    EXPECT_EQ(value, 1.0);
    utf8ToString128("Maybe", text);
    EXPECT_FALSE(bypass.fromString(text, value));
}

TEST(Vst3ParameterTest, PlainParameterClampsAndParsesNumbers)
{
    Parameter cc("kMidiCC1-Channel 0", 0x43303031, "", 0.0, 0, 0);
    // The result tells whether the stored value changed, not whether the input was in range: 1.5
    // is clamped to 1.0 and changes it, and setting 1.0 again does not. NaN is stored as 0.
    EXPECT_TRUE(cc.setNormalized(1.5));
    EXPECT_EQ(cc.getNormalized(), 1.0);
    EXPECT_FALSE(cc.setNormalized(1.0));
    EXPECT_TRUE(cc.setNormalized(std::nan("")));
    EXPECT_EQ(cc.getNormalized(), 0.0);

    String128 text;
    utf8ToString128("0.25", text);
    ParamValue value = 0.0;
    EXPECT_TRUE(cc.fromString(text, value));
    EXPECT_EQ(value, 0.25);
    utf8ToString128("loud", text);
    EXPECT_FALSE(cc.fromString(text, value));
}

TEST(Vst3ParameterTest, ContainerRefusesASecondParameterWithTheSameTag)
{
    ParameterContainer container;
    EXPECT_NE(container.addParameter(new Parameter("A", 7)), nullptr);
    // The refusal is reported as null and the first parameter stays in place, which the title "A"
    // confirms below.
    EXPECT_EQ(container.addParameter(new Parameter("B", 7)), nullptr);
    EXPECT_EQ(container.getParameterCount(), 1);
    // Indexes count from 0 and are separate from tags, so with one parameter 1 is already out of
    // range, as is -1; both give null.
    EXPECT_EQ(container.getParameterByIndex(1), nullptr);
    EXPECT_EQ(container.getParameterByIndex(-1), nullptr);
    EXPECT_EQ(utf16ToUtf8(container.getParameter(7)->getInfo().title), "A");
    container.removeAll();
    EXPECT_EQ(container.getParameter(7), nullptr);
}
