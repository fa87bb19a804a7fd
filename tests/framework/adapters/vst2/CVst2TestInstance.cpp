// CVst2TestInstance and the switchable identity of the in-process test bundle.
#include "CVst2TestInstance.h"

#include "CAdapterTestEditor.h"

#include "TarsisFactory.h"

#include <cstring>

namespace Vst2Test {

// Shared by the tests of this program and empty of descriptions until reset() runs, so a test
// calls reset() before it creates an effect.
BundleSetup gBundle;
CVst2TestInstance* CVst2TestInstance::last = nullptr;

namespace {

// The rows follow the order of the enum, because the tests use kFrequency, kGain and kHidden as
// property indices. The hidden row stands last, so the automatable indices 0 and 1 equal the plain
// ones. Gain spans 0 to 2, so a host value of 0.75 means 1.5.
const Tarsis::ParameterPropertySetup kRows[kNumParams] = {
    {"kFreq", "Frequency", "Freq", 20.0f, 20000.0f, 1000.0f, 1000.0f, true, 0.0f, 5, kFrequency},
    {"kGain", "Output Gain", "Output Gain Amount Left Right", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, 3, kGain},
    {"kHidden", "Hidden", "Hidden", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, 8, kHidden},
};

}   // namespace

void BundleSetup::reset()
{
    Tarsis::TarsisFX_Description description;
    // The first character lands in the highest byte, the same packing that the tests compare with
    // fourCC("Tvst").
    description.pluginID = ('T' << 24) | ('v' << 16) | ('s' << 8) | 't';
    description.name = "Tarsis VST2 Test";
    description.suiteName = "Tarsis Test Suite";
    description.vendor = "Tarsis Labs";
    description.numInputs = 1;
    description.numOutputs = 1;
    description.numPrograms = 1;
    description.versionText = "1.0.9";
    description.versionNumber = 0x10009;
    descriptions = {description};
    failCreation = false;
    latencyAtCreation = 0;
    desiredBlockSize = -1;
    withEditor = false;
}

CVst2TestInstance::CVst2TestInstance(Tarsis::TarsisCallback* callback, long pluginID)
    : TarsisOS(callback), mPluginID(pluginID)
{
    for (const Tarsis::ParameterPropertySetup& row : kRows) {
        mParameters.CreateProperty(&row);
    }
    // Room for 64 sub-blocks up front keeps push_back in processAudio from allocating until it is
    // used up.
    mSubBlocks.reserve(64);
    // Reports from inside the constructor, so the news arrives before the plug-in entry has
    // returned the effect to the host.
    if (gBundle.latencyAtCreation > 0) {
        setOutputLatency(gBundle.latencyAtCreation);
    }
    last = this;
}

CVst2TestInstance::~CVst2TestInstance()
{
    // Deleting an older instance must not clear the pointer to a newer one.
    if (last == this) {
        last = nullptr;
    }
}

Tarsis::ParameterProperty* CVst2TestInstance::getParameterProperty(int index)
{
    return mParameters.getProperty(index);
}

Tarsis::ParameterProperty* CVst2TestInstance::getParameterPropertyByID(int id)
{
    return mParameters.getPropertyByID(id);
}

Tarsis::ParameterProperty* CVst2TestInstance::getParameterProperty_automateable(int index)
{
    return mParameters.getProperty_automateable(index);
}

Tarsis::ParameterProperty* CVst2TestInstance::getParameterProperty(const char* id)
{
    return mParameters.getProperty(id);
}

int CVst2TestInstance::getParameterCount()
{
    return mParameters.getPropertyCount();
}

int CVst2TestInstance::getParameterCount_automateable()
{
    return mParameters.getAutomateAblePropertyCount();
}

void CVst2TestInstance::processAudio(Tarsis::AudioBusInformation& buses)
{
    // Set back to -1 at once, so when a block is split into sub-blocks the first one reports and
    // the others stay quiet.
    if (mLatencyToReport >= 0) {
        setOutputLatency(mLatencyToReport);
        mCallback->CB_parameterInfoChanged("kGain");
        mLatencyToReport = -1;
    }
    const Tarsis::AudioStereoBus& in = buses.inputs[0];
    Tarsis::AudioStereoBus& out = buses.outputs[0];
    // Taken before the loop writes, so the recorded input is right even if input and output share
    // memory. Reading sample 0 needs a block of at least one frame.
    mSubBlocks.push_back({buses.frames, buses.hostTime.samplePosition, buses.hostTime.quarterNotePosition,
                          in.left[0], in.right[0]});
    for (int i = 0; i < buses.frames; ++i) {
        out.left[i] = 2.0f * in.left[i];
        out.right[i] = 2.0f * in.right[i];
    }
}

void CVst2TestInstance::processMidiEvent(Tarsis::TarsisMidiEvent* event)
{
    mMidi.push_back(*event);
}

long CVst2TestInstance::getDataChunk(char** out)
{
    return mParameters.getChunk(out);
}

bool CVst2TestInstance::setDataChunk(char* data, long length)
{
    // Counted before reading, so a chunk the reader refuses still shows that it reached the
    // instance.
    ++mChunkLoads;
    mParameters.beginSetProgram();
    const bool read = mParameters.setChunkWithConverter(data, static_cast<unsigned long>(length), nullptr);
    // Runs after a failed read too, so beginSetProgram is matched on both outcomes.
    mParameters.endSetProgram();
    return read;
}

int CVst2TestInstance::getProgramName(char* out)
{
    // Copies without a bound: out must hold 42 bytes, 41 characters and the terminator. Cutting
    // the name to the host's size is left to the adapter.
    std::strcpy(out, kProgramName);
    return 1;
}

bool CVst2TestInstance::getProgramNameIndexed(int index, char* out)
{
    if (index != 0) {
        return false;
    }
    std::strcpy(out, kProgramName);
    return true;
}

void CVst2TestInstance::reset()
{
    ++mResets;
}

}   // namespace Vst2Test

void getTarsisPluginList(Tarsis::TarsisPluginList& list)
{
    // Starts from an empty list, so asking twice does not double the entries.
    list = Tarsis::TarsisPluginList();
    for (const Tarsis::TarsisFX_Description& description : Vst2Test::gBundle.descriptions) {
        list.push(description);
    }
}

Tarsis::TarsisOS* createTarsisInstance(Tarsis::TarsisCallback* callback, long pluginID)
{
    if (Vst2Test::gBundle.failCreation) {
        return nullptr;
    }
    auto* instance = new Vst2Test::CVst2TestInstance(callback, pluginID);
    if (Vst2Test::gBundle.withEditor) {
        instance->setEditor(new AdapterTest::CAdapterTestEditor(instance, 320, 200));
    }
    return instance;
}
