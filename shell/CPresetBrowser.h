// The editor shell's preset selector: previous, next and menu buttons and the preset menu.
#pragma once

#include "CControl.h"
#include "Meruv_ObjectConstructorInfoBase.h"

#include <memory>
#include <string>
#include <vector>

class IPresetBrowserInterface;

namespace Meruv {
class COptionMenu;
class Meruv_TextEdit;
}   // namespace Meruv

// Three two-state bitmap buttons (normal frame above, pressed below) and a pop-up menu with the
// preset commands and every preset, grouped by category. The browser touches no file itself: it
// works through its IPresetBrowserInterface. It draws no name either: the name field beside it
// shows the name property, a text property on the current preset name, which the browser writes
// when it loads a preset and listens to while a rename is under way.
//
// Stepping goes through the presets in category folders first, then those directly in the preset
// folder, in list order, and wraps around at both ends.
//
// Main thread only; the pop-up menu and the dialogs are modal and run inside onMouseDown.
class CPresetBrowser : public Meruv::CControl
{
public:
    // The settings the editor shell builds a browser from; nothing in it is owned.
    class CInfo : public Meruv::Meruv_ObjectConstructorInfoBase
    {
    public:
        Meruv::CView* createObject() override;

        Meruv::CFrame* mFrame = nullptr;   // the menus are attached to it
        IPresetBrowserInterface* mPresetInterface = nullptr;
        Tarsis::ParameterProperty* mNameProperty = nullptr;
        Meruv::CBitmap* mLeftArrow = nullptr;
        Meruv::CBitmap* mRightArrow = nullptr;
        Meruv::CBitmap* mDownArrow = nullptr;
        double mArrowOffsetX = 0.0;   // first button's position from the control's top-left
        double mArrowOffsetY = 0.0;
        Meruv::Meruv_TextEdit* mNameField = nullptr;
    };

    // Menu command tags.
    enum Command : int
    {
        kSavePreset = 0,
        kSavePresetAs = 1,
        kDeletePreset = 2,
        kRenamePreset = 3,
        kRestoreFactory = 5,
        kDefaultSettings = 6
    };
    // Entries of one category sub-menu; more presets in a category are not shown.
    static constexpr int kMaxCategoryEntries = 255;

    // Listens to the name property (with a first notification at once).
    explicit CPresetBrowser(CInfo* info);
    ~CPresetBrowser() override;
    CPresetBrowser(const CPresetBrowser&) = delete;
    CPresetBrowser& operator=(const CPresetBrowser&) = delete;

    // kNotifyPresetFolderChanged goes on to the interface; answers 0 in every case, so a frame that
    // forwards the message goes on to its other views.
    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    // A browser with the same settings and menus of its own.
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CPresetBrowser"; }
    // A change of the name property renames the current preset while a rename is pending.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Builds the menu (where is unused: the menu pops up over the browser), runs it and carries
    // out the choice.
    void openContextMenu(Meruv::CPoint& where);
    // Asks for a file with the save dialog and saves the preset there.
    void doSavePresetAs();

    // For tests: the menu of the last opening, the buttons and the rename state.
    Meruv::COptionMenu* getMainMenu() const { return mMainMenu; }
    const Meruv::CRect& getLeftRect() const { return mLeftRect; }
    const Meruv::CRect& getRightRect() const { return mRightRect; }
    const Meruv::CRect& getDownRect() const { return mDownRect; }
    bool isRenamePending() const { return mRenamePending; }

private:
    struct CategoryMenu
    {
        Meruv::COptionMenu* menu = nullptr;   // one reference held
        std::string name;
        int count = 0;
        bool holdsCurrent = false;
        int presets[kMaxCategoryEntries + 1] = {};   // list index behind each entry
    };

    void layoutButtons();
    void stepPreset(int direction);
    void loadChosenPreset(int index, bool fromMenu);
    void releaseCategoryMenus();
    void buildMenu();
    void runChoice();
    void runCommand(int command);
    void savePreset();
    // Asks before replacing a file, names the preset, saves it (target relative to the preset
    // folder or a full path) and makes the written file current.
    void saveTo(const std::string& target, bool inPresetFolder, const std::string& name,
                const std::string& writtenPath);
    void renamePreset();
    void showSaveError(const std::string& target);

    CInfo mInfo;   // the settings, for newCopy
    std::vector<std::unique_ptr<CategoryMenu>> mCategoryMenus;
    Meruv::CFrame* mMenuFrame;
    // Per position of the main menu, separators not counted: the preset's list index (-1 for none)
    // and the command's tag (-1 for none). They grow with the menu.
    std::vector<int> mMenuPositions;
    std::vector<int> mMenuCommands;
    IPresetBrowserInterface* mPresetInterface;
    Meruv::COptionMenu* mMainMenu;
    Tarsis::ParameterProperty* mNameProperty;
    bool mRenamePending = false;
    Meruv::CBitmap* mLeftArrow;
    Meruv::CBitmap* mRightArrow;
    Meruv::CBitmap* mDownArrow;
    Meruv::CRect mLeftRect;
    Meruv::CRect mRightRect;
    Meruv::CRect mDownRect;
    bool mLeftPressed = false;
    bool mRightPressed = false;
    bool mDownPressed = false;
    double mArrowOffsetX;
    double mArrowOffsetY;
    Meruv::Meruv_TextEdit* mNameField;
};
