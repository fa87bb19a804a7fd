// The plug-in instance as every host adapter drives it.
#pragma once

#include "AudioBusInformation.h"
#include "AutomationSync.h"
#include "IPluginEditor.h"
#include "ParameterChangeListener.h"
#include "ParameterEventList.h"
#include "TarsisCallback.h"
#include "TarsisMidiEvent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarsis {

class ParameterProperty;

// Adapters own the instance (created by createTarsisInstance) and turn host calls into these
// virtual calls; the instance calls back only through its TarsisCallback. Every operation has a
// default here; the effect shell's plug-in class overrides the ones it needs.
//
// Threads: processAudio, processMidiEventList and the automation queue run on the host's audio
// thread; everything else on the thread the host calls the adapter on (normally its main
// thread). The core takes no lock of its own; the automation queue has its own lock.
class TarsisOS : public ParameterChangeListener
{
public:
    explicit TarsisOS(TarsisCallback* callback);
    ~TarsisOS() override;   // deletes the editor, then releases the queue and the buses

    TarsisOS(const TarsisOS&) = delete;
    TarsisOS& operator=(const TarsisOS&) = delete;

    void parameterChanged(ParameterProperty* parameter) override;

    virtual void setProgramName(const char* name);
    virtual int getProgramName(char* out);   // writes "" and answers 0
    virtual bool getProgramNameIndexed(int index, char* out);
    virtual ParameterProperty* getParameterProperty(int index);
    virtual ParameterProperty* getParameterPropertyByID(int id);
    virtual ParameterProperty* getParameterProperty_automateable(int index);
    virtual ParameterProperty* getParameterProperty(const char* id);
    // The first automatable index whose parameter has the same numeric ID; -1 for none.
    virtual int getAutomationIndex(ParameterProperty* parameter);
    virtual int getParameterCount();
    virtual int getParameterCount_automateable();
    virtual void processAudio(AudioBusInformation& buses);   // audio thread
    virtual void setSampleRate(float sampleRate);
    virtual float getSampleRate();
    virtual void setBlockSize(long blockSize);
    virtual long getBlockSize() const;
    virtual void processMidiEvent(TarsisMidiEvent* event);   // audio thread; MIDI is dropped
    // Decodes the raw bytes of every event (in place), then hands each to processMidiEvent.
    virtual void processMidiEventList(std::vector<TarsisMidiEvent>& events);   // audio thread
    virtual long getDataChunk(char** out);
    // True when the chunk was read and applied; a chunk the instance refuses changes nothing.
    // The default takes no chunk.
    virtual bool setDataChunk(char* data, long length);
    virtual long getBankDataChunk(char** out);
    virtual bool setBankDataChunk(char* data, long length);
    virtual void setProgram(int program);
    virtual int getCurrentProgram();
    // Any thread, processing included: the adapter queues the news for the host's main thread.
    virtual int setOutputLatency(int samples);
    virtual int getOutputLatency();
    virtual int getTailSize();
    virtual void resume();
    virtual void suspend();
    virtual void reset();
    virtual void beginEdit(int automationIndex);
    virtual void endEdit(int automationIndex);
    virtual void performEdit(int automationIndex, float normalized);
    // Forward the parameter's automation index (and value) when it is automatable.
    virtual void beginEdit(ParameterProperty* parameter);
    virtual void endEdit(ParameterProperty* parameter);
    virtual void performEdit(ParameterProperty* parameter);
    virtual void beginSetProgram();
    virtual void endSetProgram();
    virtual void setBypass(bool bypass);
    virtual bool getBypass();
    virtual void setNumInputBuses(int count);
    virtual void setNumOutputBuses(int count);
    virtual int getNumInputBuses();
    virtual int getNumOutputBuses();
    virtual void giveHostIdleTime();
    // The editor asks the host for a new window size (CB_sizeEditorWindow); false without a
    // callback.
    bool sizeEditorWindow(int width, int height);
    virtual float getCurrentHostTempo();
    virtual long getDesiredProcessBlockSize();   // -1: process the host block whole
    virtual const char* getHostedPluginType() const;
    // False: the caller then sets the plain value itself.
    virtual bool setParameterByAutomation(int automationIndex, float normalized);
    virtual void setAutomationSyncResolution(AutomationSyncResolution resolution);
    virtual AutomationSyncResolution getAutomationSyncResoltution() const;

    // Automation queue (audio thread, except that some adapters add from the host's parameter
    // thread). Call order per host block: addSyncParameterSetEvent for each change,
    // prepareSyncParameterSet once, syncSetParameters before each sub-block, clearSyncSetEvents
    // after the last. addSyncParameterSetEvent answers false while the sync setting is off:
    // the caller then applies the value itself at once.
    bool addSyncParameterSetEvent(ParameterProperty* parameter, float normalized, int offset);
    void prepareSyncParameterSet(CHostTimeInfo& time, int blockLength);
    // Applies the events due at the start of the sub-block and shortens it to the next pending
    // event; at least one sample is always processed.
    void syncSetParameters(int& subBlockLength);
    void clearSyncSetEvents();

    AudioBusInformation& getBusInformation() { return mBusInformation; }
    ParameterEventList& getEventList() { return mEventList; }
    TarsisCallback* getCallback() const { return mCallback; }
    IPluginEditor* getEditor() const { return mEditor; }
    // The instance owns the editor it is given; a subclass that deletes its editor itself
    // clears the pointer with setEditor(nullptr) first.
    void setEditor(IPluginEditor* editor) { mEditor = editor; }

protected:
    std::atomic<int64_t> mOutputLatency{0};   // set from any thread (see setOutputLatency)
    int64_t mBlockSize = 0;
    float mSampleRate = 44100.0f;
    AudioBusInformation mBusInformation;
    IPluginEditor* mEditor = nullptr;
    int32_t mCurrentProgram = 0;
    TarsisCallback* mCallback;
    bool mBypass = false;
    int32_t mInputBusCount = 1;
    int32_t mOutputBusCount = 1;
    ParameterEventList mEventList;
};

}   // namespace Tarsis
