// The probe bundle's library loaded the way Linux VST 2 hosts load it.
#include "CVst2Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using Vst2TestHost::CVst2Host;
using Vst2TestHost::EntryFunction;

namespace {

// Drives the probe library through CVst2Host and checks what it answers: entry points, announced
// properties, parameter texts, audio and saved chunks. Apart from the entry-point test, which
// builds its own hosts, each test calls load() and then start() before it sets parameters or runs
// audio, because those calls go straight through the effect pointer that load() obtains. Expected
// samples come from run(), whose input is known in advance. The four-character codes built here
// must come from strings of at least four characters, since no length is checked.
constexpr VstInt32 fourCC(const char* code)
{
    return vstFourCC(code[0], code[1], code[2], code[3]);
}

// These values are the indices sent to the effect, counted from 0. The names test expects "Gain"
// at 0 and "Block" at 1, so the order here must follow the effect's own.
enum : VstInt32
{
    kProbeGain,   // 0..2, normalised x 2
    kProbeBlock   // desired sub-block size, 0..2048; 0 = whole host block
};

class Vst2HostTest : public ::testing::Test
{
protected:
    // Returns a pointer, so it cannot use gtest's ASSERT macros, which need a void function. It
    // records the failure and answers null instead, and callers must assert on the result before
    // going on.
    AEffect* load(const char* symbol = "VSTPluginMain")
    {
        EntryFunction entry = host.loadEntry(TARSIS_PROBE_LIBRARY, symbol);
        if (!entry) {
            ADD_FAILURE() << host.error();
            return nullptr;
        }
        return host.create(entry);
    }

    // One block of frames through the effect; answers the two output channels.
    std::vector<std::vector<float>> run(VstInt32 frames)
    {
        std::vector<std::vector<float>> in(2, std::vector<float>(static_cast<std::size_t>(frames)));
        for (VstInt32 i = 0; i < frames; ++i) {
            // The left channel varies with the index, so a shifted or repeated sample shows up;
            // the right is constant, so its expected output is simply 0.5 x gain.
            in[0][i] = std::sin(0.01f * static_cast<float>(i));
            in[1][i] = 0.5f;
        }
        // Pre-filled with 9.0, a value no test expects, so that samples the effect leaves
        // unwritten fail the comparison.
        std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<std::size_t>(frames), 9.0f));
        host.process(in, out, frames);
        return out;
    }

    CVst2Host host;
};

}   // namespace

TEST_F(Vst2HostTest, EveryEntryPointAnswersTheEffect)
{
    for (const char* symbol : {"VSTPluginMain", "main", "main_macho"}) {
        SCOPED_TRACE(symbol);
        // A fresh host per symbol: its destructor closes the effect and the library before the
        // next name is tried.
        CVst2Host local;
        EntryFunction entry = local.loadEntry(TARSIS_PROBE_LIBRARY, symbol);
        ASSERT_NE(entry, nullptr) << local.error();
        AEffect* effect = local.create(entry);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->magic, kEffectMagic);
        EXPECT_EQ(effect->uniqueID, fourCC("Tprb"));
    }
    CVst2Host silent;
    // This is the reply to audioMasterVersion. It has to be set before create(), because the entry
    // can already call the host while it runs; with 0 the entry is expected to refuse and answer
    // null.
    silent.version = 0;
    EntryFunction entry = silent.loadEntry(TARSIS_PROBE_LIBRARY);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(silent.create(entry), nullptr);
}

TEST_F(Vst2HostTest, AnnouncementsNamesAndAnswersMatchTheTable)
{
    AEffect* effect = load();
    ASSERT_NE(effect, nullptr);
    host.start(44100.0f, 512);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numParams, 2);
    // Compared for equality rather than tested bit by bit, so an additional flag fails as well as
    // a missing one.
    EXPECT_EQ(effect->flags, effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_EQ(host.text(effGetEffectName), "Tarsis Probe");
    EXPECT_EQ(host.text(effGetVendorString), "Ostrander");
    EXPECT_EQ(host.text(effGetProductString), "Ostrander Producer Suite");

    struct Case
    {
        const char* what;
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
        const char* text;
        VstIntPtr expected;
    };
    // Index, value and text go unchanged into the dispatcher. The two reset rows differ only in
    // the case of the index code, "qAud" against "qAUD", and only the first may be accepted.
    const Case cases[] = {
        {"vendor version", effGetVendorVersion, 0, 0, nullptr, 0x10009},
        {"VST version", effGetVstVersion, 0, 0, nullptr, 2400},
        {"category", effGetPlugCategory, 0, 0, nullptr, kPlugCategUnknown},
        {"tail", effGetTailSize, 0, 0, nullptr, 0},
        {"MIDI inputs", effGetNumMidiInputChannels, 0, 0, nullptr, 0},
        {"double precision", effSetProcessPrecision, 0, kVstProcessPrecision64, nullptr, 0},
        {"bypass", effCanDo, 0, 0, "bypass", 1},
        {"time info", effCanDo, 0, 0, "receiveVstTimeInfo", 1},
        {"MIDI events", effCanDo, 0, 0, "receiveVstMidiEvent", 0},
        {"send MIDI", effCanDo, 0, 0, "sendVstMidiEvent", 0},
        {"events", effCanDo, 0, 0, "receiveVstEvents", 0},
        {"unknown", effCanDo, 0, 0, "plugAsChannelInsert", 0},
        {"reset", effVendorSpecific, fourCC("qAud"), fourCC("qRST"), nullptr, 1},
        {"reset, other index", effVendorSpecific, fourCC("qAUD"), fourCC("qRST"), nullptr, 0},
        {"wheel without editor", effVendorSpecific, fourCC("stCA"), fourCC("Whee"), nullptr, 0},
        {"other vendor call", effVendorSpecific, 0, fourCC("abcd"), nullptr, 0},
        {"editor idle", effEditIdle, 0, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host.dispatch(c.opcode, c.index, c.value, const_cast<char*>(c.text)), c.expected);
    }
}

TEST_F(Vst2HostTest, ParameterNamesLabelsAndDisplayTexts)
{
    ASSERT_NE(load(), nullptr);
    host.start(44100.0f, 512);
    // 0.75 x 2 gives the display text "1.5", and 0.25 x 2048 gives "512" in the table below.
    host.setParameter(kProbeGain, 0.75f);
    host.setParameter(kProbeBlock, 0.25f);

    struct Case
    {
        VstInt32 opcode;
        VstInt32 index;
        const char* expected;
    };
    // The effect has two parameters, so indices 2 and 99 are out of range and must still produce a
    // terminated, empty text.
    const Case cases[] = {
        {effGetParamName, kProbeGain, "Gain"},
        {effGetParamName, kProbeBlock, "Block"},
        {effGetParamLabel, kProbeGain, ""},
        {effGetParamLabel, kProbeBlock, ""},
        {effGetParamDisplay, kProbeGain, "1.5"},
        {effGetParamDisplay, kProbeBlock, "512"},
        {effGetParamName, 2, ""},
        {effGetParamDisplay, 99, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        int terminatedAt = -1;
        EXPECT_EQ(host.text(c.opcode, c.index, &terminatedAt), c.expected);
        // The zero byte must lie inside the first kVstMaxProgNameLen bytes, so that text and
        // terminator fit a host buffer of that size. Without a terminator the position would be
        // 256, and this check would fail.
        EXPECT_LT(terminatedAt, kVstMaxProgNameLen);
    }
    VstParameterProperties properties;
    ASSERT_EQ(host.dispatch(effGetParameterProperties, kProbeBlock, 0, &properties), 1);
    EXPECT_STREQ(properties.label, "Block Size");
    // The short label is the first seven characters of "Block Size".
    EXPECT_STREQ(properties.shortLabel, "Block S");
}

TEST_F(Vst2HostTest, ABlockLongerThanAnnouncedRunsWholeAndHostValuesAreNotEchoed)
{
    ASSERT_NE(load(), nullptr);
    host.start(44100.0f, 512);
    // Drops what was recorded during start-up, so the counts below cover only the parameter
    // changes and the block.
    host.clearCalls();
    host.setParameter(kProbeGain, 0.75f);    // gain 1.5
    host.setParameter(kProbeBlock, 0.25f);   // sub-blocks of 512
    EXPECT_EQ(host.count(audioMasterAutomate), 0);
    EXPECT_FLOAT_EQ(host.getParameter(kProbeGain), 0.75f);

    const std::vector<std::vector<float>> out = run(1000);   // 512 + 488, above the announced 512
    for (int i = 0; i < 1000; ++i) {
        // The sine runs on across the sub-block border at 512, so a second part read from or
        // written to the wrong place would miss these values.
        ASSERT_NEAR(out[0][i], 1.5f * std::sin(0.01f * static_cast<float>(i)), 1e-6f) << i;
        ASSERT_FLOAT_EQ(out[1][i], 0.75f) << i;
    }
    EXPECT_GE(host.count(audioMasterGetTime), 1);
    EXPECT_EQ(host.count(audioMasterAutomate), 0);
}

TEST_F(Vst2HostTest, ProgramAndBankChunksRoundTrip)
{
    ASSERT_NE(load(), nullptr);
    host.start(44100.0f, 256);
    host.setParameter(kProbeGain, 0.2f);
    host.setParameter(kProbeBlock, 0.5f);
    const std::vector<char> preset = host.chunk(true);
    const std::vector<char> bank = host.chunk(false);
    ASSERT_FALSE(preset.empty());
    // With a single program, the program chunk and the bank chunk are expected to be byte for byte
    // the same.
    EXPECT_EQ(preset, bank);

    for (bool isPreset : {true, false}) {
        SCOPED_TRACE(isPreset);
        // Moves both parameters away from the saved values first; otherwise a setChunk() that did
        // nothing would pass.
        host.setParameter(kProbeGain, 0.9f);
        host.setParameter(kProbeBlock, 0.0f);
        std::vector<char> bytes = isPreset ? preset : bank;
        EXPECT_EQ(host.setChunk(bytes, isPreset), static_cast<VstIntPtr>(bytes.size()));
        EXPECT_FLOAT_EQ(host.getParameter(kProbeGain), 0.2f);
        EXPECT_FLOAT_EQ(host.getParameter(kProbeBlock), 0.5f);
        // Gain 0.2 x 2 = 0.4, and the right input is 0.5, so the sample must be 0.2. This shows
        // that the restored value reaches the audio and not just getParameter().
        EXPECT_NEAR(run(64)[1][10], 0.5f * 0.4f, 1e-6f);
    }

    // Only the first seven bytes are kept. The test leaves the return value open and requires just
    // that the gain stays at 0.2.
    std::vector<char> damaged(preset.begin(), preset.begin() + 7);
    host.setChunk(damaged, true);
    EXPECT_FLOAT_EQ(host.getParameter(kProbeGain), 0.2f);

    // The bundle announces one program: a host asking for a second one changes nothing.
    host.dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
    EXPECT_NEAR(run(64)[1][0], 0.5f * 0.4f, 1e-6f);
    char name[kVstMaxProgNameLen];
    // Here the program number travels in index, while effSetProgram takes it in value. Name 1 is
    // still answered although the current program stays 0.
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, 1, 0, name), 1);
    EXPECT_STREQ(name, "Probe Program 1");
}
