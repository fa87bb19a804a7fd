// CAaxInstance: creation, context layout, processing, parameters and state.
#include "CAaxInstance.h"

#include "AAX_IString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace TarsisAaxHost {

namespace {

// Acts as the host for one component of an effect. Construction creates the effect, lays out a
// context of pointers by field index and reads the starting parameter values; processing points
// the audio fields at the channel buffers and calls the component's process function with that
// context. Parameter changes go to the effect, followed by GenerateCoefficients, and packets the
// effect posts are copied into blocks the context already points at. The instance is also the
// controller given to the effect and editor, so their requests come back into the same object.
std::vector<uint64_t> zeroedBlock(size_t bytes)
{
    // Rounds up to whole 8-byte words, at least one: 0 or 4 bytes take one word, 9 bytes take two.
    // The 64-bit elements also give the block their alignment.
    return std::vector<uint64_t>((std::max<size_t>(bytes, 8) + 7) / 8, 0);
}

}   // namespace

ChunkRecord ChunkRecord::withCapacity(AAX_CTypeID id, uint32_t dataBytes)
{
    ChunkRecord record;
    record.id = id;
    // Never less than the struct itself, so get() refers to a complete AAX_SPlugInChunk even when
    // there are no data bytes.
    record.storage = zeroedBlock(std::max(sizeof(AAX_SPlugInChunk), kAAX_ChunkHeaderBytes + dataBytes));
    // Until GetChunk fills the record, fSize holds the room available and not the size of a state.
    record.get()->fSize = static_cast<int32_t>(dataBytes);
    record.get()->fChunkID = id;
    return record;
}

ChunkRecord ChunkRecord::make(AAX_CTypeID id, int32_t version, const char* name,
                              const std::vector<char>& data)
{
    ChunkRecord record = withCapacity(id, static_cast<uint32_t>(data.size()));
    record.get()->fVersion = version;
    AAX_SetChunkName(record.get(), name);
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!data.empty()) {
        std::memcpy(AAX_ChunkData(record.get()), data.data(), data.size());
    }
    return record;
}

std::vector<char> ChunkRecord::data() const
{
    // A zero or negative size gives no bytes; a negative one would otherwise put the end of the
    // range before its start.
    const int32_t size = get()->fSize;
    if (size <= 0) {
        return {};
    }
    const char* bytes = AAX_ChunkData(get());
    return std::vector<char>(bytes, bytes + size);
}

std::string ChunkRecord::name() const
{
    const auto* name = reinterpret_cast<const char*>(get()->fName);
    // Bounded by the array, so a name that fills it without a closing zero is still read
    // correctly.
    return std::string(name, strnlen(name, sizeof get()->fName));
}

CAaxInstance::CAaxInstance(const EffectRecord& effect, const ComponentRecord& component, float sampleRate)
    : mEffectRecord(effect), mComponent(component), mSampleRate(sampleRate), mContextSampleRate(sampleRate)
{
    const int inputs = AAX_STEM_FORMAT_CHANNEL_COUNT(component.property(AAX_eProperty_InputStemFormat, 0));
    const int outputs = AAX_STEM_FORMAT_CHANNEL_COUNT(component.property(AAX_eProperty_OutputStemFormat, 0));
    const bool sideChain =
        std::any_of(component.fields.begin(), component.fields.end(),
                    [](const auto& field) { return field.kind == FieldDeclaration::kSideChainIn; });
    // The side chain is one more input after the main ones: a stereo component with a side chain
    // has three inputs and side-chain index 2.
    mInputs.resize(static_cast<size_t>(inputs + (sideChain ? 1 : 0)));
    mOutputs.resize(static_cast<size_t>(outputs));
    mSideChainIndex = sideChain ? inputs : 0;

    mEffect = effect.createParameters ? effect.createParameters() : nullptr;
    // The other methods call through mEffect without checking it, so they must not be used when
    // creation gave no effect.
    if (!mEffect) {
        return;
    }
    mInitializeResult = mEffect->Initialize(this);
    // Comes after Initialize because it calls ResetFieldData on the effect, and before
    // GenerateCoefficients because PostPacket copies into the blocks made here.
    layOutContext();
    mEffect->GenerateCoefficients();
    // Enters each ID the effect reports; setParameter and PostSetValueRequest later update host
    // values only for IDs found in this map.
    for (const std::string& id : parameterIDs()) {
        mHostValues[id] = parameter(id.c_str());
    }
}

CAaxInstance::~CAaxInstance()
{
    // Takes things down in the reverse order of creation: the editor first, then the effect.
    if (mEditor) {
        mEditor->Uninitialize();
        delete mEditor;
    }
    if (mEffect) {
        mEffect->Uninitialize();
        delete mEffect;
    }
}

void CAaxInstance::layOutContext()
{
    // One slot for each index up to the highest: a highest index of 8 gives nine slots. Indices
    // that no field declares stay null.
    mContext.assign(static_cast<size_t>(mComponent.maxFieldIndex() + 1), nullptr);
    for (const FieldDeclaration& field : mComponent.fields) {
        void*& slot = mContext[static_cast<size_t>(field.index)];
        switch (field.kind) {
        case FieldDeclaration::kAudioIn:
        case FieldDeclaration::kAudioOut:
            break;   // set for each call
        case FieldDeclaration::kBufferLength:
            slot = &mBufferLength;
            break;
        case FieldDeclaration::kSampleRate:
            slot = &mContextSampleRate;
            break;
        case FieldDeclaration::kSideChainIn:
            slot = &mSideChainIndex;
            break;
        case FieldDeclaration::kDataInPort:
            mFieldBlocks[field.index] = zeroedBlock(static_cast<size_t>(field.size));
            slot = mFieldBlocks[field.index].data();
            break;
        case FieldDeclaration::kPrivateData:
            mFieldBlocks[field.index] = zeroedBlock(static_cast<size_t>(field.size));
            slot = mFieldBlocks[field.index].data();
            // Gives the effect its zeroed private block to set up before the first process call.
            mEffect->ResetFieldData(field.index, slot, static_cast<uint32_t>(field.size));
            break;
        case FieldDeclaration::kMidiNode:
            // The cast to the interface comes before the conversion to void*, because the
            // context's reader takes the pointer back as an AAX_IMIDINode*.
            slot = field.type == AAX_eMIDINodeType_Transport ? static_cast<AAX_IMIDINode*>(&mTransportNode)
                                                             : static_cast<AAX_IMIDINode*>(&mMidiInput);
            break;
        }
    }
}

void* CAaxInstance::contextField(AAX_CFieldIndex index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mContext.size()) {
        return nullptr;
    }
    return mContext[static_cast<size_t>(index)];
}

// block must be above zero or the loop does not advance. A side chain must be at least as long as
// the signal, since the same range is copied from both.
std::vector<float> CAaxInstance::renderLeft(const std::vector<float>& signal, int block,
                                            const std::vector<float>* sideChain)
{
    std::vector<float> left;
    for (size_t at = 0; at < signal.size(); at += size_t(block)) {
        // The last block may be shorter: 1000 samples in blocks of 512 are processed as 512 and
        // 488.
        const int n = int(std::min<size_t>(size_t(block), signal.size() - at));
        for (int c = 0; c < inputChannels(); ++c) {
            // With a side chain given, it feeds the last input and every other input gets the
            // signal.
            const std::vector<float>& source =
                sideChain != nullptr && c == inputChannels() - 1 ? *sideChain : signal;
            input(c).assign(source.begin() + long(at), source.begin() + long(at) + n);
        }
        process(n);
        left.insert(left.end(), output(0).begin(), output(0).begin() + n);
    }
    return left;
}

void CAaxInstance::process(int frames)
{
    processTogether({this}, frames);
}

void CAaxInstance::processTogether(const std::vector<CAaxInstance*>& instances, int frames)
{
    std::vector<void*> contexts;
    for (CAaxInstance* instance : instances) {
        for (std::vector<float>& channel : instance->mInputs) {
            // Keeps the samples the caller put in; a shorter channel is padded with silence and a
            // longer one is cut.
            channel.resize(static_cast<size_t>(frames), 0.0f);
        }
        for (std::vector<float>& channel : instance->mOutputs) {
            // Refilled for each call, so samples that the process function leaves alone show the
            // fill value and not the previous block.
            channel.assign(static_cast<size_t>(frames), instance->mOutputFill);
        }
        // Rebuilt each time, because resizing can move a channel's samples to another address.
        instance->mInputPointers.clear();
        instance->mOutputPointers.clear();
        for (std::vector<float>& channel : instance->mInputs) {
            instance->mInputPointers.push_back(channel.data());
        }
        for (std::vector<float>& channel : instance->mOutputs) {
            instance->mOutputPointers.push_back(channel.data());
        }
        for (const FieldDeclaration& field : instance->mComponent.fields) {
            if (field.kind == FieldDeclaration::kAudioIn) {
                instance->mContext[static_cast<size_t>(field.index)] = instance->mInputPointers.data();
            } else if (field.kind == FieldDeclaration::kAudioOut) {
                instance->mContext[static_cast<size_t>(field.index)] = instance->mOutputPointers.data();
            }
        }
        instance->mBufferLength = frames;
        contexts.push_back(instance->mContext.data());
    }
    // A single call handles all contexts, passed as begin and one-past-end pointers. The function
    // is taken from the first instance, so all of them must belong to the same component.
    if (!contexts.empty() && instances.front()->mComponent.process) {
        instances.front()->mComponent.process(contexts.data(), contexts.data() + contexts.size());
    }
}

AAX_Result CAaxInstance::setParameter(const char* id, double normalized, AAX_EUpdateSource source)
{
    // Only the host's copy is clamped: for 1.2 it keeps 1.0 while the effect receives 1.2. An
    // unknown ID adds no entry but is still passed on, so the caller gets the effect's own answer.
    if (id && mHostValues.count(id)) {
        mHostValues[id] = std::clamp(normalized, 0.0, 1.0);
    }
    return answer(id, normalized, source);
}

AAX_Result CAaxInstance::answer(const char* id, double normalized, AAX_EUpdateSource source)
{
    const AAX_Result result = mEffect->UpdateParameterNormalizedValue(id, normalized, source);
    // Runs after a refused update too; the result returned is that of the update.
    mEffect->GenerateCoefficients();
    return result;
}

int CAaxInstance::answerSetRequests()
{
    // Answers may bring new requests: those wait for the next call.
    std::vector<SetRequest> requests;
    // Emptying the member first means that a request posted during the loop cannot move the
    // elements being read.
    requests.swap(mDeferredRequests);
    for (const SetRequest& request : requests) {
        answer(request.id.c_str(), request.value, request.source);
    }
    return static_cast<int>(requests.size());
}

double CAaxInstance::parameter(const char* id) const
{
    // -1 lies outside the normalised range, so a failed lookup cannot be mistaken for a value.
    double value = -1.0;
    if (mEffect->GetParameterNormalizedValue(id, &value) != AAX_SUCCESS) {
        return -1.0;
    }
    return value;
}

double CAaxInstance::hostValue(const char* id) const
{
    const auto found = id ? mHostValues.find(id) : mHostValues.end();
    return found == mHostValues.end() ? -1.0 : found->second;
}

std::vector<std::string> CAaxInstance::parameterIDs() const
{
    std::vector<std::string> ids;
    int32_t count = 0;
    mEffect->GetNumberOfParameters(&count);
    for (int32_t i = 0; i < count; ++i) {
        AAX_CString id;
        mEffect->GetParameterIDFromIndex(i, &id);
        ids.push_back(id.StdString());
    }
    return ids;
}

std::vector<ChunkRecord> CAaxInstance::saveState()
{
    std::vector<ChunkRecord> chunks;
    int32_t count = 0;
    mEffect->GetNumberOfChunks(&count);
    for (int32_t i = 0; i < count; ++i) {
        AAX_CTypeID id = 0;
        uint32_t size = 0;
        // GetChunkSize has to come before GetChunk, as an effect may refuse to fill a record whose
        // size was never asked for. A chunk that fails is left out, so positions in the result
        // match chunk indices only if none failed.
        if (mEffect->GetChunkIDFromIndex(i, &id) != AAX_SUCCESS ||
            mEffect->GetChunkSize(id, &size) != AAX_SUCCESS) {
            continue;
        }
        ChunkRecord record = ChunkRecord::withCapacity(id, size);
        if (mEffect->GetChunk(id, record.get()) == AAX_SUCCESS) {
            chunks.push_back(std::move(record));
        }
    }
    return chunks;
}

AAX_Result CAaxInstance::restoreState(const std::vector<ChunkRecord>& chunks)
{
    AAX_Result result = AAX_SUCCESS;
    for (const ChunkRecord& chunk : chunks) {
        // While this is set, PostSetValueRequest marks requests made from inside SetChunk as
        // coming from a chunk.
        mSettingChunk = true;
        const AAX_Result answer = mEffect->SetChunk(chunk.id, chunk.get());
        mSettingChunk = false;
        // A refused chunk does not stop the ones after it; of several failures the last is
        // returned.
        if (answer != AAX_SUCCESS) {
            result = answer;
        }
    }
    return result;
}

AAX_IEffectGUI* CAaxInstance::createEditor()
{
    // Created on the first call and kept, so later calls return the same editor. The instance owns
    // it and deletes it in its destructor.
    if (!mEditor && mEffectRecord.createGUI) {
        mEditor = mEffectRecord.createGUI();
        if (mEditor) {
            mEditor->Initialize(this);
        }
    }
    return mEditor;
}

AAX_Result CAaxInstance::GetSampleRate(AAX_CSampleRate* sampleRate) const
{
    if (!sampleRate) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *sampleRate = mSampleRate;
    return AAX_SUCCESS;
}

AAX_Result CAaxInstance::GetHostName(AAX_IString* name) const
{
    if (!name) {
        return AAX_ERROR_NULL_OBJECT;
    }
    name->Set(mHostName.c_str());
    return AAX_SUCCESS;
}

AAX_Result CAaxInstance::SetSignalLatency(int32_t samples)
{
    mLatency = samples;
    return AAX_SUCCESS;
}

AAX_Result CAaxInstance::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    const FieldDeclaration* declaration = mComponent.field(field);
    // Only declared data-in ports take packets, and none larger than the port's block; a smaller
    // packet is accepted and leaves the rest of the block as it was.
    if (!declaration || declaration->kind != FieldDeclaration::kDataInPort || !data ||
        size > static_cast<uint32_t>(declaration->size)) {
        return AAX_ERROR_INVALID_FIELD_INDEX;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // mPackets keeps the history of all packets, while the field's block holds only the current
    // contents.
    mPackets.emplace_back(field, std::vector<unsigned char>(bytes, bytes + size));
    std::memcpy(mFieldBlocks[field].data(), data, size);
    return AAX_SUCCESS;
}

AAX_Result CAaxInstance::PostSetValueRequest(AAX_CParamID id, double normalizedValue)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", normalizedValue);
    mRequests.push_back(std::string("set ") + (id ? id : "") + " " + text);
    // The host's copy changes at once, even if the effect's answer is deferred below.
    if (id && mHostValues.count(id)) {
        mHostValues[id] = std::clamp(normalizedValue, 0.0, 1.0);
    }
    // Fixed now and stored with a deferred request, because mSettingChunk is false again by the
    // time an answer after the restore is given.
    const AAX_EUpdateSource source = mSettingChunk ? AAX_eUpdateSource_Chunk : AAX_eUpdateSource_Unspecified;
    if (mDeferSetRequests) {
        mDeferredRequests.push_back({id, normalizedValue, source});
        return AAX_SUCCESS;
    }
    return answer(id, normalizedValue, source);
}

AAX_Result CAaxInstance::PostTouchRequest(AAX_CParamID id)
{
    // Touch and release are only logged, in the same list as the set requests, so their order
    // relative to each other can be checked.
    mRequests.push_back(std::string("touch ") + (id ? id : ""));
    return AAX_SUCCESS;
}

AAX_Result CAaxInstance::PostReleaseRequest(AAX_CParamID id)
{
    mRequests.push_back(std::string("release ") + (id ? id : ""));
    return AAX_SUCCESS;
}

}   // namespace TarsisAaxHost
