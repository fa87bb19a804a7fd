// Our Audio Unit base class as a host reaches it through call blocks: routing, the standard
// properties' checks, element parameters and rendering.
#include "AUBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A one-in, one-out unit that copies its input, or reports the pull's failure.
class CCopyUnit : public AUBase
{
public:
    // One input and one output element are requested, so index 0 is valid in both scopes and
    // higher ones are not.
    explicit CCopyUnit(ComponentInstance instance) : AUBase(instance, 1, 1) {}

    OSStatus Render(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                    UInt32 frames) override
    {
        // Has to come before GetChannelData(), because the pull is what fills the input buffers.
        // Without a source it fails, and that status is handed on to the host.
        const OSStatus pulled = Input(0)->PullInput(flags, timeStamp, 0, frames);
        if (pulled != noErr) {
            return pulled;
        }
        // Asks for room for this call's frame count, which may exceed the default maximum.
        AudioBufferList& out = Output(0)->PrepareBuffer(frames);
        for (UInt32 c = 0; c < out.mNumberBuffers; ++c) {
            // The output's channel index is used for the input too, so both sides need the same
            // channel layout.
            const float* in = Input(0)->GetChannelData(c);
            auto* data = static_cast<float*>(out.mBuffers[c].mData);
            for (UInt32 i = 0; i < frames; ++i) {
                data[i] = in[i];
            }
        }
        return noErr;
    }
};

// Opening is handled here because no object exists yet to dispatch to. Later selectors go to the
// unit kept in the instance's storage.
OSStatus entry(ComponentParameters* params, void* storage)
{
    if (params->what == kComponentOpenSelect) {
        auto instance = reinterpret_cast<ComponentInstance>(params->params[0]);
        SetComponentInstanceStorage(instance, new CCopyUnit(instance));
        return noErr;
    }
    // The untyped storage is read as ComponentBase first and then cast down to AUBase. The tempo
    // check in the last test takes the same two steps.
    return AUBase::ComponentEntryDispatch(params, static_cast<AUBase*>(static_cast<ComponentBase*>(storage)));
}

// Writes c * 1000 + i, so sample 5 of channel 1 is 1005. A swapped channel or shifted frame then
// shows in the value. These whole numbers are exact in a float.
OSStatus ramp(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
              AudioBufferList* data)
{
    for (UInt32 c = 0; c < data->mNumberBuffers; ++c) {
        auto* out = static_cast<float*>(data->mBuffers[c].mData);
        for (UInt32 i = 0; i < frames; ++i) {
            out[i] = float(c * 1000 + i);
        }
    }
    return noErr;
}

// Opens a new unit for each test, so parameters, callbacks and initialisation do not carry over.
class AUBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(AudioComponentInstanceNew(&entry, &mUnit), noErr); }
    void TearDown() override { AudioComponentInstanceDispose(mUnit); }

    // Renders two separate channels into out, which is resized to the frame count. The status is
    // returned unchecked because some tests expect a failure.
    OSStatus renderInto(std::vector<std::vector<float>>& out, UInt32 frames)
    {
        // The buffer list ends in a variable-length array, so its memory is sized for two buffers
        // and allocated as bytes.
        std::vector<unsigned char> bytes(audioBufferListSize(2));
        auto* list = reinterpret_cast<AudioBufferList*>(bytes.data());
        list->mNumberBuffers = 2;
        // Must precede the loop, which stores pointers into these vectors.
        out.assign(2, std::vector<float>(frames));
        for (UInt32 c = 0; c < 2; ++c) {
            // One channel per buffer, with the size in bytes: 64 frames take 256.
            list->mBuffers[c] = {1, UInt32(frames * sizeof(float)), out[c].data()};
        }
        AudioUnitRenderActionFlags flags = 0;
        AudioTimeStamp timeStamp{};
        return AudioUnitRender(mUnit, &flags, &timeStamp, 0, frames, list);
    }

    AudioUnit mUnit = nullptr;
};

TEST_F(AUBaseTest, SelectorsAreRoutedOrRefused)
{
    // These calls go straight to the entry function, so a selector can be sent that no API
    // function would produce.
    ComponentParameters canDo{};
    canDo.what = kComponentCanDoSelect;
    canDo.params[0] = kAudioUnitRenderSelect;
    EXPECT_EQ(mUnit->entry(&canDo, mUnit->storage), 1);
    canDo.params[0] = 0x7777;
    EXPECT_EQ(mUnit->entry(&canDo, mUnit->storage), 0);
    // Sent as a call, the unknown selector gives an error, whereas asking about it above gives a
    // plain 0.
    ComponentParameters unknown{};
    unknown.what = 0x7777;
    EXPECT_EQ(mUnit->entry(&unknown, mUnit->storage), badComponentSelector);
}

TEST_F(AUBaseTest, StandardPropertyChecks)
{
    struct Case
    {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and receive the
        // unit as an argument.
        OSStatus (*call)(AudioUnit);
        OSStatus expected;
    };
    const Case cases[] = {
        {"buffer smaller than the property",
         [](AudioUnit unit) {
             // Offers 4 bytes for a property that needs a whole stream description.
             UInt32 small = 0;
             UInt32 size = sizeof small;
             return AudioUnitGetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0,
                                         &small, &size);
         },
         kAudioUnitErr_InvalidPropertyValue},
        {"no size given",
         [](AudioUnit unit) {
             // The value buffer is fine here; the missing size pointer alone causes the error.
             UInt32 value = 0;
             return AudioUnitGetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice,
                                         kAudioUnitScope_Global, 0, &value, nullptr);
         },
         kAudioUnitErr_InvalidParameter},
        {"missing element",
         [](AudioUnit unit) {
             AudioStreamBasicDescription format{};
             UInt32 size = sizeof format;
             return AudioUnitGetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 3,
                                         &format, &size);
         },
         kAudioUnitErr_InvalidElement},
        {"stream format of a unit that does not allow it",
         [](AudioUnit unit) {
             // A well-formed stereo format, so the refusal concerns writing the property and not
             // its content.
             const AudioStreamBasicDescription format = CAStreamBasicDescription::canonical(48000.0, 2);
             return AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0,
                                         &format, sizeof format);
         },
         kAudioUnitErr_PropertyNotWritable},
        {"element count",
         [](AudioUnit unit) {
             const UInt32 count = 4;
             return AudioUnitSetProperty(unit, kAudioUnitProperty_ElementCount, kAudioUnitScope_Input, 0,
                                         &count, sizeof count);
         },
         kAudioUnitErr_PropertyNotWritable},
        {"zero frames per slice",
         [](AudioUnit unit) {
             // The size is right, so the value itself is what gets rejected.
             const UInt32 frames = 0;
             return AudioUnitSetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice,
                                         kAudioUnitScope_Global, 0, &frames, sizeof frames);
         },
         kAudioUnitErr_InvalidPropertyValue},
        {"short data",
         [](AudioUnit unit) {
             // 512 would be acceptable as a value, but it arrives in 2 bytes instead of 4.
             const UInt16 frames = 512;
             return AudioUnitSetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice,
                                         kAudioUnitScope_Global, 0, &frames, sizeof frames);
         },
         kAudioUnitErr_InvalidPropertyValue},
        {"unknown property",
         [](AudioUnit unit) {
             // Passes no pointer for the writable flag, so the unknown ID is the reason for the
             // error.
             UInt32 size = 0;
             return AudioUnitGetPropertyInfo(unit, 9999, kAudioUnitScope_Global, 0, &size, nullptr);
         },
         kAudioUnitErr_InvalidProperty},
        {"tail of a unit without one",
         [](AudioUnit unit) {
             Float64 tail = 0;
             UInt32 size = sizeof tail;
             return AudioUnitGetProperty(unit, kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, &tail,
                                         &size);
         },
         kAudioUnitErr_InvalidProperty},
    };
    // All rows share the fixture's unit, which has not been initialised, so these answers do not
    // depend on that state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(mUnit), c.expected);
    }
}

TEST_F(AUBaseTest, ElementsStoreParametersTheUnitDoesNotAnswer)
{
    // The unit defines no parameter 7, so the global element stores the value on the first set.
    // 0.625 is exact in binary, which permits the exact comparison below.
    EXPECT_EQ(AudioUnitSetParameter(mUnit, 7, kAudioUnitScope_Global, 0, 0.625f, 0), noErr);
    AudioUnitParameterValue value = 0.0f;
    EXPECT_EQ(AudioUnitGetParameter(mUnit, 7, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 0.625f);
    // ID 8 was not set before. Reading it is an error and does not yield a default.
    EXPECT_EQ(AudioUnitGetParameter(mUnit, 8, kAudioUnitScope_Global, 0, &value),
              kAudioUnitErr_InvalidParameter);
    // An element missing from a valid scope and a scope that does not exist give different errors.
    EXPECT_EQ(AudioUnitSetParameter(mUnit, 7, kAudioUnitScope_Global, 5, 1.0f, 0),
              kAudioUnitErr_InvalidElement);
    EXPECT_EQ(AudioUnitSetParameter(mUnit, 7, 99, 0, 1.0f, 0), kAudioUnitErr_InvalidScope);
}

TEST_F(AUBaseTest, RenderPullsTheInputAndNeedsInitialising)
{
    std::vector<std::vector<float>> out;
    // The calls take away one obstacle at a time: first the unit is uninitialised, then it has no
    // input, and finally the callback supplies one.
    EXPECT_EQ(renderInto(out, 64), kAudioUnitErr_Uninitialized);
    ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
    // This status comes from the failed pull in CCopyUnit::Render() and reaches the host
    // unchanged.
    EXPECT_EQ(renderInto(out, 64), kAudioUnitErr_NoConnection);

    const AURenderCallbackStruct callback = {&ramp, nullptr};
    ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                                   &callback, sizeof callback),
              noErr);
    // Longer than the default maximum: the buffers grow rather than overrun.
    ASSERT_EQ(renderInto(out, 3000), noErr);
    // The last frame is checked to show that the whole length was rendered and not just the first
    // part.
    EXPECT_EQ(out[0][2999], 2999.0f);
    EXPECT_EQ(out[1][5], 1005.0f);

    Float64 beat = 0.0;
    // This test sets no host callbacks, so asking for the tempo gives an error code. The second
    // output pointer may be null.
    EXPECT_EQ(static_cast<AUBase*>(static_cast<ComponentBase*>(mUnit->storage))
                  ->CallHostBeatAndTempo(&beat, nullptr),
              -10863);
}

}   // namespace
