// A VST 2 test host: loads an effect through its entry, records every host call, drives it.
#pragma once

#include "Vst2Opcodes.h"
#include "Vst2Records.h"

#include <functional>
#include <string>
#include <vector>

namespace Vst2TestHost {

typedef AEffect* (*EntryFunction)(audioMasterCallback);

struct HostCall
{
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    std::string text;   // the can-do text of audioMasterCanDo
    bool effectKnown;   // made with the AEffect the entry answered
};

// One effect at a time, one host per thread: the callback has no user pointer, so the host that
// created the effect is found through a thread-local pointer. Answers of the host are plain
// members that a test sets before the call it wants them for.
class CVst2Host
{
public:
    CVst2Host();
    ~CVst2Host();   // closes the effect (effClose) and the library

    CVst2Host(const CVst2Host&) = delete;
    CVst2Host& operator=(const CVst2Host&) = delete;

    // dlopen()s the library; null when it or the symbol is missing (error() says why).
    EntryFunction loadEntry(const std::string& libraryPath, const char* symbol = "VSTPluginMain");
    // Calls the entry as hosts do and keeps the effect it answers (null too).
    AEffect* create(EntryFunction entry);
    // Host start-up: effOpen, sample rate, block size, resume.
    void start(float sampleRate, VstInt32 blockSize);
    void close();

    AEffect* effect() const { return mEffect; }
    const std::string& error() const { return mError; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    // A text call into a buffer of bufferSize bytes pre-filled with 'x'. *terminatedAt is where the
    // zero byte was found (bufferSize when none).
    std::string text(VstInt32 opcode, VstInt32 index = 0, int* terminatedAt = nullptr, int bufferSize = 256);
    VstInt32 canDo(const char* text);
    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);
    // The index of the parameter with this name (effGetParamName); -1 when there is none.
    VstInt32 parameterIndex(const std::string& name);
    // Runs one block through processReplacing; in and out hold one vector per channel.
    void process(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, VstInt32 frames);
    // Runs one signal through both channels in blocks of block frames (the last one shorter);
    // answers both outputs. With a side chain given, inputs 3 and 4 take it.
    std::vector<std::vector<float>> render(const std::vector<float>& signal, VstInt32 block,
                                           const std::vector<float>* sideChain = nullptr);
    std::vector<char> chunk(bool isPreset);
    VstIntPtr setChunk(std::vector<char>& bytes, bool isPreset);

    int count(VstInt32 opcode) const;
    void clearCalls() { calls.clear(); }

    std::vector<HostCall> calls;
    VstIntPtr version = kVstVersion;
    VstTimeInfo time{};
    bool hasTime = true;
    std::string vendor = "Tarsis Labs";
    std::string product = "Tarsis Test Host";
    VstInt32 vendorVersion = 1000;
    VstIntPtr shellCategoryAnswer = -1;   // the answer to canHostDo("shellCategory")
    VstIntPtr sizeWindowAnswer = 1;       // 1: the host resized its window as asked
    VstInt32 currentId = 0;
    // Called inside audioMasterAutomate, after it is recorded (to echo a value back).
    std::function<void(const HostCall&)> onAutomate;

private:
    static VstIntPtr master(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                            float opt);
    VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    void* mLibrary = nullptr;
    AEffect* mEffect = nullptr;
    std::string mError;
};

}   // namespace Vst2TestHost
