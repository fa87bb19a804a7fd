// CVst2Host: the recording host callback and the calls a host makes.
#include "CVst2Host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace Vst2TestHost {

namespace {

// Plays the host's side of VST 2: it opens a library, calls its entry and forwards a test's calls
// to the function pointers of the effect. In the other direction the effect calls the static
// master(), which finds the host through this pointer; answer() then records the call and replies
// from the public members. The order is loadEntry(), create(), start(), then parameter, text,
// audio or chunk calls. These need a non-null effect, while close() and parameterIndex() also cope
// with none.
thread_local CVst2Host* tCurrentHost = nullptr;

void copyText(void* out, const std::string& text, std::size_t capacity)
{
    // One byte is kept for the terminator, so capacity must be at least 1. With capacity 8,
    // "Tarsis Labs" is cut to the seven characters "Tarsis ".
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), length);
    static_cast<char*>(out)[length] = '\0';
}

}   // namespace

CVst2Host::CVst2Host()
{
    tCurrentHost = this;
    time.sampleRate = 48000.0;
    time.tempo = 120.0;
    // The flags tell the effect which fields it may use. The musical position is announced as
    // valid and is 0, because time starts zero-initialised.
    time.flags = kVstTempoValid | kVstPpqPosValid;
}

CVst2Host::~CVst2Host()
{
    // The effect's code lives in the library, so it must be closed before dlclose(). Calls it
    // makes while closing still arrive here, because the thread's pointer is cleared last.
    close();
    if (mLibrary) {
        dlclose(mLibrary);
    }
    // A host built later on this thread may have taken the pointer over; that one must stay
    // reachable.
    if (tCurrentHost == this) {
        tCurrentHost = nullptr;
    }
}

EntryFunction CVst2Host::loadEntry(const std::string& libraryPath, const char* symbol)
{
    // The library is opened once per host. A later call with another path only looks up the symbol
    // in the library already open.
    if (!mLibrary) {
        // RTLD_NOW makes unresolved functions fail here instead of in the middle of a test;
        // RTLD_LOCAL keeps the library's symbols away from those loaded later.
        mLibrary = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!mLibrary) {
        mError = dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryFunction>(dlsym(mLibrary, symbol));
    if (!entry) {
        mError = std::string("missing symbol ") + symbol;
    }
    return entry;
}

AEffect* CVst2Host::create(EntryFunction entry)
{
    // Taken again because another host may have been constructed on this thread since this one.
    tCurrentHost = this;
    // Cleared first, so calls made from inside the entry are recorded with effectKnown false.
    mEffect = nullptr;
    mEffect = entry(master);
    return mEffect;
}

void CVst2Host::start(float sampleRate, VstInt32 blockSize)
{
    dispatch(effOpen);
    // The rate travels in opt and the block size in value. Both are sent before effMainsChanged
    // switches processing on.
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
}

void CVst2Host::close()
{
    // Makes a repeated close(), or one after a refused entry, do nothing.
    if (mEffect) {
        dispatch(effMainsChanged, 0, 0);
        dispatch(effClose);
        // The effect frees itself on effClose, so the pointer must not be used again.
        mEffect = nullptr;
    }
}

VstIntPtr CVst2Host::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

std::string CVst2Host::text(VstInt32 opcode, VstInt32 index, int* terminatedAt, int bufferSize)
{
    // The filling exposes a call that writes nothing: the result is then a full buffer of 'x', not
    // an empty string.
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize), 'x');
    dispatch(opcode, index, 0, buffer.data());
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    if (terminatedAt) {
        *terminatedAt = static_cast<int>(end - buffer.begin());
    }
    return std::string(buffer.begin(), end);
}

VstInt32 CVst2Host::canDo(const char* text)
{
    return static_cast<VstInt32>(dispatch(effCanDo, 0, 0, const_cast<char*>(text)));
}

void CVst2Host::setParameter(VstInt32 index, float value)
{
    mEffect->setParameter(mEffect, index, value);
}

float CVst2Host::getParameter(VstInt32 index)
{
    return mEffect->getParameter(mEffect, index);
}

void CVst2Host::process(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out,
                        VstInt32 frames)
{
    // These pointers borrow the callers' vectors for this one call. Each channel must hold at
    // least frames samples, and there must be as many channels as the effect reads and writes.
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    for (auto& channel : in) {
        inputs.push_back(channel.data());
    }
    for (auto& channel : out) {
        outputs.push_back(channel.data());
    }
    mEffect->processReplacing(mEffect, inputs.data(), outputs.data(), frames);
}

VstInt32 CVst2Host::parameterIndex(const std::string& name)
{
    for (VstInt32 i = 0; mEffect && i < mEffect->numParams; ++i) {
        if (text(effGetParamName, i) == name) {
            return i;
        }
    }
    return -1;
}

std::vector<std::vector<float>> CVst2Host::render(const std::vector<float>& signal, VstInt32 block,
                                                  const std::vector<float>* sideChain)
{
    std::vector<std::vector<float>> result(2, std::vector<float>(signal.size()));
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        // For 1000 samples in blocks of 300 this gives 300, 300, 300 and 100. block must be above
        // 0, or the loop would not advance.
        const auto frames = VstInt32(std::min<size_t>(size_t(block), signal.size() - at));
        std::vector<std::vector<float>> in(
            2, std::vector<float>(signal.begin() + long(at), signal.begin() + long(at) + frames));
        // Growing from two to four channels leaves the main pair in place and fills the new ones
        // with the side chain, which must be at least as long as signal.
        if (sideChain != nullptr) {
            in.resize(
                4, std::vector<float>(sideChain->begin() + long(at), sideChain->begin() + long(at) + frames));
        }
        std::vector<std::vector<float>> out(2, std::vector<float>(size_t(frames)));
        process(in, out, frames);
        for (size_t c = 0; c < 2; ++c) {
            std::copy(out[c].begin(), out[c].end(), result[c].begin() + long(at));
        }
    }
    return result;
}

std::vector<char> CVst2Host::chunk(bool isPreset)
{
    void* data = nullptr;
    const VstIntPtr length = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
    if (!data || length <= 0) {
        return {};
    }
    const char* bytes = static_cast<const char*>(data);
    // The memory behind data belongs to the effect, so the bytes are copied before another call
    // can change them.
    return std::vector<char>(bytes, bytes + length);
}

VstIntPtr CVst2Host::setChunk(std::vector<char>& bytes, bool isPreset)
{
    return dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

int CVst2Host::count(VstInt32 opcode) const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [opcode](const HostCall& call) { return call.opcode == opcode; }));
}

VstIntPtr CVst2Host::master(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                            float opt)
{
    return tCurrentHost ? tCurrentHost->answer(effect, opcode, index, value, ptr, opt) : 0;
}

VstIntPtr CVst2Host::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                            float opt)
{
    // effectKnown needs a non-null match, so a null effect does not count as known while mEffect
    // is null too.
    HostCall call{opcode, index, value, opt, {}, effect != nullptr && effect == mEffect};
    // ptr is read as text for this opcode only, as other opcodes use it for other things.
    if (opcode == audioMasterCanDo && ptr) {
        call.text = static_cast<const char*>(ptr);
    }
    calls.push_back(call);
    switch (opcode) {
    case audioMasterVersion:
        return version;
    case audioMasterAutomate:
        if (onAutomate) {
            // The local record is passed, not the element in calls, so it stays valid if the
            // callback causes further calls that make the vector grow.
            onAutomate(call);
        }
        return 0;
    case audioMasterCurrentId:
        return currentId;
    case audioMasterGetTime:
        // Hands out the address of the member itself, so a test's later changes to time are
        // visible through it.
        return hasTime ? reinterpret_cast<VstIntPtr>(&time) : 0;
    case audioMasterGetVendorString:
        copyText(ptr, vendor, kVstMaxVendorStrLen);
        return 1;
    case audioMasterGetProductString:
        copyText(ptr, product, kVstMaxProductStrLen);
        return 1;
    case audioMasterGetVendorVersion:
        return vendorVersion;
    case audioMasterCanDo:
        return call.text == "shellCategory" ? shellCategoryAnswer : -1;
    case audioMasterGetSampleRate:
        // Comes from time, which start() does not update: after start(44100, ...) the answer is
        // still 48000 unless the test sets it.
        return static_cast<VstIntPtr>(time.sampleRate);
    case audioMasterSizeWindow:
        return sizeWindowAnswer;
    case audioMasterIOChanged:
    case audioMasterUpdateDisplay:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        return 1;
    default:
        return 0;
    }
}

}   // namespace Vst2TestHost
