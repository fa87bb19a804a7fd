// The VST 2 layer as a host meets it: the AEffect record, the dispatcher's routing and default
// answers, the editor opcodes and the host calls.
#include "AudioEffectX.h"
#include "Vst2Strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Plays the host against the VST 2 layer: calls go in through the function pointers of the AEffect
// record, and whatever the effect asks of its host comes back to recordingMaster, which logs a
// HostCall and returns a canned answer. The test effect and editor note what reached them in plain
// members. The fixture builds a new effect for each test, and effClose is what deletes it,
// together with its editor. TearDown therefore sends effClose unless the test has already done so.
struct HostCall
{
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    std::string text;
};

// The log and the canned time are globals because the host callback is a plain function with no
// fixture to reach. SetUp clears the log, and tests that count calls clear it again just before
// the calls they mean.
std::vector<HostCall> gHostCalls;
VstTimeInfo gTime{};
bool gHasTime = true;

VstIntPtr recordingMaster(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float)
{
    HostCall call{opcode, index, value, {}};
    // The pointer is read as text for this opcode alone; for the product string it is a buffer to
    // be filled, with nothing in it to read yet.
    if (opcode == audioMasterCanDo && ptr) {
        call.text = static_cast<const char*>(ptr);
    }
    gHostCalls.push_back(call);
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetTime:
        // The record's address travels as an integer, and 0 means that the host has no time to
        // offer, which getTimeInfo() hands on as a null pointer.
        return gHasTime ? reinterpret_cast<VstIntPtr>(&gTime) : 0;
    case audioMasterGetProductString:
        // Copies ten bytes with the terminator and no length check, so the caller's buffer must
        // hold at least that many.
        std::strcpy(static_cast<char*>(ptr), "Test Host");
        return 1;
    case audioMasterCanDo:
        // 1 means yes and -1 a definite no, as distinct from 0 for "don't know". The test checks
        // that both values come through canHostDo() unchanged.
        return std::strcmp(static_cast<const char*>(ptr), "shellCategory") == 0 ? 1 : -1;
    default:
        return 0;
    }
}

// Leaves opening and closing to AEffEditor, so isOpen() in the tests reports the base class's own
// state. The destroyed flag belongs to the test and must outlive the editor, since it is read
// after the editor is gone.
class CTestEditor : public AEffEditor
{
public:
    explicit CTestEditor(AudioEffect* effect, bool* destroyed) : AEffEditor(effect), mDestroyed(destroyed) {}
    ~CTestEditor() override { *mDestroyed = true; }

    bool getRect(ERect** rect) override
    {
        *rect = &mRect;
        return true;
    }
    void idle() override { ++idleCalls; }
    // Answers true where onKeyUp answers false, so the test can see that the dispatcher returns
    // the editor's own answer and not a fixed one.
    bool onKeyDown(VstKeyCode& key) override
    {
        lastKey = key;
        return true;
    }
    bool onKeyUp(VstKeyCode& key) override
    {
        lastKey = key;
        return false;
    }

    // The order is top, left, bottom, right, so this is 300 high and 400 wide.
    ERect mRect{0, 0, 300, 400};
    VstKeyCode lastKey{};
    int idleCalls = 0;
    bool* mDestroyed;
};

class CTestEffect : public AudioEffectX
{
public:
    // Three programs and two parameters; the tests rely on these counts, for instance on 2 being
    // the last valid program.
    CTestEffect(bool* destroyed) : AudioEffectX(recordingMaster, 3, 2), mDestroyed(destroyed) {}
    ~CTestEffect() override { *mDestroyed = true; }

    void processReplacing(float**, float**, VstInt32 frames) override { lastFrames = frames; }
    void setParameter(VstInt32 index, float value) override
    {
        lastIndex = index;
        lastValue = value;
    }
    // The result depends on the index alone, so a test can tell which index arrived: 2 gives 0.5.
    float getParameter(VstInt32 index) override { return index * 0.25f; }
    void getParameterName(VstInt32, char* text) override { vstCopyText(text, "Cutoff", kVstMaxParamStrLen); }
    // Calls the base so that the program number is really stored for effGetProgram; the counter
    // shows how many requests got past the dispatcher's range check.
    void setProgram(VstInt32 program) override
    {
        AudioEffectX::setProgram(program);
        ++programSets;
    }
    void suspend() override { ++suspends; }
    // strcmp needs a real string, so a null text has to be answered by the dispatcher before it
    // gets here; the routing test sends one and expects 0.
    VstInt32 canDo(const char* text) override
    {
        return std::strcmp(text, "receiveVstMidiEvent") == 0 ? 1 : 0;
    }

    VstInt32 lastFrames = 0;
    VstInt32 lastIndex = -1;
    float lastValue = 0.0f;
    int programSets = 0;
    int suspends = 0;
    bool* mDestroyed;
};

class AudioEffectXTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHostCalls.clear();
        gHasTime = true;
        effect = new CTestEffect(&effectDestroyed);
        // The record belongs to the effect, so this pointer is dead once effClose has run.
        e = effect->getAeffect();
    }
    void TearDown() override
    {
        // A test may have closed the effect itself; calling through its record again would then
        // use freed memory.
        if (!effectDestroyed) {
            e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
        }
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f)
    {
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }

    bool effectDestroyed = false;
    CTestEffect* effect = nullptr;
    AEffect* e = nullptr;
};

}   // namespace

TEST(Vst2LayoutTest, RecordsHaveTheHostsSizes)
{
    // The sizes hosts allocate for these records.
    EXPECT_EQ(sizeof(AEffect), 192u);
    EXPECT_EQ(sizeof(VstTimeInfo), 88u);
    EXPECT_EQ(sizeof(VstMidiEvent), 32u);
    EXPECT_EQ(sizeof(VstParameterProperties), 152u);
    EXPECT_EQ(sizeof(VstPinProperties), 128u);
    // The first character goes into the highest byte: 'V' is 0x56, 's' 0x73, 't' 0x74 and 'P'
    // 0x50.
    EXPECT_EQ(vstFourCC('V', 's', 't', 'P'), 0x56737450);
}

// The capacity counts the terminator, so "Frequency" with 8 keeps seven characters, "Frequen", and
// a capacity of 1 leaves room for the terminator alone. A null source gives an empty string.
TEST(Vst2StringsTest, CopiesAreCutAndAlwaysTerminated)
{
    struct Case
    {
        const char* text;
        std::size_t capacity;
        const char* expected;
    };
    const Case cases[] = {
        {"Gain", 8, "Gain"},
        {"Frequency", 8, "Frequen"},
        {"1234567", 8, "1234567"},
        {"", 8, ""},
        {nullptr, 8, ""},
        {"abc", 1, ""},
        {"Resonance", 24, "Resonance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        char out[32];
        // The filler makes a stray write visible at out[capacity]. The buffer is larger than the
        // largest capacity in the table, 24, so that index always exists.
        std::memset(out, 'x', sizeof(out));
        vstCopyText(out, c.text, c.capacity);
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(out[c.capacity], 'x');   // nothing written past the capacity
    }
    vstCopyText(nullptr, "safe", 8);   // no crash
}

TEST_F(AudioEffectXTest, DefaultRecordAndEntryFunctions)
{
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->object, effect);
    EXPECT_EQ(e->numPrograms, 3);
    EXPECT_EQ(e->numParams, 2);
    EXPECT_TRUE(e->flags & effFlagsCanReplacing);
    EXPECT_FALSE(e->flags & effFlagsHasEditor);

    e->setParameter(e, 1, 0.5f);
    EXPECT_EQ(effect->lastIndex, 1);
    EXPECT_FLOAT_EQ(effect->lastValue, 0.5f);
    EXPECT_FLOAT_EQ(e->getParameter(e, 2), 0.5f);
    // Null buffers will do here because the test effect's override looks at the frame count and
    // nothing else.
    e->processReplacing(e, nullptr, nullptr, 77);
    EXPECT_EQ(effect->lastFrames, 77);

    effect->programsAreChunks(true);
    effect->canDoubleReplacing(false);
    effect->isSynth(true);
    // The whole flag word is compared, so a bit set by mistake fails as well;
    // canDoubleReplacing(false) must leave its bit clear.
    EXPECT_EQ(e->flags, effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth);
    EXPECT_EQ(dispatch(effGetPlugCategory), kPlugCategSynth);
}

TEST_F(AudioEffectXTest, DispatcherRoutesAndAnswersDefaults)
{
    // With three programs the valid numbers are 0 to 2, so one of these three requests reaches
    // setProgram and program 2 stays current.
    dispatch(effSetProgram, 0, 2);
    dispatch(effSetProgram, 0, 3);    // beyond the program count: ignored
    dispatch(effSetProgram, 0, -1);   // negative: ignored
    EXPECT_EQ(effect->programSets, 1);
    EXPECT_EQ(dispatch(effGetProgram), 2);

    char text[64];
    std::memset(text, 'x', sizeof(text));
    dispatch(effGetParamName, 0, 0, text);
    EXPECT_STREQ(text, "Cutoff");
    // The test effect has no label of its own. The default must still write an empty string,
    // otherwise "Cutoff" from the call before would remain in the buffer.
    dispatch(effGetParamLabel, 0, 0, text);
    EXPECT_STREQ(text, "");
    dispatch(effGetParamName, 0, 0, nullptr);   // a null buffer is not written

    dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effSetBlockSize, 0, 256);
    EXPECT_FLOAT_EQ(effect->getSampleRate(), 48000.0f);
    EXPECT_EQ(effect->getBlockSize(), 256);

    struct Case
    {
        VstInt32 opcode;
        VstIntPtr expected;
    };
    // Sent with zero arguments and a null pointer to an effect without an editor, so the editor
    // opcodes must cope with both. The last opcode is one the dispatcher does not know.
    const Case cases[] = {
        {effGetVstVersion, 2400},
        {effGetTailSize, 0},
        {effCanBeAutomated, 1},
        {effGetVendorVersion, 0},
        {effSetProcessPrecision, 0},
        {effGetNumMidiInputChannels, 0},
        {effEditIdle, 0},
        {effEditDraw, 0},
        {effEditGetRect, 0},
        {effVendorSpecific, 0},
        {effOfflineRun, 0},
        {effSetBypass, 0},
        {12345, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        EXPECT_EQ(dispatch(c.opcode), c.expected);
    }
    EXPECT_EQ(dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")), 1);
    EXPECT_EQ(dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(AudioEffectXTest, MainsChangedSuspendsAndResumeAsksForMidi)
{
    dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(effect->suspends, 1);
    // Drops what was logged so far, so that the single call expected below can come from the
    // resume alone. The test effect does not override resume(), so it is the base class that asks
    // for MIDI.
    gHostCalls.clear();
    dispatch(effMainsChanged, 0, 1);
    ASSERT_EQ(gHostCalls.size(), 1u);
    EXPECT_EQ(gHostCalls[0].opcode, audioMasterWantMidi);
}

TEST_F(AudioEffectXTest, EditorOpcodesReachTheEditor)
{
    bool editorDestroyed = false;
    auto* editor = new CTestEditor(effect, &editorDestroyed);
    effect->setEditor(editor);
    EXPECT_TRUE(e->flags & effFlagsHasEditor);

    // The editor answers with a pointer to its own rectangle, so the address of a pointer is
    // passed and no ERect is filled in here.
    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->bottom, 300);
    EXPECT_EQ(rect->right, 400);

    int parent = 0;
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &parent), 1);
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(dispatch(effEditIdle), 0);
    EXPECT_EQ(editor->idleCalls, 0);   // the host's idle never draws

    // A key press is spread over the arguments: index carries the character, value the virtual key
    // and the float the modifiers, which must be turned back into an integer, 5.0 to 0x05.
    EXPECT_EQ(dispatch(effEditKeyDown, 'a', 0x0D, nullptr, 0x05), 1);
    EXPECT_EQ(editor->lastKey.character, 'a');
    EXPECT_EQ(editor->lastKey.virt, 0x0D);
    EXPECT_EQ(editor->lastKey.modifier, 0x05);
    EXPECT_EQ(dispatch(effEditKeyUp, 'b', 0, nullptr, 0.0f), 0);
    EXPECT_EQ(editor->lastKey.character, 'b');

    dispatch(effEditClose);
    EXPECT_FALSE(editor->isOpen());

    // effClose deletes the effect, and the effect its editor.
    EXPECT_EQ(dispatch(effClose), 1);
    EXPECT_TRUE(effectDestroyed);
    EXPECT_TRUE(editorDestroyed);
}

TEST_F(AudioEffectXTest, HostCallsCarryTheirOpcodes)
{
    gTime.tempo = 98.0;
    VstTimeInfo* time = effect->getTimeInfo(kVstTempoValid);
    ASSERT_NE(time, nullptr);
    EXPECT_DOUBLE_EQ(time->tempo, 98.0);
    // From here the callback answers 0 for the time, as a host without a transport would.
    gHasTime = false;
    EXPECT_EQ(effect->getTimeInfo(kVstTempoValid), nullptr);

    char product[kVstMaxProductStrLen];
    EXPECT_TRUE(effect->getHostProductString(product));
    EXPECT_STREQ(product, "Test Host");
    EXPECT_EQ(effect->canHostDo("shellCategory"), 1);
    EXPECT_EQ(effect->canHostDo("sizeWindow"), -1);
    EXPECT_EQ(effect->getMasterVersion(), 2400);

    // The getters above also went through the callback; their entries must go before five calls
    // can be counted and matched by position.
    gHostCalls.clear();
    effect->ioChanged();
    effect->updateDisplay();
    effect->beginEdit(4);
    effect->endEdit(4);
    effect->masterIdle();
    const VstInt32 expected[] = {audioMasterIOChanged, audioMasterUpdateDisplay, audioMasterBeginEdit,
                                 audioMasterEndEdit, audioMasterIdle};
    ASSERT_EQ(gHostCalls.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(gHostCalls[i].opcode, expected[i]);
    }
    // Entry 2 is the beginEdit call, and the parameter number travels in its index.
    EXPECT_EQ(gHostCalls[2].index, 4);
}
