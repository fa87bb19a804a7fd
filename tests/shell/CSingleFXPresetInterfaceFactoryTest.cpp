// Factory presets: the bundle archive's "presets/" entries written into the content folder after
// the question, replacing same-named files only, and archives whose names try to leave it.
#include "PresetFolderFixture.h"

#include "CResourceArchiveWriter.h"
#include "CSingleFXPresetInterface.h"

#include <algorithm>

using namespace ShellTest;
namespace fs = std::filesystem;
using Tarsis::ResourceArchive::CResourceArchiveWriter;

namespace {

using FactoryPresetTest = PresetFolderTest;

// Reaches the writer with an archive of the test's own making.
class CArchiveFactory : public Meruv::CSingleFXPresetInterface
{
public:
    using CSingleFXPresetInterface::CSingleFXPresetInterface;
    using CSingleFXPresetInterface::writeFactoryPresets;
};

// Copies the characters only, with no terminating zero, so an entry's size equals its text length
// and a written file can be compared with the original string.
std::vector<unsigned char> bytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Every file below folder, relative, sorted; the preferences of a home folder left out.
std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Paths are made relative to the folder given, so the ".config/" test can match only when
        // the listing starts at the home folder itself. Folders are not listed, which means an
        // empty folder left behind does not show up in a comparison.
        const std::string relative = fs::relative(entry.path(), folder).string();
        if (!entry.is_directory() && !relative.starts_with(".config/")) {
            out.push_back(relative);
        }
    }
    // Directory iteration has no defined order; sorting lets callers compare the result with a
    // literal list, which they must write in byte order too.
    std::sort(out.begin(), out.end());
    return out;
}

}   // namespace

TEST_F(FactoryPresetTest, CancelChangesNothing)
{
    writeFile("Chopped/Gain Low.fxPreset", "mine");
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    // The answer has to be queued before restoreFactory(), because the question is asked and
    // answered inside that call.
    mDialogs.pressNext("Cancel");
    presets.restoreFactory();
    ASSERT_EQ(mDialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(mDialogs.getShownAlerts()[0].message, "Warning");
    EXPECT_EQ(mDialogs.getShownAlerts()[0].informativeText,
              "This will overwrite all presets with the same name! Are you sure?");
    EXPECT_EQ(mDialogs.getShownAlerts()[0].buttons, (std::vector<std::string>{"Cancel", "Ok"}));
    EXPECT_EQ(filesBelow(mContent), std::vector<std::string>{"Chopped/Gain Low.fxPreset"});
    EXPECT_EQ(readFile(pathOf("Chopped/Gain Low.fxPreset")), "mine");
}

TEST_F(FactoryPresetTest, OkWritesTheBundlePresetsReplacingSameNamedFilesOnly)
{
    // This text is no preset at all, so the later load of "Chopped/Gain Low" with gain 0.25
    // succeeds only if the bundle's file really took its place.
    writeFile("Chopped/Gain Low.fxPreset", "mine, same name");
    writeFile("Chopped/Mine.fxPreset", "mine");
    writeFile("Top.fxPreset", "mine too");
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);

    mDialogs.pressNext("Ok");
    presets.restoreFactory();
    // Every "presets/" entry whatever its case; the archive's other entries stay inside it.
    EXPECT_EQ(filesBelow(mContent),
              (std::vector<std::string>{"Chopped/Gain High.fxPreset", "Chopped/Gain Low.fxPreset",
                                        "Chopped/Mine.fxPreset", "Filter Effects/Mode Three.fxPreset",
                                        "Quiet/Whisper.fxPreset", "Top.fxPreset"}));
    EXPECT_EQ(readFile(pathOf("Chopped/Mine.fxPreset")), "mine");
    EXPECT_EQ(readFile(pathOf("Top.fxPreset")), "mine too");

    // The browser announces the new files; then they load like any preset.
    presets.notify(nullptr, kNotifyPresetFolderChanged);
    struct Case
    {
        const char* entry;
        float gain;
        float mode;
    };
    const Case cases[] = {
        {"Chopped/Gain Low", 0.25f, 1.0f},
        {"Chopped/Gain High", 1.75f, 2.0f},
        {"Filter Effects/Mode Three", 1.0f, 3.0f},
        {"Quiet/Whisper", 0.125f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Gain 1.9 is in none of the four presets, so a load that does nothing fails the gain
        // check in each round, also for "Gain Low", whose mode equals the 1.0 set here.
        setValue(effect, "kGain", 1.9f);
        setValue(effect, "kMode", 1.0f);
        presets.loadPreset(indexOf(presets, c.entry));
        EXPECT_FLOAT_EQ(valueOf(effect, "kGain"), c.gain);
        EXPECT_FLOAT_EQ(valueOf(effect, "kMode"), c.mode);
    }
}

TEST_F(FactoryPresetTest, DeletedCategoryFoldersComeBack)
{
    CTestEffect effect;
    Meruv::CSingleFXPresetInterface presets(&effect, nullptr);
    mDialogs.pressNext("Ok");
    presets.restoreFactory();
    // One category loses its whole folder, the other only its file: the second restore has to
    // create the missing folder as well as write into one that still exists.
    fs::remove_all(pathOf("Chopped"));
    fs::remove(pathOf("Quiet/Whisper.fxPreset"));

    mDialogs.pressNext("Ok");
    presets.restoreFactory();
    EXPECT_TRUE(exists(pathOf("Chopped/Gain Low.fxPreset")));
    EXPECT_TRUE(exists(pathOf("Chopped/Gain High.fxPreset")));
    EXPECT_TRUE(exists(pathOf("Quiet/Whisper.fxPreset")));
}

TEST_F(FactoryPresetTest, EntriesThatWouldLeaveTheFolderAreRefused)
{
    CTestEffect effect;
    CArchiveFactory presets(&effect, nullptr);
    CResourceArchiveWriter writer(CResourceArchiveWriter::Storage::kAuto);
    // After the "presets/" prefix, "Presets//Absolute.fxPreset" leaves "/Absolute.fxPreset", an
    // absolute path, and "Presets/" leaves nothing. "PresetsX/Near.fxPreset" shares the letters of
    // the prefix but not its slash. The doubled backslash is one character in the name.
    const char* names[] = {
        "Presets/Good/Fine.fxPreset",   // the one entry written
        "Presets/../Escaped.fxPreset",
        "presets/Cat/../../Up.fxPreset",
        "Presets//Absolute.fxPreset",
        "Presets/..\\Back.fxPreset",
        "Presets/Cat/..",
        "Presets/",
        "Presets/./Dot.fxPreset",
        "Presets/Folder/",
        "PresetsX/Near.fxPreset",
        "Images/Knob.png",
    };
    // Each entry's content is its own name, so the text of a written file tells which entry it
    // came from.
    for (const char* name : names) {
        ASSERT_TRUE(writer.add(name, bytesOf(name))) << name;
    }
    const std::vector<unsigned char> archive = writer.finish();
    ASSERT_FALSE(archive.empty());
    presets.writeFactoryPresets(reinterpret_cast<const char*>(archive.data()),
                                static_cast<long>(archive.size()));

    // The listing starts at the home folder, not at mContent, so that a file landing a level
    // higher is seen: "Presets/../Escaped.fxPreset" would appear as "Content/Escaped.fxPreset".
    EXPECT_EQ(filesBelow(mHome.root()), std::vector<std::string>{"Content/ShellTestFX/Good/Fine.fxPreset"});
    EXPECT_EQ(readFile(pathOf("Good/Fine.fxPreset")), "Presets/Good/Fine.fxPreset");
}

TEST_F(FactoryPresetTest, ADamagedArchiveWritesNothing)
{
    CTestEffect effect;
    CArchiveFactory presets(&effect, nullptr);
    CResourceArchiveWriter writer(CResourceArchiveWriter::Storage::kPacked);
    ASSERT_TRUE(writer.add("Presets/Cat/One.fxPreset", bytesOf(std::string(4000, 'x'))));
    std::vector<unsigned char> archive = writer.finish();
    // The untouched copy is put back before each overwritten byte, so every round differs from a
    // good archive in exactly one place.
    const std::vector<unsigned char> intact = archive;

    // Cut short, and bytes overwritten at every eighth position: never a crash, never a file
    // outside the folder, and whatever is written is whole.
    for (size_t length : {size_t(0), size_t(7), size_t(16), archive.size() / 2, archive.size() - 1}) {
        SCOPED_TRACE(length);
        presets.writeFactoryPresets(reinterpret_cast<const char*>(intact.data()), static_cast<long>(length));
    }
    for (size_t at = 8; at < archive.size(); at += 8) {
        archive = intact;
        // XOR with a nonzero value always changes the byte: 0x00 becomes 0x5a and 0x5a becomes
        // 0x00. Assigning a constant could leave a byte as it was and test nothing.
        archive[at] ^= 0x5a;
        presets.writeFactoryPresets(reinterpret_cast<const char*>(archive.data()),
                                    static_cast<long>(archive.size()));
    }
    // No file at all passes this loop too. What may not appear is another path, or the right path
    // with anything but the full 4000 bytes.
    for (const std::string& file : filesBelow(mHome.root())) {
        SCOPED_TRACE(file);
        EXPECT_EQ(file, "Content/ShellTestFX/Cat/One.fxPreset");
        EXPECT_EQ(readFile((mHome.root() / file).string()), std::string(4000, 'x'));
    }
}
