// ".fxPreset" files: the stored layout, round trips that keep the shell's settings, damaged
// files that change nothing, and saves that never damage the old preset.
#include "ShellTestSupport.h"

#include "CSinglePresetFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

using namespace ShellTest;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before they index into the result.
std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncating matters where one path is reused for several cases: a shorter case would otherwise
// keep the tail of the longer one before it.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Puts the length together lowest byte first, whatever the machine's own byte order: 2C 01 00 00
// gives 44 + 256 = 300. The top byte is widened to unsigned before its shift, since a byte of 0x80
// or more moved up by 24 bits does not fit a signed int.
int32_t storedLength(const std::vector<unsigned char>& bytes)
{
    return static_cast<int32_t>(bytes[196] | bytes[197] << 8 | bytes[198] << 16 |
                                static_cast<uint32_t>(bytes[199]) << 24);
}

// Counts direct entries only, folders included, so a folder with something inside it counts as
// one.
size_t filesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}   // namespace

TEST(CSinglePresetFileTest, SavedFileHasTheStoredLayout)
{
    const std::string folder = scratchFolder("layout");
    CTestEffect effect;
    const std::string path = folder + "/Bright.fxPreset";
    Meruv::CSinglePresetFile file;
    EXPECT_STREQ(file.getPresetName(), "Default Preset");
    ASSERT_TRUE(file.saveToFile(&effect, path.c_str()));
    EXPECT_STREQ(file.getPresetName(), "Bright");

    const std::vector<unsigned char> bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 200u);
    char* chunk = nullptr;
    long length = 0;
    // The effect has not changed since the save, so the chunk it hands out now must match the
    // stored one byte for byte.
    effect.getDataChunk(&chunk, length);
    EXPECT_EQ(bytes.size(), 200u + static_cast<size_t>(length));
    EXPECT_EQ(storedLength(bytes), length);
    EXPECT_EQ(std::memcmp(bytes.data() + 200, chunk, static_cast<size_t>(length)), 0);
    // Starts from zeros so that the unused bytes are compared as well: the rest of both name
    // fields and the bytes between the name's terminator and the length at 196.
    std::vector<unsigned char> expectedHeader(196, 0);
    std::memcpy(expectedHeader.data(), "ShellTestFX", 11);
    std::memcpy(expectedHeader.data() + 65, "Bright", 6);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 196), expectedHeader);
    EXPECT_EQ(filesIn(folder), 1u);   // no temporary file left beside it
}

TEST(CSinglePresetFileTest, LongNamesAreCutToTheirField)
{
    const std::string folder = scratchFolder("long");
    CTestEffect effect;
    const std::string name(130, 'p');
    const std::string path = folder + "/" + name + ".fxPreset";
    Meruv::CSinglePresetFile file;
    ASSERT_TRUE(file.saveToFile(&effect, path.c_str()));
    EXPECT_EQ(std::string(file.getPresetName()), std::string(127, 'p'));
    const std::vector<unsigned char> bytes = readBytes(path);
    // Byte 192 is 65 + 127, the first one after the name's characters, and has to stay zero as the
    // terminator.
    EXPECT_EQ(bytes[192], 0);
    // A second object reads the file, so the name it reports comes from the header and not from
    // the save before.
    Meruv::CSinglePresetFile reader;
    ASSERT_TRUE(reader.loadFromFile(&effect, path.c_str()));
    EXPECT_EQ(std::string(reader.getPresetName()), std::string(127, 'p'));

    // A name whose 127th byte lies inside a character loses the whole character, in the file too.
    const std::string accented = std::string(126, 'p') + "\xC3\xA9\xC3\xA9";   // "éé"
    const std::string accentedPath = folder + "/" + accented + ".fxPreset";
    ASSERT_TRUE(file.saveToFile(&effect, accentedPath.c_str()));
    EXPECT_EQ(std::string(file.getPresetName()), std::string(126, 'p'));
    EXPECT_EQ(readBytes(accentedPath)[65 + 126], 0);
}

TEST(CSinglePresetFileTest, PresetRoundTripKeepsTheShellsSettings)
{
    const std::string folder = scratchFolder("roundtrip");
    const std::string path = folder + "/Keep.fxPreset";
    auto source = makeShell();
    setParameter(*source, "kGain", 1.5f);
    setParameter(*source, "#FX#kPad1FX0_Mix", 0.2f);
    setParameter(*source, "_kInputGain", 0.3f);
    Meruv::CSinglePresetFile file;
    ASSERT_TRUE(file.saveToFile(source->getEffect(), path.c_str()));

    auto target = makeShell();
    // The shell's own settings get values here that the preset must not overwrite; the input gain
    // in particular is 1.5 against 0.3 in the source.
    setParameter(*target, "_kInputGain", 1.5f);
    setParameter(*target, "_kOutputGain", 0.7f);
    setParameter(*target, "_kLimiterEnable", 0.0f);
    setParameter(*target, "_kLimiterRelease", 0.9f);
    setParameter(*target, "kBypass", 1.0f);
    Meruv::CSinglePresetFile reader;
    ASSERT_TRUE(reader.loadFromFile(target->getEffect(), path.c_str()));
    EXPECT_STREQ(reader.getPresetName(), "Keep");
    // Exact comparison is used for values that a float holds exactly, such as 1.5, 0 and 1. Values
    // like 0.2 and 0.7 are rounded and get the tolerant comparison.
    EXPECT_EQ(parameterValue(*target, "kGain"), 1.5f);
    EXPECT_FLOAT_EQ(parameterValue(*target, "#FX#kPad1FX0_Mix"), 0.2f);
    EXPECT_EQ(parameterValue(*target, "_kInputGain"), 1.5f);
    EXPECT_FLOAT_EQ(parameterValue(*target, "_kOutputGain"), 0.7f);
    EXPECT_EQ(parameterValue(*target, "_kLimiterEnable"), 0.0f);
    EXPECT_FLOAT_EQ(parameterValue(*target, "_kLimiterRelease"), 0.9f);
    EXPECT_EQ(parameterValue(*target, "kBypass"), 1.0f);
    // Checks the shell's working state besides the parameter values, since both have to agree
    // after a load.
    EXPECT_TRUE(target->getBypass());
    EXPECT_TRUE(target->isLimiterOff());
}

TEST(CSinglePresetFileTest, DamagedOrForeignFilesChangeNothing)
{
    const std::string folder = scratchFolder("damaged");
    const std::string goodPath = folder + "/Good.fxPreset";
    {
        CTestEffect effect;
        effect.getParameterProperty(kGain)->setValue(1.75f);
        Meruv::CSinglePresetFile file;
        ASSERT_TRUE(file.saveToFile(&effect, goodPath.c_str()));
    }
    const std::vector<unsigned char> good = readBytes(goodPath);

    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"199 bytes", std::vector<unsigned char>(good.begin(), good.begin() + 199)});
    // The length field is complete here and announces a chunk, but no byte of it follows.
    cases.push_back({"header only", std::vector<unsigned char>(good.begin(), good.begin() + 200)});
    cases.push_back({"chunk cut", std::vector<unsigned char>(good.begin(), good.end() - 1)});
    std::vector<unsigned char> foreign = good;
    // Eight bytes replace "ShellTes", so the field reads "OtherFX", a zero and then "tFX". The
    // name ends at the zero and the leftover letters must not count.
    std::memcpy(foreign.data(), "OtherFX\0", 8);
    cases.push_back({"other effect", foreign});
    std::vector<unsigned char> longer = good;
    // Replaces the terminator after the eleventh letter. The first eleven letters still match, so
    // a comparison that stops at the length of the effect's name would accept this file.
    longer[11] = 'X';   // "ShellTestFXX"
    cases.push_back({"longer name", longer});
    // Two negative lengths, one that is 200 too large because it counts the header as well, and
    // the largest one, to which 200 cannot be added in 32 bits without overflow.
    for (int32_t length : {-1, INT32_MIN, static_cast<int32_t>(good.size()), INT32_MAX}) {
        std::vector<unsigned char> bad = good;
        for (int i = 0; i < 4; ++i) {
            bad[196 + i] = static_cast<unsigned char>(static_cast<uint32_t>(length) >> (8 * i));
        }
        cases.push_back({"stored length", bad});
    }
    std::vector<unsigned char> garbage = good;
    // Header and length stay valid, so this case passes the file checks and it is up to the effect
    // to reject the chunk.
    std::fill(garbage.begin() + 200, garbage.end(), 0xEE);
    cases.push_back({"chunk garbage", garbage});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/Damaged.fxPreset";
        writeBytes(path, c.bytes);
        auto shell = makeShell();
        setParameter(*shell, "kGain", 0.5f);
        setParameter(*shell, "#FX#kPad1FX0_Mix", 0.1f);
        Meruv::CSinglePresetFile file;
        // True means that the file could be opened and read, not that its settings were applied;
        // only the parameter values show that. A missing file gives false, as checked after the
        // loop.
        EXPECT_TRUE(file.loadFromFile(shell->getEffect(), path.c_str()));
        EXPECT_EQ(parameterValue(*shell, "kGain"), 0.5f);
        EXPECT_FLOAT_EQ(parameterValue(*shell, "#FX#kPad1FX0_Mix"), 0.1f);
        EXPECT_FALSE(shell->getBypass());
    }

    CTestEffect effect;
    Meruv::CSinglePresetFile file;
    EXPECT_FALSE(file.loadFromFile(&effect, (folder + "/Missing.fxPreset").c_str()));
    EXPECT_STREQ(file.getPresetName(), "");
    EXPECT_FALSE(file.loadFromFile(nullptr, goodPath.c_str()));
    EXPECT_FALSE(file.saveToFile(nullptr, goodPath.c_str()));
}

TEST(CSinglePresetFileTest, StoredNamesAreMadeSafeAsFileNames)
{
    const std::string folder = scratchFolder("names");
    const std::string path = folder + "/Plain.fxPreset";
    CTestEffect effect;
    Meruv::CSinglePresetFile file;
    ASSERT_TRUE(file.saveToFile(&effect, path.c_str()));
    std::vector<unsigned char> bytes = readBytes(path);
    const char evil[] = "../../.config/autostart";
    // Clears the old name first, so the new text, copied without its terminator, is followed by
    // zeros within the field.
    std::memset(bytes.data() + 65, 0, 127);
    std::memcpy(bytes.data() + 65, evil, sizeof(evil) - 1);
    std::fill(bytes.begin() + 192, bytes.begin() + 196, 'Z');   // no terminator after the field
    writeBytes(path, bytes);
    ASSERT_TRUE(file.loadFromFile(&effect, path.c_str()));
    // Leading dots are dropped and slashes become underscores, so the stored text is reduced to
    // one plain file name.
    EXPECT_STREQ(file.getPresetName(), "_.._.config_autostart");
}

TEST(CSinglePresetFileTest, FailedSaveLeavesTheOldPresetIntact)
{
    const std::string folder = scratchFolder("failed");
    const std::string path = folder + "/Old.fxPreset";
    CTestEffect effect;
    Meruv::CSinglePresetFile file;
    ASSERT_TRUE(file.saveToFile(&effect, path.c_str()));
    const std::vector<unsigned char> old = readBytes(path);

    // Writes beyond 100 bytes fail (as on a full disk).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights. 100 bytes is less than the header alone, so the save cannot
    // complete.
    limited.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    effect.getParameterProperty(kGain)->setValue(0.1f);
    const bool saved100 = file.saveToFile(&effect, path.c_str());
    // The limit applies to the whole process, so it is lifted before any check runs; a test report
    // written to a file would be hit by it as well.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(saved100);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(filesIn(folder), 1u);

    // A target that cannot be replaced, and a folder that does not exist.
    std::filesystem::create_directories(folder + "/Busy.fxPreset/inside");
    EXPECT_FALSE(file.saveToFile(&effect, (folder + "/Busy.fxPreset").c_str()));
    EXPECT_FALSE(file.saveToFile(&effect, (folder + "/missing/New.fxPreset").c_str()));
    // The two entries are the old preset and the "Busy.fxPreset" folder: the failed saves left no
    // temporary file and did not create the missing folder.
    EXPECT_EQ(filesIn(folder), 2u);
}
