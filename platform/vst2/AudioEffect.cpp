// AudioEffect: the AEffect entry functions and the dispatcher of the basic opcodes.
#include "AudioEffect.h"

#include <cstring>

namespace {

// Gets back the object that the constructor stored in the record. The cast must name AudioEffect,
// the exact type stored there, and not a derived class. The entry functions below all go through
// here except processClass, and they do nothing or answer 0 when there is no object.
AudioEffect* effectOf(AEffect* e)
{
    return e ? static_cast<AudioEffect*>(e->object) : nullptr;
}

VstIntPtr dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt)
{
    AudioEffect* effect = effectOf(e);
    // effClose deletes the effect inside this call, so nothing may touch it after dispatcher
    // returns.
    return effect ? effect->dispatcher(opcode, index, value, ptr, opt) : 0;
}

float getParameterClass(AEffect* e, VstInt32 index)
{
    AudioEffect* effect = effectOf(e);
    return effect ? effect->getParameter(index) : 0.0f;
}

void setParameterClass(AEffect* e, VstInt32 index, float value)
{
    if (AudioEffect* effect = effectOf(e)) {
        effect->setParameter(index, value);
    }
}

// The accumulating form is gone from 2.4 hosts; an old host that still calls it gets nothing
// added rather than a wrong mix.
void processClass(AEffect*, float**, float**, VstInt32)
{}

void processClassReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    if (AudioEffect* effect = effectOf(e)) {
        // The effect writes straight into the host's buffers; nothing is copied or cleared on the
        // way.
        effect->processReplacing(inputs, outputs, sampleFrames);
    }
}

void processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs, VstInt32 sampleFrames)
{
    if (AudioEffect* effect = effectOf(e)) {
        effect->processDoubleReplacing(inputs, outputs, sampleFrames);
    }
}

}   // namespace

// Fills the record through which the host reaches this object: plain function pointers that lead
// back to the virtual methods by way of cEffect.object. The input and output counts, the ID and
// the version are only defaults.
AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    // Fields that are not set below reach the host as zero instead of stray memory. Only the
    // record is cleared; the members set in the initializer list keep their values.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processClassReplacing;
    cEffect.processDoubleReplacing = processClassDoubleReplacing;
}

AudioEffect::~AudioEffect()
{
    // The derived part of the effect is already destroyed here, so an editor's destructor must not
    // rely on it through its effect pointer.
    delete editor;
    editor = nullptr;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    // The flag follows the pointer, so the host learns whether there is an editor; passing null
    // clears it again.
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    if (state) {
        cEffect.flags |= flag;
    } else {
        // Clears the given bits and leaves the others alone: flags 0x11 with flag 0x10 become
        // 0x01.
        cEffect.flags &= ~flag;
    }
}

// Asks the host, and never answers 0: without a callback, or when the host answers 0, the result
// is 1.
VstInt32 AudioEffect::getMasterVersion()
{
    if (!audioMaster) {
        return 1;
    }
    const VstInt32 version =
        static_cast<VstInt32>(audioMaster(&cEffect, audioMasterVersion, 0, 0, nullptr, 0));
    return version ? version : 1;   // hosts before 2.0 answer 0
}

VstInt32 AudioEffect::getCurrentUniqueId()
{
    // Answers 0 when the effect was made without a host callback.
    return audioMaster ? static_cast<VstInt32>(audioMaster(&cEffect, audioMasterCurrentId, 0, 0, nullptr, 0))
                       : 0;
}

void AudioEffect::masterIdle()
{
    if (audioMaster) {
        audioMaster(&cEffect, audioMasterIdle, 0, 0, nullptr, 0);
    }
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // The effect takes the new value before the host hears of it, so a host that reads the
    // parameter back during the callback finds the new value.
    setParameter(index, value);
    if (audioMaster) {
        audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, value);
    }
}

// Turns the host's opcodes into calls of the effect's own methods. What index, value, ptr and opt
// mean depends on the opcode. Unknown opcodes answer 0.
VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // The same pointer is a text buffer, a window or the address of a pointer, depending on the
    // opcode; text is used only in the cases that handle names and labels.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        delete this;   // the host lets go of the AEffect with this call
        return 1;
    case effSetProgram:
        // The range is checked at full pointer width, before the cast to 32 bits could cut a large
        // value down to a valid one. With 8 programs, 0 to 7 pass and others are ignored.
        if (value >= 0 && value < numPrograms) {
            setProgram(static_cast<VstInt32>(value));
        }
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text) {
            setProgramName(text);
        }
        return 0;
    case effGetProgramName:
        if (text) {
            getProgramName(text);
        }
        return 0;
    case effGetParamLabel:
        if (text) {
            getParameterLabel(index, text);
        }
        return 0;
    case effGetParamDisplay:
        if (text) {
            getParameterDisplay(index, text);
        }
        return 0;
    case effGetParamName:
        if (text) {
            getParameterName(index, text);
        }
        return 0;
    case effSetSampleRate:
        // The rate arrives in the float argument, while the block size below arrives in value.
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        // Nonzero switches processing on and zero switches it off.
        if (value) {
            resume();
        } else {
            suspend();
        }
        return 0;
    case effEditGetRect:
        // ptr is the address of the host's ERect pointer, which the editor fills in. The answer is
        // 0 both without an editor and when the editor has no size yet.
        return editor ? (editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0) : 0;
    case effEditOpen:
        // ptr is the host's parent window, handed to the editor as it is.
        return editor ? (editor->open(ptr) ? 1 : 0) : 0;
    case effEditClose:
        if (editor) {
            editor->close();
        }
        return 0;
    // Editors redraw from the framework's own idle timer; the host's idle, draw, mouse and key
    // calls of the old editor interface do nothing.
    case effEditDraw:
    case effEditMouse:
    case effEditKey:
    case effEditIdle:
        return 0;
    case effIdentify:
        return vstFourCC('N', 'v', 'E', 'f');
    case effGetChunk:
        // ptr is where the effect stores the address of its data, and the result is what getChunk
        // returns. A nonzero index is passed on as true, here and in effSetChunk.
        return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}
