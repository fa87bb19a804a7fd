// The whole Reactol editor on a headless frame, on an effect of its own and a content folder of its
// own: layout, buttons and their effect calls, the save dialog through scripted panels, messages
// from other threads, spectra while audio runs, the fingerprint browser's list, preview and load,
// the lock row of the system page, and the display word in the effect's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "CActionButtonWithReadoutText.h"
#include "CDisplayTopMenu.h"
#include "CEnvelopePresetBrowser.h"
#include "CFFTBandView.h"
#include "CFXReactolEditor.h"
#include "CMagnitudeView.h"
#include "CScriptedDialogPresenter.h"
#include "CScrollingLabel.h"
#include "ContentLocation.h"
#include "IPresetBrowserInterface.h"
#include "MouseEvents.h"
#include "ParameterPropertySetup.h"
#include "ReactolControlsTestSupport.h"
#include "ReactolParameters.h"
#include "ReactolTestSupport.h"
#include "TemporaryHome.h"

using namespace Meruv;
using Reactol::CEnvelopePresetBrowser;
using Reactol::CFXReactol;
using Reactol::CFXReactolEditor;
using Reactol::CPresetDB;

namespace ReactolControlsTest {
namespace {

namespace fs = std::filesystem;

// The shell keeps "kBypass" on the hosting instance; here the effect gets one of its own, so the
// headless frame sees the gesture a loaded fingerprint makes.
const Tarsis::ParameterPropertySetup kBypassRow{
    "kBypass", "Bypass", "Bypass", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitOnOff, 99};

// Gives each test an open editor on a headless frame, with an effect and a home folder of its own.
// Mouse events go in through the frame and reach the effect by way of the editor's views. News
// from the effect travels the other way: the editor holds messages until its idle, so tests call
// idle() before they look at the views. Dialogs are answered from a script, queued before the
// click that opens them.
class ReactolEditorTest : public ControlsFixture
{
protected:
    ReactolEditorTest()
        : ControlsFixture(CRect(0, 0, 700, 440)),
          home(TARSIS_TEST_BINARY_DIR, std::string("editor-") + testName()),
          content((home.root() / "Content" / "Reactol").string()), fingerprints(content + "/Fingerprints/"),
          effect(ReactolTest::makeEffect(44100.0f))
    {
        // The content folder preference lives in the home: every test process has its own.
        setContentLocationRoot("Reactol", content.c_str());
        // The content folder has to be set before this call, which creates the editor, so that the
        // browser starts in the test's folder and not in the user's.
        editor = static_cast<CFXReactolEditor*>(effect->getEditor());
        editor->remember();   // the frame's reference; the effect keeps its own
        editor->setViewSize(CRect(0, 0, 700, 440));
        add(editor);
        editor->notifyOpen();
    }
    // The editor is closed first, so that audio no longer feeds its views. Then the frame lets go
    // of its reference, and last the effect goes as a member with its own.
    ~ReactolEditorTest() override
    {
        editor->clearEditorOpen();
        frame->removeAll(true);
    }

    // Static because the constructor calls it while the members are still being built. The test's
    // name in the folder keeps tests from finding each other's files.
    static std::string testName() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
    // A fresh folder inside the test's home.
    std::string folderIn(const std::string& name) const
    {
        const fs::path folder = home.root() / name;
        fs::create_directories(folder);
        return folder.string();
    }

    // Sends press, release and one frame idle, so whatever the click changed is also drawn.
    void click(const CPoint& where, int64_t buttons = kLButton)
    {
        frame->onMouseDown(where, buttons);
        frame->onMouseUp(where, buttons);
        frame->idle();
    }
    // Aims at the mouseable area and not at the view's rectangle, because the area can be smaller:
    // the auto-gain button is 32 pixels wide but takes the mouse on 16.
    void press(CFXReactolEditor::ButtonTag tag)
    {
        click(editor->getButton(tag)->getMouseableArea().center());
    }
    // The editor goes first: it passes waiting messages to its views, and the frame can then draw
    // the result in the same step.
    void idle()
    {
        editor->onIdle();
        frame->idle();
    }
    CEnvelopePresetBrowser* browser() const { return editor->getBrowser(); }
    CPresetDB* list() const { return browser()->getPresetDB(); }
    // The frame point of a row's centre.
    CPoint rowPoint(long row) const
    {
        // Rows are 21 pixels apart, so row 2 is aimed at 2 * 21 + 10 = 52 pixels below the
        // browser's top. This holds while the list is not scrolled. The 40 pixels from the left
        // stay clear of the scrollbar.
        const CRect size = browser()->getViewSize();
        return CPoint(size.left + 40, size.top + CPresetDB::kRowHeight * double(row) + 10);
    }
    // The file holds one level for all bins, so a test can recognise it by reading any single bin.
    void writeFingerprint(const std::string& name, float db)
    {
        fs::create_directories(fingerprints);
        ReactolTest::writeFile(fingerprints + name,
                               ReactolTest::fingerprintBlob(ReactolTest::flatLevels(db)));
    }
    bool hasData(CFXReactol::Fingerprint which)
    {
        return ReactolTest::fingerprintOf(*effect, which)->hasData;
    }

    // Members are built in the order they are declared: content is made from home's root and
    // fingerprints from content. Keep these three in this order, with the effect after them.
    TestSupport::TemporaryHome home;
    std::string content;
    std::string fingerprints;
    std::unique_ptr<Reactol::CFXReactol> effect;
    CFXReactolEditor* editor = nullptr;
    MacOS::CScriptedDialogPresenter dialogs;
};

TEST_F(ReactolEditorTest, LaysOutItsViewsAndOffersOneSystemPageRow)
{
    EXPECT_TRUE(editor->isTypeOf("CFXReactolEditor"));
    EXPECT_TRUE(editor->isTypeOf("CFXGenericEditor"));
    EXPECT_STREQ(editor->getClassName(), "CFXReactolEditor");
    EXPECT_EQ(effect->getEditor(), editor);   // made once

    // The editor starts at the frame's origin, so these rectangles are frame coordinates as well,
    // and clicks can use them unchanged.
    const struct
    {
        CView* view;
        CRect size;
    } cases[] = {
        {editor->getMagnitudeView(), CRect(138, 108, 562, 244)},
        {editor->getDisplayMenu(), CRect(137, 88, 439, 108)},
        {editor->getLabel(), CRect(146, 257, 274, 271)},
        {editor->getTargetView(), CRect(146, 274, 274, 327)},
        {editor->getCurrentView(), CRect(146, 330, 274, 383)},
        {editor->getBrowser(), CRect(426, 260, 554, 398)},
        {editor->getButton(CFXReactolEditor::kRecordTag), CRect(147, 383, 193, 409)},
        {editor->getButton(CFXReactolEditor::kAutoGainTag), CRect(372, 369, 404, 398)},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.view, nullptr);
        SCOPED_TRACE(c.view->getClassName());
        EXPECT_EQ(c.view->getViewSize(), c.size);
    }
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kSaveTag)->getMouseableArea(), CRect(189, 388, 231, 404));
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kAutoGainTag)->getMouseableArea(),
              CRect(380, 377, 396, 390));
    // Relative to the browser, not the frame: the view is 128 by 138 pixels, and the bar takes the
    // 12 pixels at its right edge.
    EXPECT_EQ(browser()->getScrollbarRect(), CRect(116, 0, 128, 138));
    // The auto-gain button shows the effect's auto gain (on after construction).
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kAutoGainTag)->getValue(), 1.0f);
    EXPECT_STREQ(editor->getLabel()->getScrollText(), "no fingerprint");

    CView* row = editor->getSyspageView(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getViewSize(), CRect(175, 150, 425, 172));
    // The caller owns the row it gets. This one never joins a frame, so its reference is given
    // back by hand.
    row->forget();
    EXPECT_EQ(editor->getSyspageView(1), nullptr);

    frame->setDirty(true);
    frame->idle();
    savePNG(std::string(TARSIS_TEST_BINARY_DIR) + "/reactol-editor-headless.png");
}

TEST_F(ReactolEditorTest, ButtonsDriveTheEffect)
{
    press(CFXReactolEditor::kAutoGainTag);
    EXPECT_FALSE(effect->getAutogain());
    press(CFXReactolEditor::kAutoGainTag);
    EXPECT_TRUE(effect->getAutogain());

    EXPECT_FALSE(hasData(CFXReactol::Fingerprint::kCurrent));
    // Clearing does not leave the current fingerprint empty. It makes a flat one at 0 dB that
    // counts as data, and the save tests below use it to have something to save.
    press(CFXReactolEditor::kClearTag);
    EXPECT_TRUE(hasData(CFXReactol::Fingerprint::kCurrent));
    EXPECT_EQ(ReactolTest::fingerprintOf(*effect, CFXReactol::Fingerprint::kCurrent)->storedMagnitudes[100],
              0.0f);
    EXPECT_FALSE(editor->getCurrentView()->isEmpty());   // shown at once
    // Clear springs back after the click, while the record button stays down for as long as a
    // recording is wanted.
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kClearTag)->getValue(), 0.0f);

    press(CFXReactolEditor::kRecordTag);
    EXPECT_TRUE(effect->isRecording());
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kRecordTag)->getValue(), 1.0f);
    press(CFXReactolEditor::kRecordTag);
    // The second press asks for the end of the recording. The effect gets some audio to finish it
    // before its state is read.
    ReactolTest::render(*effect, ReactolTest::silence(4096));
    EXPECT_FALSE(effect->isRecording());
}

TEST_F(ReactolEditorTest, NumBandsFromAnotherThreadPopsTheRecordButtonOutOnTheNextIdle)
{
    press(CFXReactolEditor::kRecordTag);
    ASSERT_TRUE(effect->isRecording());
    // Automation on the audio thread: the editor only records the message there.
    std::thread automation([this] { ReactolTest::set(*effect, Reactol::kNumBands, 4.0f); });
    // Joining first makes sure the parameter has changed. The button still being down then shows
    // that the other thread did not touch the view.
    automation.join();
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kRecordTag)->getValue(), 1.0f);
    idle();
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kRecordTag)->getValue(), 0.0f);
    ReactolTest::render(*effect, ReactolTest::silence(4096));
    EXPECT_FALSE(effect->isRecording());
    // The recording that ended reaches the current view on the next idle.
    idle();
    EXPECT_FALSE(editor->getCurrentView()->isEmpty());
}

TEST_F(ReactolEditorTest, SavingWithoutDataShowsTheNoticeAndNoDialog)
{
    press(CFXReactolEditor::kSaveTag);
    // Stops the test if no alert came up, because the lines below index the first one.
    ASSERT_EQ(dialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(dialogs.getShownAlerts()[0].message, "Save Fingerprint");
    EXPECT_EQ(dialogs.getShownAlerts()[0].informativeText,
              "There is no data ready to save.\nPlease record a part of your song first.");
    EXPECT_TRUE(dialogs.getShownFilePanels().empty());
    // The button must come back up although nothing was saved, or it would look stuck after the
    // notice.
    EXPECT_EQ(editor->getButton(CFXReactolEditor::kSaveTag)->getValue(), 0.0f);
}

TEST_F(ReactolEditorTest, SavesTheCurrentFingerprintWithItsExtensionAndListsIt)
{
    press(CFXReactolEditor::kClearTag);   // a flat current fingerprint with data
    // A bare name gets ".Fingerprint" added. A name that already ends in ".fingerprint" is kept as
    // typed, so the check for the extension ignores case.
    const struct
    {
        const char* typed;
        const char* saved;
    } cases[] = {{"Mix Bus", "Mix Bus.Fingerprint"}, {"Lower.fingerprint", "Lower.fingerprint"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The answer has to be queued before the press, because the panel opens and closes inside
        // it.
        dialogs.answerNextFilePanel({true, {fingerprints + c.typed}});
        press(CFXReactolEditor::kSaveTag);
        const auto& panel = dialogs.getShownFilePanels().back();
        EXPECT_EQ(panel.title, "Save Fingerprint as...");
        EXPECT_EQ(panel.mode, MacOS::FilePanelMode::kSave);
        const std::string path = fingerprints + c.saved;
        ASSERT_TRUE(fs::exists(path));
        auto read = std::make_unique<Reactol::fingerprint_t>();
        std::memset(read.get(), 0, sizeof(*read));
        EXPECT_TRUE(CFXReactol::static_load_fingerprint_from_file(read.get(), path.c_str()));
        EXPECT_EQ(read->storedMagnitudes[500], 0.0f);
        // The list shows names without the extension, so "Mix Bus.Fingerprint" is looked up as
        // "Mix Bus". Nothing here refreshes the browser, which means the save has to do so.
        const std::string name = fs::path(c.saved).stem().string();
        EXPECT_NE(std::find(list()->getNames().begin(), list()->getNames().end(), name),
                  list()->getNames().end());
        EXPECT_EQ(editor->getButton(CFXReactolEditor::kSaveTag)->getValue(), 0.0f);
    }
    EXPECT_TRUE(dialogs.getShownAlerts().empty());
}

TEST_F(ReactolEditorTest, OverwriteAsksAndCancelOrACancelledPanelChangesNothing)
{
    press(CFXReactolEditor::kClearTag);
    const std::string path = fingerprints + "Kept.Fingerprint";
    fs::create_directories(fingerprints);
    // These three bytes are the marker for an untouched file: as long as the size is 3, nothing
    // has been written over it.
    ReactolTest::writeFile(path, {'o', 'l', 'd'});

    press(CFXReactolEditor::kSaveTag);   // no scripted answer: the panel is cancelled
    EXPECT_EQ(fs::file_size(path), 3u);

    // The typed name has no extension, while the file on disk has one. The question can only come
    // up if the extension is added before looking for an existing file.
    dialogs.answerNextFilePanel({true, {fingerprints + "Kept"}});
    dialogs.pressNext("Cancel");
    press(CFXReactolEditor::kSaveTag);
    ASSERT_EQ(dialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(dialogs.getShownAlerts()[0].message, "Preset Exists");
    EXPECT_EQ(fs::file_size(path), 3u);

    dialogs.answerNextFilePanel({true, {fingerprints + "Kept"}});
    dialogs.pressNext("Ok");
    press(CFXReactolEditor::kSaveTag);
    EXPECT_GT(fs::file_size(path), 3u);
}

TEST_F(ReactolEditorTest, AFailedSaveIsReported)
{
    press(CFXReactolEditor::kClearTag);
    // The folder does not exist, so the file cannot be created. The error text names the full path
    // with the added extension, which is the file that was really tried.
    const std::string path = content + "/missing folder/Song";
    dialogs.answerNextFilePanel({true, {path}});
    press(CFXReactolEditor::kSaveTag);
    ASSERT_EQ(dialogs.getShownAlerts().size(), 1u);
    EXPECT_EQ(dialogs.getShownAlerts()[0].message, "Error!");
    EXPECT_EQ(dialogs.getShownAlerts()[0].informativeText,
              "Some error occurred while saving Fingerprint!\n" + path + ".Fingerprint");
}

TEST_F(ReactolEditorTest, BrowserListsDefaultFirstPreviewsOnSelectionAndLoadsOnADoubleClick)
{
    writeFingerprint("b.fingerprint", -6.0f);
    writeFingerprint("Default.fingerprint", -3.0f);
    // An extension in capitals is accepted as well, while the text file below is left out, so
    // three names remain.
    writeFingerprint("a.FINGERPRINT", -12.0f);
    writeFingerprint("notes.txt", 0.0f);
    browser()->updateContent();
    const std::vector<std::string>& names = list()->getNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Default");
    // Compared as a set, because the order after "Default" is not part of what this test promises.
    EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.end()), (std::set<std::string>{"a", "b"}));
    // A short list is filled up with empty rows to a minimum count, which gives the test an empty
    // row to click further down.
    EXPECT_EQ(list()->dbGetNumRows(browser()), CPresetDB::kMinimumRows);
    EXPECT_EQ(browser()->getSelectedRow(), -1);

    // Created for its side effect on the log: with this property present, a bypass change made by
    // the editor appears there as a gesture.
    Tarsis::ParameterProperty* bypass = effect->getPropertyManager()->CreateProperty(&kBypassRow);
    // The row is looked up by name, since "a" and "b" may come in either order.
    const long b = long(std::find(names.begin(), names.end(), "b") - names.begin());
    click(rowPoint(b));
    EXPECT_EQ(browser()->getSelectedRow(), b);
    EXPECT_TRUE(editor->getTargetView()->isOverlayShown());
    EXPECT_FALSE(hasData(CFXReactol::Fingerprint::kTarget));   // a preview only
    // A preview must not touch the host's automation, so no gesture may have been logged by now.
    EXPECT_TRUE(log.empty());

    // Double-clicks holding a modifier load nothing.
    for (int64_t modifier : {kShift, kAlt, kCommand, kControl}) {
        frame->onMouseDown(rowPoint(b), kLButton | kDoubleClick | modifier);
        frame->onMouseUp(rowPoint(b), kLButton);
    }
    EXPECT_FALSE(hasData(CFXReactol::Fingerprint::kTarget));

    frame->onMouseDown(rowPoint(b), kLButton | kDoubleClick);
    frame->onMouseUp(rowPoint(b), kLButton);
    const std::string path = fingerprints + "b.fingerprint";
    // The effect keeps the full path as its label, and the editor shortens it to the bare name for
    // display.
    EXPECT_STREQ(effect->getFingerprintLabel(), path.c_str());
    EXPECT_EQ(ReactolTest::fingerprintOf(*effect, CFXReactol::Fingerprint::kTarget)->storedMagnitudes[300],
              -6.0f);
    EXPECT_STREQ(editor->getLabel()->getScrollText(), "b");
    // Loading a fingerprint switches bypass off. It does so as a complete gesture of begin, value
    // and end, the form in which a host can record it.
    EXPECT_EQ(log, (Log{"begin kBypass", entry("perform kBypass", 0.0), "end kBypass"}));
    EXPECT_EQ(bypass->getCurrentValue(), 0.0f);

    // A double-click on an empty row loads nothing; the "Default" row of a missing file is flat.
    log.clear();
    // Row 5 is past the three names but inside the visible area, so the click does reach the list.
    // The press alone is enough here, because loading happens on it.
    frame->onMouseDown(rowPoint(5), kLButton | kDoubleClick);
    EXPECT_TRUE(log.empty());
    // The browser is not refreshed after the file is removed, so row 0 still reads "Default" and
    // the load finds no file.
    fs::remove(fingerprints + "Default.fingerprint");
    frame->onMouseDown(rowPoint(0), kLButton | kDoubleClick);
    EXPECT_EQ(ReactolTest::fingerprintOf(*effect, CFXReactol::Fingerprint::kTarget)->storedMagnitudes[300],
              0.0f);
}

TEST_F(ReactolEditorTest, BrowserScrollsLongListsAndFollowsTheContentFolder)
{
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8"})
        writeFingerprint(std::string(name) + ".fingerprint", -1.0f);
    browser()->updateContent();
    // Eight files make nine rows, because "Default" is listed even without a file of that name.
    EXPECT_EQ(list()->dbGetNumRows(browser()), 9);
    // Nine rows of 21 pixels less one give 188, which is more than the view's 138, so the list has
    // to scroll.
    EXPECT_EQ(browser()->getContainerSize().height(), 9 * 21.0 - 1.0);
    EXPECT_GT(browser()->getContainerSize().height(), browser()->getViewSize().height());
    click(rowPoint(2));
    // A selection has to exist here, so that its loss after the change of folder can be seen
    // further down.
    ASSERT_EQ(browser()->getSelectedRow(), 2);

    // Another content folder: the list comes from its "Fingerprints/" (made when missing).
    const std::string other = folderIn("other-content");
    fs::create_directories(other + "/Fingerprints");
    // The "%s" in the name must come through as plain text. A name used as a format string would
    // be mangled or crash.
    ReactolTest::writeFile(other + "/Fingerprints/Only %s.fingerprint",
                           ReactolTest::fingerprintBlob(ReactolTest::flatLevels(-2.0f)));
    setContentLocationRoot("Reactol", other.c_str());
    // The list is read again on this message, so setting the new folder is followed by it here, as
    // it is further down.
    frame->notify(nullptr, kNotifyPresetFolderChanged);
    EXPECT_EQ(list()->getNames(), (std::vector<std::string>{"Default", "Only %s"}));
    EXPECT_EQ(browser()->getSelectedRow(), -1);
    EXPECT_EQ(list()->pathOf(1), other + "/Fingerprints/Only %s.fingerprint");

    // A folder that does not exist yet is made, and lists "Default" alone.
    const std::string fresh = folderIn("fresh-content") + "/inner";
    // folderIn makes the outer folder but not "inner", so the browser has to create two levels,
    // "inner" and "Fingerprints".
    setContentLocationRoot("Reactol", fresh.c_str());
    frame->notify(nullptr, kNotifyPresetFolderChanged);
    EXPECT_TRUE(fs::is_directory(fresh + "/Fingerprints"));
    EXPECT_EQ(list()->getNames(), (std::vector<std::string>{"Default"}));
    // With nothing selected the name is an empty string and not null.
    EXPECT_STREQ(browser()->getPresetName(), "");
}

TEST(ReactolBrowserThumb, IsSnappedToWholePixels)
{
    // Each edge is cut down to a whole pixel, then right and bottom lose one more: 127.9 becomes
    // 127 and then 126, and 60.2 becomes 60 and then 59.
    EXPECT_EQ(CEnvelopePresetBrowser::snappedThumb(CRect(116.4, 20.6, 127.9, 60.2)), CRect(116, 20, 126, 59));
}

TEST_F(ReactolEditorTest, SystemPageBoxTogglesTheLockAndTellsItsState)
{
    CView* row = editor->getSyspageView(0);
    // The row joins the frame so that its readout text has somewhere to go. It is taken out again
    // at the end of the test.
    frame->addView(row);
    auto* lockRow = static_cast<Reactol::CAdditionalSystemPageView*>(row);
    const CPoint box = lockRow->getBoxRect().center();
    row->onMouseMoved(box, 0);
    EXPECT_EQ(frame->readout, "Lock destination: Off");
    row->onMouseDown(box, kLButton);
    EXPECT_TRUE(effect->getLockCurrent());
    EXPECT_EQ(frame->readout, "Lock destination: On");
    idle();
    // The click changes the effect's lock at once, but the view in the editor learns of it through
    // the idle before this line.
    EXPECT_TRUE(editor->getCurrentView()->isLocked());
    // This point is inside the row but beside the box, so it tests that the label does not act as
    // a part of the box.
    row->onMouseDown(CPoint(200, 155), kLButton);   // on the text: nothing
    EXPECT_TRUE(effect->getLockCurrent());
    row->onMouseMoved(CPoint(200, 155), 0);
    EXPECT_EQ(frame->readout, "");
    row->onMouseDown(box, kLButton);
    EXPECT_FALSE(effect->getLockCurrent());
    row->onMouseExited(box, 0);
    EXPECT_EQ(frame->readout, "");
    frame->removeView(row);
}

TEST_F(ReactolEditorTest, RestoredStatesReachTheViewsAndTheDisplayWordTravelsWithTheState)
{
    ReactolTest::useFlatFingerprints(*effect, -20.0f, -10.0f);
    idle();
    EXPECT_FALSE(editor->getTargetView()->isEmpty());
    EXPECT_FALSE(editor->getCurrentView()->isEmpty());
    // Locked from the system page: the current view greys its bars under the padlock.
    effect->setLockCurrent(true);
    // Sends the message by hand, because setting the lock on the effect does not by itself change
    // what the view shows. The idle below carries it on.
    editor->notify(nullptr, Reactol::kNotifyUpdateLockState);
    idle();
    EXPECT_TRUE(editor->getCurrentView()->isLocked());
    frame->setDirty(true);
    frame->idle();
    savePNG(std::string(TARSIS_TEST_BINARY_DIR) + "/reactol-editor-fingerprints.png");
    effect->setLockCurrent(false);

    // 2 differs from the default of 7 checked below, so finding it in another editor shows that it
    // came from the chunk.
    editor->setDisplayButtonStates(2);
    std::vector<char> chunk = ReactolTest::chunkOf(*effect);

    // Another effect with its editor takes the word; one without keeps it for its editor to come.
    auto withEditor = ReactolTest::makeEffect(44100.0f);
    // Asking for the editor before the restore makes it exist by then. The second effect gets its
    // editor only afterwards, which covers the other order.
    auto* other = static_cast<CFXReactolEditor*>(withEditor->getEditor());
    ReactolTest::restore(*withEditor, chunk);
    EXPECT_EQ(other->getDisplayButtonStates(), 2);
    auto later = ReactolTest::makeEffect(44100.0f);
    ReactolTest::restore(*later, chunk);
    EXPECT_EQ(static_cast<CFXReactolEditor*>(later->getEditor())->getDisplayButtonStates(), 2);

    // The defaults also take away both fingerprints, so the views go back to empty. Clearing, by
    // contrast, leaves a flat current one.
    effect->loadDefaultSettings();
    EXPECT_EQ(editor->getDisplayButtonStates(), 7);
    idle();
    EXPECT_TRUE(editor->getTargetView()->isEmpty());
    EXPECT_TRUE(editor->getCurrentView()->isEmpty());
    EXPECT_STREQ(editor->getLabel()->getScrollText(), "no fingerprint");
}

TEST_F(ReactolEditorTest, SpectraArriveWhileAudioRunsOnAnotherThreadAndStopWhenClosed)
{
    const std::vector<float> noise = ReactolTest::whiteNoise(2048 * 4, 7);
    // Both values are shared between the two threads, so they are atomic: one tells the audio
    // thread to stop, the other counts its finished renders.
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        while (running.load()) {
            ReactolTest::render(*effect, noise);
            blocks.fetch_add(1);
        }
    });
    // Waits until three renders are done, but at most 200 * 5 ms, about a second, so a stalled
    // thread cannot hang the test. Idling meanwhile lets the editor work while spectra arrive.
    for (int i = 0; i < 200 && blocks.load() < 3; ++i) {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    CMagnitudeView* view = editor->getMagnitudeView();
    view->onTimer(CMagnitudeView::kTimerMs);
    // This pointer is kept and read again after later timer ticks, so the view has to go on using
    // the same buffer for this channel.
    const float* input = view->getDisplayChannel(0);
    ASSERT_NE(input, nullptr);
    EXPECT_GT(*std::max_element(input, input + 4000), -96.0f);

    // Closing waits for a copy under way; afterwards nothing reaches the view.
    editor->clearEditorOpen();
    // The audio thread is stopped only after the editor has closed, so the closing itself is tried
    // while spectra may still be on their way.
    running.store(false);
    audio.join();
    // Levels rise at once: a louder spectrum shows on the next tick only if it arrived.
    const std::vector<float> marker(CMagnitudeView::kBins, 150.0f);
    // Counts the displayed points that hold exactly the marker's level. 150 is far above what the
    // noise reaches, so a match can only come from the marker.
    auto atMarker = [&] { return std::count(input, input + 4000, 150.0f); };
    editor->copyMagnitudes(marker.data(), CFXReactolEditor::kInputSlot);
    view->onTimer(CMagnitudeView::kTimerMs);
    EXPECT_EQ(atMarker(), 0);
    editor->notifyOpen();
    editor->copyMagnitudes(marker.data(), CFXReactolEditor::kInputSlot);
    view->onTimer(CMagnitudeView::kTimerMs);
    // The same call that was ignored while closed now gets through, which shows that the zero
    // above came from the closed state and not from the marker or the timer.
    EXPECT_GT(atMarker(), 3000);
}

}   // namespace
}   // namespace ReactolControlsTest
