// The Sweepling editor headless: pages and tabs, the envelope length menus, preset loads, the audio
// thread's hand-over, the page stored in the chunk, and mouse edits heard in the rendered audio.
#include "../../../support/EffectChunks.h"
#include "../../../support/LabelledBackground.h"
#include "CDataBrowserView.h"
#include "CEQDisplay.h"
#include "CEnvelopeDisplay.h"
#include "CModHandler.h"
#include "CModMatrixDB.h"
#include "CModPageListView.h"
#include "CSweeplingButton.h"
#include "CSweeplingDial.h"
#include "CSweeplingDisplaySwitch.h"
#include "CSweeplingOptionMenu.h"
#include "MouseEvents.h"
#include "SweeplingEditorFixture.h"
#include "SweeplingEffectRender.h"
#include "SweeplingParameters.h"

using namespace Sweepling;
using namespace SweeplingViewTest;
using namespace SweeplingTest;
using Meruv::CPoint;
using Meruv::CRect;

namespace {

CModPageListView* matrixPageOf(Meruv::CViewContainer* page)
{
    for (int64_t i = 0; i < page->getNbViews(); ++i) {
        if (auto* list = dynamic_cast<CModPageListView*>(page->getView(i))) {
            return list;
        }
    }
    return nullptr;
}

}   // namespace

TEST_F(EditorFixture, FreshEditorShowsTheFirstEnvelopePageAndTabsSwitchPages)
{
    EXPECT_EQ(editor->getActiveDisplay(), 0);
    for (int page = 0; page < CFXSweeplingEditor::kPageCount; ++page) {
        EXPECT_EQ(pageVisible(page), page == 0) << page;
    }
    EXPECT_TRUE(editor->getDisplaySwitch()->getTab(0)->getState());
    const char* shots[] = {"env1", "env2", "eq", "lfo1", "lfo2"};
    for (int page = 0; page < CFXSweeplingEditor::kPageCount; ++page) {
        SCOPED_TRACE(page);
        clickTab(page);
        redrawAll();
        saveShot(shots[page]);
        EXPECT_EQ(editor->getActiveDisplay(), page);
        for (int other = 0; other < CFXSweeplingEditor::kPageCount; ++other) {
            EXPECT_EQ(pageVisible(other), other == page);
            EXPECT_EQ(editor->getDisplaySwitch()->getTab(other)->getState(), other == page);
        }
    }
    // The border between two tabs hits neither.
    window->click(CPoint(140 + 54, 103));
    EXPECT_EQ(editor->getActiveDisplay(), 4);
    // Hidden and shown again, only the active page shows.
    editor->setVisible(false);
    editor->setVisible(true);
    for (int page = 0; page < CFXSweeplingEditor::kPageCount; ++page) {
        EXPECT_EQ(pageVisible(page), page == 4) << page;
    }
}

TEST_F(EditorFixture, EnvelopeSizeMenuGivesTheDisplayItsLength)
{
    clickTab(1);
    chooseNotingChecks("1/4T");
    window->click(onPage(390, 201));
    EXPECT_EQ(value(kEnv2Length), 10.0f);
    EXPECT_NEAR(editor->getEnvelopeDisplay(1)->getLengthQuarters(), 2.0f / 3.0f, 1e-5f);
    // The dial has a step per whole offset the range allows (the range follows the envelopes).
    Tarsis::ParameterProperty* offset = param(kTimeOffset);
    EXPECT_EQ(editor->getTimeOffsetDial()->getNumSteps(), int(offset->getMax() - offset->getMin()) + 1);

    // The stored length (not automatable) selects the menu entry: 7 and 6.99 give "8 Bars".
    struct Case
    {
        float value;
        long entry;
    };
    for (const Case c : {Case{7.0f, 7}, Case{6.99f, 7}, Case{6.97f, 6}}) {
        SCOPED_TRACE(c.value);
        set(kEnv2Length, c.value);
        EXPECT_EQ(editor->getEnvelopeLengthMenu(1)->getCurrentIndex(), c.entry);
    }
}

TEST_F(EditorFixture, PresetLoadRedrawsEnvelopesAndMenusButKeepsThePage)
{
    clickTab(3);
    auto other = std::make_unique<CFXSweepling>();
    other->getParameterProperty(kEnv1Length)->setValue(2.0f);   // 1/4
    other->reverseEnvelope(0);
    effect->setIndependentPlayState(false);   // behind the editor's back
    const std::vector<char> chunk = EffectChunks::of(*other);
    effect->beginSetPreset();
    effect->setDataChunk(const_cast<char*>(chunk.data()), long(chunk.size()));
    effect->endSetPreset();
    EXPECT_EQ(editor->getActiveDisplay(), 3);
    EXPECT_EQ(editor->getEnvelopeLengthMenu(0)->getCurrentIndex(), 2);
    EXPECT_FLOAT_EQ(editor->getEnvelopeDisplay(0)->getLengthQuarters(), 1.0f);
    EXPECT_FLOAT_EQ(editor->getEnvelopeDisplay(0)->getPoints()[0].level, 1.0f);
    EXPECT_EQ(editor->getPlayProperty()->getCurrentValue(), 0.0f);
}

TEST_F(EditorFixture, ActivePageTravelsInTheChunkButNotInPresets)
{
    clickTab(2);
    const std::vector<char> withPage = EffectChunks::of(*effect);

    // A project restored into an effect without editor: the page waits for the editor.
    auto restored = std::make_unique<CFXSweepling>();
    restored->setDataChunk(const_cast<char*>(withPage.data()), long(withPage.size()));
    EXPECT_EQ(EffectChunks::of(*restored), withPage);
    auto* restoredEditor = static_cast<CFXSweeplingEditor*>(restored->getEditor());
    EXPECT_EQ(restoredEditor->getActiveDisplay(), 2);

    // Loaded as a preset the page stays; loaded as a project it follows.
    clickTab(4);
    effect->beginSetPreset();
    effect->setDataChunk(const_cast<char*>(withPage.data()), long(withPage.size()));
    effect->endSetPreset();
    EXPECT_EQ(editor->getActiveDisplay(), 4);
    effect->setDataChunk(const_cast<char*>(withPage.data()), long(withPage.size()));
    EXPECT_EQ(editor->getActiveDisplay(), 2);

    // An effect that never made an editor writes no page.
    auto plain = std::make_unique<CFXSweepling>();
    const std::vector<char> without = EffectChunks::of(*plain);
    EXPECT_EQ(std::search(without.begin(), without.end(), std::begin("ACTIVE_DISPLAY"),
                          std::end("ACTIVE_DISPLAY") - 1),
              without.end());
}

TEST_F(EditorFixture, AudioFeedsOnlyTheVisibleDisplays)
{
    Meruv::CEQDisplay* eq = editor->getEQDisplay();
    ASSERT_NE(eq, nullptr);
    EXPECT_FALSE(eq->isShown());
    clickTab(2);
    EXPECT_TRUE(eq->isShown());
    clickTab(0);
    EXPECT_FALSE(eq->isShown());
    // While the first envelope page shows, the play position follows the song.
    renderEffect(*effect, noise(22050), 0.0);
    EXPECT_GT(editor->getEnvelopeDisplay(0)->getPositionFraction() +
                  float(editor->getEnvelopeDisplay(0)->getPositionIndex()),
              0.0f);
    const int hiddenIndex = editor->getEnvelopeDisplay(1)->getPositionIndex();
    const float hiddenFraction = editor->getEnvelopeDisplay(1)->getPositionFraction();
    renderEffect(*effect, noise(22050), 22050.0);
    EXPECT_EQ(editor->getEnvelopeDisplay(1)->getPositionIndex(), hiddenIndex);
    EXPECT_EQ(editor->getEnvelopeDisplay(1)->getPositionFraction(), hiddenFraction);
}

TEST_F(EditorFixture, DraggingControlsEditParametersInsideGestures)
{
    struct Case
    {
        int page;   // -1: below the display
        CPoint from;
        CPoint to;
        int row;
        const char* id;
    };
    const Case cases[] = {
        {-1, CPoint(210, 356), CPoint(210, 316), kLPCutoff, "LPCutoff"},     // second main knob
        {3, onPage(90, 13), onPage(120, 13), kLFO1ToLPCut, "LFO1ToLPCut"},   // first depth slider
        {3, onPage(250, 40), onPage(200, 40), kLFO1Phase, "LFO1Phase"},      // the shape view
        {4, onPage(90, 30), onPage(60, 30), kLFO2ToLPRes, "LFO2ToLPRes"},    // second slider of LFO 2
    };
    set(kLPCutoff, 1000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.page >= 0) {
            clickTab(c.page);
        }
        frame->edits.clear();
        const float before = value(c.row);
        window->drag(c.from, c.to, 6);
        tick();
        EXPECT_NE(value(c.row), before);
        ASSERT_FALSE(frame->edits.empty());
        EXPECT_EQ(frame->edits.front(), edit("begin", c.row));
        EXPECT_TRUE(hasEdit(edit("perform", c.row)));
        EXPECT_EQ(frame->edits.back(), edit("end", c.row));
    }

    // An EQ handle dragged up raises its band's gain.
    clickTab(2);
    Meruv::CEQDisplay* eq = editor->getEQDisplay();
    const CPoint handle = eq->getHandleRect(0).center();
    const CPoint from = onPage(handle.x, handle.y);
    frame->edits.clear();
    window->drag(from, CPoint(from.x, from.y - 40), 6);
    EXPECT_GT(value(kEQ1Gain), 3.0f);
    EXPECT_TRUE(hasEdit(edit("begin", kEQ1Gain)));
}

TEST_F(EditorFixture, MatrixRowMadeWithTheMouseChangesTheSound)
{
    set(kLPCutoff, 4000.0f);
    const StereoBlock before = renderEffect(*effect, noise(44100), 0.0);
    effect->reset();

    clickTab(3);
    CModPageListView* list = matrixPageOf(editor->getPage(3));
    ASSERT_NE(list, nullptr);
    libFX::CModHandler* matrix = effect->getModHandler(0);
    const auto cellCentre = [list](long row, long column) {
        CPoint centre = list->getCellBounds(row, column).center();
        list->getDataView()->localToFrame(centre);
        return centre;
    };
    chooseNotingChecks("Envelope 1");
    window->click(cellCentre(0, CModMatrixDB::kSourceColumn));
    chooseNotingChecks("LFO To LPF Cut");
    window->click(cellCentre(0, CModMatrixDB::kTargetColumn));
    const CPoint amount = cellCentre(0, CModMatrixDB::kAmountColumn);
    window->drag(amount, CPoint(amount.x - 45, amount.y), 5);
    EXPECT_STREQ(matrix->getSlotSourceID(0), "Envelope 1");
    EXPECT_STREQ(matrix->getSlotTargetID(0), "LFO To LPF Cut");
    EXPECT_LT(matrix->mSlotStrength[0].load(), -0.8f);

    // The same noise again: without the new row the two renders would be identical.
    const StereoBlock after = renderEffect(*effect, noise(44100), 0.0);
    std::vector<float> difference(after.left.size());
    for (size_t i = 0; i < difference.size(); ++i) {
        difference[i] = after.left[i] - before.left[i];
    }
    EXPECT_GT(rms(difference), 0.2 * rms(before.left));
}

TEST_F(EditorFixture, EditedEnvelopePointIsWhatTheEnginePlays)
{
    // Envelope 1 shuts the volume as it rises; the default ramp fades the bar out.
    set(kEnv1ToVolume, -1.0f);
    const StereoBlock before = renderEffect(*effect, noise(88200), 0.0);
    effect->reset();

    CEnvelopeDisplay* display = editor->getEnvelopeDisplay(0);
    const auto& end = display->getPoints()[1];
    const CPoint from = onPage(display->getInnerRect().left + end.x, display->getInnerRect().top + end.y);
    window->drag(from, CPoint(from.x, from.y + 200), 6);   // the end point down to level 0
    EXPECT_NEAR(effect->getEnvelope(0)->getPoint(0)->level, 0.0f, 1e-6f);

    const StereoBlock after = renderEffect(*effect, noise(88200), 0.0);
    const size_t lastQuarter = 66150;
    EXPECT_LT(rms(before.left, lastQuarter), 0.3 * rms(after.left, lastQuarter));
}

TEST_F(EditorFixture, SlopeSwitchDoublesTheLowPassSlope)
{
    set(kLPCutoff, 1000.0f);
    const auto levelAt4k = [this] {
        effect->reset();
        const StereoBlock out = renderEffect(*effect, sine(4000.0, 44100.0, 8820), 0.0);
        return decibels(rms(out.left, 4410) / (0.5 / std::sqrt(2.0)));
    };
    const double twelve = levelAt4k();
    window->click(CPoint(240, 341));   // the low-pass slope switch
    EXPECT_EQ(value(kLPSlope), 1.0f);
    const double twentyFour = levelAt4k();
    // Two octaves above the corner: about -24 dB at 12 dB/octave, about -48 dB at 24.
    EXPECT_NEAR(twelve, -24.0, 4.0);
    EXPECT_LT(twentyFour, twelve - 18.0);
}

TEST_F(EditorFixture, TheBackgroundNamesTheControlsAndNoNameLiesUnderAView)
{
    // One name where the layout puts it: Volume under its knob.
    LabelledBackground::expectNamesClearOfViews(*editor, {545, 378, 575, 387});
}
