// The preset browser in the open editor shell, on a content folder of its own: stepping with the
// arrows, the menu's commands, categories and presets, saving, saving under a new name, renaming,
// deleting, restoring the factory presets, and names that must not become paths.
#include "EditorShellFixture.h"
#include "PresetFolderFixture.h"

#include "CFXGenericEditor.h"
#include "COptionMenu.h"
#include "CPresetBrowser.h"
#include "CTextLabel.h"
#include "Meruv_TextEdit.h"

#include <functional>

using namespace ShellTest;
using Meruv::COptionMenu;
using Meruv::CPoint;

namespace {

// Clicks through the preset menu and the arrow buttons of an open editor window and checks what
// follows in the preset list, the name field, the effect's gain and the files on disk. The
// choosing and listing helpers go through openMenu, which scripts the answer to one menu at a
// time. A test writes its preset files before open() and queues a dialog answer before choosing
// the command that asks. Since presets are written with known gains, reading the gain back shows
// which file was loaded.
class PresetBrowserTest : public EditorShellFixtureOn<PresetFolderTest>
{
protected:
    CPresetBrowser* browser() const { return wrapper->getPresetBrowser(); }
    IPresetBrowserInterface* presets() const { return wrapper->getEffectView()->getPresetInterface(); }
    float gain() { return valueOf(*shell->getEffect(), "kGain"); }
    std::string shownName() const { return wrapper->getNameField()->getText(); }

    void clickArrow(const Meruv::CRect& arrow)
    {
        window->click(arrow.center());
        tick();
    }

    // Opens the menu with the down arrow; the script sees the main menu and answers the choice.
    void openMenu(const std::function<Meruv::COptionMenuChoice(COptionMenu*)>& script)
    {
        // The script has to be in place before the click, because the menu is answered while the
        // click is being handled. It is taken out again before returning, as the lambdas passed in
        // hold references to locals of their callers.
        platform.setMenuScript(script);
        window->click(browser()->getDownRect().center());
        platform.setMenuScript(nullptr);
        tick();
    }

    // Chooses the entry of that title: in the main menu, or in a category's sub-menu.
    void choose(const std::string& title)
    {
        // Set from inside the script, so that a title missing from the menu fails the test here
        // instead of passing as a menu closed without a choice.
        bool found = false;
        openMenu([&](COptionMenu* menu) {
            // The first match in menu order wins, and an entry's own title is compared before its
            // sub-menu is searched. Preset numbers start at 1 in each list, so it is the name
            // after the number that must differ between presets.
            const auto& items = menu->getItems();
            for (size_t at = 0; at < items.size(); ++at) {
                if (items[at]->getTitle() && title == items[at]->getTitle()) {
                    found = true;
                    // The index counts within the menu that is named beside it. With the menu
                    // expected further down, "1 - Top" is answered as the main menu and 11, but "1
                    // - First" as the Bass sub-menu and 0.
                    return Meruv::COptionMenuChoice{menu, int32_t(at)};
                }
                if (COptionMenu* sub = items[at]->getSubmenu()) {
                    const auto& subItems = sub->getItems();
                    for (size_t entry = 0; entry < subItems.size(); ++entry) {
                        if (title == subItems[entry]->getTitle()) {
                            found = true;
                            return Meruv::COptionMenuChoice{sub, int32_t(entry)};
                        }
                    }
                }
            }
            // An empty choice closes the menu without running a command. menuTitles relies on the
            // same answer to read the menu and leave the state as it was.
            return Meruv::COptionMenuChoice{};
        });
        EXPECT_TRUE(found) << title;
    }

    // The titles of the main menu (sub-menus as "title > entry, entry"), flags marked.
    std::vector<std::string> menuTitles()
    {
        std::vector<std::string> titles;
        openMenu([&](COptionMenu* menu) {
            for (Meruv::CMenuItem* item : menu->getItems()) {
                std::string text = item->isSeparator() ? "-" : item->getTitle() ? item->getTitle() : "";
                // Separators get these marks too. They are expected as a bare "-", so a separator
                // has to report itself as enabled and unchecked.
                if (!item->isEnabled()) {
                    text += " (disabled)";
                }
                if (item->isChecked()) {
                    text += " (checked)";
                }
                // Sub-menu entries follow the marks of their category, each after a single space,
                // and only their check mark is shown. A chosen preset thus reads "Bass (checked) >
                // 1 - First (checked)".
                if (COptionMenu* sub = item->getSubmenu()) {
                    text += " >";
                    for (Meruv::CMenuItem* entry : sub->getItems()) {
                        text +=
                            std::string(" ") + entry->getTitle() + (entry->isChecked() ? " (checked)" : "");
                    }
                }
                titles.push_back(text);
            }
            return Meruv::COptionMenuChoice{};
        });
        return titles;
    }
};

}   // namespace

TEST_F(PresetBrowserTest, ArrowsStepThroughCategoriesFirstAndWrapAround)
{
    writePreset("Bass/Deep.fxPreset", 0.2f);
    writePreset("Bass/Round.fxPreset", 0.4f);
    writePreset("Keys/Bell.fxPreset", 0.6f);
    writePreset("Solo.fxPreset", 0.8f);
    open();
    ASSERT_EQ(presets()->getNumPresets(), 4);
    // The stepping order: presets in category folders in list order, then the folder's own.
    std::vector<int> order;
    // The list follows the folder listing, whose order is not fixed, so the expected order is
    // worked out from the list itself. If Solo stood at 0 and the three category presets at 1 to
    // 3, the two passes would give 1, 2, 3, 0.
    for (const bool withCategory : {true, false}) {
        for (int index = 0; index < presets()->getNumPresets(); ++index) {
            if (presets()->getPresetInfo(index)->category.empty() != withCategory) {
                order.push_back(index);
            }
        }
    }
    // Solo is the one preset without a category, so the second pass adds it alone, at the end.
    EXPECT_EQ(presets()->getPresetInfo(order.back())->name, "Solo");

    // With no current preset, next loads the first of the order; then on through it and around.
    for (size_t step = 0; step <= order.size(); ++step) {
        // The loop makes one click more than there are presets: with four presets, step 4 expects
        // order[4 % 4], the first one again.
        clickArrow(browser()->getRightRect());
        const int expected = order[step % order.size()];
        ASSERT_EQ(presets()->getCurrentIndex(), expected) << step;
        const std::string name = presets()->getPresetInfo(expected)->name;
        EXPECT_EQ(shownName(), name);
        EXPECT_STREQ(wrapper->getReadoutLabel()->getText(), name.c_str());
        EXPECT_STREQ(shell->getEffect()->getPresetName(), name.c_str());
    }
    ASSERT_EQ(presets()->getCurrentIndex(), order.front());
    clickArrow(browser()->getLeftRect());
    EXPECT_EQ(presets()->getCurrentIndex(), order.back());   // back from the first to the last
    // Solo was written with 0.8, so the wrapped step has loaded the file and not just moved the
    // index.
    EXPECT_FLOAT_EQ(gain(), 0.8f);
}

TEST_F(PresetBrowserTest, ArrowsOnAnEmptyFolderLoadNothing)
{
    open();
    // 1.5 differs from the default gain of 1.0, so an arrow that reset the settings would be
    // noticed as well as one that loaded something.
    setValue(*shell->getEffect(), "kGain", 1.5f);
    clickArrow(browser()->getRightRect());
    clickArrow(browser()->getLeftRect());
    EXPECT_EQ(presets()->getCurrentIndex(), -1);
    EXPECT_FLOAT_EQ(gain(), 1.5f);
    EXPECT_EQ(shownName(), "Default Preset");
}

TEST_F(PresetBrowserTest, MenuHoldsTheCommandsTheCategoriesAndTheFoldersPresets)
{
    writePreset("Bass/First.fxPreset", 0.2f);
    writePreset("Top.fxPreset", 0.8f);
    open();
    // The fixed commands and their separators fill positions 0 to 9, then come the categories,
    // then the presets lying directly in the folder. The checks after the choice below use these
    // positions.
    const std::vector<std::string> expected = {
        "Save Preset",
        "Save Preset as..",
        "-",
        "Delete Preset (disabled)",   // no current preset
        "Rename Preset (disabled)",
        "-",
        "Restore Factory Presets",
        "-",
        "Default Settings (checked)",
        "-",
        "Bass > 1 - First",
        "1 - Top",
    };
    EXPECT_EQ(menuTitles(), expected);

    // After choosing a preset of a category, its entry and its category are the checked ones.
    choose("1 - First");
    // The number in a menu title counts within its own list and is not the index in the preset
    // list, so the expected index is looked up by category and name.
    EXPECT_EQ(presets()->getCurrentIndex(), indexOf(*presets(), "Bass/First"));
    EXPECT_FLOAT_EQ(gain(), 0.2f);
    EXPECT_EQ(shownName(), "First");
    const std::vector<std::string> afterChoice = menuTitles();
    EXPECT_EQ(afterChoice[3], "Delete Preset");
    // Comparing the whole text also proves that the check mark has left this entry.
    EXPECT_EQ(afterChoice[8], "Default Settings");
    EXPECT_EQ(afterChoice[10], "Bass (checked) > 1 - First (checked)");
    EXPECT_EQ(afterChoice[11], "1 - Top");

    choose("1 - Top");
    EXPECT_FLOAT_EQ(gain(), 0.8f);
    // Going back to the defaults also drops the current preset, hence the index of -1 along with
    // the default name and gain.
    choose("Default Settings");
    EXPECT_EQ(presets()->getCurrentIndex(), -1);
    EXPECT_EQ(shownName(), "Default Preset");
    EXPECT_FLOAT_EQ(gain(), 1.0f);   // the table's default
}

TEST_F(PresetBrowserTest, RightOrCommandClickOpensTheMenuAPlainClickBesideTheButtonsDoesNot)
{
    open();
    int opened = 0;
    // This script stays installed for all three clicks below and only counts the menus. The clicks
    // go straight to onMouseDown because its return value is part of what is checked.
    platform.setMenuScript([&](COptionMenu*) {
        ++opened;
        return Meruv::COptionMenuChoice{};
    });
    // One less than right and bottom keeps the point inside the view, in its far corner away from
    // the arrows.
    const CPoint besideTheButtons(browser()->getViewSize().right - 1, browser()->getViewSize().bottom - 1);
    EXPECT_EQ(browser()->onMouseDown(besideTheButtons, Meruv::kLButton), Meruv::kMouseDownNoTarget);
    EXPECT_EQ(browser()->onMouseDown(besideTheButtons, Meruv::kLButton | Meruv::kCommand),
              Meruv::kMouseDownTakenNoCapture);
    EXPECT_EQ(browser()->onMouseDown(besideTheButtons, Meruv::kRButton), Meruv::kMouseDownTakenNoCapture);
    platform.setMenuScript(nullptr);
    // The plain left click must not have added to the count; the Command click and the right click
    // account for the two.
    EXPECT_EQ(opened, 2);
}

TEST_F(PresetBrowserTest, SavePresetOverwritesTheCurrentFileAfterTheQuestion)
{
    writePreset("Bass/Deep.fxPreset", 0.2f);
    open();
    choose("1 - Deep");
    setValue(*shell->getEffect(), "kGain", 1.25f);

    // The answer is queued first because the question comes up while the menu command is still
    // running.
    mDialogs.pressNext("Cancel");
    choose("Save Preset");
    ASSERT_EQ(mDialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(mDialogs.getShownAlerts()[0].message, "Preset Exists");
    // The file is read into a separate effect, as the one in the shell already holds the edited
    // 1.25 and could not show what is on disk.
    CTestEffect check;
    Meruv::CSinglePresetFile file;
    ASSERT_TRUE(file.loadFromFile(&check, pathOf("Bass/Deep.fxPreset").c_str()));
    EXPECT_FLOAT_EQ(valueOf(check, "kGain"), 0.2f);   // cancelled: unchanged

    mDialogs.pressNext("Ok");
    choose("Save Preset");
    ASSERT_TRUE(file.loadFromFile(&check, pathOf("Bass/Deep.fxPreset").c_str()));
    // The same effect held 0.2 after the first load, so 1.25 can only have come from the
    // overwritten file.
    EXPECT_FLOAT_EQ(valueOf(check, "kGain"), 1.25f);
    EXPECT_EQ(presets()->getCurrentIndex(), indexOf(*presets(), "Bass/Deep"));
}

TEST_F(PresetBrowserTest, SavePresetWithAnotherNameWritesANewFileBesideTheCurrentOne)
{
    writePreset("Bass/Deep.fxPreset", 0.2f);
    open();
    choose("1 - Deep");
    // Save Preset takes its file name from this property. As it now differs from the current
    // preset's name, a second file is written instead of the first being overwritten.
    wrapper->getNameProperty()->setValue("Deeper");
    choose("Save Preset");
    // The new file lands in Bass because the current preset lies there; the name itself carries no
    // folder.
    EXPECT_TRUE(exists(pathOf("Bass/Deeper.fxPreset")));
    EXPECT_TRUE(exists(pathOf("Bass/Deep.fxPreset")));
    EXPECT_EQ(presets()->getCurrentIndex(), indexOf(*presets(), "Bass/Deeper"));

    // Without a current preset the name goes into the preset folder itself.
    choose("Default Settings");
    wrapper->getNameProperty()->setValue("Fresh");
    choose("Save Preset");
    EXPECT_TRUE(exists(pathOf("Fresh.fxPreset")));
    EXPECT_EQ(presets()->getCurrentIndex(), indexOf(*presets(), "Fresh"));
}

TEST_F(PresetBrowserTest, NamesThatAreNoPlainFileNameSaveNothing)
{
    open();
    // A name with a folder saves under its last part, in the preset folder.
    wrapper->getNameProperty()->setValue("../Escaped");
    choose("Save Preset");
    EXPECT_TRUE(exists(pathOf("Escaped.fxPreset")));
    // This is where the file would have ended up if the "../" had been followed.
    EXPECT_FALSE(exists((mContent.parent_path() / "Escaped.fxPreset").string()));
    for (const char* name : {".hidden", "Tab\tName", ""}) {
        SCOPED_TRACE(name);
        // Alerts add up over the loop, so the count is taken anew before each name, and each
        // refusal must add exactly one.
        const size_t alerts = mDialogs.getShownAlerts().size();
        wrapper->getNameProperty()->setValue(name);
        choose("Save Preset");
        ASSERT_EQ(mDialogs.getShownAlerts().size(), alerts + 1);
        EXPECT_EQ(mDialogs.getShownAlerts().back().message, "Error!");
    }
    EXPECT_FALSE(exists(pathOf(".hidden.fxPreset")));
    // The one preset listed is Escaped from the first save, so the refused names have left nothing
    // behind.
    EXPECT_EQ(presets()->getNumPresets(), 1);
}

TEST_F(PresetBrowserTest, SaveAsAddsTheExtensionBeforeAskingSoTheSavedFileBecomesCurrent)
{
    writePreset("Bass/Deep.fxPreset", 0.2f);
    open();
    wrapper->getNameProperty()->setValue("Proposed");
    // The upper-case ending does not count as the preset extension, so ".fxPreset" is still added
    // and "Loud.FXPRESET" becomes the preset's name.
    mDialogs.answerNextFilePanel({true, {pathOf("Bass/Loud.FXPRESET")}});
    choose("Save Preset as..");
    ASSERT_EQ(mDialogs.getShownFilePanels().size(), 1u);
    const MacOS::FilePanelRequest& panel = mDialogs.getShownFilePanels()[0];
    EXPECT_EQ(panel.mode, MacOS::FilePanelMode::kSave);
    EXPECT_EQ(panel.title, "Save Preset as...");
    // The name field only supplies the suggestion. The path answered by the panel decides where
    // the file goes.
    EXPECT_EQ(panel.defaultFileName, "Proposed");
    EXPECT_TRUE(mDialogs.getShownAlerts().empty());   // no such file yet: no question
    EXPECT_TRUE(exists(pathOf("Bass/Loud.FXPRESET.fxPreset")));
    EXPECT_EQ(presets()->getCurrentIndex(), indexOf(*presets(), "Bass/Loud.FXPRESET"));
    EXPECT_EQ(shownName(), "Loud.FXPRESET");

    // A cancelled panel saves nothing.
    const size_t before = presets()->getNumPresets();
    // No answer is queued for this second panel, which therefore counts as cancelled.
    choose("Save Preset as..");
    EXPECT_EQ(size_t(presets()->getNumPresets()), before);
}

TEST_F(PresetBrowserTest, RenameOpensTheNameFieldAndTheCommittedTextRenamesTheFile)
{
    writePreset("Bass/Deep.fxPreset", 0.2f);
    open();
    // A preset has to be current first, since the rename command is disabled without one.
    choose("1 - Deep");
    choose("Rename Preset");
    EXPECT_TRUE(browser()->isRenamePending());
    Meruv::CHeadlessPlatform::CTextField* field = platform.getTextField();
    ASSERT_NE(field, nullptr);
    field->typeText("Sub");
    // The command only opens the field. The file is renamed once the field gives up its focus with
    // the typed text, and until then the rename stays pending.
    field->getCallback()->textEditLooseFocus(true);
    tick();
    EXPECT_FALSE(browser()->isRenamePending());
    EXPECT_TRUE(exists(pathOf("Bass/Sub.fxPreset")));
    EXPECT_FALSE(exists(pathOf("Bass/Deep.fxPreset")));
    EXPECT_EQ(presets()->getCurrentIndex(), indexOf(*presets(), "Bass/Sub"));

    // A name that is no plain file name renames nothing.
    choose("Rename Preset");
    // The field is fetched again for the second edit instead of using the pointer from the
    // finished one.
    field = platform.getTextField();
    ASSERT_NE(field, nullptr);
    field->typeText("../Up");
    field->getCallback()->textEditLooseFocus(true);
    tick();
    EXPECT_TRUE(exists(pathOf("Bass/Sub.fxPreset")));
    // Seen from Bass, "../Up" would lead to the preset folder itself, so that is where a stray
    // file is looked for.
    EXPECT_FALSE(exists(pathOf("Up.fxPreset")));
}

TEST_F(PresetBrowserTest, DeleteAsksFirstAndLeavesNoCurrentPreset)
{
    writePreset("Bass/Deep.fxPreset", 0.2f);
    open();
    choose("1 - Deep");
    mDialogs.pressNext("Cancel");
    choose("Delete Preset");
    EXPECT_TRUE(exists(pathOf("Bass/Deep.fxPreset")));
    ASSERT_EQ(mDialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(mDialogs.getShownAlerts()[0].message, "Warning!");

    // Deleting ends without a current preset even when cancelled, and the command is disabled in
    // that state, so the preset is chosen again.
    choose("1 - Deep");
    mDialogs.pressNext("Ok");
    choose("Delete Preset");
    EXPECT_FALSE(exists(pathOf("Bass/Deep.fxPreset")));
    EXPECT_EQ(presets()->getCurrentIndex(), -1);
    EXPECT_EQ(presets()->getNumPresets(), 0);
}

TEST_F(PresetBrowserTest, RestoringTheFactoryPresetsAsksAndListsThemAtOnce)
{
    open();
    EXPECT_EQ(presets()->getNumPresets(), 0);
    mDialogs.pressNext("Ok");
    choose("Restore Factory Presets");
    EXPECT_TRUE(exists(pathOf("Chopped/Gain Low.fxPreset")));
    // The file existing is not enough: the list must have been refreshed for the preset to have an
    // index.
    EXPECT_GE(indexOf(*presets(), "Chopped/Gain Low"), 0);   // the folder was read again
    EXPECT_GE(presets()->getNumPresets(), 3);
}
