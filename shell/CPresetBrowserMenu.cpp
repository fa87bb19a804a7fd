// CPresetBrowser: the preset menu (commands, category sub-menus, the presets of the preset folder),
// the choice, saving, saving under a new name and renaming. File names and preset names are used
// literally, never as formats.
#include "CPresetBrowser.h"

#include "CFileSelector.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "FilePaths.h"
#include "IPresetBrowserInterface.h"
#include "Meruv_TextEdit.h"
#include "MessageBox.h"
#include "ParameterProperty.h"
#include "PresetName.h"

#include <algorithm>
#include <cstdio>
#include <string>

using Meruv::COptionMenu;
using Meruv::CPoint;
using Meruv::CRect;
using PresetInfo = IPresetBrowserInterface::PRESET_INFO;

namespace {

// Builds the preset menu anew at each opening, runs it modally and carries out the choice.
// buildMenu fills two parallel lists, one holding a preset index and one a command tag per main
// menu position, while each category sub-menu keeps its own index table. runChoice finds the menu
// that was chosen from, converts the item index to a position without separators and looks it up
// there. Both ways of saving end in saveTo; a rename only opens the name field's editor, and
// parameterChanged finishes it later.
constexpr long kItemsPerColumn = 32;
// Entries with this title count as separators. buildMenu adds nothing to the position lists for
// them, which is why positionWithoutSeparators has to skip them.
constexpr const char* kSeparator = "-";

// Number 3 and the name "Pad" give "3 - Pad".
std::string numbered(int number, const std::string& name)
{
    return std::to_string(number) + " - " + name;
}

std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The position of the item at index among the menu's items that are not separators.
long positionWithoutSeparators(const COptionMenu* menu, long index)
{
    // In a menu of Save, Save as, separator, Delete, the item index 3 becomes position 2, the slot
    // buildMenu filled for Delete.
    long position = 0;
    const auto& items = menu->getItems();
    for (long at = 0; at < index && at < long(items.size()); ++at) {
        position += items[size_t(at)]->isSeparator() ? 0 : 1;
    }
    return position;
}

}   // namespace

void CPresetBrowser::releaseCategoryMenus()
{
    for (const auto& category : mCategoryMenus) {
        // Gives back the one reference held on each sub-menu; clearing the list alone would not
        // release them, as it stores plain pointers.
        category->menu->forget();
    }
    mCategoryMenus.clear();
}

void CPresetBrowser::openContextMenu(CPoint&)
{
    // The old entries go first, so the main menu lists no sub-menu when releaseCategoryMenus gives
    // up the references below. Without an interface the menu stays empty and does not open.
    mMainMenu->removeAllEntry();
    mMainMenu->setFrame(mFrame);
    if (!mPresetInterface) {
        return;
    }
    // The list is read again before the menu is built, because the menu stores list indexes.
    // Nothing here refreshes it between building and runChoice, so those indexes still fit when
    // the choice is made.
    mPresetInterface->refresh_list();
    releaseCategoryMenus();
    buildMenu();
    const bool chosen = mMainMenu->popUp();
    // The menu took the frame's focus for its edit gesture; it is no view of the tree.
    if (mFrame && mFrame->getFocusView() == mMainMenu) {
        mFrame->setFocusView(nullptr);
    }
    if (chosen) {
        runChoice();
    }
}

void CPresetBrowser::buildMenu()
{
    if (mFrame) {
        // Over the browser, not at the mouse.
        mMainMenu->setViewSize(mFrame->localRectToFrameRect(this, getViewSize()), false);
    }
    mMainMenu->setNbItemsPerColumn(kItemsPerColumn);
    mMenuPositions.clear();
    mMenuCommands.clear();
    const long flags = mPresetInterface->getInterfaceFlags();
    const int current = mPresetInterface->getCurrentIndex();

    // Adds an entry together with its slot in both lists. Each entry that is not a separator must
    // add to both, or every later choice would be looked up in the wrong slot.
    const auto addCommand = [&](const char* title, int command, long itemFlags = 0) {
        mMainMenu->addEntry(title, -1, itemFlags);
        mMenuPositions.push_back(-1);
        mMenuCommands.push_back(command);
    };
    addCommand("Save Preset", kSavePreset);
    addCommand("Save Preset as..", kSavePresetAs);
    mMainMenu->addEntry(kSeparator);
    if (flags & IPresetBrowserInterface::kCanDeleteAndRename) {
        // Deleting and renaming act on the current preset, so both are greyed out when there is
        // none.
        const long disabled = current < 0 ? long(Meruv::CMenuItem::kDisabled) : 0L;
        addCommand("Delete Preset", kDeletePreset, disabled);
        addCommand("Rename Preset", kRenamePreset, disabled);
        mMainMenu->addEntry(kSeparator);
    }
    if (flags & IPresetBrowserInterface::kCanRestoreFactory) {
        addCommand("Restore Factory Presets", kRestoreFactory);
        mMainMenu->addEntry(kSeparator);
    }
    long defaultSettingsIndex = -1;
    if (flags & IPresetBrowserInterface::kCanLoadDefaultSettings) {
        // This is an item index with separators counted, as setValue gets below, unlike the slots
        // in the position lists. With all the optional commands present it is 8, while the
        // command's slot is 5.
        defaultSettingsIndex = mMainMenu->getNbEntries();
        addCommand("Default Settings", kDefaultSettings,
                   current == -1 ? long(Meruv::CMenuItem::kChecked) : 0L);
        mMainMenu->addEntry(kSeparator);
    }

    // One sub-menu per category, in the order the categories first appear.
    const int count = mPresetInterface->getNumPresets();
    for (int index = 0; index < count; ++index) {
        const PresetInfo* info = mPresetInterface->getPresetInfo(index);
        if (!info || info->category.empty()) {
            continue;
        }
        // Categories are matched by exact name, so presets of one category share a sub-menu even
        // when they are scattered through the list.
        auto found = std::find_if(mCategoryMenus.begin(), mCategoryMenus.end(),
                                  [&](const auto& category) { return category->name == info->category; });
        if (found == mCategoryMenus.end()) {
            auto category = std::make_unique<CategoryMenu>();
            category->menu = new COptionMenu(CRect(), nullptr, 0, nullptr, nullptr, 0);
            category->menu->setFrame(mMenuFrame);
            category->name = info->category;
            mCategoryMenus.push_back(std::move(category));
            found = mCategoryMenus.end() - 1;
        }
        CategoryMenu& category = **found;
        // Presets past the limit are left out of the menu but can still be reached by stepping,
        // which goes through the whole list.
        if (category.count >= kMaxCategoryEntries) {
            continue;
        }
        // The entry number inside the sub-menu is the key to the list index. If a category's first
        // two presets sit at list indexes 4 and 9, its table starts with 4, 9 and the second entry
        // loads 9.
        category.presets[category.count] = index;
        category.menu->addEntry(numbered(category.count + 1, info->name).c_str());
        if (index == current) {
            category.menu->setStyle(category.menu->getStyle() | Meruv::kCheckStyle);
            category.menu->checkEntryAlone(category.count);
            category.menu->setValue(float(category.count));
            // Remembered so that the main menu can later be set to this sub-menu's entry, whose
            // position is not known yet.
            category.holdsCurrent = true;
        }
        ++category.count;
    }

    mMainMenu->setStyle(mMainMenu->getStyle() | Meruv::kCheckStyle);
    for (const auto& category : mCategoryMenus) {
        const long position = mMainMenu->getNbEntries();
        mMainMenu->addEntry(category->menu, category->name.c_str());
        // A sub-menu entry is neither a preset nor a command, but it needs its slot to keep later
        // positions in step. A choice inside it is found through the sub-menu itself.
        mMenuPositions.push_back(-1);
        mMenuCommands.push_back(-1);
        if (category->holdsCurrent) {
            mMainMenu->setValue(float(position));
        }
    }

    // The presets directly in the preset folder, numbered among themselves.
    int number = 0;
    for (int index = 0; index < count; ++index) {
        const PresetInfo* info = mPresetInterface->getPresetInfo(index);
        if (!info || !info->category.empty()) {
            continue;
        }
        const long position = mMainMenu->getNbEntries();
        mMainMenu->addEntry(numbered(++number, info->name).c_str(), -1,
                            index == current ? long(Meruv::CMenuItem::kChecked) : 0L);
        // The list index is stored, not the number shown. If the only uncategorised preset is at
        // list index 7, it shows as 1 and loads 7.
        mMenuPositions.push_back(index);
        mMenuCommands.push_back(-1);
        if (index == current) {
            mMainMenu->setValue(float(position));
        }
    }
    // Without a current preset, neither loop above has set a value, so the menu is set to the
    // default settings entry.
    if (defaultSettingsIndex >= 0 && current == -1) {
        mMainMenu->setValue(float(defaultSettingsIndex));
    }
}

void CPresetBrowser::runChoice()
{
    long index = -1;
    // Returns the menu that holds the chosen item and writes the item's index there into index.
    COptionMenu* chosenIn = mMainMenu->getLastItemMenu(index);
    if (!chosenIn || index < 0) {
        return;
    }
    for (const auto& category : mCategoryMenus) {
        if (category->menu == chosenIn) {
            const long entry = positionWithoutSeparators(chosenIn, index);
            // Keeps the lookup within the filled part of the table.
            if (entry < category->count) {
                loadChosenPreset(category->presets[entry], true);
            }
            return;
        }
    }
    if (chosenIn != mMainMenu) {
        return;
    }
    const size_t position = size_t(positionWithoutSeparators(mMainMenu, index));
    // The tests are for 0 or more because both lists use -1 for none: kSavePreset has the tag 0,
    // and 0 is also a valid list index.
    if (position < mMenuCommands.size() && mMenuCommands[position] >= 0) {
        runCommand(mMenuCommands[position]);
    } else if (position < mMenuPositions.size() && mMenuPositions[position] >= 0) {
        loadChosenPreset(mMenuPositions[position], true);
    }
}

void CPresetBrowser::runCommand(int command)
{
    switch (command) {
    case kSavePreset:
        savePreset();
        break;
    case kSavePresetAs:
        doSavePresetAs();
        break;
    case kDeletePreset:
        mPresetInterface->deletePreset(mPresetInterface->getCurrentIndex());
        break;
    case kRenamePreset:
        renamePreset();
        break;
    case kRestoreFactory:
        mPresetInterface->restoreFactory();
        // The frame hands the message to its views, this browser among them, which passes it on to
        // the interface: it reads the folder again.
        if (mFrame) {
            mFrame->notify(this, kNotifyPresetFolderChanged);
        }
        break;
    case kDefaultSettings:
        mPresetInterface->loadDefaultPreset();
        if (mNameProperty) {
            mNameProperty->setValue("Default Preset");
        }
        break;
    default:
        break;
    }
}

// Saving

void CPresetBrowser::showSaveError(const std::string& target)
{
    qAudio::MessageBoxModal(mFrame, kMessageBoxOk, "Error!", "Some error occurred while saving Preset!\n%s",
                            target.c_str());
}

void CPresetBrowser::savePreset()
{
    const char* text = mNameProperty ? static_cast<const char*>(mNameProperty->getDataPointer()) : nullptr;
    const std::string name = getFileName(mNameProperty ? (text ? text : "") : "Error");
    // The name becomes a file name: one plain path component or nothing is written.
    if (!isSafePresetName(name.c_str())) {
        showSaveError(name);
        return;
    }
    const std::string extension = mPresetInterface->getPresetType().getExtension(0).str();
    // Three cases follow. An unchanged name writes the current preset's own file, another name
    // makes a new file beside it, and without a current preset the file goes into the preset
    // folder. With "Lead" current and "Lead 2" in the name property, the second case applies.
    const PresetInfo* currentInfo = mPresetInterface->getPresetInfo(mPresetInterface->getCurrentIndex());
    std::string target;
    bool inPresetFolder = false;
    std::string writtenPath;
    if (currentInfo && currentInfo->name == name) {
        target = currentInfo->path;   // the current file again
        writtenPath = target;
    } else if (currentInfo) {
        // A new file in the current preset's category folder.
        target = withSlashes(std::string(getFilePath(currentInfo->path.c_str())) + name + "." + extension);
        writtenPath = target;
    } else {
        // Only the bare name is handed over, with the flag telling the interface that it is
        // relative to the preset folder. The full path is built separately because setIndexToFile
        // needs it.
        target = name;
        inPresetFolder = true;
        writtenPath = std::string(mPresetInterface->getPresetFolder()) + name + "." + extension;
    }
    saveTo(target, inPresetFolder, name, writtenPath);
}

void CPresetBrowser::saveTo(const std::string& target, bool inPresetFolder, const std::string& name,
                            const std::string& writtenPath)
{
    // Asked before anything changes, so a refusal leaves the preset name, the name property and
    // the file as they were.
    if (!mPresetInterface->doAskOverwriteFile(target.c_str(), inPresetFolder)) {
        return;
    }
    // The name is set before the save, so it is already the new one while the preset is being
    // written.
    mPresetInterface->setPresetName(name.c_str());
    if (mNameProperty) {
        mNameProperty->setValue(name.c_str());
    }
    if (!mPresetInterface->savePreset(target.c_str(), inPresetFolder)) {
        showSaveError(target);
    }
    // Takes the full path and not target, which may be just a name.
    mPresetInterface->setIndexToFile(writtenPath.c_str(), false);
}

void CPresetBrowser::doSavePresetAs()
{
    Meruv::CFileSelector dialog(mFrame);
    const Meruv::CMeruvineFileType& type = mPresetInterface->getPresetType();
    dialog.addFileType(type);
    dialog.setTitle(qAudio::String(std::string("Save Preset as...")));
    dialog.setInitialPath(qAudio::String(std::string(mPresetInterface->getPresetFolder())), false);
    if (const char* proposed = mPresetInterface->getNameEditPresetName(); proposed && *proposed) {
        dialog.setDefaultFileName(qAudio::String(std::string(proposed)));
    }
    // Cancelling the dialog ends here, before any question about replacing a file and before any
    // name is changed.
    if (!dialog.run(Meruv::CFileSelector::kSaveFile)) {
        return;
    }
    const std::vector<qAudio::String> files = dialog.getSelectedFiles();
    if (files.empty() || files.front().empty()) {
        return;
    }
    std::string extension = type.getExtension(0).str();
    // The extension is brought to the form with a leading dot for the comparison below. The test
    // for empty comes first because front() needs at least one character.
    if (extension.empty() || extension.front() != '.') {
        extension.insert(extension.begin(), '.');
    }
    std::string path = files.front().str();
    // Exactly the extension, letter case included, so the path asked about is the one written.
    if (getFileExt(path.c_str()) != extension) {
        // With the extension ".abc", "Pad" becomes "Pad.abc", and "Pad.ABC" becomes "Pad.ABC.abc"
        // because case counts.
        path += extension;
    }
    path = withSlashes(path);
    // The dialog gives a full path, so the file to write and the file to make current are the
    // same, and the preset is named after the file.
    saveTo(path, false, getFileName(path.c_str()), path);
}

void CPresetBrowser::renamePreset()
{
    if (!mNameField) {
        return;
    }
    // A double click in the name field opens its text editor; the committed text renames.
    const CRect field = mNameField->getViewSize();
    // The point lies 2 units inside the field's top-left corner, so the simulated click falls
    // within the field.
    mNameField->onMouseDown(CPoint(field.left + 2.0, field.top + 2.0), Meruv::kLButton | Meruv::kDoubleClick);
    // Nothing is renamed yet. parameterChanged takes the next change of the name property as the
    // new name and clears the flag.
    mRenamePending = true;
}
