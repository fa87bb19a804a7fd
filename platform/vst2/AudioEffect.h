// The VST 2 effect base: owns the AEffect the host holds and turns its calls into virtual calls.
#pragma once

#include "AEffEditor.h"
#include "Vst2Opcodes.h"
#include "Vst2Records.h"

// One object per effect instance; cEffect.object points back at it. The host calls the
// dispatcher and the parameter functions on its main thread (or other non-audio threads),
// processReplacing on its audio thread. effClose closes and deletes the object.
//
// Answers of the operations a subclass does not override are the defaults below (0, empty
// texts, nothing done).
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();   // deletes the editor

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* name) { name[0] = '\0'; }

    virtual void setParameter(VstInt32, float) {}
    virtual float getParameter(VstInt32) { return 0.0f; }
    virtual void getParameterLabel(VstInt32, char* label) { label[0] = '\0'; }
    virtual void getParameterDisplay(VstInt32, char* text) { text[0] = '\0'; }
    virtual void getParameterName(VstInt32, char* text) { text[0] = '\0'; }

    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }

    // Audio thread.
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void processDoubleReplacing(double**, double**, VstInt32) {}

    // *data points at bytes the effect keeps owning until the next call; answers their length.
    virtual VstInt32 getChunk(void** data, bool)
    {
        if (data) {
            *data = nullptr;
        }
        return 0;
    }
    virtual VstInt32 setChunk(void*, VstInt32, bool) { return 0; }

    virtual AEffEditor* getEditor() { return editor; }
    // Takes ownership; sets or clears the editor flag the host reads.
    virtual void setEditor(AEffEditor* newEditor);

    // Host calls. Before the host has the AEffect (inside the entry) they go out with it anyway;
    // hosts answer queries by opcode.
    virtual VstInt32 getMasterVersion();
    virtual VstInt32 getCurrentUniqueId();
    virtual void masterIdle();
    virtual void setParameterAutomated(VstInt32 index, float value);

    // What the host reads from the AEffect.
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    void setNumPrograms(VstInt32 count) { cEffect.numPrograms = numPrograms = count; }
    void setNumParams(VstInt32 count) { cEffect.numParams = numParams = count; }

    AEffect* getAeffect() { return &cEffect; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

protected:
    void setFlag(VstInt32 flag, bool state);

    float sampleRate = 44100.0f;
    AEffEditor* editor = nullptr;
    audioMasterCallback audioMaster;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    VstInt32 blockSize = 1024;
    AEffect cEffect;
};
