// Saving and restoring the class-info dictionary through the host.
#include "AUHostFixture.h"

#include "TarsisFactory.h"

#include <cstring>
#include <functional>

namespace AUTestHost {

using Tarsis::TarsisAU;

namespace {

// Checks how the unit's class-info property is written and read back, with the probe instance as
// the plug-in behind it. The free helpers build and read CoreFoundation values, the fixture's save
// and restore go through the host's property calls, and valid builds a dictionary that restores
// cleanly. A test typically alters the dictionary or the probe's settings, then compares the
// status, the calls the probe logged and the preset name a later save gives. The probe's log
// accumulates, so a test empties it with takeCalls before the step it measures.
CFNumberRef number(SInt32 value)
{
    return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
}

SInt32 readNumber(CFDictionaryRef dictionary, const char* key)
{
    // The lookup lends the value without adding a reference, so nothing is released here.
    auto value = static_cast<CFNumberRef>(CFDictionaryGetValue(dictionary, MacOS::constantString(key)));
    // A missing key returns this number, which no expectation here uses, so the caller's own
    // comparison fails as well.
    SInt32 out = -12345;
    EXPECT_NE(value, nullptr) << key;
    if (value != nullptr) {
        EXPECT_EQ(CFGetTypeID(value), CFNumberGetTypeID()) << key;
        CFNumberGetValue(value, kCFNumberSInt32Type, &out);
    }
    return out;
}

std::string readText(CFDictionaryRef dictionary, const char* key)
{
    auto value = static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, MacOS::constantString(key)));
    char text[256] = {};
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID() ||
        !CFStringGetCString(value, text, sizeof text, kCFStringEncodingUTF8)) {
        return "<none>";
    }
    return text;
}

// Sets key to a value made for the test, taking over its reference; null removes the key.
void put(CFMutableDictionaryRef dictionary, const char* key, CFTypeRef value)
{
    if (value == nullptr) {
        CFDictionaryRemoveValue(dictionary, MacOS::constantString(key));
        return;
    }
    // The dictionaries from valid retain their values, so after the release below the dictionary
    // is the only owner.
    CFDictionarySetValue(dictionary, MacOS::constantString(key), value);
    CFRelease(value);
}

CFTypeRef text(const char* value)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, value, kCFStringEncodingUTF8);
}

CFTypeRef data(const char* value)
{
    // The length leaves out the terminator: "mix50" becomes 5 bytes, and "" becomes an empty data
    // object, which is not the same as a missing key.
    return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(value),
                        CFIndex(std::strlen(value)));
}

}   // namespace

class AUHostStateTest : public AUHostFixture
{
protected:
    CFMutableDictionaryRef save(OSStatus expected = noErr)
    {
        // Starts as null so that a failed get shows in the result too; on success the caller owns
        // the dictionary and must release it.
        CFPropertyListRef state = nullptr;
        EXPECT_EQ(host->get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, state), expected);
        return const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(state));
    }

    OSStatus restore(CFPropertyListRef state)
    {
        // The property's value is the reference itself, so set passes the address and size of this
        // pointer, not the dictionary's contents.
        return host->set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, state);
    }

    // A dictionary as this unit saves it: version 0, the name, data "mix50", program 3.
    CFMutableDictionaryRef valid(const char* name = "Bright")
    {
        // Capacity 0 sets no limit on the entries. The CFType callbacks retain the values and
        // compare keys by content, so a key built from the same text finds its entry.
        CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
            kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        put(dictionary, "version", number(0));
        put(dictionary, "type", number(SInt32(makeFourCharCode("aufx"))));
        put(dictionary, "subtype", number(SInt32(getPluginID())));
        put(dictionary, "manufacturer", number(SInt32(makeFourCharCode("qAud"))));
        put(dictionary, "name", text(name));
        put(dictionary, "data", data("mix50"));
        put(dictionary, "program", number(3));
        return dictionary;
    }
};

TEST_F(AUHostStateTest, SaveWritesEveryKeyInItsKind)
{
    openUnit();
    // Set on the probe directly, so the 2 in the saved dictionary has to come from the plug-in.
    probe().setProgram(2);
    CFMutableDictionaryRef state = save();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(CFGetRetainCount(state), 1);   // the host's to release
    // The six reads below and the data chunk account for all seven keys, so the count rules out an
    // extra one.
    EXPECT_EQ(CFDictionaryGetCount(state), 7);
    EXPECT_EQ(readNumber(state, "version"), 0);
    EXPECT_EQ(readNumber(state, "type"), SInt32(makeFourCharCode("aufx")));
    EXPECT_EQ(readNumber(state, "subtype"), SInt32(getPluginID()));
    EXPECT_EQ(readNumber(state, "manufacturer"), SInt32(makeFourCharCode("qAud")));
    EXPECT_EQ(readText(state, "name"), "untitled");
    EXPECT_EQ(readNumber(state, "program"), 2);
    auto chunk = static_cast<CFDataRef>(CFDictionaryGetValue(state, CFSTR("data")));
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(chunk)), size_t(CFDataGetLength(chunk))),
        "probe-chunk");
    CFRelease(state);
}

TEST_F(AUHostStateTest, EmptyAndBrokenChunks)
{
    openUnit();
    // The probe reads this setting at each save, so it can change while the unit is open. An empty
    // chunk is answered as a null pointer with length 0, and the save must still succeed without
    // the data key.
    gProbe.chunk = "";
    CFMutableDictionaryRef state = save();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(CFDictionaryContainsKey(state, CFSTR("data")));
    EXPECT_TRUE(CFDictionaryContainsKey(state, CFSTR("program")));
    CFRelease(state);

    struct Case
    {
        const char* name;
        std::string chunk;
        long length;
    };
    // With -5 the probe answers a real pointer and a negative length; with 10 it answers a null
    // pointer and a positive length.
    const Case cases[] = {
        {"negative length", "abc", -5},
        {"length without bytes", "abc", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gProbe.chunk = c.chunk;
        gProbe.chunkLengthOverride = c.length;
        EXPECT_EQ(save(-1), nullptr);
    }
}

TEST_F(AUHostStateTest, RoundTripRestoresNameChunkAndProgram)
{
    openUnit();
    CFMutableDictionaryRef state = valid();
    probe().takeCalls();
    host->mPropertyNotices.clear();
    ASSERT_EQ(restore(state), noErr);
    // Comparing the whole log fixes the order, chunk before program, and rules out any further
    // call.
    EXPECT_EQ(probe().takeCalls(), (std::vector<std::string>{"setBankDataChunk mix50", "setProgram 3"}));
    ASSERT_EQ(host->mPropertyNotices.size(), 2u);
    EXPECT_EQ(host->mPropertyNotices[0].id, kAudioUnitProperty_CurrentPreset);
    EXPECT_EQ(host->mPropertyNotices[1].id, kAudioUnitProperty_PresentPreset);
    // A state load is no edit gesture: the host's view of the parameter stays.
    EXPECT_FLOAT_EQ(probe().plain(kMix), 50.0f);
    // 0.5 stands for 100 in the mix range of 0 to 200, the value before the load, while the probe
    // itself now holds 50.
    EXPECT_FLOAT_EQ(parameter(kMix), 0.5f);
    CFRelease(state);

    // The restored dictionary is already released and the chunk differs, so the name below must be
    // one the unit kept for itself.
    gProbe.chunk = "saved-again";
    CFMutableDictionaryRef again = save();
    EXPECT_EQ(readText(again, "name"), "Bright");
    CFRelease(again);
}

TEST_F(AUHostStateTest, MissingAndMistypedKeys)
{
    struct Case
    {
        const char* name;
        // Edits a fresh dictionary from valid just before it is restored, so each case differs
        // from the intact one in a single key.
        std::function<void(CFMutableDictionaryRef)> damage;
        OSStatus expected;
        std::vector<std::string> calls;
        const char* presetName;   // what a save answers afterwards
    };
    const std::vector<std::string> none;
    const std::vector<std::string> all = {"setBankDataChunk mix50", "setProgram 3"};
    const std::vector<std::string> chunkOnly = {"setBankDataChunk mix50"};
    const std::vector<std::string> programOnly = {"setProgram 3"};
    // The cases show the order of a restore. A bad version, subtype or manufacturer is refused
    // before the plug-in is called. A refused chunk keeps the name "Earlier", but a bad program
    // fails after the chunk and the name "Bright" have been taken. The subtype given as data holds
    // the right four characters, so only its kind is wrong.
    const Case cases[] = {
        {"intact", [](CFMutableDictionaryRef) {}, noErr, all, "Bright"},
        {"version 4097", [](CFMutableDictionaryRef d) { put(d, "version", number(4097)); }, noErr, all,
         "Bright"},
        {"version 1", [](CFMutableDictionaryRef d) { put(d, "version", number(1)); }, -10851, none,
         "Earlier"},
        {"version missing", [](CFMutableDictionaryRef d) { put(d, "version", nullptr); }, -10851, none,
         "Earlier"},
        {"version as text", [](CFMutableDictionaryRef d) { put(d, "version", text("0")); }, -10851, none,
         "Earlier"},
        {"another subtype", [](CFMutableDictionaryRef d) { put(d, "subtype", number(0x41424344)); }, -10851,
         none, "Earlier"},
        {"subtype as data", [](CFMutableDictionaryRef d) { put(d, "subtype", data("Qprb")); }, -10851, none,
         "Earlier"},
        {"another manufacturer", [](CFMutableDictionaryRef d) { put(d, "manufacturer", number(1)); }, -10851,
         none, "Earlier"},
        {"manufacturer missing", [](CFMutableDictionaryRef d) { put(d, "manufacturer", nullptr); }, -10851,
         none, "Earlier"},
        {"type missing", [](CFMutableDictionaryRef d) { put(d, "type", nullptr); }, noErr, all, "Bright"},
        {"name missing", [](CFMutableDictionaryRef d) { put(d, "name", nullptr); }, noErr, all, "untitled"},
        {"name as number", [](CFMutableDictionaryRef d) { put(d, "name", number(7)); }, noErr, all,
         "untitled"},
        {"data missing", [](CFMutableDictionaryRef d) { put(d, "data", nullptr); }, noErr, programOnly,
         "Bright"},
        {"data as text", [](CFMutableDictionaryRef d) { put(d, "data", text("mix50")); }, noErr, programOnly,
         "Bright"},
        {"data empty", [](CFMutableDictionaryRef d) { put(d, "data", data("")); }, noErr, programOnly,
         "Bright"},
        {"data the plug-in refuses",
         [](CFMutableDictionaryRef d) { put(d, "data", data("damaged")); },
         -10851,
         {"setBankDataChunk refused"},
         "Earlier"},
        {"program missing", [](CFMutableDictionaryRef d) { put(d, "program", nullptr); }, -10851, chunkOnly,
         "Bright"},
        {"program as text", [](CFMutableDictionaryRef d) { put(d, "program", text("3")); }, -10851, chunkOnly,
         "Bright"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openUnit();
        // A refused dictionary leaves the state restored before it.
        CFMutableDictionaryRef earlier = valid("Earlier");
        ASSERT_EQ(restore(earlier), noErr);
        CFRelease(earlier);
        CFMutableDictionaryRef state = valid();
        c.damage(state);
        // The earlier restore logged the same two calls, which would otherwise come first in the
        // comparison below.
        probe().takeCalls();
        EXPECT_EQ(restore(state), c.expected);
        EXPECT_EQ(probe().takeCalls(), c.calls);
        CFRelease(state);
        CFMutableDictionaryRef saved = save();
        EXPECT_EQ(readText(saved, "name"), c.presetName);
        CFRelease(saved);
        // The next case opens a new unit, so no name or program carries over from this one.
        host->close();
    }
}

TEST_F(AUHostStateTest, NullAndNonDictionaryStates)
{
    openUnit();
    EXPECT_EQ(restore(nullptr), kAudioUnitErr_InvalidParameter);
    CFTypeRef notADictionary = text("state");
    EXPECT_EQ(restore(notADictionary), kAudioUnitErr_InvalidPropertyValue);
    CFRelease(notADictionary);
    // Called on the adapter directly, because the host's get always passes a valid address for the
    // result.
    EXPECT_EQ(adapter().SaveState(nullptr), kAudioUnitErr_InvalidParameter);
    // Only the construction's calls reached the plug-in.
    EXPECT_EQ(probe().takeCalls(),
              (std::vector<std::string>{"setSampleRate 44100", "setBlockSize 1024", "resume"}));
}

}   // namespace AUTestHost
