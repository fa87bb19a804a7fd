// The effect's preset source: saving, saving under a chosen path, loading (also damaged files),
// the current name, default settings, the menu flags and a changed content folder.
#include "PresetFolderFixture.h"

#include "CSingleFXPresetInterface.h"
#include "ParameterProperty.h"

#include <cstring>

using namespace ShellTest;
namespace fs = std::filesystem;

namespace {

using SingleFXPresetTest = PresetFolderTest;

// The editor's preset-name property: a text parameter whose listeners are counted.
struct NameProperty : Tarsis::ParameterChangeListener
{
    // The property writes its text into this object's own array and is told the array's size of
    // 128 bytes. The array must therefore live as long as the property is used, which holds here
    // because both are members of the same object.
    NameProperty()
    {
        property.setUnitType(Tarsis::kUnitText);
        property.setDataArea(text, sizeof(text));
        property.AddListener(this, false);
    }
    // Runs before the members are destroyed, so the property no longer refers to this listener
    // when the object goes away.
    ~NameProperty() override { property.ForgetListener(this); }
    // Only the number of calls is kept; tests read the text itself from the array.
    void parameterChanged(Tarsis::ParameterProperty*) override { ++notifications; }

    Tarsis::ParameterProperty property;
    char text[128] = {};
    int notifications = 0;
};

// Differs from CTestEffect only in this answer, so a difference in the menu flags between the two
// can come from nothing else.
class CNoFactoryEffect : public CTestEffect
{
public:
    bool canRestorePresets() override { return false; }
};

// The name is 67 characters long. Cut to 64 it ends in "Byte Fi", so both the cut and the
// comparison of a cut name with the full one are exercised.
class CLongNamedEffect : public CTestEffect
{
public:
    const char* getEffectName() const override
    {
        return "A Very Long Effect Name That Does Not Fit The Sixty-Four Byte Field";
    }
};

}   // namespace

TEST_F(SingleFXPresetTest, SaveThenLoadRestoresTheEffectAndNamesTheCurrentPreset)
{
    CTestEffect effect;
    NameProperty name;
    Meruv::CSingleFXPresetInterface presets(&effect, &name.property);
    EXPECT_STREQ(presets.getPresetNamePTR(), "Default Preset");
    EXPECT_STREQ(presets.getPresetFolder(), folder().c_str());

    setValue(effect, "kGain", 0.3f);
    setValue(effect, "kMode", 2.0f);
    // With true the text is a typed name: it is placed in the preset folder and gets its
    // extension. With false, as in the tests further down, it is a path and is written where it
    // points.
    ASSERT_TRUE(presets.savePreset("Lead", true));
    EXPECT_TRUE(exists(pathOf("Lead.fxPreset")));
    EXPECT_STREQ(presets.getPresetNamePTR(), "Lead");

    // Both values now differ from the saved ones, so 0.3 and 2.0 can return only through the load.
    setValue(effect, "kGain", 1.9f);
    setValue(effect, "kMode", 0.0f);
    // Reads the folder again before the index is looked up, so that the file just saved is in the
    // list.
    presets.refresh_list();
    presets.loadPreset(indexOf(presets, "Lead"));
    EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 0.3f);
    EXPECT_FLOAT_EQ(valueOf(effect, "kMode"), 2.0f);
    EXPECT_EQ(presets.getCurrentIndex(), indexOf(presets, "Lead"));
    EXPECT_STREQ(presets.getPresetNamePTR(), "Lead");
    EXPECT_STREQ(name.text, "Lead");
    // The count covers construction, save and load together: the whole sequence tells the editor
    // about the name once.
    EXPECT_EQ(name.notifications, 1);
}

TEST_F(SingleFXPresetTest, SaveAddsTheExtensionUnlessThePathEndsInExactlyIt)
{
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    struct Case
    {
        const char* name;
        const char* file;
    };
    // The comparison with the extension is exact, including case: "Lead.fxPreset" stays as it is,
    // while "Lead.FXPRESET" counts as a name without it and gets a second ending.
    const Case cases[] = {
        {"Lead", "Lead.fxPreset"},
        {"Lead.fxPreset", "Lead.fxPreset"},
        {"Lead.FXPRESET", "Lead.FXPRESET.fxPreset"},
        {"Lead.txt", "Lead.txt.fxPreset"},
        {"50% %s", "50% %s.fxPreset"},   // shown and saved literally
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder. Otherwise the "Lead.fxPreset" of the first case
        // would satisfy the second, and the count of one below could not show a stray extra file.
        fs::remove_all(mContent);
        fs::create_directories(mContent);
        ASSERT_TRUE(presets.savePreset(c.name, true));
        EXPECT_TRUE(exists(pathOf(c.file)));
        EXPECT_EQ(std::distance(fs::directory_iterator(mContent), {}), 1);
    }
}

TEST_F(SingleFXPresetTest, TypedNamesThatAreNotOnePlainFileNameAreNotSaved)
{
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    // Each name breaks a different part of the rule: a slash, with and without a step upwards, a
    // backslash, the parent folder, a leading dot, an empty name and a control character.
    for (const char* name : {"../Escaped", "Sub/Name", "Back\\Slash", "..", ".hidden", "", "Tab\tName"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(presets.savePreset(name, true));
    }
    EXPECT_FALSE(presets.savePreset(nullptr, true));
    // The one entry expected is the effect's own folder inside "Content". A file written into it,
    // or beside it as "../Escaped" would be, raises the recursive count to two.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(mHome.root() / "Content"), {}), 1);
    // A refused save also leaves the current name alone, so the browser does not show a preset
    // that was never written.
    EXPECT_STREQ(presets.getPresetNamePTR(), "Default Preset");
}

TEST_F(SingleFXPresetTest, SaveAsUsesThePathChosenInTheSavePanel)
{
    writePreset("Bass/Deep.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    // Differs from the 0.5 stored in "Bass/Deep", so replacing that file must change its bytes,
    // which the inequality check near the end relies on.
    setValue(effect, "kGain", 0.7f);

    // The browser's sequence after the save panel: ask, save, make the saved file current.
    auto saveAs = [&](const std::string& chosen) {
        // The question comes first because savePreset() replaces an existing file without asking.
        // For a path with no file behind it the answer is true, so the first two saves need no
        // scripted button.
        if (!presets.doAskOverwriteFile(chosen.c_str(), false)) {
            return false;
        }
        const bool saved = presets.savePreset(chosen.c_str(), false);
        // Runs after the save, when the file exists and can be found in the list. A path outside
        // the content folder matches no entry and leaves the current one as it was.
        presets.setIndexToFile(chosen.c_str(), false);
        return saved;
    };

    // Into a category of the content folder: listed there and current.
    ASSERT_TRUE(saveAs(pathOf("Bass/Wide.fxPreset")));
    // The test never calls refresh_list(), so the save sequence itself has to bring the new file
    // into the list. Entries are named by category and file name, without the extension.
    EXPECT_EQ(presets.getCurrentIndex(), indexOf(presets, "Bass/Wide"));
    EXPECT_STREQ(presets.getPresetNamePTR(), "Wide");

    // Anywhere else: written there as given, the list and its current entry stay.
    const fs::path elsewhere = mHome.root() / "Elsewhere";
    fs::create_directories(elsewhere);
    ASSERT_TRUE(saveAs((elsewhere / "My Lead.fxPreset").string()));
    EXPECT_TRUE(exists((elsewhere / "My Lead.fxPreset").string()));
    EXPECT_EQ(presets.getCurrentIndex(), indexOf(presets, "Bass/Wide"));

    // Over an existing file: Cancel keeps it, Ok replaces it.
    const std::string deep = readFile(pathOf("Bass/Deep.fxPreset"));
    mDialogs.pressNext("Cancel");
    EXPECT_FALSE(saveAs(pathOf("Bass/Deep.fxPreset")));
    EXPECT_EQ(readFile(pathOf("Bass/Deep.fxPreset")), deep);
    mDialogs.pressNext("Ok");
    EXPECT_TRUE(saveAs(pathOf("Bass/Deep.fxPreset")));
    EXPECT_NE(readFile(pathOf("Bass/Deep.fxPreset")), deep);
    EXPECT_EQ(presets.getCurrentIndex(), indexOf(presets, "Bass/Deep"));

    // A folder that does not exist: nothing written, failure reported.
    EXPECT_FALSE(presets.savePreset((mHome.root() / "Missing" / "X").c_str(), false));
}

TEST_F(SingleFXPresetTest, SaveAgainReplacesTheCurrentFile)
{
    writePreset("Lead.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    presets.loadPreset(indexOf(presets, "Lead"));
    setValue(effect, "kGain", 1.5f);
    // The path is copied into a string, so it stays valid whatever the save does to the list entry
    // it was read from.
    const std::string target = presets.getPresetInfo(presets.getCurrentIndex())->path;
    mDialogs.pressNext("Ok");
    ASSERT_TRUE(presets.doAskOverwriteFile(target.c_str(), false));
    ASSERT_TRUE(presets.savePreset(target.c_str(), false));

    // Moves the gain away from 1.5 first, so the value can come back only from the replaced file.
    // The count of one afterwards shows that the file was replaced and not saved under a second
    // name.
    setValue(effect, "kGain", 1.0f);
    presets.loadPreset(presets.getCurrentIndex());
    EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 1.5f);
    EXPECT_EQ(presets.getNumPresets(), 1);
}

TEST_F(SingleFXPresetTest, DamagedOrUnreadableFilesLeaveTheEffectAlone)
{
    writePreset("Bright.fxPreset", 0.25f);
    const std::string good = readFile(pathOf("Bright.fxPreset"));
    std::string otherEffect = good;
    // Eleven bytes, the length of "ShellTestFX", are overwritten: seven letters and four zeros. No
    // letter of the old name remains, and the rest of the file is still valid.
    std::memcpy(otherEffect.data(), "OtherFX\0\0\0\0", 11);
    std::string tooLong = good;
    // The chunk length is stored in bytes 196 to 199, lowest byte first. Setting byte 198 to 0x7f
    // makes it at least 0x7f0000, or 8,323,072 bytes, far more than the file holds.
    tooLong[198] = '\x7f';   // the stored length passes the end of the file
    writeFile("Cat/Other.fxPreset", otherEffect);
    writeFile("Cat/TooLong.fxPreset", tooLong);
    // At 199 bytes the length field lacks its last byte but the name field is complete, hence the
    // name "Bright" below. At 65 bytes the file ends just where the name field begins, hence the
    // empty name.
    writeFile("Cat/Short.fxPreset", good.substr(0, 199));
    writeFile("Cat/Tiny.fxPreset", good.substr(0, 65));
    writeFile("Cat/Empty.fxPreset", "");
    // A link to nowhere is still listed by the folder reading but cannot be opened, which gives an
    // entry whose load fails at the first step.
    fs::create_symlink(mHome.root() / "nowhere", pathOf("Cat/Broken.fxPreset"));

    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    struct Case
    {
        const char* entry;
        const char* currentName;   // the name the header gives, "" when nothing could be read
    };
    const Case cases[] = {
        {"Cat/Other", "Bright"}, {"Cat/TooLong", "Bright"}, {"Cat/Short", "Bright"},
        {"Cat/Tiny", ""},        {"Cat/Empty", ""},         {"Cat/Broken", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        setValue(effect, "kGain", 1.5f);
        const int index = indexOf(presets, c.entry);
        ASSERT_GE(index, 0);
        presets.loadPreset(index);
        EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 1.5f);
        // The entry becomes current even though its settings were not taken over: index and name
        // follow the choice, the effect follows only a valid file.
        EXPECT_EQ(presets.getCurrentIndex(), index);
        EXPECT_STREQ(presets.getPresetNamePTR(), c.currentName);
    }
    // After six failed loads a good file still loads, so no failure leaves anything behind that
    // blocks the next one.
    presets.loadPreset(indexOf(presets, "Bright"));
    EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 0.25f);
}

TEST_F(SingleFXPresetTest, LoadPastTheEndLoadsNothing)
{
    writePreset("Lead.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    // The list has one entry, so index 5 is past its end. The index is still stored as given,
    // while gain and name keep their starting values.
    presets.loadPreset(5);
    EXPECT_EQ(presets.getCurrentIndex(), 5);
    EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 1.0f);
    EXPECT_STREQ(presets.getPresetNamePTR(), "Default Preset");
    // It names no file, so the next reading of the folder leaves no current entry.
    presets.refresh_list();
    EXPECT_EQ(presets.getCurrentIndex(), -1);
}

TEST_F(SingleFXPresetTest, DefaultSettingsLoadTheDefaultPresetWhenItExists)
{
    writePreset("Lead.fxPreset", 0.5f);
    CTestEffect effect;
    NameProperty name;
    Meruv::CSingleFXPresetInterface presets(&effect, &name.property);
    presets.loadPreset(indexOf(presets, "Lead"));
    ASSERT_FLOAT_EQ(valueOf(effect, "kGain"), 0.5f);

    // Without a default preset: every parameter's default.
    presets.loadDefaultPreset();
    EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 1.0f);
    // An index of -1 means that no list entry is current; the default settings are a state of
    // their own, not one of the listed presets.
    EXPECT_EQ(presets.getCurrentIndex(), -1);
    EXPECT_STREQ(presets.getPresetNamePTR(), "Default Preset");
    EXPECT_STREQ(name.text, "Default Preset");

    // With one: its settings, and it is not in the list.
    writePreset("Default Preset.fxPreset", 0.4f, 3.0f);
    presets.refresh_list();
    EXPECT_EQ(indexOf(presets, "Default Preset"), -1);
    // Loads "Lead" with its gain of 0.5 first, so that 0.4 and mode 3.0 can come only from the
    // default preset's file and not from an earlier state.
    presets.loadPreset(indexOf(presets, "Lead"));
    presets.loadDefaultPreset();
    EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 0.4f);
    EXPECT_FLOAT_EQ(valueOf(effect, "kMode"), 3.0f);
    EXPECT_EQ(presets.getCurrentIndex(), -1);
    EXPECT_STREQ(presets.getPresetNamePTR(), "Default Preset");
}

TEST_F(SingleFXPresetTest, PresetNamesAreOneFileNameCutToTheirField)
{
    CTestEffect effect;
    NameProperty name;
    Meruv::CSingleFXPresetInterface presets(&effect, &name.property);
    struct Case
    {
        std::string given;
        std::string stored;
    };
    // In the second case the leading dots go and each slash becomes an underscore, which gives
    // "_.._etc_passwd". Percent signs stay, so the name is never used as a format string. Of 130
    // characters 127 remain, which leaves room for the terminator in a field of 128.
    const Case cases[] = {
        {"Warm Pad", "Warm Pad"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"100% %s", "100% %s"},
        {std::string(130, 'n'), std::string(127, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        presets.setPresetName(c.given.c_str());
        EXPECT_EQ(std::string(presets.getPresetNamePTR()), c.stored);
        EXPECT_EQ(std::string(name.text), c.stored);
    }
    // The suggestion for the name edit does not depend on the current name, which is 127
    // characters long at this point.
    EXPECT_STREQ(presets.getNameEditPresetName(), "NewPreset");
}

TEST_F(SingleFXPresetTest, LongEffectAndFileNamesAreCutInTheHeaderAndStillLoad)
{
    CLongNamedEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    ASSERT_GT(std::strlen(effect.getEffectName()), 64u);
    const fs::path target = mHome.root() / (std::string(130, 'f') + ".fxPreset");
    setValue(effect, "kGain", 0.6f);
    ASSERT_TRUE(presets.savePreset(target.c_str(), false));

    const std::string bytes = readFile(target.string());
    // Guards the reads below: more than 200 bytes means that the complete header is there and a
    // chunk follows it.
    ASSERT_GT(bytes.size(), 200u);
    // The effect's name fills bytes 0 to 63 and byte 64 is its terminator; the preset's name
    // starts at byte 65 and has 127 bytes, up to byte 191.
    EXPECT_EQ(bytes.substr(0, 64), std::string(effect.getEffectName(), 64));
    EXPECT_EQ(bytes[64], '\0');
    EXPECT_EQ(bytes.substr(65, 127), std::string(127, 'f'));
    EXPECT_EQ(std::string(presets.getPresetNamePTR()), std::string(127, 'f'));

    setValue(effect, "kGain", 1.0f);
    // The header holds only 64 of the effect's 67 characters, so loading has to compare against
    // the name cut in the same way, or the effect would reject its own file.
    presets.loadPresetFromFile(target.c_str());
    EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), 0.6f);
}

TEST_F(SingleFXPresetTest, MenuFlagsFollowWhetherTheEffectRestoresPresets)
{
    CTestEffect effect;
    CNoFactoryEffect noFactory;
    Meruv::CSingleFXPresetInterface withFactory(&effect, nullptr);
    Meruv::CSingleFXPresetInterface withoutFactory(&noFactory, nullptr);
    // The two values differ by 2, the flag that follows canRestorePresets(). The remaining 24 is
    // set in either case, and also when there is no effect.
    EXPECT_EQ(withFactory.getInterfaceFlags(), 26);
    EXPECT_EQ(withoutFactory.getInterfaceFlags(), 24);
    const Meruv::CMeruvineFileType& type = withFactory.getPresetType();
    EXPECT_EQ(type.getDescription().str(), "Insert FX Preset");
    EXPECT_EQ(type.getExtension(0).str(), "fxPreset");
    EXPECT_EQ(type.getPlatformTypes().at(0).str(), "fxPreset");
}

TEST_F(SingleFXPresetTest, AChangedContentFolderIsReadOnTheFolderChangedMessage)
{
    writePreset("Old.fxPreset", 0.5f);
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    ASSERT_EQ(entries(presets), std::vector<std::string>{"Old"});

    const fs::path moved = mHome.root() / "Moved Content";
    fs::create_directories(moved / "Keys");
    std::filesystem::copy_file(pathOf("Old.fxPreset"), moved / "Keys" / "New.fxPreset");
    setContentLocationRoot("ShellTestFX", moved.c_str());

    // Only the message itself counts, compared by pointer.
    const std::string sameText = kNotifyPresetFolderChanged;
    presets.notify(nullptr, sameText.c_str());
    EXPECT_EQ(entries(presets), std::vector<std::string>{"Old"});

    presets.notify(nullptr, kNotifyPresetFolderChanged);
    // The new root was set without a final slash; the preset folder comes back with one, so file
    // names can be appended directly.
    EXPECT_EQ(presets.getPresetFolder(), moved.string() + "/");
    EXPECT_EQ(entries(presets), std::vector<std::string>{"Keys/New"});
}

TEST(CSingleFXPresetInterfaceTest, WithoutAnEffectThereIsNoFolderAndNothingIsSaved)
{
    Meruv::CSingleFXPresetInterface presets(nullptr, nullptr);
    EXPECT_STREQ(presets.getPresetFolder(), "");
    EXPECT_EQ(presets.getNumPresets(), 0);
    EXPECT_FALSE(presets.savePreset("Lead", true));
    const std::string path = scratchFolder("no-effect") + "/Lead.fxPreset";
    EXPECT_FALSE(presets.savePreset(path.c_str(), false));
    EXPECT_FALSE(std::filesystem::exists(path));
    // With no effect there is nothing to set, and the call must simply return.
    presets.loadDefaultPreset();
    EXPECT_EQ(presets.getInterfaceFlags(), 24);
}
