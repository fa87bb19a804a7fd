// Parameters as the host sees them: list, info, values, texts, gestures and the mirrors.
#include "AUHostFixture.h"

#include <cstring>

namespace AUTestHost {

// Checks both directions of the parameter traffic. Host calls set and read values that are
// normalised to 0..1, or plain for indexed parameters, and the probe shows the plain value that
// arrived. Edits on the plug-in side come back as events, parameter notices and a mirrored value
// that the host reads. Event and notice lists are cleared after opening, so that what is counted
// belongs to the step under test.
class AUHostParameterTest : public AUHostFixture
{
protected:
    AudioUnitParameterInfo info(AudioUnitParameterID id, OSStatus expected = noErr)
    {
        AudioUnitParameterInfo result{};
        // For this property the element argument carries the parameter id.
        EXPECT_EQ(host->get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, result), expected);
        return result;
    }
};

TEST_F(AUHostParameterTest, ListHoldsTheAutomatableParametersInOrder)
{
    openUnit();
    UInt32 size = 0;
    Boolean writable = true;
    ASSERT_EQ(AudioUnitGetPropertyInfo(host->unit(), kAudioUnitProperty_ParameterList, kAudioUnitScope_Global,
                                       0, &size, &writable),
              noErr);
    ASSERT_EQ(size, 3 * sizeof(AudioUnitParameterID));   // kHidden is not automatable
    // The fill value 9 is not an expected id, so a slot the call leaves alone fails the checks
    // below.
    AudioUnitParameterID ids[3] = {9, 9, 9};
    ASSERT_EQ(AudioUnitGetProperty(host->unit(), kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0,
                                   ids, &size),
              noErr);
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[1], 1u);
    EXPECT_EQ(ids[2], 2u);
}

TEST_F(AUHostParameterTest, InfoGivesRangesDefaultsNamesAndFlags)
{
    openUnit();
    const AudioUnitParameterInfo mix = info(kMix);
    EXPECT_STREQ(mix.name, "Mix");
    EXPECT_EQ(mix.unit, kAudioUnitParameterUnit_Percent);
    EXPECT_EQ(mix.minValue, 0.0f);
    EXPECT_EQ(mix.maxValue, 1.0f);
    EXPECT_FLOAT_EQ(mix.defaultValue, 0.5f);   // default 100 of 0..200, normalised
    EXPECT_EQ(mix.flags, 0xC8A00000u);
    char name[64];
    ASSERT_TRUE(CFStringGetCString(mix.cfNameString, name, sizeof name, kCFStringEncodingUTF8));
    EXPECT_STREQ(name, "Mix");

    const AudioUnitParameterInfo mode = info(kMode);
    EXPECT_EQ(mode.unit, kAudioUnitParameterUnit_Indexed);
    EXPECT_EQ(mode.minValue, 0.0f);
    EXPECT_EQ(mode.maxValue, 3.0f);
    EXPECT_EQ(mode.defaultValue, 1.0f);   // plain for indexed parameters

    // The ids run from 0 to 2, so 3 is the first one past the list and the hidden parameter cannot
    // be reached through it.
    info(3, kAudioUnitErr_InvalidPropertyValue);
}

TEST_F(AUHostParameterTest, UnitTypesMapToAudioUnitUnits)
{
    // Indexed by the row's type number: type 0 must give unit 24, type 3 must give 13.
    const AudioUnitParameterUnit expected[] = {24, 3, 3, 13, 13, 8, 0, 0, 2, 18, 11, 0, 11, 1, 25, 0};
    std::vector<std::string> ids;
    for (int32_t type = 0; type < 16; ++type) {
        // The strings are finished before a c_str is taken, because growth of the vector moves
        // them and would leave earlier pointers dangling.
        ids.push_back("kRow" + std::to_string(type));
    }
    for (int32_t type = 0; type < 16; ++type) {
        // Rows must be added before openUnit, where the unit is made.
        gProbe.rows.push_back(
            {ids[size_t(type)].c_str(), "Row", "Row", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, type, 10 + type});
    }
    openUnit();
    for (int32_t type = 0; type < 16; ++type) {
        SCOPED_TRACE(type);
        // The added rows follow the three listed parameters, so type 0 has id 3 and type 15 has id
        // 18.
        EXPECT_EQ(info(AudioUnitParameterID(3 + type)).unit, expected[type]);
    }
}

TEST_F(AUHostParameterTest, LongShortNamesAreCutToTheNameField)
{
    // Declared before the unit is opened and alive to the end of the test, since the row is given
    // a pointer into it.
    const std::string longName(60, 'x');
    gProbe.rows[0].shortName = longName.c_str();
    openUnit();
    const AudioUnitParameterInfo mix = info(kMix);
    // The SDK's name field holds 52 bytes: 51 characters of the 60 and the terminator.
    EXPECT_EQ(std::strlen(mix.name), 51u);
}

TEST_F(AUHostParameterTest, ValuesAreNormalisedExceptIndexedOnes)
{
    openUnit();
    EXPECT_FLOAT_EQ(parameter(kMix), 0.5f);   // plain 100 of 0..200, linear curve

    ASSERT_EQ(AudioUnitSetParameter(host->unit(), kMode, kAudioUnitScope_Global, 0, 2.0f, 0), noErr);
    // An indexed value passes unscaled: 2 from the host is 2 in the plug-in, not 2 times the
    // range.
    EXPECT_FLOAT_EQ(probe().plain(kMode), 2.0f);
    EXPECT_EQ(parameter(kMode), 2.0f);

    ASSERT_EQ(AudioUnitSetParameter(host->unit(), kMix, kAudioUnitScope_Global, 0, 0.25f, 0), noErr);
    // The host's 0.25 is scaled to the 0..200 range: 0.25 * 200 = 50.
    EXPECT_FLOAT_EQ(probe().plain(kMix), 50.0f);
    EXPECT_FLOAT_EQ(parameter(kMix), 0.25f);

    AudioUnitParameterValue value = 0.0f;
    // Id 3 is refused for reading and writing alike, with the same status as in the info query.
    EXPECT_EQ(AudioUnitGetParameter(host->unit(), 3, kAudioUnitScope_Global, 0, &value),
              kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(AudioUnitSetParameter(host->unit(), 3, kAudioUnitScope_Global, 0, 0.5f, 0),
              kAudioUnitErr_InvalidPropertyValue);
}

TEST_F(AUHostParameterTest, HostChangesDoNotEchoBack)
{
    openUnit();
    // Drops whatever opening the unit has left in the lists, so an echo would be the sole entry.
    host->mEvents.clear();
    host->mParameterNotices.clear();
    ASSERT_EQ(AudioUnitSetParameter(host->unit(), kMix, kAudioUnitScope_Global, 0, 0.75f, 0), noErr);
    EXPECT_TRUE(host->mEvents.empty());
    EXPECT_TRUE(host->mParameterNotices.empty());
    EXPECT_FLOAT_EQ(parameter(kMix), 0.75f);
}

TEST_F(AUHostParameterTest, EditorGesturesReachTheHostAndItsMirror)
{
    openUnit();
    host->mEvents.clear();
    // A whole gesture from the editor: begin, one value change and end, which must arrive in this
    // order.
    probe().editorMove(kMix, 150.0f);
    ASSERT_EQ(host->mEvents.size(), 3u);
    const AudioUnitEventType order[] = {kAudioUnitEvent_BeginParameterChangeGesture,
                                        kAudioUnitEvent_ParameterValueChange,
                                        kAudioUnitEvent_EndParameterChangeGesture};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host->mEvents[i].mEventType, order[i]);
        EXPECT_EQ(host->mEvents[i].mArgument.mParameter.mParameterID, AudioUnitParameterID(kMix));
        EXPECT_EQ(host->mEvents[i].mArgument.mParameter.mAudioUnit, host->unit());
    }
    // The begin and end of the gesture give no parameter notice; the value change gives one.
    ASSERT_EQ(host->mParameterNotices.size(), 1u);
    // The plug-in moved to plain 150 and the host is told the normalised value: 150 / 200 = 0.75.
    EXPECT_FLOAT_EQ(host->mParameterNotices[0].value, 0.75f);
    EXPECT_FLOAT_EQ(parameter(kMix), 0.75f);

    // A change the plug-in makes outside a gesture (a preset load) is not mirrored.
    host->mEvents.clear();
    // Plain 20 would read as 0.1, but the host keeps getting 0.75, because reads come from the
    // mirror and not from the plug-in.
    probe().setQuietly(kMix, 20.0f);
    EXPECT_FLOAT_EQ(parameter(kMix), 0.75f);
    EXPECT_TRUE(host->mEvents.empty());

    // A perform without a begun gesture tells the host nothing.
    adapter().CB_performEdit(kMix, 0.1f);
    EXPECT_TRUE(host->mEvents.empty());
    // An id outside the list is still answered with 1, yet no gesture event goes out.
    EXPECT_EQ(adapter().CB_beginEdit(99), 1);
    EXPECT_TRUE(host->mEvents.empty());
}

TEST_F(AUHostParameterTest, ValueTextsWithAndWithoutAValue)
{
    openUnit();
    struct Case
    {
        AudioUnitParameterID id;
        bool hasValue;
        float value;
        const char* expected;
    };
    // The percent text follows the normalised value, so 0.25 reads 25.00 although it is plain 50.
    // Gain 0.5 is plain 1.0 in 0..2, and 20 * log10(1.0) is 0 dB.
    const Case cases[] = {
        {kMix, false, 0.0f, "50.00"},   // current plain value (100 of 200), no unit, no name
        {kMix, true, 0.25f, "25.00"},   // normalised in
        {kMode, true, 2.0f, "2"},       // indexed: plain in
        {kGain, true, 0.5f, "+0.00"},   // gain 1.0 in decibels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Starts as an error, so noErr must come from the call.
        OSStatus status = -1;
        // A null value pointer asks for the text of the current value.
        EXPECT_EQ(host->parameterText(c.id, c.hasValue ? &c.value : nullptr, &status), c.expected);
        EXPECT_EQ(status, noErr);
    }
    OSStatus status = noErr;
    // An unknown id gives an empty text and InvalidParameter, not the InvalidPropertyValue that
    // reading or setting it gives.
    EXPECT_EQ(host->parameterText(3, nullptr, &status), "");
    EXPECT_EQ(status, kAudioUnitErr_InvalidParameter);
}

TEST_F(AUHostParameterTest, OtherScopesGoToTheBaseStorage)
{
    openUnit();
    // Id 5 is not among the plug-in's parameters, yet the output scope takes it and gives it back.
    ASSERT_EQ(AudioUnitSetParameter(host->unit(), 5, kAudioUnitScope_Output, 0, 0.3f, 0), noErr);
    AudioUnitParameterValue value = 0.0f;
    ASSERT_EQ(AudioUnitGetParameter(host->unit(), 5, kAudioUnitScope_Output, 0, &value), noErr);
    EXPECT_FLOAT_EQ(value, 0.3f);
    // Mix still has its default, so the output-scope write did not reach the plug-in's parameters.
    EXPECT_FLOAT_EQ(parameter(kMix), 0.5f);
}

}   // namespace AUTestHost
