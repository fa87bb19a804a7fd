// The Audio Unit face of the bundle's plug-in.
#pragma once

#include "AudioUnitUtilities.h"
#include "CAUMidiQueue.h"
#include "CFRunLoop.h"
#include "CHostNotificationQueue.h"
#include "CHostTimeInfo.h"
#include "CPropertyManager.h"
#include "MusicDeviceBase.h"
#include "ParameterChangeListener.h"
#include "TarsisCallback.h"
#include "TarsisOS.h"
#include "TarsisPluginList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tarsis {

// A version-2 component over the SDK's MusicDeviceBase. Owns one plug-in instance, created in
// the constructor and resumed at once; pulls the host's audio in Render and feeds the instance
// sub-block by sub-block with host time; mirrors the automatable parameters so that hosts read
// values the plug-in changed only inside edit gestures; saves and restores the class-info
// dictionary.
//
// A 25 ms timer on the main run loop, from construction to destruction, sends the host what the
// plug-in reported on any thread (latency, parameter list) and, while the editor is open, ticks
// the bundle's editor event loop (idle list, toolkit timers, window events).
//
// Threads: Render (and the MIDI drain and host-time snapshot in it) on the host's render
// thread; HandleMidiEvent on the host's MIDI thread (single producer); SetParameter on any host
// thread, applied at once; CB_getHostTempo on any thread, from a fresh refresh; everything else
// on the host's main thread.
class TarsisAU : public MusicDeviceBase, public ParameterChangeListener, public TarsisCallback
{
public:
    // The state of one automatable parameter as the host sees it.
    class CAutomationParameterLink
    {
    public:
        ParameterProperty* mMirror = nullptr;   // owned by the adapter's manager
        ParameterProperty* mSource = nullptr;   // the plug-in's, not owned
        std::atomic<bool> mGestureActive{false};
    };

    // Stored class-info values; saved projects rely on them.
    static constexpr SInt32 kClassInfoVersion = 0;
    static constexpr SInt32 kClassInfoVersionAlternative = 0x1001;
    static constexpr OSType kManufacturer = makeFourCharCode("qAud");

    // Custom properties.
    enum : AudioUnitPropertyID
    {
        kPropertyPluginInstance = 70001,
        kPropertyReservedPointer = 70002,
        kPropertyEditorDispatcher = 70003,
    };

    explicit TarsisAU(ComponentInstance instance);
    ~TarsisAU() override;

    // Lifecycle and formats
    OSStatus Initialize() override;
    void Cleanup() override;
    OSStatus Reset(AudioUnitScope scope, AudioUnitElement element) override;
    UInt32 SupportedNumChannels(const AUChannelInfo** outInfo) override;
    bool StreamFormatWritable(AudioUnitScope, AudioUnitElement) override { return true; }
    OSStatus ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                const CAStreamBasicDescription& previous,
                                const CAStreamBasicDescription& next) override;
    void SetMaxFramesPerSlice(UInt32 frames) override;
    Float64 GetLatency() override { return mLatencySamples.load() / mSampleRate; }
    Float64 GetTailTime() override { return 3600.0; }
    bool SupportsTail() override { return true; }
    bool SupportsRampAndTail() override { return true; }
    OSStatus Version() override { return OSStatus(mDescription.versionNumber); }
    OSStatus SetConnection(const AudioUnitConnection& connection) override;
    bool BusCountWritable(AudioUnitScope) override { return false; }
    int GetNumCustomUIComponents() override { return 0; }
    void GetUIComponentDescs(ComponentDescription*) override {}

    // Render thread
    OSStatus Render(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                    UInt32 frames) override;

    // MIDI and notes
    OSStatus StartNote(MusicDeviceInstrumentID, MusicDeviceGroupID, NoteInstanceID*, UInt32,
                       const MusicDeviceNoteParams*) override
    {
        return -1;
    }
    OSStatus StopNote(MusicDeviceGroupID, NoteInstanceID, UInt32) override { return -1; }
    OSStatus HandleMidiEvent(UInt8 status, UInt8 channel, UInt8 data1, UInt8 data2,
                             UInt32 offsetSampleFrame) override;

    // State (the class-info dictionary)
    OSStatus SaveState(CFPropertyListRef* outData) override;
    OSStatus RestoreState(CFPropertyListRef plist) override;

    // Parameters
    OSStatus GetParameterList(AudioUnitScope scope, AudioUnitParameterID* list, UInt32& count) override;
    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                              AudioUnitParameterInfo& info) override;
    OSStatus GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          AudioUnitParameterValue& value) override;
    OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          AudioUnitParameterValue value, UInt32 bufferOffset) override;
    void parameterChanged(ParameterProperty* property) override;

    // Properties
    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& outDataSize, Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         const void* inData, UInt32 inDataSize) override;

    // TarsisCallback
    int CB_beginEdit(int index) override;
    int CB_endEdit(int index) override;
    void CB_performEdit(int index, float value) override;
    int CB_getHostVendorString(char* text) override;
    int CB_getHostProductString(char* text) override;
    int CB_getHostVendorVersion() override { return 0; }
    int CB_updateHostDisplay() override { return 1; }
    int CB_ioChanged() override;
    // The notifications are queued, from any thread, and sent by the main-loop timer.
    void CB_parameterInfoChanged(const char*) override;
    int CB_setOutputLatency(int samples) override;
    int CB_setNumStereoInputs(int) override { return 0; }
    int CB_setNumStereoOutputs(int) override { return 0; }
    float CB_getHostTempo() override;
    int CB_getHostedPluginType() const override { return 4; }
    int CB_sendMidiEventToHost(TarsisMidiEvent*) override { return 0; }
    // The editor's view is its own: it takes the size, and the host's window follows the view.
    bool CB_sizeEditorWindow(int width, int height) override;

    TarsisOS* getPlugin() const { return mPlugin; }
    const TarsisFX_Description& getDescription() const { return mDescription; }
    int64_t getLargestBlock() const { return mLargestBlock; }
    const CHostTimeInfo& getHostTime() const { return mHostTime; }   // render thread's snapshot

    // Main thread: tells the host what the plug-in raised since the last call.
    void sendHostNotifications();
    // The editor opened or closed in the unit's view (main thread, from the editor dispatcher).
    void setEditorOpen(bool open) { mEditorOpen = open; }

private:
    TarsisAU(ComponentInstance instance, const TarsisFX_Description& description);

    static TarsisFX_Description loadDescription();
    void releaseAll();   // what the destructor frees, also after a failed construction
    void createParameterSurface();
    // Fills time from the host's transport callbacks over its current contents; the tempo
    // answered becomes the last tempo when storeTempo is set (the render thread only).
    void refreshHostTime(CHostTimeInfo& time, bool storeTempo);
    bool isParameter(AudioUnitParameterID id) const { return id < UInt32(mParameterCount); }
    OSStatus parameterText(AudioUnitParameterStringFromValue& request);
    OSStatus cocoaViewInfo(AudioUnitCocoaViewInfo& info);
    OSStatus setHostIdentifier(const void* data, UInt32 size);
    void sendParameterEvent(AudioUnitEventType type, int index);
    void setPresetName(CFStringRef name);
    static void onMainLoopTick(CFRunLoopTimerRef timer, void* self);

    TarsisFX_Description mDescription;
    bool mHasSideChain;
    int32_t mOutputBusCount;
    double mSampleRate = 44100.0;
    TarsisOS* mPlugin = nullptr;
    std::vector<float*> mInputChannels;
    std::vector<float*> mOutputChannels;
    int32_t mInputChannelCount = 2;
    int32_t mOutputChannelCount = 2;
    int64_t mLargestBlock = 0;
    std::atomic<int32_t> mLatencySamples{0};
    CHostNotificationQueue mNotifications;
    CFRunLoopTimerRef mMainLoopTimer = nullptr;
    bool mEditorOpen = false;
    double mTailSeconds = 0.0;
    CHostTimeInfo mHostTime;
    std::atomic<double> mLastTempo{10.0};
    AudioTimeStamp mLastTimeStamp = {};
    SInt32 mPresetNumber = -1;
    CFStringRef mPresetName = nullptr;
    CFStringRef mHostName = nullptr;
    UInt32 mHostVersion = 0;
    CAUMidiQueue mMidiQueue;

    // Parameter surface
    int mParameterCount = 0;
    CPropertyManager mMirrors;
    std::unique_ptr<CAutomationParameterLink[]> mLinks;
    std::vector<CFStringRef> mParameterNames;

    // Stored property values
    UInt32 mBypass = 0;
    UInt32 mRenderQuality = 127;
    UInt32 mOfflineRender = 0;
    intptr_t mReservedPointer = 0;
};

}   // namespace Tarsis
