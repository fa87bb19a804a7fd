// The system page in the open editor shell: its views and the effect's row, the release dial, the
// limiter's gain bar, the content folder (shown, chosen through scripted panel answers, opened),
// the update and support buttons, and presses that never reach the views below the page.
#include "EditorShellFixture.h"
#include "PresetFolderFixture.h"

#include "CContentLocationView.h"
#include "CCreditsView.h"
#include "CFXGenericEditor.h"
#include "CLimiterView.h"
#include "CSysPage.h"
#include "CTestEffectEditor.h"
#include "CTextLabel.h"
#include "Meruv_ActionButton.h"
#include "RecordingOpener.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace ShellTest;
using Meruv::CColor;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

// Builds the editor fixture on top of the preset folder fixture, so a test has an open window
// together with scripted dialogs and a content folder of its own. Tests call showPage() first; the
// other helpers reach the page through the editor's wrapper.
class SysPageTest : public EditorShellFixtureOn<PresetFolderTest>
{
protected:
    void showPage()
    {
        open();
        // Opens the page through its button, as a user does, and lets one tick pass before the
        // visibility is checked.
        window->click(centreOf(wrapper->getSysPageButton()));
        tick();
        ASSERT_TRUE(page()->getVisibleFlag());
    }
    Meruv::CSysPage* page() const { return wrapper->getSysPage(); }
    // A point of the page's own coordinates in the window.
    CPoint onPage(const CPoint& point) const
    {
        // Views on the page are placed relative to its top left corner, while the mouse works in
        // window coordinates. With the page at 0/46, the point 200/22 becomes 200/68.
        return CPoint(point.x + page()->getViewSize().left, point.y + page()->getViewSize().top);
    }
    // Returns the first view of the type, derived types included, or null when there is none. It
    // suits types that occur once on the page; the two action buttons are told apart by their tags
    // instead.
    template <class View> View* pageView() const
    {
        for (int64_t index = 0; index < page()->getNbViews(); ++index) {
            if (auto* view = dynamic_cast<View*>(page()->getView(index))) {
                return view;
            }
        }
        return nullptr;
    }
    Meruv::CContentLocationView* folderView() const { return pageView<Meruv::CContentLocationView>(); }
    Meruv::CLimiterView* limiterView() const { return page()->getLimiterView(); }
    // The button of the page with this tag.
    Meruv_ActionButton* button(long tag) const
    {
        for (int64_t index = 0; index < page()->getNbViews(); ++index) {
            auto* control = dynamic_cast<Meruv_ActionButton*>(page()->getView(index));
            if (control && control->getTag() == tag) {
                return control;
            }
        }
        return nullptr;
    }
    // Pixels of a window rectangle that differ from the pixel at reference (the bare panel).
    int drawnPixels(const CRect& area, const CPoint& reference) const
    {
        const CColor panel = window->windowPixel(int(reference.x), int(reference.y));
        int drawn = 0;
        for (int y = int(area.top); y < int(area.bottom); ++y) {
            for (int x = int(area.left); x < int(area.right); ++x) {
                const CColor pixel = window->windowPixel(x, y);
                // Adds the differences in red and green, blue is ignored, and counts a pixel above
                // 40: 25 and 20 count, 20 and 20 do not. The threshold lets small differences in
                // shade pass as background.
                drawn += std::abs(pixel.red - panel.red) + std::abs(pixel.green - panel.green) > 40 ? 1 : 0;
            }
        }
        return drawn;
    }
};

}   // namespace

TEST_F(SysPageTest, HoldsItsFiveViewsAndTheEffectsRowInPlace)
{
    showPage();
    ASSERT_EQ(page()->getNbViews(), 6);
    struct Case
    {
        const char* label;
        const Meruv::CView* view;
        CRect rect;
    };
    // The two button rectangles overlap between x = 229 and x = 255. Tests that press a button
    // therefore pick a point outside that strip: 200 for update, 290 for support.
    const Case cases[] = {
        {"credits", pageView<Meruv::CCreditsView>(), CRect(174, 217, 527, 291)},
        {"content folder", folderView(), CRect(175, 44, 525, 94)},
        {"limiter", limiterView(), CRect(175, 95, 525, 145)},
        {"update", button(Meruv::CSysPage::kTagUpdate), CRect(165, -3, 255, 46)},
        {"support", button(Meruv::CSysPage::kTagSupport), CRect(229, -3, 319, 46)},
        {"the effect's row", pageView<Meruv::CTextLabel>(), CRect(175, 160, 525, 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.view, nullptr);
        EXPECT_EQ(c.view->getViewSize(), c.rect);
    }
    EXPECT_STREQ(pageView<Meruv::CTextLabel>()->getText(), CTestEffectEditor::kSysPageText);
    EXPECT_EQ(pageView<Meruv::CCreditsView>()->getVersionLine(),
              "Version: Quarvo Shell Test - 1.0.9 64bit VST3");
    EXPECT_EQ(limiterView()->getDial()->getViewSize(), CRect(265, 110, 281, 126));
}

TEST_F(SysPageTest, ReleaseDialSetsTheLimitersReleaseAndShowsItOnItsArc)
{
    showPage();
    Tarsis::ParameterProperty* release = shell->getParameterProperty("_kLimiterRelease");
    const CPoint dial = onPage(limiterView()->getDial()->getViewSize().center());
    // A point near the end of the 290-degree track (4:30 o'clock, 11 pixels from the centre).
    const CPoint trackEnd(dial.x + 8, dial.y + 8);
    const auto brightness = [&] {
        const CColor pixel = window->windowPixel(int(trackEnd.x), int(trackEnd.y));
        return pixel.red + pixel.green + pixel.blue;
    };
    // Starts at the minimum, so the first brightness reading is that of the track without the
    // value arc.
    release->setValue_Normalized(0.0f);
    tick(2);
    const int atMinimum = brightness();
    // Dragging upwards raises the value. The 300 pixels are meant to reach the upper end, where
    // the value stays at 1.
    window->drag(dial, CPoint(dial.x, dial.y - 300), 10);
    tick(2);
    EXPECT_FLOAT_EQ(release->getCurrentValue_normalized(), 1.0f);
    EXPECT_GT(brightness(), atMinimum + 60);   // the value arc now covers the track's end
    window->drag(dial, CPoint(dial.x, dial.y + 100), 10);
    EXPECT_LT(release->getCurrentValue_normalized(), 1.0f);
    // The readout line shows the release while the dial is used, and is cleared when the mouse leaves.
    window->mouseMove(dial);
    EXPECT_STRNE(wrapper->getReadoutLabel()->getText(), "");
}

TEST_F(SysPageTest, LimiterGainDeepensAtOnceAndRecedesThirtyPercentPerReading)
{
    showPage();
    Meruv::CLimiterView* limiter = limiterView();
    page()->setLimiterGR(0.5f);
    EXPECT_FLOAT_EQ(limiter->getGain(), 0.5f);
    // Each step closes 30 percent of the gap to the new reading of 1.0: 0.5 + 0.3 * 0.5 = 0.65,
    // then 0.65 + 0.3 * 0.35 = 0.755, then 0.755 + 0.3 * 0.245 = 0.8285.
    const float expected[] = {0.65f, 0.755f, 0.8285f};
    for (const float gain : expected) {
        page()->setLimiterGR(1.0f);
        EXPECT_NEAR(limiter->getGain(), gain, 1e-5f);
    }
    page()->setLimiterGR(std::numeric_limits<float>::quiet_NaN());   // never shown
    EXPECT_NEAR(limiter->getGain(), 0.8285f, 1e-5f);

    // At 24 dB of reduction or more the bar spans the scale; at none it is not drawn.
    const CRect bar = limiter->getBarRect();
    const CRect barLeftEnd(bar.left + 2 + page()->getViewSize().left, bar.top + 5 + page()->getViewSize().top,
                           bar.left + 8 + page()->getViewSize().left,
                           bar.bottom - 5 + page()->getViewSize().top);
    // Inside the bar's outline, above where the bar is filled.
    const CPoint besideTheBar(barLeftEnd.left + 2, bar.top + 2 + page()->getViewSize().top);
    // This is deeper than the gain shown, so it is taken over in one reading and no repeated calls
    // are needed.
    page()->setLimiterGR(0.01f);   // -40 dB
    tick();
    EXPECT_GT(drawnPixels(barLeftEnd, besideTheBar), 10);
    // Sets the gain directly; through setLimiterGR() it would approach 1.0 only in steps of 30
    // percent and the bar would still be visible.
    limiter->setGain(1.0f);
    tick();
    EXPECT_EQ(drawnPixels(barLeftEnd, besideTheBar), 0);
}

TEST_F(SysPageTest, ContentFolderShowsItsEndWhenTooLongForTheBox)
{
    showPage();
    Meruv::CContentLocationView* folder = folderView();
    const CRect path = folder->getPathRect();
    // The right third of the box, inside its outline.
    const CRect rightThird(
        path.right - path.width() / 3 + page()->getViewSize().left, path.top + 2 + page()->getViewSize().top,
        path.right - 3 + page()->getViewSize().left, path.bottom - 2 + page()->getViewSize().top);
    const CPoint insideTheBox(rightThird.right - 1, rightThird.top);
    setContentLocationRoot("ShellTestFX", "/short/");
    // The folder was changed behind the view's back, so the view has to be marked for redrawing
    // before the tick.
    folder->setDirty(true);
    tick();
    EXPECT_EQ(drawnPixels(rightThird, insideTheBox), 0);   // a short path is shown from its start
    // The path has 18 + 120 + 5 = 143 characters, too many for the box, so the text has to reach
    // into its right third.
    setContentLocationRoot("ShellTestFX", ("/a/very/long/path/" + std::string(120, 'x') + "/End/").c_str());
    folder->setDirty(true);
    tick();
    EXPECT_GT(drawnPixels(rightThird, insideTheBox), 20);   // its end is right-aligned
}

TEST_F(SysPageTest, SelectStoresTheChosenFolderAndTheBrowserReadsIt)
{
    // Gives the first folder one preset, so that the count of zero at the end shows that another
    // folder has been read.
    writePreset("Old.fxPreset", 0.5f);
    showPage();
    Meruv::CContentLocationView* folder = folderView();
    const CPoint select = onPage(folder->getSelectRect().center());

    // Cancelled: nothing changes, but the button still flashes.
    window->click(select);
    EXPECT_EQ(folder->getSelectFlash(), 255);
    ASSERT_EQ(mDialogs.getShownFilePanels().size(), 1u);
    EXPECT_EQ(mDialogs.getShownFilePanels()[0].mode, MacOS::FilePanelMode::kChooseFolder);
    EXPECT_EQ(mDialogs.getShownFilePanels()[0].startFolder, mContent.string());
    EXPECT_EQ(std::string(getContentLocationRoot("ShellTestFX")), mContent.string());
    tick(30);
    EXPECT_EQ(folder->getSelectFlash(), 0);   // faded back

    struct Case
    {
        std::string chosen;
        std::string stored;
    };
    const std::string other = (mHome.root() / "Other").string();
    std::filesystem::create_directories(other);
    // The stored form uses forward slashes and ends in exactly one. The last path need not exist
    // on disk: it is stored as chosen, apart from its slashes.
    const Case cases[] = {
        {other, other + "/"},
        {other + "/", other + "/"},   // no second "/"
        {"C:\\Music\\Presets", "C:/Music/Presets/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        mDialogs.answerNextFilePanel({true, {c.chosen}});
        window->click(select);
        EXPECT_EQ(std::string(getContentLocationRoot("ShellTestFX")), c.stored);
    }
    // The browser's preset source follows the folder at once.
    mDialogs.answerNextFilePanel({true, {other}});
    window->click(select);
    EXPECT_EQ(std::string(wrapper->getEffectView()->getPresetInterface()->getPresetFolder()), other + "/");
    EXPECT_EQ(wrapper->getEffectView()->getPresetInterface()->getNumPresets(), 0);
}

TEST_F(SysPageTest, OpenAndUpdateHandTheFolderAndTheDownloadPageToTheOpener)
{
    TestSupport::RecordingOpener opener(mHome);
    showPage();
    window->click(onPage(folderView()->getOpenRect().center()));
    EXPECT_EQ(folderView()->getOpenFlash(), 255);
    // The update button acts when released.
    const CPoint update = onPage(CPoint(200, 22));
    window->mouseDown(update);
    // The button is already pressed at this point, yet the record holds only the content folder.
    // Taking the record also empties it, so the next one contains the download page alone.
    EXPECT_EQ(opener.takeRecord(1), "1|" + mContent.string() + "/|\n");
    window->mouseUp(update);
    EXPECT_EQ(opener.takeRecord(1), "1|" + std::string(Meruv::CSysPage::downloadPageAddress()) + "|\n");
    // The product name is part of the query, so its spaces have to appear as "%20".
    EXPECT_NE(
        std::string(Meruv::CSysPage::downloadPageAddress())
            .find(
                "plugins.php?sub=Ostrander%20Producer%20Suite%20Brimoral%20FX%20Bundle%202&issue=DOWNLOADS"),
        std::string::npos);
}

TEST_F(SysPageTest, SupportWritesTheSupportFileToTheDesktop)
{
    showPage();
    window->click(onPage(CPoint(290, 22)));
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(mHome.desktop())) {
        written.push_back(entry.path());
    }
    // Stops the test here if the count is wrong, because the lines below use the first element.
    ASSERT_EQ(written.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the file name open.
    EXPECT_EQ(written[0].filename().string().rfind("Quarvo Shell Test_support_", 0), 0u);
    const std::string text = readFile(written[0].string());
    EXPECT_NE(text.find("- Product specific"), std::string::npos);
    EXPECT_NE(text.find("Cont.Locat.: "), std::string::npos);
    EXPECT_NE(text.find("1.0.9"), std::string::npos);
}

TEST_F(SysPageTest, PressesNeverReachTheViewsBelowThePage)
{
    showPage();
    Tarsis::ParameterProperty* gain = shell->getEffect()->getParameterProperty(kGain);
    const float before = gain->getCurrentValue();
    const CPoint knob(CTestEffectEditor::kGainKnobLeft + 21, CTestEffectEditor::kKnobTop + 21);
    // Calls the page directly, in its own coordinates, hence the 46 pixels taken off. The result 1
    // says that the page has handled the press, which keeps it from the views below.
    EXPECT_EQ(page()->onMouseDown(CPoint(knob.x, knob.y - 46), Meruv::kLButton), 1);
    // The same place is then dragged through the window, far enough to turn the gain knob if the
    // press reached it.
    window->drag(knob, CPoint(knob.x, knob.y - 60), 6);
    EXPECT_EQ(gain->getCurrentValue(), before);
}
