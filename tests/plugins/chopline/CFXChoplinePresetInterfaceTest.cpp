// Pattern preset files: saving and loading through the preset source, files that are not pattern
// files, the preset list, the extension rule, and the factory patterns of the bundle's archive.
#include "CFXChoplinePresetInterface.h"
#include "BundleArchive.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXChoplineSinglePresetFile.h"
#include "CScriptedDialogPresenter.h"
#include "CSinglePresetFile.h"
#include "ChoplineEffectFixture.h"
#include "IPresetBrowserInterface.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace ChoplineTest;
using namespace Chopline;
using libFX::CChopline;
namespace fs = std::filesystem;

namespace {

// Fixture for the preset tests. Presets are saved below mContent, which ChoplineEffectTest
// provides, and the helpers read and write that folder directly, so a test can check the files
// without going through the preset source.
class CFXChoplinePresetInterfaceTest : public ChoplineEffectTest
{
protected:
    // Ends in a slash, so callers can append a relative name by plain concatenation.
    std::string folder() const { return mContent.string() + "/"; }

    // Binary mode keeps each byte as stored. A file that cannot be opened gives an empty string
    // instead of an error, so callers need a size check or a comparison to notice it.
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Makes the parent directories first, so "Straight/B.qzPreset" works in an empty folder. The
    // temporary stream closes at the end of its statement, so the bytes are on disk when this
    // returns.
    void writeFile(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories(fs::path(folder() + relative).parent_path());
        std::ofstream(folder() + relative, std::ios::binary) << bytes;
    }

    // Flattens the preset list to "category/name", or just the name for a preset without a
    // category, and sorts it so that comparisons do not depend on the order in which the folder
    // was scanned.
    static std::vector<std::string> entries(const IPresetBrowserInterface& presets)
    {
        std::vector<std::string> out;
        for (int i = 0; i < presets.getNumPresets(); ++i) {
            const IPresetBrowserInterface::PRESET_INFO* info = presets.getPresetInfo(i);
            out.push_back(info->category.empty() ? info->name : info->category + "/" + info->name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    MacOS::CScriptedDialogPresenter mDialogs;
};

// Reaches the factory writer with the bundle's own archive.
class CFactoryPatterns : public Meruv::CFXChoplinePresetInterface
{
public:
    using CFXChoplinePresetInterface::CFXChoplinePresetInterface;
    using CFXChoplinePresetInterface::writeFactoryPresets;
};

// Gives the effect a state that a load can be recognised by. The ASSERTs here leave only this
// helper, not the calling test, and they need its void return type.
void editPattern(CFXChopline& effect)
{
    // One value per parameter in row order. Length 8 allows Offsets from -4 to 4, so the Offset of
    // 2 is stored as given and not clamped.
    const float values[kNumParams] = {0.6f, 4.0f, 8.0f, 2.0f, 0.3f, 1.0f, 0.5f, 0.4f, 0.1f, 0.7f, 0.0f};
    for (int row = 0; row < kNumParams; ++row) {
        effect.getParameterProperty(row)->setValue(values[row]);
    }
    // Eight characters for the eight ticks of Length 8. The two rows differ, so a load that mixed
    // them up would show.
    ASSERT_TRUE(ChoplinePatterns::setPatternRow(*effect.getChopline(), 0, "x.X5..3x"));
    ASSERT_TRUE(ChoplinePatterns::setPatternRow(*effect.getChopline(), 1, ".x.x9..x"));
    effect.getChopline()->notifyPatternChanged();
}

}   // namespace

TEST_F(CFXChoplinePresetInterfaceTest, PumpIsSavedAndLoadedIntoAnotherInstance)
{
    auto source = makeEffect();
    editPattern(*source);
    Meruv::CFXChoplinePresetInterface sourcePresets(source.get(), nullptr);
    // With true as second argument the name is taken relative to the preset folder, which is why
    // the file is looked for at folder() + "Pump.qzPreset".
    ASSERT_TRUE(sourcePresets.savePreset("Pump", true));
    const std::string path = folder() + "Pump.qzPreset";
    const std::string bytes = readFile(path);
    // Stops the test here if the file is missing or too short, before its bytes are taken apart
    // below.
    ASSERT_GE(bytes.size(), 200u);
    // The tag is 17 characters plus its terminating zero. The explicit length of 18 keeps that
    // zero, which the plain string constructor would drop.
    EXPECT_EQ(bytes.substr(0, 18), std::string("ID_STORED_SETTING\0", 18));
    CSettingStore store;
    store.setSettings(const_cast<char*>(bytes.data()), long(bytes.size()));
    // A pattern file has the settings block but no parameter chunk. That is what separates it from
    // the chunk a host stores, which has both.
    EXPECT_FALSE(store.checkSetting("PP_DATA"));
    EXPECT_TRUE(store.checkSetting("QZ_SETTINGS"));
    EXPECT_STREQ(sourcePresets.getPresetNamePTR(), "Pump");

    // Another instance inside the shell, with its own gains, bypass on and free run on.
    CBrimoral_TarsisPlugin plugin(nullptr);
    auto* effect = static_cast<CFXChopline*>(plugin.getEffect());
    Tarsis::CPropertyManager& parameters = *effect->getPropertyManager();
    // These four settings belong to the instance and not to the pattern. They are set before the
    // load and must come out of it unchanged.
    parameters.getProperty("_kInputGain")->setValue(0.5f);
    parameters.getProperty("_kOutputGain")->setValue(1.5f);
    parameters.getProperty("kBypass")->setValue(1.0f);
    param(*effect, kFreeRun).setValue(1.0f);
    Meruv::CFXChoplinePresetInterface presets(effect, nullptr);
    presets.loadPresetFromFile(path.c_str());

    // Free run is left out because pattern files do not carry it; it is checked against the
    // instance's own value below. The others are compared exactly, as the floats must pass through
    // the file without rounding.
    for (int row = 0; row < kNumParams; ++row) {
        if (row != kFreeRun) {
            EXPECT_EQ(param(*effect, row).getCurrentValue(), param(*source, row).getCurrentValue()) << row;
        }
    }
    EXPECT_EQ(param(*effect, kFreeRun).getCurrentValue(), 1.0f);
    EXPECT_EQ(parameters.getProperty("_kInputGain")->getCurrentValue(), 0.5f);
    EXPECT_EQ(parameters.getProperty("_kOutputGain")->getCurrentValue(), 1.5f);
    EXPECT_EQ(parameters.getProperty("kBypass")->getCurrentValue(), 1.0f);
    EXPECT_TRUE(plugin.getBypass());
    // Covers the whole storage, not just the eight ticks that play, so ticks beyond Length have to
    // survive as well.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < CChopline::kMaxTicks; ++i) {
            EXPECT_EQ(effect->getChopline()->getTick(row, i).on, source->getChopline()->getTick(row, i).on);
            EXPECT_EQ(effect->getChopline()->getTick(row, i).link,
                      source->getChopline()->getTick(row, i).link);
        }
    }
    // The name is the file name without folder and extension, and the effect and the preset source
    // must agree on it.
    EXPECT_STREQ(effect->getPresetName(), "Pump");
    EXPECT_STREQ(presets.getPresetNamePTR(), "Pump");
}

TEST_F(CFXChoplinePresetInterfaceTest, FilesThatAreNotPatternFilesAreIgnored)
{
    auto other = makeEffect();
    editPattern(*other);
    Meruv::CSinglePresetFile shellFile;
    // A valid preset of the shell's own format, saved from an effect with an edited pattern. If
    // the loader accepted it, the state would visibly change.
    ASSERT_TRUE(shellFile.saveToFile(other.get(), (folder() + "Shell.fxPreset").c_str()));
    std::string blob = "ID_STORED_SETTING";
    // Right tag, wrong size: 17 tag bytes and 83 zeros make 100 bytes, below the minimum of 200.
    // The next file has 1048577 bytes, one more than 1 MiB. The third has an acceptable size but
    // no tag.
    writeFile("Short.qzPreset", blob + std::string(100 - blob.size(), '\0'));
    writeFile("Huge.qzPreset", blob + std::string((1 << 20) + 1 - blob.size(), '\0'));
    writeFile("Text.qzPreset", std::string(300, 'a'));

    struct Case
    {
        const char* file;
        const char* name;   // the current name afterwards
    };
    const Case cases[] = {
        {"Shell.fxPreset", "Shell"}, {"Short.qzPreset", "Short"}, {"Huge.qzPreset", "Huge"},
        {"Text.qzPreset", "Text"},   {"Missing.qzPreset", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new effect for each file, so that one case cannot hide or cause a change in the next.
        auto effect = makeEffect();
        const std::vector<char> before = EffectChunks::of(*effect);
        Meruv::CFXChoplinePresetInterface presets(effect.get(), nullptr);
        presets.loadPresetFromFile((folder() + c.file).c_str());
        // The chunk holds the parameters and both rows, so equal bytes mean that the ignored file
        // left no trace in them.
        EXPECT_EQ(EffectChunks::of(*effect), before);
        // The name follows the chosen file even when its content is ignored; only a file that does
        // not exist leaves it empty.
        EXPECT_STREQ(presets.getPresetNamePTR(), c.name);
    }
    Meruv::CFXChoplineSinglePresetFile file;
    // The file class reports a null effect through its return value, for loading and for saving.
    EXPECT_FALSE(file.loadFromFile(nullptr, (folder() + "Short.qzPreset").c_str()));
    EXPECT_FALSE(file.saveToFile(nullptr, (folder() + "None.qzPreset").c_str()));
}

TEST_F(CFXChoplinePresetInterfaceTest, TheExtensionRuleAndNamesThatLeaveTheFolder)
{
    auto effect = makeEffect();
    Meruv::CFXChoplinePresetInterface presets(effect.get(), nullptr);
    struct Case
    {
        const char* name;
        // True for a name below the preset folder, false for a complete path.
        bool inFolder;
        bool saved;
        // Null when no file is expected below the folder, either because the save is refused or
        // because it goes elsewhere.
        const char* file;   // below the folder
    };
    // Has to outlive the table below, which keeps only a pointer to its characters.
    const std::string outside = mHome.root().string() + "/Elsewhere\\Odd";
    fs::create_directories(mHome.root() / "Elsewhere");
    const Case cases[] = {
        {"Pump", true, true, "Pump.qzPreset"},
        {"Lift.qzPreset", true, true, "Lift.qzPreset"},
        {"Loud.QZPRESET", true, true, "Loud.QZPRESET.qzPreset"},   // the extension is case-sensitive
        {"../Out", true, false, nullptr},
        {"", true, false, nullptr},
        {outside.c_str(), false, true, nullptr},   // a full path from the save panel, "\" as "/"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "Pump" gets the extension, "Lift.qzPreset" is not given a second one, and
        // "Loud.QZPRESET" is, because its ending does not match exactly.
        EXPECT_EQ(presets.savePreset(c.name, c.inFolder), c.saved);
        if (c.file) {
            EXPECT_TRUE(fs::exists(folder() + c.file));
        }
    }
    // The backslash became a directory separator and the extension was added: "Elsewhere\Odd" ends
    // up as Odd.qzPreset inside Elsewhere.
    EXPECT_TRUE(fs::exists(mHome.root() / "Elsewhere" / "Odd.qzPreset"));
    // The refused "../Out" must not leave a file behind either; a false return alone would not
    // show that.
    EXPECT_FALSE(fs::exists(mHome.root() / "Content" / "Out.qzPreset"));
    const Meruv::CMeruvineFileType& type = presets.getPresetType();
    EXPECT_STREQ(type.getDescription().c_str(), "Chopline Preset");
    EXPECT_STREQ(type.getExtension(0).c_str(), "qzPreset");
}

TEST_F(CFXChoplinePresetInterfaceTest, TheListShowsPatternFilesWithoutTheDefault)
{
    auto effect = makeEffect();
    // One byte of content is enough here, since the list goes by file names and does not read the
    // patterns. The files are written before the preset source is made, so no refresh is needed.
    writeFile("A.qzPreset", "x");
    writeFile("Straight/B.qzPreset", "x");
    writeFile("C.fxPreset", "x");
    writeFile("Default Preset.qzPreset", "x");
    writeFile("Straight/Default Preset.qzPreset", "x");
    Meruv::CFXChoplinePresetInterface presets(effect.get(), nullptr);
    // C is missing because of its extension. "Default Preset" is hidden only at the top of the
    // folder; the one inside Straight is an ordinary entry.
    EXPECT_EQ(entries(presets), (std::vector<std::string>{"A", "Straight/B", "Straight/Default Preset"}));
}

TEST_F(CFXChoplinePresetInterfaceTest, TheFactoryPatternsLoadAndPlay)
{
    auto effect = makeEffect();
    CFactoryPatterns presets(effect.get(), nullptr);
    presets.writeFactoryPresets(kResource, kResource_size);

    std::vector<std::string> files;
    // Recursive because categories are subfolders. Paths are stored relative to the folder, which
    // gives names such as "Straight/Pump.qzPreset".
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mContent)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), mContent).string());
        }
    }
    // The binary searches below need sorted names.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 136u);
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), "Default Preset.qzPreset"));
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), "Straight/Pump.qzPreset"));
    // The preset source was made before the files existed, so its list has to be read again. It
    // then shows 135 of the 136 files, all but the default pattern.
    presets.refresh_list();
    EXPECT_EQ(presets.getNumPresets(), 135);

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto player = makeEffect();
        Meruv::CFXChoplinePresetInterface loader(player.get(), nullptr);
        const std::string path = folder() + file;
        loader.loadPresetFromFile(path.c_str());
        // What was loaded saves back to the same bytes.
        player->setPatternSaving(true);
        // With pattern saving on, the effect writes the reduced form used in pattern files, so its
        // chunk can be compared with the file byte by byte. A value that was clamped or dropped on
        // loading would show up here.
        std::vector<char> saved = EffectChunks::of(*player);
        player->setPatternSaving(false);
        ASSERT_EQ(std::string(saved.begin(), saved.end()), readFile(path));
        // And it gates: over one pattern length some sound is cut, none is made.
        const double tick = player->getChopline()->getSingleTickSampleLen();
        // Tick length times pattern length is one full pass. With 1/32 ticks of 2756.25 samples at
        // 120 bpm and a Length of 16 that is 44100 samples.
        const Stereo out =
            render(*player, constant(size_t(tick * player->getChopline()->getPatternLength())));
        const float quietest = std::min(*std::min_element(out.left.begin(), out.left.end()),
                                        *std::min_element(out.right.begin(), out.right.end()));
        const float loudest = std::max(*std::max_element(out.left.begin(), out.left.end()),
                                       *std::max_element(out.right.begin(), out.right.end()));
        // The input is constant at 1.0, so an output below 0.9 proves that the gate closed or
        // lowered something, and one above 1.0 would mean added gain.
        EXPECT_LT(quietest, 0.9f);
        EXPECT_LE(loudest, 1.0f);
    }

    // The default pattern file is the built-in pattern.
    auto fresh = makeEffect();
    // This effect was made after the factory files were written, so it starts from their default
    // pattern. Even ticks below 16 are on: 14 is the last of them, 15 is odd and 16 lies past the
    // pattern.
    EXPECT_TRUE(fresh->getChopline()->getTick(0, 14).on);
    EXPECT_FALSE(fresh->getChopline()->getTick(0, 15).on);
    EXPECT_FALSE(fresh->getChopline()->getTick(0, 16).on);
}

TEST_F(CFXChoplinePresetInterfaceTest, TheMostRegularPatternsSaveAndLoadAgain)
{
    // The files that compress best are still pattern files: at least 200 bytes.
    for (const bool allOn : {true, false}) {
        SCOPED_TRACE(allOn ? "every tick on" : "every tick off");
        auto source = makeEffect();
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < CChopline::kMaxTicks; ++i) {
                // Only the on flag is set; the other fields keep their defaults, so all 256 ticks
                // are identical and compress as far as possible.
                CChopline::TickValues tick;
                tick.on = allOn;
                source->getChopline()->setTick(row, i, tick);
            }
        }
        // Differs from the default of 16, so the check after loading proves that the file was read
        // even when every tick is off.
        param(*source, kLength).setValue(32.0f);
        Meruv::CFXChoplinePresetInterface presets(source.get(), nullptr);
        // The second round saves over the first one's file under the same name.
        ASSERT_TRUE(presets.savePreset("Regular", true));
        const std::string bytes = readFile(folder() + "Regular.qzPreset");
        EXPECT_GE(bytes.size(), 200u);

        auto effect = makeEffect();
        Meruv::CFXChoplinePresetInterface loader(effect.get(), nullptr);
        loader.loadPresetFromFile((folder() + "Regular.qzPreset").c_str());
        EXPECT_EQ(param(*effect, kLength).getCurrentValue(), 32.0f);
        EXPECT_EQ(effect->getChopline()->getTick(0, 1).on, allOn);
        // The last tick of the second row, far beyond Length 32. The built-in pattern has it off,
        // so the "every tick on" round can pass only if the whole row was stored.
        EXPECT_EQ(effect->getChopline()->getTick(1, 127).on, allOn);
    }
}
