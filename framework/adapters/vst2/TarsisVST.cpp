// TarsisVST: entry, construction, and the host's queries (names, pins, programs, chunks, can-do
// texts, vendor-specific calls, shell enumeration).
#include "TarsisVST.h"
#include "CMeruvineEditor.h"
#include "CTarsisVST2_Editor.h"

#include "ParameterProperty.h"
#include "TarsisFactory.h"
#include "TarsisOS.h"
#include "Vst2Strings.h"

#include <cctype>
#include <cstring>
#include <thread>

namespace {

constexpr VstInt32 kMidiListReserve = 1024;   // events per block before the list grows

// Lets getNextShellPlugin pass on a description's name even when the pointer is null: the copy
// then reads an empty string.
const char* textOrEmpty(const char* text)
{
    return text ? text : "";
}

}   // namespace

AEffect* TarsisVST::pluginMain(audioMasterCallback audioMaster)
{
    // The question goes out with a null effect because none exists yet. A null callback or the
    // answer 0 ends here, before anything is allocated.
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    // Both counts start at 0 because they depend on which plug-in is chosen; announcePlugin sets
    // the real ones. The object lives until the host sends effClose.
    TarsisVST* effect = new TarsisVST(audioMaster, 0, 0);
    return effect->getAeffect();
}

// The order matters: the plug-in list must be filled before choosePlugin reads it, and
// choosePlugin settles the channel counts before the audio buffers are allocated.
TarsisVST::TarsisVST(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffectX(audioMaster, numPrograms, numParams)
{
    mDefaultTime.sampleRate = 44100.0;   // every other field 0
    // The fallback for a host that gives no time info; CB_getHostTempo then answers 120.
    mDefaultTime.tempo = 120.0;
    getTarsisPluginList(mPluginList);
    mMidiEvents.reserve(kMidiListReserve);
    choosePlugin();
    // The host may process before it ever sets a block size; the buffers then hold the default.
    allocateBuffers(blockSize);
}

TarsisVST::~TarsisVST()
{
    // The wrapper goes first, while the editor it points to still exists, since that belongs to
    // the plug-in. Clearing the pointer afterwards keeps the base class from deleting the wrapper
    // a second time.
    delete editor;
    setEditor(nullptr);
    if (mPlugin) {
        // Undoes the AddListener calls of announcePlugin before the instance goes, so no parameter
        // keeps a pointer to this effect while both are torn down.
        const int count = mPlugin->getParameterCount_automateable();
        for (int i = 0; i < count; ++i) {
            if (Tarsis::ParameterProperty* parameter = mPlugin->getParameterProperty_automateable(i)) {
                parameter->ForgetListener(this);
            }
        }
        delete mPlugin;
        mPlugin = nullptr;
    }
    mInputBuffer.free();
    mOutputBuffer.free();
}

// Settles which description this effect stands for and makes its instance. An empty list leaves
// the id at 0 and so makes none. With three descriptions, a host that answers 0 gets a shell
// without an instance, while one that answers the second id gets the second description and its
// instance.
void TarsisVST::choosePlugin()
{
    long pluginID = 0;
    const int count = mPluginList.count();
    if (count == 1) {
        mDescription = *mPluginList[0];
        pluginID = static_cast<long>(mDescription.pluginID);
    } else if (count > 1) {
        setUniqueID(0);
        mShellIndex = 0;
        // A host that knows shells says which plug-in it wants, or 0 to enumerate them. Any other
        // host cannot choose, so it gets the first in the list.
        if (canHostDo("shellCategory") == 1) {
            pluginID = getCurrentUniqueId();
        } else {
            pluginID = static_cast<long>(mPluginList[0]->pluginID);
        }
        mCategory = pluginID == 0 ? kPlugCategShell : kPlugCategUnknown;
        for (int i = 0; i < count; ++i) {
            if (mPluginList[i]->pluginID == pluginID) {
                mDescription = *mPluginList[i];
                break;
            }
        }
    }
    // A shell whose host has not chosen yet (id 0) makes no instance: it only enumerates.
    mPlugin = pluginID != 0 ? createTarsisInstance(this, pluginID) : nullptr;
    // The effect also exists without an instance, which is why the methods that use mPlugin test
    // it first.
    if (mPlugin) {
        announcePlugin(pluginID);
    }
}

// Copies the instance's properties into the AEffect. It runs inside the constructor, before the
// entry has returned the effect, so values such as the delay are written directly instead of going
// through the notification queue.
void TarsisVST::announcePlugin(long pluginID)
{
    mCategory = kPlugCategUnknown;
    mLatency = mPlugin->getOutputLatency();
    setInitialDelay(mLatency.load());
    const int parameterCount = mPlugin->getParameterCount_automateable();
    for (int i = 0; i < parameterCount; ++i) {
        if (Tarsis::ParameterProperty* parameter = mPlugin->getParameterProperty_automateable(i)) {
            parameter->AddListener(this, false);
        }
    }
    // Replaces the 0 that choosePlugin set for a bundle with several plug-ins.
    setUniqueID(static_cast<VstInt32>(pluginID));
    mStereoInputs = mDescription.numInputs;
    mStereoOutputs = mDescription.numOutputs;
    // Buses are stereo, so a side chain adds two channels: one main input plus side chain makes
    // mStereoInputs 2 and announces 4 input channels, while an old Cubase is told 2.
    if (mDescription.hasSideChain && !hostIsOldCubase()) {
        ++mStereoInputs;
    }
    setNumInputs(2 * mStereoInputs);
    setNumOutputs(2 * mStereoOutputs);
    mInputChannels = 2 * mStereoInputs;
    mOutputChannels = 2 * mStereoOutputs;
    // A plug-in picked from a shell is not marked as a synth, even when it is an instrument; its
    // category stays unknown.
    if (mPluginList.count() == 1 && mDescription.pluginType == Tarsis::kPluginTypeInstrument) {
        isSynth(true);
        mCategory = kPlugCategSynth;
    }
    // The host saves and restores state through getChunk and setChunk instead of single parameter
    // values, and processes in 32-bit floats only.
    programsAreChunks(true);
    canDoubleReplacing(false);
    setNumParams(parameterCount);
    setNumPrograms(mDescription.numPrograms);
    // The cast gives null for a missing editor as well as for one of another type; the effect then
    // has no editor at all.
    if (auto* pluginEditor = dynamic_cast<Meruv::CMeruvineEditor*>(mPlugin->getEditor())) {
        setEditor(new CTarsisVST2_Editor(this, pluginEditor));
    }
    // Hands over the base class's current values, so the instance has a rate and a block size even
    // if the host sets neither before processing.
    mPlugin->setSampleRate(sampleRate);
    mPlugin->setBlockSize(blockSize);
}

// Cubase before version 7 cannot route a side-chain input; it gets the main input only.
bool TarsisVST::hostIsOldCubase()
{
    char product[256];
    // A host that writes nothing leaves an empty name, which matches no product.
    std::memset(product, 0, sizeof(product));
    getHostProductString(product);
    product[sizeof(product) - 1] = '\0';
    for (char& c : product) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char holding a non-ASCII byte can have.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The whole name must match: "Cubase" with version 6500 gives true, with 7000 false, and a
    // longer product name is never taken for it.
    return std::strcmp(product, "cubase") == 0 && getHostVendorVersion() < 7000;
}

VstIntPtr TarsisVST::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // The flag is raised before the host is called, so a dispatcher call the host makes from
    // inside that request does not ask again.
    if (!mHostKnowsEffect) {
        // What the instance reported while it was being made goes out after this first call;
        // the host's plain idle calls carry later news when no editor is open.
        mHostKnowsEffect = true;
        callHost(audioMasterNeedIdle);
    }
    // Returns at once because the steps below read members, which are gone after the base class's
    // call.
    if (opcode == effClose) {
        return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);   // deletes this effect
    }
    VstIntPtr result = 0;
    if (opcode == effEditIdle) {
        // Still answers 0, but on Linux it is the only periodic hook the host gives the editor.
        if (AEffEditor* wrapper = getEditor()) {
            wrapper->idle();
        }
    } else if (opcode == effIdle) {
        result = 1;   // keep the idle calls coming
    } else {
        result = AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
    }
    // News raised during a call of the host's main thread (a new rate changes the latency) reaches
    // the host as the call returns; the idle calls carry what other threads raised.
    if (opcode == effEditIdle || opcode == effIdle || std::this_thread::get_id() == mMainThread) {
        sendHostNotifications();
    }
    return result;
}

void TarsisVST::sendHostNotifications()
{
    // Leaves without taking anything, so news raised during construction stays queued for the
    // first dispatcher call.
    if (!mHostKnowsEffect) {
        return;
    }
    using Tarsis::CHostNotificationQueue;
    // Kinds are collected as bits, so several raises of one kind lead to one host call. A latency
    // change alone sets the delay and calls ioChanged; changed parameter info calls updateDisplay
    // and ioChanged.
    const uint32_t raised = mNotifications.take();
    if (raised & (CHostNotificationQueue::kDisplay | CHostNotificationQueue::kParameterInfo)) {
        updateDisplay();
    }
    // Must come before ioChanged, which makes the host read the AEffect again and find the new
    // delay there.
    if (raised & CHostNotificationQueue::kLatency) {
        setInitialDelay(mLatency.load());
    }
    if (raised & (CHostNotificationQueue::kIo | CHostNotificationQueue::kLatency |
                  CHostNotificationQueue::kParameterInfo)) {
        ioChanged();
    }
}

bool TarsisVST::isMidiPlugin() const
{
    return mDescription.pluginType == Tarsis::kPluginTypeMidiEffect ||
           mDescription.pluginType == Tarsis::kPluginTypeInstrument;
}

// --- Programs and chunks ---------------------------------------------------------------------

VstInt32 TarsisVST::getProgram()
{
    return mPlugin ? mPlugin->getCurrentProgram() : 0;
}

void TarsisVST::setProgram(VstInt32 program)
{
    if (mPlugin) {
        mPlugin->setProgram(program);
    }
}

void TarsisVST::setProgramName(char* name)
{
    if (!mPlugin || !name) {
        return;
    }
    // The host's buffer holds kVstMaxProgNameLen bytes; a missing terminator is not read past.
    char bounded[kVstMaxProgNameLen];
    vstCopyText(bounded, name, sizeof(bounded));
    mPlugin->setProgramName(bounded);
}

void TarsisVST::getProgramName(char* name)
{
    name[0] = '\0';
    if (!mPlugin) {
        return;
    }
    // The instance is given no length, so it writes into a roomy buffer first; the result is then
    // closed and cut to the host's size.
    char full[1024] = {};
    mPlugin->getProgramName(full);
    full[sizeof(full) - 1] = '\0';
    vstCopyText(name, full, kVstMaxProgNameLen);
}

bool TarsisVST::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    text[0] = '\0';
    if (!mPlugin) {
        return false;
    }
    char full[1024] = {};
    const bool found = mPlugin->getProgramNameIndexed(index, full);
    full[sizeof(full) - 1] = '\0';
    vstCopyText(text, full, kVstMaxProgNameLen);
    return found;
}

VstInt32 TarsisVST::getChunk(void** data, bool isPreset)
{
    *data = nullptr;
    if (!mPlugin) {
        return 0;
    }
    char* bytes = nullptr;
    // A preset chunk holds the current program, a bank chunk the whole bank. The pointer goes to
    // the host uncopied, and nothing here frees it.
    const long length = isPreset ? mPlugin->getDataChunk(&bytes) : mPlugin->getBankDataChunk(&bytes);
    if (!bytes || length <= 0) {
        return 0;
    }
    *data = bytes;
    return static_cast<VstInt32>(length);
}

VstInt32 TarsisVST::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    // A chunk without bytes changes nothing rather than reaching the readers as a length.
    if (!mPlugin || !data || byteSize < 0) {
        return 0;
    }
    // Sets that setParameter queued belong to the state before the load; left in place, they could
    // overwrite values the chunk brings.
    mPlugin->clearSyncSetEvents();
    const bool loaded = isPreset ? mPlugin->setDataChunk(static_cast<char*>(data), byteSize)
                                 : mPlugin->setBankDataChunk(static_cast<char*>(data), byteSize);
    if (!loaded) {
        return 0;   // refused: the host learns that nothing was loaded
    }
    updateDisplay();
    return byteSize;
}

VstInt32 TarsisVST::beginLoadBank(VstPatchChunkInfo*)
{
    // Accepts without looking at the chunk info; setChunk refuses unsuitable data later by
    // returning 0.
    return 1;
}

VstInt32 TarsisVST::beginLoadProgram(VstPatchChunkInfo*)
{
    return 1;
}

// --- Names, pins, can-do ---------------------------------------------------------------------

bool TarsisVST::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    // A pin is one channel, two to a stereo bus: with one input bus, 0 and 1 are accepted and 2 is
    // refused.
    if (index < 0 || index >= 2 * mDescription.numInputs) {
        return false;
    }
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    properties->arrangementType = kSpeakerArrStereo;
    return true;
}

bool TarsisVST::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index >= 2 * mDescription.numOutputs) {
        return false;
    }
    vstCopyText(properties->label, mDescription.name, kVstMaxLabelLen);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    properties->arrangementType = kSpeakerArrStereo;
    return true;
}

VstInt32 TarsisVST::getNumMidiInputChannels()
{
    return isMidiPlugin() ? mDescription.numMidiChannels : 0;
}

VstInt32 TarsisVST::getNumMidiOutputChannels()
{
    return isMidiPlugin() ? mDescription.numMidiChannels : 0;
}

bool TarsisVST::getEffectName(char* name)
{
    vstCopyText(name, mDescription.name, kVstMaxEffectNameLen);
    return true;
}

bool TarsisVST::getVendorString(char* text)
{
    vstCopyText(text, mDescription.vendor, kVstMaxVendorStrLen);
    return true;
}

bool TarsisVST::getProductString(char* text)
{
    vstCopyText(text, mDescription.suiteName, kVstMaxProductStrLen);
    return true;
}

VstInt32 TarsisVST::getVendorVersion()
{
    return static_cast<VstInt32>(mDescription.versionNumber);
}

VstIntPtr TarsisVST::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float opt)
{
    // Both tags must match, the index in either spelling; the wheel distance arrives in opt.
    if (value == vstFourCC('W', 'h', 'e', 'e') &&
        (index == vstFourCC('s', 't', 'C', 'A') || index == vstFourCC('s', 't', 'C', 'a'))) {
        // The wheel goes to the wrapped editor; without one the call is not taken.
        AEffEditor* wrapper = getEditor();
        return wrapper && wrapper->onWheel(opt) ? 1 : 0;
    }
    if (value == vstFourCC('q', 'R', 'S', 'T') && index == vstFourCC('q', 'A', 'u', 'd') && mPlugin) {
        mPlugin->reset();
        return 1;
    }
    return 0;
}

VstInt32 TarsisVST::canDo(const char* text)
{
    if (std::strcmp(text, "receiveVstMidiEvent") == 0 || std::strcmp(text, "sendVstMidiEvent") == 0 ||
        std::strcmp(text, "receiveVstEvents") == 0) {
        return isMidiPlugin() ? 1 : 0;
    }
    if (std::strcmp(text, "receiveVstTimeInfo") == 0 || std::strcmp(text, "bypass") == 0) {
        return 1;
    }
    // In VST 2, 0 means "don't know" rather than a firm no, which would be -1.
    return 0;
}

VstPlugCategory TarsisVST::getPlugCategory()
{
    // The flag is asked first because getNextShellPlugin sets mCategory to unknown.
    if (cEffect.flags & effFlagsIsSynth) {
        return kPlugCategSynth;
    }
    return static_cast<VstPlugCategory>(mCategory);
}

// Hands out one plug-in per call and keeps its place in mShellIndex. With two plug-ins the calls
// return the first id, the second id, then 0 with an empty name; that last call also rewinds, so
// the next enumeration starts at the first again.
VstInt32 TarsisVST::getNextShellPlugin(char* name)
{
    mCategory = kPlugCategUnknown;
    if (mShellIndex >= mPluginList.count()) {
        mShellIndex = 0;
        name[0] = '\0';
        return 0;
    }
    const Tarsis::TarsisFX_Description* description = mPluginList[mShellIndex];
    vstCopyText(name, textOrEmpty(description->name), kVstMaxNameLen);
    ++mShellIndex;
    return static_cast<VstInt32>(description->pluginID);
}
