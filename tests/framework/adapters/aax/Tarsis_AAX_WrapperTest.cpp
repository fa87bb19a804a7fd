// Tarsis_AAX_Wrapper: host parameters, bypass, chunks, change counts and host callbacks.
#include "AAX_CEffectParameters.h"
#include "AaxAdapterFixture.h"
#include "ParameterProperty.h"

#include <cstring>
#include <string>

using namespace TarsisAaxHost;
using namespace TarsisAaxTest;

namespace {

constexpr AAX_CTypeID kChunkID = AAX_FourCC("qAUD");

}   // namespace

TEST_F(AaxAdapterTest, HostParametersFollowTheAutomatableParameters)
{
    auto instance = makeInstance(kStereoToStereo, 44100.0f);
    EXPECT_EQ(instance->parameterIDs(), (std::vector<std::string>{"kGain", "kDepth", "MasterBypassID"}));
    AAX_IEffectParameters* effect = instance->effect();
    for (const char* id : {"kGain", "kDepth"}) {
        SCOPED_TRACE(id);
        AAX_CString name;
        effect->GetParameterName(id, &name);
        EXPECT_EQ(name.StdString(), id);
        AAX_EParameterType type = AAX_eParameterType_Discrete;
        effect->GetParameterType(id, &type);
        EXPECT_EQ(type, AAX_eParameterType_Continuous);
        int32_t steps = 0;
        effect->GetParameterNumberOfSteps(id, &steps);
        EXPECT_EQ(steps, 128);
        bool automatable = false;
        effect->GetParameterIsAutomatable(id, &automatable);
        EXPECT_TRUE(automatable);
    }
    double value = 0.0;
    effect->GetParameterDefaultNormalizedValue("kDepth", &value);
    EXPECT_DOUBLE_EQ(value, 0.25);
    effect->GetParameterDefaultNormalizedValue("MasterBypassID", &value);
    EXPECT_DOUBLE_EQ(value, 0.0);

    CAaxTestInstance* plugin = pluginOf(*instance);
    EXPECT_FLOAT_EQ(plugin->getSampleRate(), 44100.0f);
    EXPECT_EQ(plugin->getBlockSize(), 1024);

    // A host value reaches the plug-in; a parameter the host does not show is found by ID too.
    instance->setParameter("kDepth", 0.75);
    EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kDepth)->getCurrentValue(), 0.75f);
    EXPECT_EQ(instance->setParameter("kHidden", 1.0), -20001);
    EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kHidden)->getCurrentValue(), 1.0f);
}

TEST_F(AaxAdapterTest, MasterBypassSetsThePluginsBypass)
{
    auto instance = makeInstance(kStereoToStereo);
    CAaxTestInstance* plugin = pluginOf(*instance);
    instance->setParameter("MasterBypassID", 1.0);
    instance->setParameter("MasterBypassID", 0.0);
    EXPECT_EQ(plugin->mBypassCalls, (std::vector<bool>{true, false}));
    // A value from a chunk is not the plug-in's: the host is asked back to the plug-in's own.
    instance->setParameter("MasterBypassID", 1.0, AAX_eUpdateSource_Chunk);
    EXPECT_EQ(plugin->mBypassCalls.size(), 2u);
    EXPECT_DOUBLE_EQ(instance->hostValue("MasterBypassID"), 0.0);
}

TEST_F(AaxAdapterTest, PluginsOwnBypassStandsInForTheMasterBypass)
{
    gTestHasBypass = true;
    auto instance = makeInstance(kStereoToStereo);
    EXPECT_EQ(instance->parameterIDs(), (std::vector<std::string>{"kGain", "kDepth", "BYPASS"}));
    AAX_CString bypassID;
    instance->effect()->GetMasterBypassParameter(&bypassID);
    EXPECT_EQ(bypassID.StdString(), "BYPASS");

    CAaxTestInstance* plugin = pluginOf(*instance);
    instance->setParameter("BYPASS", 1.0);
    EXPECT_TRUE(plugin->parameters().getProperty("BYPASS")->getCurrentValue_asBOOL());
    EXPECT_TRUE(plugin->mBypassCalls.empty());
    float packet = 0.0f;
    std::memcpy(&packet, instance->contextField(0), sizeof packet);
    EXPECT_FLOAT_EQ(packet, 1.0f);   // the plug-in's own parameter is what field 0 carries
    EXPECT_EQ(instance->setParameter("MasterBypassID", 1.0), -20001);
    EXPECT_TRUE(plugin->mBypassCalls.empty());
}

TEST_F(AaxAdapterTest, ChunksAndTheirIndexes)
{
    auto instance = makeInstance(kStereoToStereo);
    AAX_IEffectParameters* effect = instance->effect();
    int32_t count = 0;
    effect->GetNumberOfChunks(&count);
    EXPECT_EQ(count, 2);
    AAX_CTypeID id = 0;
    EXPECT_EQ(effect->GetChunkIDFromIndex(1, &id), AAX_SUCCESS);
    EXPECT_EQ(id, kChunkID);
    EXPECT_EQ(effect->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
    EXPECT_EQ(id, AAX_CEffectParameters::kParameterChunkID);
    EXPECT_EQ(effect->GetChunkIDFromIndex(2, &id), -20006);

    // GetChunk hands over the chunk made at GetChunkSize, whatever changed since.
    CAaxTestInstance* plugin = pluginOf(*instance);
    instance->setParameter("kGain", 0.25);
    uint32_t size = 0;
    ASSERT_EQ(effect->GetChunkSize(kChunkID, &size), AAX_SUCCESS);
    instance->setParameter("kGain", 1.0);
    // The plug-in makes another chunk in between, freeing the buffer of the one the size came from.
    char* other = nullptr;
    ASSERT_GT(plugin->getDataChunk(&other), 0);
    ChunkRecord record = ChunkRecord::withCapacity(kChunkID, size);
    ASSERT_EQ(effect->GetChunk(kChunkID, record.get()), AAX_SUCCESS);
    EXPECT_EQ(record.get()->fChunkID, kChunkID);   // as the host set it: the wrapper writes no IDs
    EXPECT_EQ(record.get()->fManufacturerID, 0u);
    EXPECT_EQ(record.get()->fPlugInID, 0u);
    ASSERT_EQ(effect->SetChunk(kChunkID, record.get()), AAX_SUCCESS);
    ASSERT_EQ(plugin->mChunkLoads.size(), 1u);
    EXPECT_EQ(plugin->mChunkLoads[0], record.data());   // the same bytes back
    EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kGain)->getCurrentValue(), 0.5f);
    // Loading a state forgets the snapshot: the host asks the size again first.
    EXPECT_EQ(effect->GetChunk(kChunkID, record.get()), -20008);

    // The base's own chunk carries the master bypass only, never the plug-in's parameters.
    const std::vector<ChunkRecord> saved = instance->saveState();
    ASSERT_EQ(saved.size(), 2u);
    const std::vector<char> own = saved[0].data();
    const std::string ownText(own.begin(), own.end());
    EXPECT_NE(ownText.find("MasterBypassID"), std::string::npos);
    EXPECT_EQ(ownText.find("kGain"), std::string::npos);
}

// After a state restore the host's own value of every parameter shows what the plug-in now holds,
// through the set requests it answers, and the plug-in keeps the state it read: with a host that
// answers at once, one that answers later, and one that hands its previous values back as coming
// from the chunk; the bypass as the wrapper's own (kept in the base's chunk) and as the plug-in's.
TEST_F(AaxAdapterTest, RestoredStateReachesTheHostsOwnValues)
{
    enum class Host
    {
        kAnswersAtOnce,
        kAnswersLater,
        kHandsBackItsValues,
    };
    struct Case
    {
        const char* label;
        Host host;
        bool pluginsBypass;
    };
    const Case cases[] = {
        {"answers at once, wrapper's bypass", Host::kAnswersAtOnce, false},
        {"answers at once, plug-in's bypass", Host::kAnswersAtOnce, true},
        {"answers later, wrapper's bypass", Host::kAnswersLater, false},
        {"answers later, plug-in's bypass", Host::kAnswersLater, true},
        {"hands back its values, wrapper's bypass", Host::kHandsBackItsValues, false},
        {"hands back its values, plug-in's bypass", Host::kHandsBackItsValues, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        gTestHasBypass = test.pluginsBypass;
        auto instance = makeInstance(kStereoToStereo);
        CAaxTestInstance* plugin = pluginOf(*instance);
        const std::vector<std::string> ids = instance->parameterIDs();   // gain, depth, bypass
        ASSERT_EQ(ids.size(), 3u);
        const std::vector<double> saved = {0.75, 0.5, 1.0};
        const std::vector<double> later = {0.25, 0.125, 0.0};
        auto setAll = [&](const std::vector<double>& values, AAX_EUpdateSource source) {
            for (size_t i = 0; i < ids.size(); ++i) {
                instance->setParameter(ids[i].c_str(), values[i], source);
            }
        };
        setAll(saved, AAX_eUpdateSource_Unspecified);
        const std::vector<ChunkRecord> state = instance->saveState();
        auto bypassed = [&] {
            return test.pluginsBypass ? plugin->parameters().getProperty(kBypass)->getCurrentValue_asBOOL()
                                      : plugin->getBypass();
        };
        setAll(later, AAX_eUpdateSource_Unspecified);
        ASSERT_FALSE(bypassed());

        instance->mDeferSetRequests = test.host == Host::kAnswersLater;
        const size_t requestsBefore = instance->mRequests.size();
        ASSERT_EQ(instance->restoreState(state), AAX_SUCCESS);
        instance->answerSetRequests();
        if (test.host == Host::kHandsBackItsValues) {
            setAll(later, AAX_eUpdateSource_Chunk);
        }
        EXPECT_EQ(instance->answerSetRequests(), 0);   // the answers asked for nothing more
        EXPECT_LE(instance->mRequests.size() - requestsBefore, 2 * ids.size());

        EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kGain)->getCurrentValue_normalized(), 0.75f);
        EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kDepth)->getCurrentValue_normalized(), 0.5f);
        EXPECT_TRUE(bypassed());
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(ids[i]);
            EXPECT_DOUBLE_EQ(instance->hostValue(ids[i].c_str()), saved[i]);
            EXPECT_DOUBLE_EQ(instance->parameter(ids[i].c_str()), saved[i]);
        }
        // The bypass packet carries the restored bypass: a float for the plug-in's parameter, 0/1
        // for the wrapper's boolean one.
        float asFloat = 0.0f;
        int32_t asInt = 0;
        std::memcpy(&asFloat, instance->contextField(0), sizeof asFloat);
        std::memcpy(&asInt, instance->contextField(0), sizeof asInt);
        if (test.pluginsBypass) {
            EXPECT_FLOAT_EQ(asFloat, 1.0f);
        } else {
            EXPECT_EQ(asInt, 1);
        }
        gTestHasBypass = false;
    }
}

// A value the plug-in sets by itself reaches the host's own value through a set request: a stepped
// parameter that snaps, a parameter that turns another one off, a value set while processing (sent
// on the next wake-up, never from the audio thread); with a host that answers at once and one
// that answers later. Values the plug-in keeps as the host sent them bring no request.
TEST_F(AaxAdapterTest, ValuesThePluginSetsByItselfReachTheHostsOwnValues)
{
    using SelfSet = CAaxTestInstance::SelfSet;
    struct Case
    {
        const char* label;
        SelfSet selfSet;
        bool answersLater;
        const char* id;   // the host sets it to value; null: the plug-in sets depth while processing
        double value;
        std::vector<std::string> requests;   // before the wake-up
        std::vector<std::string> requestsOnWakeUp;
        double depth;   // the host's and the plug-in's value of kDepth at the end
    };
    const Case cases[] = {
        {"snaps, answers at once",
         SelfSet::kDepthSnapsToQuarters,
         false,
         "kDepth",
         0.3,
         {"set kDepth 0.25"},
         {},
         0.25},
        {"snaps, answers later",
         SelfSet::kDepthSnapsToQuarters,
         true,
         "kDepth",
         0.3,
         {"set kDepth 0.25"},
         {},
         0.25},
        {"already on a step", SelfSet::kDepthSnapsToQuarters, false, "kDepth", 0.5, {}, {}, 0.5},
        {"turns the other off, answers at once",
         SelfSet::kGainTurnsDepthOff,
         false,
         "kGain",
         0.3,
         {"set kDepth 0"},
         {},
         0.0},
        {"turns the other off, answers later",
         SelfSet::kGainTurnsDepthOff,
         true,
         "kGain",
         0.3,
         {"set kDepth 0"},
         {},
         0.0},
        {"keeps the host's value", SelfSet::kNothing, false, "kGain", 0.3, {}, {}, 0.75},
        {"set while processing", SelfSet::kNothing, false, nullptr, 0.5, {}, {"set kDepth 0.5"}, 0.5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        auto instance = makeInstance(kStereoToStereo);
        CAaxTestInstance* plugin = pluginOf(*instance);
        instance->setParameter("kDepth", 0.75);
        plugin->mSelfSet = test.selfSet;
        instance->mDeferSetRequests = test.answersLater;
        instance->mRequests.clear();

        if (test.id) {
            ASSERT_EQ(instance->setParameter(test.id, test.value), AAX_SUCCESS);
        } else {
            plugin->mDepthInProcessing = static_cast<float>(test.value);
            instance->process(32);
        }
        EXPECT_EQ(instance->mRequests, test.requests);
        instance->mRequests.clear();
        EXPECT_EQ(wrapperOf(*instance)->TimerWakeup(), AAX_SUCCESS);
        EXPECT_EQ(instance->mRequests, test.requestsOnWakeUp);
        instance->answerSetRequests();
        EXPECT_EQ(instance->answerSetRequests(), 0);   // the answers asked for nothing more
        wrapperOf(*instance)->TimerWakeup();

        EXPECT_DOUBLE_EQ(instance->hostValue("kDepth"), test.depth);
        EXPECT_DOUBLE_EQ(instance->parameter("kDepth"), test.depth);
        EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kDepth)->getCurrentValue_normalized(),
                        static_cast<float>(test.depth));
        EXPECT_NEAR(instance->hostValue("kGain"),
                    plugin->parameters().getProperty(kGain)->getCurrentValue_normalized(), 1e-6);
    }
}

TEST_F(AaxAdapterTest, ChangeCountGrowsAtEveryQuery)
{
    auto instance = makeInstance(kMonoToMono);
    int32_t first = 0;
    int32_t second = 0;
    instance->effect()->GetNumberOfChanges(&first);
    instance->effect()->GetNumberOfChanges(&second);
    EXPECT_EQ(second, first + 1);
}

TEST_F(AaxAdapterTest, EditGesturesReachTheHostByIDText)
{
    auto instance = makeInstance(kStereoToStereo);
    Tarsis_AAX_Wrapper* wrapper = wrapperOf(*instance);
    CAaxTestInstance* plugin = pluginOf(*instance);
    for (int index : {-1, 2, 3, 5}) {   // three host parameters of the plug-in's own: 0 and 1 only
        wrapper->CB_beginEdit(index);
        wrapper->CB_performEdit(index, 0.5f);
        wrapper->CB_endEdit(index);
    }
    EXPECT_TRUE(instance->mRequests.empty());

    // The host echoes the set request at once; the echo never reaches the plug-in (which holds
    // the value already: here it holds another one, so an echo would show).
    plugin->parameters().getProperty(kDepth)->setValue_Normalized(0.5f);
    wrapper->CB_beginEdit(1);
    wrapper->CB_performEdit(1, 0.75f);
    wrapper->CB_endEdit(1);
    EXPECT_EQ(instance->mRequests,
              (std::vector<std::string>{"touch kDepth", "set kDepth 0.75", "release kDepth"}));
    EXPECT_DOUBLE_EQ(instance->parameter("kDepth"), 0.75);   // the host's copy holds the value
    EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kDepth)->getCurrentValue_normalized(), 0.5f);
    instance->setParameter("kDepth", 0.75);   // the host's own changes still arrive
    EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kDepth)->getCurrentValue_normalized(), 0.75f);
}

TEST_F(AaxAdapterTest, HostCallbacks)
{
    auto instance = makeInstance(kStereoToStereo);
    Tarsis_AAX_Wrapper* wrapper = wrapperOf(*instance);
    EXPECT_EQ(wrapper->CB_getHostedPluginType(), 5);
    EXPECT_EQ(wrapper->CB_getHostVendorVersion(), -1);

    EXPECT_EQ(wrapper->CB_setOutputLatency(123), 1);
    EXPECT_EQ(instance->mLatency, -1);   // the next wake-up tells the host
    EXPECT_EQ(wrapper->TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(instance->mLatency, 123);

    EXPECT_FLOAT_EQ(wrapper->CB_getHostTempo(), 120.0f);   // the host's transport gives none
    instance->mTransport.mTempo = 97.5;
    EXPECT_FLOAT_EQ(wrapper->CB_getHostTempo(), 97.5f);

    // The product text is copied bounded: the callback gets no size.
    instance->mHostName = std::string(100, 'h');
    char text[80];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(wrapper->CB_getHostProductString(text), 1);
    EXPECT_EQ(std::string(text), std::string(Tarsis_AAX_Wrapper::kHostProductStringBytes - 1, 'h'));
    EXPECT_EQ(text[Tarsis_AAX_Wrapper::kHostProductStringBytes], '#');
    instance->mHostName = "Quarvo Studio";
    wrapper->CB_getHostProductString(text);
    EXPECT_STREQ(text, "Quarvo Studio");
    char vendor[8] = "keep";
    EXPECT_EQ(wrapper->CB_getHostVendorString(vendor), 0);
    EXPECT_STREQ(vendor, "keep");
}

// A latency or range change raised in processing reaches the host on its next timer wake-up.
TEST_F(AaxAdapterTest, ChangesRaisedInProcessingGoOutOnTheNextWakeUp)
{
    auto instance = makeInstance(kStereoToStereo);
    Tarsis_AAX_Wrapper* wrapper = wrapperOf(*instance);
    CAaxTestInstance* plugin = pluginOf(*instance);
    EXPECT_DOUBLE_EQ(instance->parameter("kGain"), 0.5);   // 1.0 of 0..2
    instance->mRequests.clear();
    instance->mLatency = -1;

    plugin->mLatencyToReport = 64;
    instance->process(32);
    EXPECT_EQ(instance->mLatency, -1);
    EXPECT_TRUE(instance->mRequests.empty());

    EXPECT_EQ(wrapper->TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(instance->mLatency, 64);
    // 1.0 of the new 0..4 range: the host is shown where the setting now sits, and the plug-in
    // keeps its value.
    EXPECT_EQ(instance->mRequests, std::vector<std::string>{"set kGain 0.25"});
    EXPECT_DOUBLE_EQ(instance->parameter("kGain"), 0.25);
    EXPECT_FLOAT_EQ(plugin->parameters().getProperty(kGain)->getCurrentValue(), 1.0f);

    instance->mRequests.clear();
    instance->mLatency = -1;
    EXPECT_EQ(wrapper->TimerWakeup(), AAX_SUCCESS);   // nothing twice
    EXPECT_EQ(instance->mLatency, -1);
    EXPECT_TRUE(instance->mRequests.empty());
}

TEST_F(AaxAdapterTest, WrapperFieldHoldsTheWrapper)
{
    auto instance = makeInstance(kMonoToStereo);
    Tarsis_AAX_Wrapper* stored = nullptr;
    std::memcpy(&stored, instance->contextField(8), sizeof stored);
    EXPECT_EQ(stored, wrapperOf(*instance));
    unsigned char small[4] = {};
    EXPECT_NE(instance->effect()->ResetFieldData(8, small, sizeof small), AAX_SUCCESS);
    unsigned char other[4] = {1, 2, 3, 4};
    EXPECT_EQ(instance->effect()->ResetFieldData(3, other, sizeof other), AAX_SUCCESS);
    EXPECT_EQ(other[0] + other[3], 0);
}

TEST_F(AaxAdapterTest, EditorStandsInUntilEditorsAreHosted)
{
    auto instance = makeInstance(kStereoToStereo);
    AAX_IEffectGUI* editor = instance->createEditor();
    ASSERT_NE(editor, nullptr);
    AAX_Point size;
    EXPECT_EQ(editor->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(editor->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(editor->TimerWakeup(), AAX_SUCCESS);
}
