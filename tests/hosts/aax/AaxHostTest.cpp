// Our AAX test host on the probe and pass-through bundles, through their exported entry points.
#include "AAX_CParameter.h"
#include "CAaxInstance.h"
#include "CAaxModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace TarsisAaxHost;

namespace {

// Plays the AAX host against two bundles. The fixture loads the probe library and records its
// description; the tests then check that record, or build an instance from one of its components,
// set parameters, fill the inputs, process and compare. Expected samples are worked out from the
// input that the instance still holds, so no reference audio is needed. The state tests save
// chunks and hand them to a new instance or back to the same one, sometimes damaged. The last test
// repeats loading, describing and processing on the pass-through bundle without the fixture.
constexpr AAX_CTypeID kProbeID = AAX_FourCC("Tprb");
constexpr AAX_CTypeID kChunkID = AAX_FourCC("qAUD");
constexpr AAX_CTypeID kParameterChunkID = AAX_FourCC("AXpm");
// Expected from GetChunk when the size was not asked for first or the record is too small, and
// from SetChunk when the record carries a negative size.
constexpr AAX_Result kIncorrectChunkSize = -20008;

// The probe's output is its input times its gain (0..2, normalised 0..1).
class AaxProbeBundle : public ::testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests use mModule and
    // effects[0] without checking them again.
    void SetUp() override
    {
        mModule = std::make_unique<CAaxModule>(TARSIS_PROBE_LIBRARY);
        ASSERT_TRUE(mModule->isLoaded()) << mModule->error();
        ASSERT_EQ(mModule->describe(mCollection), ACF_OK);
        ASSERT_EQ(mCollection.mPackage.effects.size(), 1u);
    }

    // Refers into mCollection, so the reference lasts as long as the fixture object; SetUp has
    // made sure that there is exactly one effect.
    const EffectRecord& effect() const { return mCollection.mPackage.effects[0]; }
    const ComponentRecord& component(int index) const
    {
        return effect().components[static_cast<size_t>(index)];
    }

    // componentIndex follows the order of the description: 0 is mono to mono, 1 mono to stereo, 2
    // stereo to stereo. The check is an EXPECT because googletest allows ASSERT only in functions
    // that return void.
    std::unique_ptr<CAaxInstance> makeInstance(int componentIndex)
    {
        auto instance = std::make_unique<CAaxInstance>(effect(), component(componentIndex));
        EXPECT_TRUE(instance->isReady()) << instance->initializeResult();
        return instance;
    }

    // Fills every input channel with a different ramp and processes.
    static void processRamps(CAaxInstance& instance, int frames)
    {
        // Frame 10 is 0.26 on channel 0 and 0.51 on channel 1. The offset keeps frame 0 above zero
        // and the channels apart, so silence or swapped channels cannot pass for the right output.
        for (int channel = 0; channel < instance.inputChannels(); ++channel) {
            instance.input(channel).resize(static_cast<size_t>(frames));
            for (int i = 0; i < frames; ++i) {
                instance.input(channel)[static_cast<size_t>(i)] =
                    0.001f * float(i) + 0.25f * float(channel + 1);
            }
        }
        instance.process(frames);
    }

    // Declared before mCollection and so destroyed after it: the records hold the addresses of
    // functions inside the loaded library.
    std::unique_ptr<CAaxModule> mModule;
    CHostCollection mCollection;
};

}   // namespace

TEST_F(AaxProbeBundle, ExportsTheAcfEntryPointsOnly)
{
    for (const char* name : {"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                             "ACFCanUnloadNow", "ACFStartup", "ACFShutdown", "ACFGetSDKVersion"}) {
        EXPECT_NE(mModule->symbol(name), nullptr) << name;
    }
    EXPECT_EQ(mModule->symbol("GetEffectDescriptions"), nullptr);
    uint64_t version = 0;
    EXPECT_EQ(mModule->entries().getSDKVersion(&version), ACF_OK);
    EXPECT_NE(version, 0u);
    // Starts as a non-null value, so the null check below proves that the refusing call cleared
    // the pointer itself.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(mModule->entries().getClassFactory(nullptr, acfCLSID{}, acfIID{}, &factory), ACF_E_CLASSNOTREG);
    EXPECT_EQ(factory, nullptr);
}

TEST_F(AaxProbeBundle, DescriptionMatchesTheTable)
{
    const PackageRecord& package = mCollection.mPackage;
    EXPECT_EQ(package.manufacturer, "dornvale Audio");
    EXPECT_EQ(package.packageNames, std::vector<std::string>{"Tarsis Probe"});
    EXPECT_EQ(package.version, 1u);
    EXPECT_EQ(effect().effectID, "com.ostrander.tarsis_probe");
    EXPECT_EQ(effect().names,
              (std::vector<std::string>{"Tarsis Probe (AAX)", "Tarsis Probe (AAX)", "Trss Probe (AAX)",
                                        "TrssPrb (AAX)", "TrssPrb(AAX)", "TrssPrb(AAX)"}));
    EXPECT_EQ(effect().categories, std::vector<uint32_t>{0u});
    EXPECT_NE(effect().createParameters, nullptr);
    EXPECT_NE(effect().createGUI, nullptr);

    struct Case
    {
        int32_t inputStem;
        int32_t outputStem;
        uint32_t pluginID;
    };
    // The native plug-in ID has to differ for each stem layout: it is the product ID plus the
    // component's index, while the product ID stays the same for all three.
    const Case cases[] = {
        {AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, kProbeID},
        {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, kProbeID + 1},
        {AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, kProbeID + 2},
    };
    ASSERT_EQ(effect().components.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ComponentRecord& record = component(i);
        const std::vector<std::pair<int32_t, int32_t>> properties = {
            {AAX_eProperty_ManufacturerID, int32_t(AAX_FourCC("qAud"))},
            {AAX_eProperty_ProductID, int32_t(kProbeID)},
            {AAX_eProperty_CanBypass, 1},
            {AAX_eProperty_InputStemFormat, cases[i].inputStem},
            {AAX_eProperty_OutputStemFormat, cases[i].outputStem},
            {AAX_eProperty_PlugInID_Native, int32_t(cases[i].pluginID)},
        };
        // Comparing whole vectors also fixes the order and the number of entries, so a property
        // set twice or in another place fails here.
        EXPECT_EQ(record.properties, properties);
        EXPECT_NE(record.process, nullptr);
        EXPECT_FALSE(record.hasInstanceInit);
        EXPECT_FALSE(record.hasBackground);
        EXPECT_TRUE(record.auxOutputStems.empty());

        using F = FieldDeclaration;
        struct Field
        {
            F::Kind kind;
            AAX_CFieldIndex index;
            int32_t size;
            int32_t type;
            const char* name;
        };
        // Rows follow the order of declaration, not the field index: the data-in port has index 0
        // but comes eighth. Sizes are given only for the port and the private data, types only for
        // the port and the MIDI node.
        const Field fields[] = {
            {F::kAudioIn, 1, 0, 0, ""},
            {F::kAudioOut, 2, 0, 0, ""},
            {F::kPrivateData, 3, 4, 0, ""},
            {F::kPrivateData, 6, 4, 0, ""},
            {F::kMidiNode, 7, 0, AAX_eMIDINodeType_Transport, "Transport"},
            {F::kBufferLength, 4, 0, 0, ""},
            {F::kSampleRate, 5, 0, 0, ""},
            {F::kDataInPort, 0, 4, AAX_eDataInPortType_Unbuffered, ""},
            {F::kPrivateData, 8, 8, 0, ""},
        };
        // Fatal, because the loop below indexes record.fields by the length of the table.
        ASSERT_EQ(record.fields.size(), std::size(fields));
        for (size_t f = 0; f < std::size(fields); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(record.fields[f].kind, fields[f].kind);
            EXPECT_EQ(record.fields[f].index, fields[f].index);
            EXPECT_EQ(record.fields[f].size, fields[f].size);
            EXPECT_EQ(record.fields[f].type, fields[f].type);
            EXPECT_EQ(record.fields[f].name, fields[f].name);
        }
        // field() searches by index, so 7 means the transport node, which is the fifth entry in
        // the table.
        EXPECT_EQ(record.field(7)->channelMask, 0xFFFFu);
    }
}

TEST_F(AaxProbeBundle, ProcessesEveryStemLayout)
{
    struct Case
    {
        int component;
        int inputChannels;
        int outputChannels;
        // Output channel o carries input channel source[o].
        std::vector<int> source;
    };
    // source is what makes the mono to stereo row work: both outputs are compared with input 0,
    // the only input there is.
    const Case cases[] = {
        {0, 1, 1, {0}},      // mono to mono: the plug-in's left side reaches the host
        {1, 1, 2, {0, 0}},   // mono to stereo: the mono input feeds both sides
        {2, 2, 2, {0, 1}},   // stereo to stereo
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        auto instance = makeInstance(c.component);
        // Fatal, since the loops below use the table's channel counts to index the instance's
        // buffers.
        ASSERT_EQ(instance->inputChannels(), c.inputChannels);
        ASSERT_EQ(instance->outputChannels(), c.outputChannels);
        ASSERT_EQ(instance->setParameter("kGain", 0.25), AAX_SUCCESS);   // gain 0.5
        processRamps(*instance, 300);
        for (int o = 0; o < c.outputChannels; ++o) {
            // Samples frames 0, 37, 74 and so on up to 296, nine in each channel, spread over the
            // whole block.
            for (int i = 0; i < 300; i += 37) {
                EXPECT_FLOAT_EQ(instance->output(o)[size_t(i)],
                                0.5f * instance->input(c.source[size_t(o)])[size_t(i)])
                    << "output " << o << " frame " << i;
            }
        }
    }
}

TEST_F(AaxProbeBundle, AutomationByParameterIDText)
{
    auto instance = makeInstance(2);
    EXPECT_EQ(instance->parameterIDs(), (std::vector<std::string>{"kGain", "kBlockSize", "MasterBypassID"}));
    EXPECT_DOUBLE_EQ(instance->parameter("kGain"), 0.5);   // the plug-in's value at creation

    struct Step
    {
        const char* id;
        double value;
        AAX_Result answer;
        float expectedGain;
    };
    // The steps share one instance, so the gain carries over: 0.125 normalised gives 0.25, and
    // both refused steps must still show that 0.25 in the sound.
    const Step steps[] = {
        {"kGain", 1.0, AAX_SUCCESS, 2.0f},
        {"kGain", 0.125, AAX_SUCCESS, 0.25f},
        {"KGAIN", 0.9, -20001, 0.25f},      // IDs compare exactly
        {"kNothing", 0.9, -20001, 0.25f},   // unknown: nothing changes
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        EXPECT_EQ(instance->setParameter(step.id, step.value), step.answer);
        processRamps(*instance, 64);
        EXPECT_FLOAT_EQ(instance->output(0)[10], step.expectedGain * instance->input(0)[10]);
    }
    // The refused 0.9 must not have reached the stored value either, not just the audio.
    EXPECT_DOUBLE_EQ(instance->parameter("kGain"), 0.125);

    // A value the host sets while restoring its own copy of the state waits for the chunk.
    EXPECT_EQ(instance->setParameter("kGain", 1.0, AAX_eUpdateSource_Chunk), AAX_SUCCESS);
    // The success answer alone does not tell whether the value was applied. Had it been, the
    // factor would now be 2 and not 0.25.
    processRamps(*instance, 64);
    EXPECT_FLOAT_EQ(instance->output(0)[10], 0.25f * instance->input(0)[10]);
}

TEST_F(AaxProbeBundle, MasterBypassIsTheWrappersOwnAndPostedToFieldZero)
{
    auto instance = makeInstance(2);
    AAX_CString bypassID;
    ASSERT_EQ(instance->effect()->GetMasterBypassParameter(&bypassID), AAX_SUCCESS);
    EXPECT_EQ(bypassID.StdString(), "MasterBypassID");
    AAX_CString name;
    instance->effect()->GetParameterName("MasterBypassID", &name);
    EXPECT_EQ(name.StdString(), "Master Bypass");
    int32_t steps = 0;
    instance->effect()->GetParameterNumberOfSteps("MasterBypassID", &steps);
    EXPECT_EQ(steps, 2);

    int32_t packet = -1;
    // PostPacket copies each packet into the block of its field, so the block shows the latest
    // one. The start value of -1 matches neither bypass state.
    std::memcpy(&packet, instance->contextField(0), sizeof packet);
    EXPECT_EQ(packet, 0);   // posted when the instance was made
    // At creation the gain is 0.5 normalised, a factor of 1, where bypassed and processed output
    // would be equal. With 0.25 the factor is 0.5 and the two can be told apart.
    instance->setParameter("kGain", 0.25);
    instance->setParameter("MasterBypassID", 1.0);
    // No process call is needed first: setParameter runs GenerateCoefficients before it returns,
    // and a posted packet is copied at once.
    std::memcpy(&packet, instance->contextField(0), sizeof packet);
    EXPECT_EQ(packet, 1);
    AAX_CString text;
    instance->effect()->GetParameterValueString("MasterBypassID", &text);
    EXPECT_EQ(text.StdString(), "on");
    processRamps(*instance, 64);   // the plug-in's own bypass: input passes unchanged
    EXPECT_FLOAT_EQ(instance->output(0)[30], instance->input(0)[30]);
    instance->setParameter("MasterBypassID", 0.0);
    processRamps(*instance, 64);
    EXPECT_FLOAT_EQ(instance->output(0)[30], 0.5f * instance->input(0)[30]);
    instance->effect()->GetParameterValueString("MasterBypassID", &text);
    // The text for the off state is "bypass", not "off".
    EXPECT_EQ(text.StdString(), "bypass");
}

TEST_F(AaxProbeBundle, StateChunkRoundTrips)
{
    auto instance = makeInstance(2);
    int32_t count = 0;
    instance->effect()->GetNumberOfChunks(&count);
    // Fatal, because the indices 0 and 1 are used from here on.
    ASSERT_EQ(count, 2);
    AAX_CTypeID ids[2] = {};
    instance->effect()->GetChunkIDFromIndex(0, &ids[0]);
    instance->effect()->GetChunkIDFromIndex(1, &ids[1]);
    EXPECT_EQ(ids[0], kParameterChunkID);
    EXPECT_EQ(ids[1], kChunkID);

    // Both values differ from those of a new instance, so finding them again in the second
    // instance can only be the work of the chunks.
    instance->setParameter("kGain", 0.75);
    instance->setParameter("MasterBypassID", 1.0);
    const std::vector<ChunkRecord> saved = instance->saveState();
    ASSERT_EQ(saved.size(), 2u);
    // Index 1 is the plug-in's own state; index 0 is the parameter chunk checked above.
    const ChunkRecord& state = saved[1];
    EXPECT_EQ(state.id, kChunkID);
    EXPECT_EQ(state.get()->fVersion, 1);
    EXPECT_EQ(state.name(), "TarsisOSChunk");
    EXPECT_GT(state.get()->fSize, 0);

    // A new instance (as when a session opens) gets the same state back.
    auto restored = makeInstance(2);
    ASSERT_EQ(restored->restoreState(saved), AAX_SUCCESS);
    // The host's own values show the restored state: the bypass from the base's own chunk.
    for (const char* id : {"MasterBypassID", "kGain"}) {
        SCOPED_TRACE(id);
        EXPECT_DOUBLE_EQ(restored->hostValue(id), std::string(id) == "kGain" ? 0.75 : 1.0);
        // hostValue is the host's copy and parameter asks the effect, so this catches a restore
        // that updates one side only.
        EXPECT_DOUBLE_EQ(restored->parameter(id), restored->hostValue(id));
    }
    processRamps(*restored, 64);
    EXPECT_FLOAT_EQ(restored->output(1)[20], restored->input(1)[20]);   // bypassed
    // The restored bypass hides the gain, so it has to be switched off before the factor 1.5, from
    // 0.75 normalised, can be heard.
    restored->setParameter("MasterBypassID", 0.0);
    processRamps(*restored, 64);
    EXPECT_FLOAT_EQ(restored->output(1)[20], 1.5f * restored->input(1)[20]);   // the gain came back
    const std::vector<ChunkRecord> again = restored->saveState();
    ASSERT_EQ(again.size(), 2u);
    // The bypass was 1 at the first save and is 0 now, so equal bytes also show that this chunk
    // does not depend on it.
    EXPECT_EQ(again[1].data(), state.data());
}

TEST_F(AaxProbeBundle, DamagedStateReachesThePluginAndChangesNothing)
{
    auto instance = makeInstance(2);
    instance->setParameter("kGain", 0.75);
    // data() returns a copy, so the bytes outlive the temporary vector of records.
    const std::vector<char> good = instance->saveState()[1].data();
    // With at least nine bytes, the four-byte case is a real cut and the loop below changes at
    // least the bytes at 4 and 7.
    ASSERT_GT(good.size(), 8u);

    std::vector<char> flipped = good;
    // Keeps the first four bytes and changes every third byte after them. XOR with a value other
    // than zero changes the byte whatever it held.
    for (size_t i = 4; i < flipped.size(); i += 3) {
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    }
    const std::vector<std::pair<const char*, std::vector<char>>> cases = {
        {"empty", {}},
        {"four bytes", std::vector<char>(good.begin(), good.begin() + 4)},
        {"cut in half", std::vector<char>(good.begin(), good.begin() + good.size() / 2)},
        {"bytes flipped", flipped},
        {"garbage", std::vector<char>(good.size(), '\x7F')},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        // Set again for each case, so that a change let in by one damaged chunk cannot spoil the
        // next case.
        instance->setParameter("kGain", 0.75);   // gain 1.5
        EXPECT_EQ(instance->restoreState({ChunkRecord::make(kChunkID, 1, "TarsisOSChunk", bytes)}),
                  AAX_ERROR_INVALID_ARGUMENT);   // the host learns of it
        processRamps(*instance, 32);
        EXPECT_FLOAT_EQ(instance->output(0)[5], 1.5f * instance->input(0)[5]);
    }
    // Another version is handed on all the same: the reader decides.
    instance->setParameter("kGain", 0.25);
    EXPECT_EQ(instance->restoreState({ChunkRecord::make(kChunkID, 7, "TarsisOSChunk", good)}), AAX_SUCCESS);
    processRamps(*instance, 32);
    // The gain was set to 0.25 just before, a factor of 0.5; the factor 1.5 can only come from the
    // 0.75 stored in the good bytes.
    EXPECT_FLOAT_EQ(instance->output(0)[5], 1.5f * instance->input(0)[5]);
}

TEST_F(AaxProbeBundle, ChunkLargerThanTheHostsRecordIsRefused)
{
    auto instance = makeInstance(2);
    AAX_IEffectParameters* effect = instance->effect();
    // Far more room than a small state needs, so the refusal is about the missing size query and
    // not about space.
    ChunkRecord early = ChunkRecord::withCapacity(kChunkID, 4096);
    EXPECT_EQ(effect->GetChunk(kChunkID, early.get()), kIncorrectChunkSize);   // no GetChunkSize yet

    uint32_t size = 0;
    ASSERT_EQ(effect->GetChunkSize(kChunkID, &size), AAX_SUCCESS);
    ASSERT_GT(size, 1u);
    // One byte short, the smallest shortage there can be. The check for a size above 1 keeps at
    // least one data byte to watch.
    ChunkRecord small = ChunkRecord::withCapacity(kChunkID, size - 1);
    // A known pattern, so that a partial copy into the record would show.
    std::memset(AAX_ChunkData(small.get()), 0x33, size - 1);
    EXPECT_EQ(effect->GetChunk(kChunkID, small.get()), kIncorrectChunkSize);
    // withCapacity wrote this number into fSize, so the refused call must have left the header's
    // size alone as well.
    EXPECT_EQ(small.get()->fSize, int32_t(size - 1));
    EXPECT_EQ(small.data(), std::vector<char>(size - 1, 0x33));   // nothing copied

    ChunkRecord fits = ChunkRecord::withCapacity(kChunkID, size + 100);
    EXPECT_EQ(effect->GetChunk(kChunkID, fits.get()), AAX_SUCCESS);
    // fSize goes down from the capacity, size + 100, to the number of bytes really used.
    EXPECT_EQ(fits.get()->fSize, int32_t(size));

    ChunkRecord negative = ChunkRecord::make(kChunkID, 1, "TarsisOSChunk", {});
    negative.get()->fSize = -5;
    EXPECT_EQ(effect->SetChunk(kChunkID, negative.get()), kIncorrectChunkSize);
    // An unknown chunk ID is answered with a code of its own, not with the size error.
    EXPECT_EQ(effect->GetChunkSize(AAX_FourCC("none"), &size), -20007);
}

TEST_F(AaxProbeBundle, HostMayUnloadOnlyWithoutLiveObjects)
{
    // SetUp has already run describe, so this also shows that describing leaves no live object
    // behind.
    EXPECT_EQ(mModule->canUnloadNow(), ACF_OK);
    {
        // The inner block ends the instance's life; its destructor deletes the editor and then the
        // effect, which lets the last check answer ACF_OK again.
        auto instance = makeInstance(0);
        ASSERT_NE(instance->createEditor(), nullptr);
        EXPECT_EQ(mModule->canUnloadNow(), ACF_FALSE);
    }
    EXPECT_EQ(mModule->canUnloadNow(), ACF_OK);
}

TEST(AaxPassThroughBundle, DescribesAndProcesses)
{
    // Must be declared before the instance: locals are destroyed in reverse order, and the
    // instance's destructor still calls into the library.
    CAaxModule module(TARSIS_PASSTHROUGH_LIBRARY);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CHostCollection collection;
    ASSERT_EQ(module.describe(collection), ACF_OK);
    ASSERT_EQ(collection.mPackage.effects.size(), 1u);
    const EffectRecord& effect = collection.mPackage.effects[0];
    EXPECT_EQ(effect.effectID, "com.ostrander.quarvo_passthrough");
    EXPECT_EQ(collection.mPackage.packageNames, std::vector<std::string>{"Quarvo Passthrough"});
    ASSERT_EQ(effect.components.size(), 3u);

    // Component 1 is fed through one input and read on two outputs, so the constant 0.5 has to
    // arrive on both sides unchanged.
    CAaxInstance instance(effect, effect.components[1]);
    ASSERT_TRUE(instance.isReady());
    instance.input(0).assign(128, 0.5f);
    instance.process(128);
    EXPECT_FLOAT_EQ(instance.output(0)[100], 0.5f);
    EXPECT_FLOAT_EQ(instance.output(1)[100], 0.5f);
}
