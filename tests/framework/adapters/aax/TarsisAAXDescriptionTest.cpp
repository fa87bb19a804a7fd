// The bundle's AAX description: identity, names, fields, properties and failures.
#include "TarsisAAXDescription.h"
#include "AaxAdapterFixture.h"
#include "TarsisAAXContext.h"

#include <string>
#include <vector>

using namespace TarsisAaxHost;
using namespace TarsisAaxTest;

namespace {

// Checks what the adapter tells a host about its plug-ins. Some tests describe the executable's
// own bundle through the fixture; others hand a made-up list to describeEffects with a fresh host
// collection, then inspect the package recorded in it. Refusals are switched on in the collection
// before the call, so both the returned code and what was recorded up to the failure can be
// compared. The last test describes a single component directly, without a collection.
constexpr uint32_t kSweeplingID = ('Q' << 24) | ('S' << 16) | ('w' << 8) | 'p';

// Callers vary only the type and the number of outputs; members not assigned here keep the
// defaults of the description type.
Tarsis::TarsisFX_Description sweepling(int64_t type = Tarsis::kPluginTypeEffect, int32_t outputs = 1)
{
    Tarsis::TarsisFX_Description description;
    description.pluginID = kSweeplingID;
    description.name = "Quarvo Sweepling";
    description.vendor = "Ostrander";
    description.numInputs = 1;
    description.numOutputs = outputs;
    description.pluginType = type;
    return description;
}

// Keeps the order given, which matters because an entry's position selects its creation procedure
// and the first entry names the package.
Tarsis::TarsisPluginList listOf(const std::vector<Tarsis::TarsisFX_Description>& descriptions)
{
    Tarsis::TarsisPluginList list;
    for (const Tarsis::TarsisFX_Description& description : descriptions) {
        list.push(description);
    }
    return list;
}

}   // namespace

TEST_F(AaxAdapterTest, IdentityAndShortenedNames)
{
    const EffectRecord& effect = describe();
    // The expected ID is all lower case, with the space in the plug-in's name turned into an
    // underscore.
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_sweepling");
    // 24 keeps the full 22 characters; 16 stops when the scan reaches the end (17 characters);
    // 12, 8 and 4 find nothing left to remove.
    EXPECT_EQ(effect.names, (std::vector<std::string>{"Quarvo Sweepling (AAX)", "Quarvo Sweepling (AAX)",
                                                      "Qarv Sweplng(AAX)", "QrvSwplng(AAX)", "QrvSwplng(AAX)",
                                                      "QrvSwplng(AAX)"}));
    EXPECT_EQ(mCollection->mPackage.packageNames, std::vector<std::string>{"Quarvo Sweepling"});
    EXPECT_EQ(effect.createParameters, &Tarsis_AAX_Wrapper::create_0);
    ASSERT_EQ(effect.components.size(), 3u);
    // The variants take consecutive native IDs starting at the plug-in's own, 0x51537770 to
    // 0x51537772, while the product ID is the same for all three. Their order is that of the
    // component enum in the fixture.
    const uint32_t expectedIDs[] = {kSweeplingID, kSweeplingID + 1, kSweeplingID + 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(uint32_t(effect.components[i].property(AAX_eProperty_PlugInID_Native)), expectedIDs[i]);
        EXPECT_EQ(uint32_t(effect.components[i].property(AAX_eProperty_ProductID)), kSweeplingID);
    }
}

TEST_F(AaxAdapterTest, SideChainDeclaresFieldThreeAndPropertyOnEveryComponent)
{
    for (bool sideChain : {false, true}) {
        SCOPED_TRACE(sideChain);
        // Has to be set before describe(), which reads the switch through getPluginHasSidechain.
        // The effect is fetched anew in each pass because describe() replaces the collection that
        // owns it.
        gTestHasSideChain = sideChain;
        const EffectRecord& effect = describe();
        ASSERT_EQ(effect.components.size(), 3u);
        for (const ComponentRecord& component : effect.components) {
            // The field is expected in both passes: without a side chain it is declared as private
            // data instead of being left out.
            const FieldDeclaration* field = component.field(kTarsisFieldSideChain);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->kind,
                      sideChain ? FieldDeclaration::kSideChainIn : FieldDeclaration::kPrivateData);
            EXPECT_EQ(component.hasProperty(AAX_eProperty_SupportsSideChainInput), sideChain);
            // Collects the IDs in the order they were added, so the comparison below pins the
            // order as well as the set. The two lists differ only in 116, which stands between 60
            // and 51 when there is a side chain.
            std::vector<int32_t> order;
            for (const auto& property : component.properties) {
                order.push_back(property.first);
            }
            const std::vector<int32_t> expected = sideChain
                                                      ? std::vector<int32_t>{11, 12, 60, 116, 51, 52, 13}
                                                      : std::vector<int32_t>{11, 12, 60, 51, 52, 13};
            EXPECT_EQ(order, expected);
        }
    }
}

TEST_F(AaxAdapterTest, DescriptionTypesOutputsAndEntries)
{
    struct Case
    {
        const char* label;
        Tarsis::TarsisFX_Description description;
        size_t components;
        uint32_t category;
        bool midiNode;
        size_t auxStems;
    };
    // With three outputs, the first is the main one and the other two become auxiliary stems. An
    // instrument is expected to yield an effect without components, so the loop over components
    // has no pass for that row, and it rests on the category and GUI checks.
    const Case cases[] = {
        {"effect", sweepling(), 3, 0, false, 0},
        {"MIDI effect", sweepling(Tarsis::kPluginTypeMidiEffect), 3, 0, true, 0},
        {"instrument", sweepling(Tarsis::kPluginTypeInstrument), 0, 0x800, true, 0},
        {"three outputs", sweepling(Tarsis::kPluginTypeEffect, 3), 3, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new collection for each case keeps effects from adding up, so exactly one is expected
        // every time.
        CHostCollection collection;
        EXPECT_EQ(TarsisAAX::describeEffects(&collection, listOf({c.description})), AAX_SUCCESS);
        ASSERT_EQ(collection.mPackage.effects.size(), 1u);
        const EffectRecord& effect = collection.mPackage.effects[0];
        EXPECT_EQ(effect.categories, std::vector<uint32_t>{c.category});
        EXPECT_NE(effect.createGUI, nullptr);
        ASSERT_EQ(effect.components.size(), c.components);
        for (const ComponentRecord& component : effect.components) {
            const FieldDeclaration* midi = component.field(kTarsisFieldMidi);
            ASSERT_NE(midi, nullptr);
            EXPECT_EQ(midi->kind, c.midiNode ? FieldDeclaration::kMidiNode : FieldDeclaration::kPrivateData);
            // The node's name is the plug-in's name with the suffix joined on directly, without a
            // space. The mask 0xFFFF has sixteen bits set, one for each MIDI channel.
            if (c.midiNode) {
                EXPECT_EQ(midi->type, AAX_eMIDINodeType_LocalInput);
                EXPECT_EQ(midi->name, "Quarvo SweeplingMidi In");
                EXPECT_EQ(midi->channelMask, 0xFFFFu);
            }
            // Every variant carries the auxiliary outputs, not only the first one described.
            ASSERT_EQ(component.auxOutputStems.size(), c.auxStems);
            // Names count from the second output, since the first is the main one: stem 0 ends in
            // Out2 and stem 1 in Out3.
            for (size_t s = 0; s < c.auxStems; ++s) {
                EXPECT_EQ(component.auxOutputStems[s].stemFormat, AAX_eStemFormat_Stereo);
                EXPECT_EQ(component.auxOutputStems[s].name, "Quarvo Sweepling Out" + std::to_string(s + 2));
            }
        }
    }
}

TEST_F(AaxAdapterTest, EveryEntryGetsItsCreationProcedure)
{
    // Twelve entries are two more than the ten procedures, create_0 to create_9, so the list runs
    // past the end of the table.
    std::vector<Tarsis::TarsisFX_Description> entries(12, sweepling());
    const char* names[] = {"First", "Second"};
    entries[0].name = names[0];
    entries[1].name = names[1];
    CHostCollection collection;
    EXPECT_EQ(TarsisAAX::describeEffects(&collection, listOf(entries)), AAX_SUCCESS);
    ASSERT_EQ(collection.mPackage.effects.size(), 12u);
    // One name is expected although the second entry has a name of its own: the package is called
    // after the first entry only.
    EXPECT_EQ(collection.mPackage.packageNames, std::vector<std::string>{"First"});
    const AAX_CCreateEffectParametersProc expected[] = {
        &Tarsis_AAX_Wrapper::create_0, &Tarsis_AAX_Wrapper::create_1, &Tarsis_AAX_Wrapper::create_2,
        &Tarsis_AAX_Wrapper::create_3, &Tarsis_AAX_Wrapper::create_4, &Tarsis_AAX_Wrapper::create_5,
        &Tarsis_AAX_Wrapper::create_6, &Tarsis_AAX_Wrapper::create_7, &Tarsis_AAX_Wrapper::create_8,
        &Tarsis_AAX_Wrapper::create_9, &Tarsis_AAX_Wrapper::create_9, &Tarsis_AAX_Wrapper::create_9,
    };
    // Entries 0 to 9 get the procedure of their own number; 10 and 11 share create_9 with entry 9.
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(collection.mPackage.effects[i].createParameters, expected[i]) << i;
    }
    // The bundle's own list has one entry: a procedure for another entry makes nothing.
    EXPECT_EQ(Tarsis_AAX_Wrapper::create_3(), nullptr);
}

TEST_F(AaxAdapterTest, DescriptionFailures)
{
    struct Case
    {
        const char* label;
        bool refuseDescriptors;
        bool refuseComponents;
        AAX_Result addEffectAnswer;
        AAX_Result expected;
        size_t effects;
    };
    // A refused effect or component descriptor gives -20004 and leaves no effect in the package.
    // When the collection itself turns the effect down, its own code, -20011, comes back
    // unchanged, and the count is 1 because the collection records the effect before it answers.
    const Case cases[] = {
        {"no effect descriptor", true, false, AAX_SUCCESS, -20004, 0},
        {"no component descriptor", false, true, AAX_SUCCESS, -20004, 0},
        {"collection refuses the effect", false, false, -20011, -20011, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CHostCollection collection;
        collection.mRefuseDescriptors = c.refuseDescriptors;
        collection.mRefuseComponents = c.refuseComponents;
        collection.mAddEffectAnswer = c.addEffectAnswer;
        EXPECT_EQ(TarsisAAX::describeEffects(&collection, listOf({sweepling()})), c.expected);
        EXPECT_EQ(collection.mPackage.effects.size(), c.effects);
        EXPECT_EQ(collection.mPackage.manufacturer, "dornvale Audio");   // the package is named all the same
        EXPECT_EQ(collection.mPackage.version, 1u);
    }

    // An empty list is not an error: the call succeeds and the package takes a fallback name.
    CHostCollection empty;
    EXPECT_EQ(TarsisAAX::describeEffects(&empty, Tarsis::TarsisPluginList()), AAX_SUCCESS);
    EXPECT_EQ(empty.mPackage.packageNames, std::vector<std::string>{"Tarsis_AAX"});

    // This collection exists but denies the interface asked of it, which has to be told apart from
    // a null pointer: the first gives ACF_E_NOINTERFACE, the second ACF_E_INVALIDARG.
    CHostCollection noCollection;
    noCollection.mAnswerNoCollection = true;
    EXPECT_EQ(ACFRegisterPlugin(&noCollection, nullptr), ACF_E_NOINTERFACE);
    EXPECT_EQ(ACFRegisterPlugin(nullptr, nullptr), ACF_E_INVALIDARG);
}

TEST_F(AaxAdapterTest, OtherStemPairGetsNoPluginIDAndNoProcedure)
{
    CHostComponentDescriptor component;
    // Stereo to mono is none of the three variants. The fields are declared all the same, nine of
    // them, but neither a process procedure nor a native ID is added.
    DescribeAlgorithmComponent(&component, sweepling(), AAX_eStemFormat_Stereo, AAX_eStemFormat_Mono);
    EXPECT_EQ(component.mRecord.process, nullptr);
    EXPECT_FALSE(component.mRecord.hasProperty(AAX_eProperty_PlugInID_Native));
    EXPECT_EQ(component.mRecord.fields.size(), 9u);
}
