// The instance defaults, callback forwarding, MIDI decoding and the factory.
#include "TarsisOS.h"
#include "CPassThroughInstance.h"
#include "TarsisFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tarsis;
using TarsisTest::CPassThroughInstance;

namespace {

// Records what the instance tells the host.
class RecordingCallback : public TarsisCallback
{
public:
    // The overrides that return a result pass on record's 1, which lets a test tell a forwarded
    // call from the 0 an instance returns without a callback.
    int CB_setNumStereoInputs(int count) override { return record("inputs", count); }
    int CB_setNumStereoOutputs(int count) override { return record("outputs", count); }
    int CB_setOutputLatency(int samples) override { return record("latency", samples); }
    int CB_beginEdit(int index) override { return record("begin", index); }
    int CB_endEdit(int index) override { return record("end", index); }
    void CB_performEdit(int index, float value) override
    {
        record("perform", index);
        // The log line holds the index alone, so the value is kept separately for tests that check
        // the scaling.
        mLastValue = value;
    }
    void CB_giveHostIdleTime() override { record("idle", 0); }
    // Differs from the tempo of 10 that an instance reports without a callback, so the two sources
    // cannot be confused.
    float CB_getHostTempo() override { return 133.0f; }
    int CB_getHostedPluginType() const override { return mType; }

    int record(const std::string& what, int value)
    {
        // Builds entries such as "latency 128", so one vector comparison checks the calls, their
        // arguments and their order.
        mCalls.push_back(what + " " + std::to_string(value));
        return 1;
    }

    std::vector<std::string> mCalls;
    float mLastValue = -1.0f;
    int mType = 2;
};

// Builds an undecoded event: just the delta and the three bytes are set, while type, channel, note
// and the other decoded fields keep their defaults until processMidiEventList fills them.
TarsisMidiEvent raw(int delta, int status, int data1, int data2)
{
    TarsisMidiEvent event;
    event.deltaFrames = delta;
    event.status = static_cast<uint8_t>(status);
    event.data1 = static_cast<uint8_t>(data1);
    event.data2 = static_cast<uint8_t>(data2);
    return event;
}

}   // namespace

// Pins the state a host sees before it configures anything, using the base class itself and no
// callback.
TEST(TarsisOSTest, FreshInstanceDefaults)
{
    TarsisOS instance(nullptr);
    EXPECT_EQ(instance.getSampleRate(), 44100.0f);
    EXPECT_EQ(instance.getBlockSize(), 0);
    EXPECT_EQ(instance.getOutputLatency(), 0);
    EXPECT_EQ(instance.getNumInputBuses(), 1);
    EXPECT_EQ(instance.getNumOutputBuses(), 1);
    EXPECT_EQ(instance.getCurrentProgram(), 0);
    EXPECT_FALSE(instance.getBypass());
    EXPECT_EQ(instance.getParameterCount(), 0);
    EXPECT_EQ(instance.getParameterCount_automateable(), 0);
    EXPECT_EQ(instance.getDesiredProcessBlockSize(), -1);
    EXPECT_EQ(instance.getTailSize(), 0);
    EXPECT_EQ(instance.getEditor(), nullptr);
    EXPECT_EQ(instance.getBusInformation().inputCount, 0);
    EXPECT_EQ(instance.getAutomationSyncResoltution(), kAutomationSyncOff);
    // Starts as null so the test can see that a bank of size 0 hands out no memory.
    char* chunk = nullptr;
    EXPECT_EQ(instance.getBankDataChunk(&chunk), 0);
    EXPECT_EQ(chunk, nullptr);
    // Filled beforehand, so an empty string afterwards proves that getProgramName wrote a
    // terminator and did not just return 0.
    char name[8] = "xyz";
    EXPECT_EQ(instance.getProgramName(name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(instance.getProgramNameIndexed(0, name));
}

// A null callback is allowed: values are still stored in the instance, queries give fallbacks, and
// the edit and idle calls simply return.
TEST(TarsisOSTest, WithoutCallbackNothingIsForwarded)
{
    TarsisOS instance(nullptr);
    // The result 0 reports that nobody was told about the latency, yet the new value is kept, as
    // the next check shows.
    EXPECT_EQ(instance.setOutputLatency(64), 0);
    EXPECT_EQ(instance.getOutputLatency(), 64);
    EXPECT_EQ(instance.getCurrentHostTempo(), 10.0f);
    EXPECT_STREQ(instance.getHostedPluginType(), "NO_CALLBACK");
    instance.setNumInputBuses(3);
    EXPECT_EQ(instance.getNumInputBuses(), 3);
    instance.beginEdit(1);
    instance.giveHostIdleTime();
}

TEST(TarsisOSTest, ForwardsToTheCallback)
{
    RecordingCallback host;
    TarsisOS instance(&host);
    // The host is told channels, two for each stereo bus: three input buses arrive as 6 and two
    // output buses as 4.
    instance.setNumInputBuses(3);
    instance.setNumOutputBuses(2);
    EXPECT_EQ(instance.setOutputLatency(128), 1);
    instance.beginEdit(4);
    instance.performEdit(4, 0.25f);
    instance.endEdit(4);
    instance.giveHostIdleTime();
    EXPECT_EQ(host.mCalls, (std::vector<std::string>{"inputs 6", "outputs 4", "latency 128", "begin 4",
                                                     "perform 4", "end 4", "idle 0"}));
    EXPECT_EQ(instance.getCurrentHostTempo(), 133.0f);
}

// Types outside 0..6 give an empty text, while type 0 has a text of its own, "-".
TEST(TarsisOSTest, HostedPluginTypeTexts)
{
    const std::pair<int, const char*> cases[] = {{0, "-"},      {1, "VST2"}, {2, "VST3"},
                                                 {3, "RTAS"},   {4, "AU"},   {5, "AAX"},
                                                 {6, "Tarsis"}, {7, ""},     {-1, ""}};
    RecordingCallback host;
    TarsisOS instance(&host);
    for (const auto& [type, text] : cases) {
        SCOPED_TRACE(type);
        // The type changes under a living instance, so getHostedPluginType has to ask the callback
        // each time and must not cache the first answer.
        host.mType = type;
        EXPECT_STREQ(instance.getHostedPluginType(), text);
    }
}

// Bypass on suspends and bypass off resumes, which gives the first "sr". The reset does both in
// turn for the second pair, and the instance ends up not bypassed.
TEST(TarsisOSTest, BypassSuspendsAndResumes)
{
    struct Counting : TarsisOS
    {
        Counting() : TarsisOS(nullptr) {}
        void suspend() override { calls += "s"; }
        void resume() override { calls += "r"; }
        std::string calls;
    } instance;
    instance.setBypass(true);
    instance.setBypass(false);
    instance.reset();
    EXPECT_EQ(instance.calls, "srsr");
    EXPECT_FALSE(instance.getBypass());
}

// The overloads that take a property look up its automation index first and drop the call when
// there is none. Hence the mode parameter and the null pointer leave no trace in the log.
TEST(TarsisOSTest, EditGesturesForwardOnlyAutomatableParameters)
{
    RecordingCallback host;
    CPassThroughInstance instance(&host);
    ParameterProperty* gain = instance.getParameterProperty(TarsisTest::kGain);
    ParameterProperty* mode = instance.getParameterProperty(TarsisTest::kMode);
    // Sets the value in the parameter's own range; the host later receives it scaled to 0..1, here
    // 0.5 / 2 = 0.25.
    gain->setValue(0.5f);
    instance.beginEdit(gain);
    instance.performEdit(gain);
    instance.endEdit(gain);
    instance.beginEdit(mode);
    instance.performEdit(mode);
    instance.endEdit(mode);
    instance.beginEdit(static_cast<ParameterProperty*>(nullptr));
    EXPECT_EQ(host.mCalls, (std::vector<std::string>{"begin 0", "perform 0", "end 0"}));
    EXPECT_FLOAT_EQ(host.mLastValue, 0.25f);   // 0.5 on a 0..2 range
}

// The gain is the first automatable parameter and gets index 0. A parameter that is not
// automatable and a null pointer both give -1.
TEST(TarsisOSTest, AutomationIndexByNumericID)
{
    CPassThroughInstance instance(nullptr);
    EXPECT_EQ(instance.getAutomationIndex(instance.getParameterProperty(TarsisTest::kGain)), 0);
    EXPECT_EQ(instance.getAutomationIndex(instance.getParameterProperty(TarsisTest::kMode)), -1);
    EXPECT_EQ(instance.getAutomationIndex(nullptr), -1);
}

TEST(TarsisOSTest, MidiDecodingTable)
{
    struct Case
    {
        const char* what;
        int status, data1, data2;
        int type, channel, note, controller;
        // The status byte may be rewritten during decoding: a note on with velocity 0 on channel 5
        // goes from 0x95 to 0x80, while the channel field still says 5.
        uint8_t statusAfter;
        float velocity, value;
    };
    // Pitch bend joins the two 7-bit bytes and subtracts the centre 8192: bytes 2 and 64 give 64 *
    // 128 + 2 - 8192 = 2, divided by 8152. An offset of 1 counts as 0. The lowest bend would be
    // -8192 / 8152 and is held at -1, whereas the highest stays at 8191 / 8152, slightly above 1.
    // Note and controller data lose their top bit, so 0xBC becomes 60. Controllers 123 and 120
    // turn into event types of their own.
    const Case cases[] = {
        {"note on", 0x93, 60, 127, 144, 3, 60, 0, 0x93, 1.0f, 0.0f},
        {"note on velocity 0 is a note off", 0x95, 61, 0, 128, 5, 61, 0, 0x80, 0.0f, 0.0f},
        {"note off", 0x80, 62, 64, 128, 0, 62, 0, 0x80, 64.0f / 127.0f, 0.0f},
        {"data bytes are masked", 0x90, 0xBC, 0xFF, 144, 0, 60, 0, 0x90, 1.0f, 0.0f},
        {"controller", 0xB1, 7, 127, 176, 1, 0, 7, 0xB1, 0.0f, 1.0f},
        {"all notes off", 0xB0, 123, 0, 65281, 0, 0, 123, 0xB0, 0.0f, 0.0f},
        {"all sound off", 0xBF, 120, 0, 65282, 15, 0, 120, 0xBF, 0.0f, 0.0f},
        {"pitch bend up", 0xE0, 127, 127, 224, 0, 0, 0, 0xE0, 0.0f, 8191.0f / 8152.0f},
        {"pitch bend down", 0xE0, 0, 0, 224, 0, 0, 0, 0xE0, 0.0f, -1.0f},
        {"pitch bend dead zone", 0xE0, 1, 64, 224, 0, 0, 0, 0xE0, 0.0f, 0.0f},
        {"pitch bend just outside", 0xE0, 2, 64, 224, 0, 0, 0, 0xE0, 0.0f, 2.0f / 8152.0f},
        {"other status keeps its type", 0xA0, 60, 10, 0, 0, 0, 0, 0xA0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh instance for each case keeps its event record down to the one event under test.
        CPassThroughInstance instance(nullptr);
        std::vector<TarsisMidiEvent> events{raw(0, c.status, c.data1, c.data2)};
        instance.processMidiEventList(events);
        // Has to stop the test on failure, because the next line takes a reference to the first
        // element.
        ASSERT_EQ(instance.mMidi.size(), 1u);
        const TarsisMidiEvent& e = instance.mMidi[0];
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.channel, c.channel);
        EXPECT_EQ(e.note, c.note);
        EXPECT_EQ(e.controller, c.controller);
        EXPECT_EQ(e.status, c.statusAfter);
        EXPECT_FLOAT_EQ(e.velocity, c.velocity);
        EXPECT_FLOAT_EQ(e.value, c.value);
    }
}

// Events that arrive with a type already set carry a status of 0 here, so their type cannot come
// from the status byte. The rules for velocity 0 and for controller 123 must still apply to them.
TEST(TarsisOSTest, PreTypedEventsGetTheFollowUpRules)
{
    CPassThroughInstance instance(nullptr);
    TarsisMidiEvent noteOn = raw(0, 0x00, 60, 0);
    noteOn.type = kMidiEventNoteOn;   // velocity field 0
    // The controller number is given in data1 alone, so the follow-up rule has to take it from
    // there.
    TarsisMidiEvent controller = raw(0, 0x00, 123, 0);
    controller.type = kMidiEventController;
    std::vector<TarsisMidiEvent> events{noteOn, controller};
    instance.processMidiEventList(events);
    ASSERT_EQ(instance.mMidi.size(), 2u);
    // The controller was second in the list; becoming an all notes off event also moves it ahead
    // of the note with the same delta.
    EXPECT_EQ(instance.mMidi[0].type, kMidiEventAllNotesOff);   // moved in front: same delta
    EXPECT_EQ(instance.mMidi[1].type, kMidiEventNoteOff);
    EXPECT_EQ(instance.mMidi[1].status, 0x80);
}

// Moving the event to the front of its delta group keeps it from silencing notes that start at the
// same frame. It passes 60 and 61 at delta 5 but not 40 at delta 2, and the notes keep their
// order.
TEST(TarsisOSTest, AllNotesOffMovesInFrontOfEarlierEventsWithTheSameDelta)
{
    CPassThroughInstance instance(nullptr);
    std::vector<TarsisMidiEvent> events{raw(2, 0x90, 40, 100), raw(5, 0x90, 60, 100), raw(5, 0x90, 61, 100),
                                        raw(5, 0xB0, 123, 0), raw(7, 0x90, 62, 100)};
    instance.processMidiEventList(events);
    std::vector<std::pair<int, int>> order;   // (delta, type or note)
    for (const TarsisMidiEvent& e : instance.mMidi) {
        // The marker -1 stands for the all notes off event, as no note number can be negative.
        order.emplace_back(e.deltaFrames, e.type == kMidiEventAllNotesOff ? -1 : e.note);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 40}, {5, -1}, {5, 60}, {5, 61}, {7, 62}}));
}

TEST(TarsisFactoryTest, DescriptionAndInstancesIgnoringTheID)
{
    TarsisPluginList list;
    getTarsisPluginList(list);
    // The second call on the same list must leave one entry, so callers may ask again without
    // clearing it first.
    getTarsisPluginList(list);   // rebuilt, not appended
    ASSERT_EQ(list.count(), 1);
    const TarsisFX_Description& d = *list[0];
    EXPECT_EQ(d.pluginID, getPluginID());
    EXPECT_STREQ(d.name, "Quarvo Passthrough");
    EXPECT_STREQ(d.suiteName, "Ostrander Producer Suite");
    EXPECT_STREQ(d.vendor, "Ostrander");
    EXPECT_EQ(d.numInputs, 1);
    EXPECT_EQ(d.numOutputs, 1);
    EXPECT_EQ(d.numPrograms, 1);
    EXPECT_STREQ(d.versionText, "1.0.9");
    EXPECT_EQ(d.pluginType, kPluginTypeEffect);
    EXPECT_FALSE(d.hasSideChain);
    // Matches the text "1.0.9": the 1 sits at bit 16 and the 9 in the lowest bits.
    EXPECT_EQ(d.versionNumber, 0x10009);
    EXPECT_EQ(d.numMidiChannels, 0);

    // The factory hands over ownership, hence the smart pointers. The IDs 1 and 999 differ from
    // the plugin's own and must still give two separate instances.
    std::unique_ptr<TarsisOS> first(createTarsisInstance(nullptr, 1));
    std::unique_ptr<TarsisOS> second(createTarsisInstance(nullptr, 999));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    // The base class reports 0 parameters, so this count shows that the factory built the test
    // instance.
    EXPECT_EQ(second->getParameterCount(), TarsisTest::kNumParams);
}

// Handing an editor to setEditor gives up ownership: the instance deletes it in its destructor, so
// the caller must not.
TEST(TarsisOSTest, OwnsAndDeletesItsEditor)
{
    struct Editor : IPluginEditor
    {
        explicit Editor(bool& deleted) : mDeleted(deleted) {}
        ~Editor() override { mDeleted = true; }
        bool isOpen() override { return false; }
        void idle() override {}
        // Refers to a flag outside the editor, so the deletion can still be checked once the
        // object is gone.
        bool& mDeleted;
    };
    bool deleted = false;
    {
        // The inner block ends the instance's life before the flag is checked; the flag is
        // declared outside it because the editor's destructor writes to it.
        TarsisOS instance(nullptr);
        instance.setEditor(new Editor(deleted));
    }
    EXPECT_TRUE(deleted);
}
