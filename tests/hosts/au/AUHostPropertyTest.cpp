// The properties the adapter answers itself, and what it tells the host through its callback.
#include "AUHostFixture.h"
#include "CFRunLoop.h"

#include "TarsisAUEditorDispatcher.h"

namespace AUTestHost {

using Tarsis::TarsisAU;

// Reads and writes properties through the host and compares the answers with what the plug-in and
// adapter hold. Writes are followed by a read back and, where they act on the plug-in, by the
// probe's call log. In the other direction, the plug-in reports a latency through its callback;
// the adapter answers the new value at once but tells the host about it later, so those tests must
// run the main loop before they look for events.
class AUHostPropertyTest : public AUHostFixture
{};

TEST_F(AUHostPropertyTest, SizesAndWritability)
{
    openUnit();
    struct Case
    {
        AudioUnitPropertyID id;
        AudioUnitScope scope;
        UInt32 size;
        bool writable;
    };
    // The sizes are those of a 64-bit build, where a pointer takes 8 bytes.
    const Case cases[] = {
        {18, kAudioUnitScope_Global, 20, false},   {21, kAudioUnitScope_Global, 4, true},
        {26, kAudioUnitScope_Global, 4, true},     {31, kAudioUnitScope_Global, 16, false},
        {33, kAudioUnitScope_Global, 24, false},   {37, kAudioUnitScope_Global, 4, true},
        {46, kAudioUnitScope_Global, 16, true},    {1000, kAudioUnitScope_Global, 4, false},
        {70001, kAudioUnitScope_Global, 8, false}, {70002, kAudioUnitScope_Output, 8, true},
        {70003, kAudioUnitScope_Input, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        UInt32 size = 0;
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails.
        Boolean writable = !c.writable;
        ASSERT_EQ(AudioUnitGetPropertyInfo(host->unit(), c.id, c.scope, 0, &size, &writable), noErr);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(bool(writable), c.writable);
    }
    // Global-only properties in another scope are the SDK's, which does not know them.
    UInt32 size = 0;
    EXPECT_EQ(AudioUnitGetPropertyInfo(host->unit(), 21, kAudioUnitScope_Input, 0, &size, nullptr),
              kAudioUnitErr_InvalidProperty);
}

TEST_F(AUHostPropertyTest, StoredValuesAndTheirEffects)
{
    openUnit();
    // Empties the log of the calls made while opening, so the first case sees its own calls alone.
    probe().takeCalls();
    struct Case
    {
        AudioUnitPropertyID id;
        UInt32 initial;
        UInt32 written;
        std::vector<std::string> calls;
    };
    // The cases run in order on one unit: the second expects to find the bypass value 1 that the
    // first wrote. Bypass also switches processing, with suspend or resume coming before
    // setBypass, while the quality and offline values are stored without a call to the plug-in.
    const Case cases[] = {
        {kAudioUnitProperty_BypassEffect, 0, 1, {"suspend", "setBypass 1"}},
        {kAudioUnitProperty_BypassEffect, 1, 0, {"resume", "setBypass 0"}},
        {kAudioUnitProperty_RenderQuality, 127, 64, {}},
        {kAudioUnitProperty_OfflineRender, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // 999 is no expected value, so the first read has to overwrite it.
        UInt32 value = 999;
        ASSERT_EQ(host->get(c.id, kAudioUnitScope_Global, 0, value), noErr);
        EXPECT_EQ(value, c.initial);
        ASSERT_EQ(host->set(c.id, kAudioUnitScope_Global, 0, c.written), noErr);
        ASSERT_EQ(host->get(c.id, kAudioUnitScope_Global, 0, value), noErr);
        EXPECT_EQ(value, c.written);
        EXPECT_EQ(probe().takeCalls(), c.calls);
    }
    UInt32 count = 0;
    ASSERT_EQ(host->get(kMusicDeviceProperty_InstrumentCount, kAudioUnitScope_Global, 0, count), noErr);
    EXPECT_EQ(count, 1u);
    // Too few bytes are refused rather than read past.
    const UInt16 tooShort = 1;
    EXPECT_EQ(host->set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, tooShort),
              kAudioUnitErr_InvalidPropertyValue);
}

TEST_F(AUHostPropertyTest, ReadOnlyPropertiesRefuseWrites)
{
    openUnit();
    // 24 bytes cover the largest of these properties, which is 20, so a refusal cannot be due to a
    // short buffer.
    const UInt64 bytes[3] = {};
    for (AudioUnitPropertyID id : {18u, 31u, 1000u, 70001u, 70003u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(AudioUnitSetProperty(host->unit(), id, kAudioUnitScope_Global, 0, bytes, sizeof bytes),
                  kAudioUnitErr_PropertyNotWritable);
    }
    ComponentDescription description{};
    // The component-based view list is not offered; the view is described by the CocoaUI property
    // instead.
    EXPECT_EQ(host->get(kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global, 0, description),
              kAudioUnitErr_InvalidProperty);
}

TEST_F(AUHostPropertyTest, CustomPointers)
{
    openUnit();
    Tarsis::TarsisOS* plugin = nullptr;
    ASSERT_EQ(host->get(TarsisAU::kPropertyPluginInstance, kAudioUnitScope_Global, 0, plugin), noErr);
    EXPECT_EQ(plugin, adapter().getPlugin());

    {
        // The value is kept, not the address of the caller's variable, which is gone afterwards.
        const intptr_t handedOver = 0x12345678;
        ASSERT_EQ(host->set(TarsisAU::kPropertyReservedPointer, kAudioUnitScope_Global, 0, handedOver),
                  noErr);
    }
    // Zero differs from the value handed over, so the match below has to come from the unit.
    intptr_t stored = 0;
    ASSERT_EQ(host->get(TarsisAU::kPropertyReservedPointer, kAudioUnitScope_Global, 0, stored), noErr);
    EXPECT_EQ(stored, 0x12345678);

    TarsisAUEditorDispatcherProc dispatcher = nullptr;
    ASSERT_EQ(host->get(TarsisAU::kPropertyEditorDispatcher, kAudioUnitScope_Global, 0, dispatcher), noErr);
    EXPECT_EQ(dispatcher, &TARSIS_AU_IPluginEditorDispatcher);
    int32_t width = -1;
    int32_t height = -1;
    // A null plug-in, a plug-in without an editor and the unknown code 99 each give false, and the
    // width stays as it was. The last call also shows that null arguments are accepted with an
    // unknown code.
    EXPECT_FALSE(dispatcher(nullptr, kAUEditorSize, nullptr, &width, &height));
    EXPECT_FALSE(dispatcher(plugin, kAUEditorSize, nullptr, &width, &height));   // no editor
    EXPECT_FALSE(dispatcher(plugin, 99, nullptr, nullptr, nullptr));
    EXPECT_EQ(width, -1);
}

TEST_F(AUHostPropertyTest, CocoaViewNamesTheBundleAndTheViewClass)
{
    openUnit();
    AudioUnitCocoaViewInfo view{};
    ASSERT_EQ(host->get(kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, view), noErr);
    char text[512];
    ASSERT_TRUE(CFStringGetCString(view.mCocoaAUViewClass[0], text, sizeof text, kCFStringEncodingUTF8));
    EXPECT_STREQ(text, "Tarsis_AUCocoaUIBaseDispatched");
    // A Copy function returns an owned reference, so path is released below.
    CFStringRef path = CFURLCopyFileSystemPath(view.mCocoaAUViewBundleLocation, kCFURLPOSIXPathStyle);
    ASSERT_TRUE(CFStringGetCString(path, text, sizeof text, kCFStringEncodingUTF8));
    // An absolute path, as the host needs to load the bundle from wherever it runs.
    EXPECT_EQ(text[0], '/');
    CFRelease(path);
    // The host owns the location and class name it gets from this property and has to release
    // them.
    CFRelease(view.mCocoaAUViewBundleLocation);
    CFRelease(view.mCocoaAUViewClass[0]);
}

TEST_F(AUHostPropertyTest, HostIdentifierNamesTheHostProduct)
{
    openUnit();
    char text[256];
    // Before a host has identified itself, a fixed name is given.
    ASSERT_EQ(adapter().CB_getHostProductString(text), 1);
    EXPECT_STREQ(text, "com.TarsisAU");

    struct Case
    {
        const char* utf8;
        const char* expected;
    };
    // The two UTF-8 bytes C3 A9 become the single byte E9. The euro sign, E2 82 AC, has no place
    // in Latin 1, so that whole name comes out empty.
    const Case cases[] = {
        {"Logic Pro", "Logic Pro"},
        {"Caf\xC3\xA9 DAW", "Caf\xE9 DAW"},   // handed out in ISO Latin 1
        {"\xE2\x82\xAC DAW", ""},             // not convertible: empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, c.utf8, kCFStringEncodingUTF8);
        const AUHostVersionIdentifier identifier = {name, 0x0A0000};
        ASSERT_EQ(host->set(kAudioUnitProperty_AUHostIdentifier, kAudioUnitScope_Global, 0, identifier),
                  noErr);
        // One reference is the test's own and one is the unit's. After the release below, the
        // unit's reference alone keeps the string alive for the query.
        EXPECT_EQ(CFGetRetainCount(name), 2);   // the unit keeps its own reference
        CFRelease(name);
        // The answer is 1 even for the name that cannot be converted; the text is then overwritten
        // with an empty string, so the previous case's name does not linger.
        ASSERT_EQ(adapter().CB_getHostProductString(text), 1);
        EXPECT_STREQ(text, c.expected);
    }
    // Four bytes cannot hold the structure's string pointer and version.
    EXPECT_EQ(AudioUnitSetProperty(host->unit(), kAudioUnitProperty_AUHostIdentifier, kAudioUnitScope_Global,
                                   0, text, 4),
              kAudioUnitErr_InvalidPropertyValue);
}

TEST_F(AUHostPropertyTest, CallbackAnswers)
{
    openUnit();
    char text[256];
    EXPECT_EQ(adapter().CB_getHostVendorString(text), 1);
    EXPECT_STREQ(text, "TARSIS_AUWRAPPER");
    EXPECT_EQ(adapter().CB_getHostVendorVersion(), 0);
    EXPECT_EQ(adapter().CB_getHostedPluginType(), 4);
    // The type number 4 must be the one that the shared name table calls AU.
    EXPECT_STREQ(Tarsis::getHostedPluginTypeString(adapter().CB_getHostedPluginType()), "AU");
    EXPECT_EQ(adapter().CB_updateHostDisplay(), 1);
}

TEST_F(AUHostPropertyTest, LatencyIsReportedInSecondsAndAnnouncedFromTheMainLoop)
{
    openUnit();
    host->mEvents.clear();
    host->mPropertyNotices.clear();
    // The latency is given in samples, and success is 0 here, unlike the 1 that the host string
    // calls return.
    EXPECT_EQ(probe().getCallback()->CB_setOutputLatency(441), 0);
    Float64 latency = 0.0;
    ASSERT_EQ(host->get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latency), noErr);
    // 441 samples / 44100 Hz = 0.01 s, readable before the announcement has gone out.
    EXPECT_DOUBLE_EQ(latency, 0.01);
    EXPECT_TRUE(host->mEvents.empty());   // the main loop's next tick announces it
    host->runMainLoop(60);
    ASSERT_EQ(host->mEvents.size(), 1u);
    EXPECT_EQ(host->mEvents[0].mEventType, kAudioUnitEvent_PropertyChange);
    EXPECT_EQ(host->mEvents[0].mArgument.mProperty.mPropertyID, kAudioUnitProperty_Latency);
    ASSERT_EQ(host->mPropertyNotices.size(), 1u);
    // Event listeners are told of the latency itself, property listeners of the parameter list.
    EXPECT_EQ(host->mPropertyNotices[0].id, kAudioUnitProperty_ParameterList);
}

// A latency or range change raised while rendering is announced from the main loop, not from Render.
TEST_F(AUHostPropertyTest, ChangesRaisedWhileRenderingAreAnnouncedFromTheMainLoop)
{
    openAndInitialise();
    host->mEvents.clear();
    host->mPropertyNotices.clear();
    // Set before the render so that the probe raises the change from inside its processing.
    probe().mLatencyToReport = 882;
    ASSERT_EQ(host->render(256), noErr);
    EXPECT_TRUE(host->mEvents.empty());
    EXPECT_TRUE(host->mPropertyNotices.empty());
    host->runMainLoop(60);
    ASSERT_EQ(host->mEvents.size(), 1u);
    EXPECT_EQ(host->mEvents[0].mArgument.mProperty.mPropertyID, kAudioUnitProperty_Latency);
    ASSERT_EQ(host->mPropertyNotices.size(), 1u);   // once, for both kinds
    EXPECT_EQ(host->mPropertyNotices[0].id, kAudioUnitProperty_ParameterList);
    Float64 latency = 0.0;
    ASSERT_EQ(host->get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latency), noErr);
    // 882 samples / 44100 Hz = 0.02 s.
    EXPECT_DOUBLE_EQ(latency, 0.02);

    // A closed unit's timer is gone with it.
    host->close();
    // Finished means that the mode has no source or timer left to wait for; a leftover timer would
    // give another result.
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.0, false), kCFRunLoopRunFinished);
}

}   // namespace AUTestHost
