// Interface faces, reference counts, buses and set-up of the single-component base and the factory.
#include "SingleComponentEffect.h"
#include "CPluginFactory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Checks a single-component effect through its several VST 3 interfaces, and the factory that
// creates such effects by class ID. CountedEffect raises and lowers this counter as it is built
// and destroyed, so the tests can see whether the last release() really deleted the object. A new
// effect starts with one reference, each successful queryInterface adds one, and each must be
// paired with a release(). Buses and parameters exist from initialize() until terminate().
int gLiveEffects = 0;

class CountedEffect : public SingleComponentEffect
{
public:
    CountedEffect() { ++gLiveEffects; }
    ~CountedEffect() override { --gLiveEffects; }

    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        const tresult result = SingleComponentEffect::initialize(context);
        // A repeated initialize() is answered with kResultFalse by the base class; without this
        // check it would add the buses and the parameter a second time.
        if (result == kResultOk) {
            addAudioInput("Stereo In", SpeakerArr::kStereo);
            addAudioOutput("Out", SpeakerArr::kStereo);
            parameters.addParameter(new Parameter("Gain", 0));
        }
        return result;
    }
};

FUnknown* createCounted(void*)
{
    // The effect inherits FUnknown through several interfaces, so a direct conversion would be
    // ambiguous; going through IAudioProcessor picks one of them. The object is handed over with
    // the one reference it was born with.
    return static_cast<IAudioProcessor*>(new CountedEffect);
}

}   // namespace

TEST(SingleComponentEffectTest, AnswersEveryFaceOfOneObject)
{
    auto* effect = new CountedEffect;
    void* face = nullptr;
    for (const FUID16* iid : {&FUnknown::iid, &IPluginBase::iid, &IComponent::iid, &IAudioProcessor::iid,
                              &IEditController::iid, &IEditController2::iid, &IConnectionPoint::iid}) {
        ASSERT_EQ(effect->queryInterface(iid->bytes, &face), kResultOk);
        // Gives back the reference the query added, so the loop leaves the count where it was.
        static_cast<FUnknown*>(face)->release();
    }
    EXPECT_EQ(effect->queryInterface(IPlugView::iid.bytes, &face), kNoInterface);
    // The variable still held the last interface from the loop, so a refused query must have
    // cleared it.
    EXPECT_EQ(face, nullptr);

    // The controller face reaches the same object: its calls see the processor's buses.
    ASSERT_EQ(effect->queryInterface(IEditController::iid.bytes, &face), kResultOk);
    auto* controller = static_cast<IEditController*>(face);
    EXPECT_EQ(controller->initialize(nullptr), kResultOk);
    // The second call is refused, and the counts below stay at one parameter and one bus.
    EXPECT_EQ(controller->initialize(nullptr), kResultFalse);
    EXPECT_EQ(controller->getParameterCount(), 1);
    EXPECT_EQ(effect->getBusCount(kAudio, kInput), 1);
    controller->terminate();
    EXPECT_EQ(controller->getParameterCount(), 0);
    controller->release();

    // The controller's reference is gone but the one from new remains, so the effect must still be
    // alive here and die with the release below.
    EXPECT_EQ(gLiveEffects, 1);
    effect->release();
    EXPECT_EQ(gLiveEffects, 0);
}

TEST(SingleComponentEffectTest, BusesAndSetUp)
{
    auto* effect = new CountedEffect;
    effect->initialize(nullptr);
    BusInfo info{};
    ASSERT_EQ(effect->getBusInfo(kAudio, kOutput, 0, info), kResultTrue);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
    // There is one output bus, so index 1 is just past the end; the effect adds no event bus, so
    // even index 0 fails for that type.
    EXPECT_EQ(effect->getBusInfo(kAudio, kOutput, 1, info), kInvalidArgument);
    EXPECT_EQ(effect->getBusInfo(kEvent, kInput, 0, info), kInvalidArgument);

    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    // A supported arrangement changes the bus itself, which is why the input then reports one
    // channel in place of two. Two input arrangements for an effect with one input bus are
    // refused.
    EXPECT_EQ(effect->setBusArrangements(&mono, 1, &stereo, 1), kResultTrue);
    effect->getBusInfo(kAudio, kInput, 0, info);
    EXPECT_EQ(info.channelCount, 1);
    SpeakerArrangement two[2] = {stereo, stereo};
    EXPECT_EQ(effect->setBusArrangements(two, 2, &stereo, 1), kResultFalse);

    ProcessSetup setup{kRealtime, kSample64, 512, 48000.0};
    // The refused setup asks for 64-bit samples. Changing that one field makes it acceptable, so
    // nothing else in it was the cause.
    EXPECT_EQ(effect->setupProcessing(setup), kResultFalse);
    setup.symbolicSampleSize = kSample32;
    EXPECT_EQ(effect->setupProcessing(setup), kResultOk);
    EXPECT_EQ(effect->getComponentHandler(), nullptr);
    // No host handler has been set, so there is nobody to tell about the edit and the call reports
    // failure.
    EXPECT_EQ(effect->beginEdit(0), kResultFalse);
    effect->terminate();
    effect->release();
}

TEST(CPluginFactoryTest, CreatesRegisteredClassesWithOneReference)
{
    PFactoryInfo factoryInfo{};
    copyToField8("Vendor", factoryInfo.vendor, sizeof(factoryInfo.vendor));
    auto* factory = new CPluginFactory(factoryInfo);
    PClassInfo2 classInfo{};
    // A class ID is sixteen raw bytes without a terminator, so it is copied with memcpy and not as
    // a string.
    std::memcpy(classInfo.cid, "qAudOSDRWRPRQswp", 16);
    classInfo.cardinality = PClassInfo::kManyInstances;
    copyToField8("Audio Module Class", classInfo.category, sizeof(classInfo.category));
    copyToField8("Quarvo Test", classInfo.name, sizeof(classInfo.name));
    EXPECT_TRUE(factory->registerClass(&classInfo, createCounted));
    // The same class ID cannot be registered twice, and the count stays at 1.
    EXPECT_FALSE(factory->registerClass(&classInfo, createCounted));
    EXPECT_EQ(factory->countClasses(), 1);

    PClassInfo info{};
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    EXPECT_STREQ(info.name, "Quarvo Test");
    EXPECT_EQ(factory->getClassInfo(1, &info), kInvalidArgument);

    void* object = nullptr;
    ASSERT_EQ(factory->createInstance("qAudOSDRWRPRQswp", IComponent::iid.bytes, &object), kResultOk);
    EXPECT_EQ(gLiveEffects, 1);
    // The returned count of 0 proves that the caller held the only reference: the factory kept
    // none of its own after asking the new object for the interface.
    EXPECT_EQ(static_cast<IComponent*>(object)->release(), 0u);
    EXPECT_EQ(gLiveEffects, 0);

    EXPECT_EQ(factory->createInstance("qAudOSDRWRPRQswp", IPlugView::iid.bytes, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(gLiveEffects, 0);   // the refused instance is gone again
    // The ID differs from the registered one in its last four bytes, so a comparison that stopped
    // early would wrongly find the class.
    EXPECT_EQ(factory->createInstance("qAudOSDRWRPRXXXX", IComponent::iid.bytes, &object), kNoInterface);

    void* face = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid.bytes, &face), kResultOk);
    EXPECT_EQ(face, static_cast<IPluginFactory2*>(factory));
    // Two releases for two references, one from new and one from the query above.
    factory->release();
    factory->release();
}
