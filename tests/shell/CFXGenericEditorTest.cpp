// The generic editor base: the knob factory's knobs and boxes, the shared filmstrips' lifetime,
// the preset-name store shared with the effect, and the defaults an effect editor inherits.
#include <gtest/gtest.h>

#include "CBitmap.h"
#include "CFXGenericEditor.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CTestEffect.h"
#include "CTestEffectEditor.h"
#include "DisplayColors.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_BeatTimeEdit.h"
#include "ParameterProperty.h"
#include "ShellTestSupport.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Meruv;
using ShellTest::CTestEffect;

namespace {

// Counts the notifications of one parameter.
class CNotificationCounter : public Tarsis::ParameterChangeListener
{
public:
    // Registers for the whole lifetime of the object and the destructor undoes it, so the
    // parameter has to outlive the counter. Registering counts nothing: the preset-name test
    // expects exactly 2 after two changes.
    explicit CNotificationCounter(Tarsis::ParameterProperty* parameter) : mParameter(parameter)
    {
        mParameter->AddListener(this, false);
    }
    ~CNotificationCounter() override { mParameter->ForgetListener(this); }
    void parameterChanged(Tarsis::ParameterProperty*) override { ++count; }

    int count = 0;

private:
    Tarsis::ParameterProperty* mParameter;
};

// Adds nothing but the inherited constructors, so the views and answers the tests find come from
// the base class alone.
class CEmptyEditor : public CFXGenericEditor
{
public:
    using CFXGenericEditor::CFXGenericEditor;
};

}   // namespace

TEST(CFXGenericEditorTest, CreateDialAddsAKnobOfOneFrameAndAValueBoxUnderIt)
{
    // The parameters outlive the editor, whose knobs and boxes listen to them.
    Tarsis::ParameterProperty list;
    // Whole numbers from 0 to 4 make five values, which is where the 5 steps expected below come
    // from.
    list.setID("kList");
    list.setUnitType(Tarsis::kUnitInteger);
    list.setMin(0.0f);
    list.setMax(4.0f);
    Tarsis::ParameterProperty level;
    level.setID("kLevel");
    level.setUnitType(Tarsis::kUnitPercent);
    CTestEffect effect;
    CEmptyEditor editor(&effect);
    // Building the editor is what loads the filmstrip. The check must stop the test here, because
    // the next line dereferences the pointer.
    ASSERT_NE(gNormalDial, nullptr);
    // The frames are square and stacked vertically, so the width of the strip is the side of one
    // frame and its height is that side times the number of frames.
    const double knobSide = gNormalDial->getWidth();
    ASSERT_EQ(gNormalDial->getHeight(), knobSide * CFXGenericEditor::kNormalDialFrames);

    struct Case
    {
        const char* label;
        Tarsis::ParameterProperty* parameter;
        bool snap;
        bool beatTime;
        bool stepped;
        // Checked even where stepping is off: a continuous parameter still reports 10 steps, they
        // are just not used.
        int steps;
    };
    const Case cases[] = {
        {"list of five", &list, false, false, true, 5},
        {"continuous, snapping", &level, true, false, false, 10},
        {"beat-time box", &level, false, true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The view count before the call is also the index of the first view it adds: the knob
        // lands at before, its box at before + 1. The editor is not emptied between cases, so the
        // index moves up by two each time.
        const int64_t before = editor.getNbViews();
        editor.createDial(100, 50, 91, 102, c.parameter, c.snap, c.beatTime);
        ASSERT_EQ(editor.getNbViews(), before + 2);
        auto* knob = dynamic_cast<Meruv_AnimKnob*>(editor.getView(before));
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->getViewSize(), CRect(100, 50, 100 + knobSide, 50 + knobSide));
        EXPECT_EQ(knob->getAttachedProperty(), c.parameter);
        EXPECT_EQ(knob->getUseSteps(), c.stepped);
        EXPECT_EQ(knob->getNumSteps(), c.steps);
        EXPECT_EQ(knob->getUseSnap(), c.snap);
        EXPECT_FLOAT_EQ(knob->getSnapPoint(), 0.5f);
        EXPECT_FLOAT_EQ(knob->getSnapSize(), 0.1f);
        EXPECT_EQ(knob->getHitRadius(), int(knobSide / 2));

        auto* box = dynamic_cast<Meruv_TextEdit*>(editor.getView(before + 1));
        ASSERT_NE(box, nullptr);
        // The cast to Meruv_TextEdit above succeeds for both kinds of box, so this second cast is
        // what tells them apart.
        EXPECT_EQ(dynamic_cast<Meruv_BeatTimeEdit*>(box) != nullptr, c.beatTime);
        // The box is 60 wide and 14 high from the given corner: 91 + 60 = 151 and 102 + 14 = 116.
        EXPECT_EQ(box->getViewSize(), CRect(91, 102, 151, 116));
        EXPECT_EQ(box->getAttachedProperty(), c.parameter);
        EXPECT_EQ(box->getFontSize(), 12);
        EXPECT_EQ(box->getEditFontSize(), 12);
        EXPECT_EQ(box->getFontColor(), kDisplayTextColor);
        EXPECT_TRUE(box->getRenderDigits());
        EXPECT_TRUE(box->getTransparency());
        EXPECT_TRUE(box->getTextTransparency());
    }
    // A null parameter adds neither knob nor box, even in the form without outputs.
    const int64_t before = editor.getNbViews();
    editor.createDial(0, 0, 0, 0, nullptr, false, false);
    EXPECT_EQ(editor.getNbViews(), before);

    // The form that hands the two views back: each output only when asked for, and a null
    // parameter leaves both outputs as they were.
    CView* const untouched = &editor;
    // Both outputs start at an address createDial would not hand back, so overwriting them with
    // null would be noticed as well as overwriting them with a view.
    CView* knob = untouched;
    CView* box = untouched;
    editor.createDial(&knob, &box, 0, 0, 0, 0, nullptr, false, false);
    EXPECT_EQ(editor.getNbViews(), before);
    EXPECT_EQ(knob, untouched);
    EXPECT_EQ(box, untouched);
    editor.createDial(&knob, &box, 10, 20, 5, 70, &level, false, false);
    ASSERT_EQ(editor.getNbViews(), before + 2);
    EXPECT_EQ(knob, editor.getView(before));
    EXPECT_EQ(box, editor.getView(before + 1));
    EXPECT_NE(dynamic_cast<Meruv_AnimKnob*>(knob), nullptr);
    EXPECT_EQ(box->getViewSize(), CRect(5, 70, 65, 84));
    // Without a place for the knob, the knob is still created: the count rises by two and the box
    // is the second of the pair, at before + 3.
    editor.createDial(nullptr, &box, 10, 20, 5, 90, &list, false, true);
    ASSERT_EQ(editor.getNbViews(), before + 4);
    EXPECT_EQ(box, editor.getView(before + 3));
    EXPECT_NE(dynamic_cast<Meruv_BeatTimeEdit*>(box), nullptr);
}

TEST(CFXGenericEditorTest, EditorViewsShareTheFilmstripsUntilTheLastIsGone)
{
    // Holds only while no editor view is alive, so a view leaked by an earlier test would show up
    // here.
    ASSERT_EQ(gNormalDial, nullptr);
    auto first = std::make_unique<CTestEffect>();
    auto second = std::make_unique<CTestEffect>();
    CFXGenericEditor* firstView = first->getEditor();
    CBitmap* filmstrip = gNormalDial;
    ASSERT_NE(filmstrip, nullptr);
    ASSERT_NE(gBigDial, nullptr);
    EXPECT_EQ(gBigDial->getHeight(), gBigDial->getWidth() * CFXGenericEditor::kBigDialFrames);
    // Taken while only the first view exists, so the check below measures just what the second one
    // adds, however many references the first one holds.
    const int references = filmstrip->getNbReference();
    CFXGenericEditor* secondView = second->getEditor();
    EXPECT_EQ(gNormalDial, filmstrip);
    EXPECT_EQ(filmstrip->getNbReference(), references + 1 + 3);   // the view and its three knobs
    EXPECT_NE(firstView, secondView);

    // The second editor's knobs still draw from the shared filmstrip once the first is gone.
    first.reset();
    ASSERT_EQ(gNormalDial, filmstrip);
    // Declared before the frame is created because the frame keeps using it; it is destroyed at
    // the end of the test, after the frame has been released.
    CHeadlessPlatform platform;
    CFrame* frame = new CFrame(CRect(0, 0, 700, 440), &platform, nullptr);
    // On black, a pixel with any colour in it must have been drawn by the view.
    frame->setBackgroundColor(kBlackCColor);
    // The view belongs to its effect, so the test takes a reference of its own while the view sits
    // in the frame and gives it back with forget() below.
    secondView->remember();
    secondView->setViewSize(CRect(0, 0, 700, 440));
    frame->addView(secondView);
    frame->idle();
    using Editor = ShellTest::CTestEffectEditor;
    const int side = int(filmstrip->getWidth());
    // Counts the coloured pixels in the square of the gain knob, one filmstrip frame wide and
    // high.
    int drawn = 0;
    for (int y = Editor::kKnobTop; y < Editor::kKnobTop + side; ++y) {
        for (int x = Editor::kGainKnobLeft; x < Editor::kGainKnobLeft + side; ++x) {
            const CColor pixel = platform.getLastFrame()->windowPixel(x, y);
            drawn += (pixel.red | pixel.green | pixel.blue) != 0 ? 1 : 0;
        }
    }
    // A loose bound that doesn't depend on the exact picture: for a side of 60 it would ask for
    // more than 1200 of the 3600 pixels.
    EXPECT_GT(drawn, side * side / 3);
    // The view is taken out without being released, so that it's still there for the effect to
    // destroy after the frame is gone.
    frame->removeAll(false);
    secondView->forget();
    frame->forget();

    // With the last view gone the strips are freed and both pointers go back to null, the state
    // this test started from.
    second.reset();
    EXPECT_EQ(gNormalDial, nullptr);
    EXPECT_EQ(gBigDial, nullptr);
}

TEST(CFXGenericEditorTest, PresetNameLivesInTheEditorViewAndSurvivesIt)
{
    CTestEffect effect;
    // Before the view exists the effect keeps the name (from a host project, say).
    effect.setPresetName("From The Project");
    EXPECT_STREQ(effect.getPresetName(), "From The Project");

    CFXGenericEditor* view = effect.getEditor();
    EXPECT_STREQ(view->getPresetName(), "From The Project");
    // These are pointer comparisons, not text comparisons: effect, view and name property must all
    // give the address of one shared buffer.
    EXPECT_EQ(effect.getPresetName(), view->getPresetName());
    EXPECT_EQ(view->getNameProperty()->getDataPointer(), view->getPresetName());

    // Declared after the effect, so it is destroyed first and can still remove itself from the
    // view's property.
    CNotificationCounter counter(view->getNameProperty());
    view->setPresetName("Lead");
    view->setPresetName("Lead");   // the same name is still announced
    EXPECT_EQ(counter.count, 2);
    effect.setPresetName("Pad");   // the effect writes into the view's store and announces it
    EXPECT_STREQ(view->getPresetName(), "Pad");
    EXPECT_EQ(counter.count, 3);

    // Of 300 characters the store keeps the first 127; a null name is then taken as an empty one.
    const std::string longName(300, 'x');
    view->setPresetName(longName.c_str());
    EXPECT_EQ(std::string(view->getPresetName()), std::string(127, 'x'));
    view->setPresetName(nullptr);
    EXPECT_STREQ(view->getPresetName(), "");
}

TEST(CFXGenericEditorTest, NameKeptWhenTheViewIsDestroyedFirst)
{
    CTestEffect effect;
    {
        // Built directly on the stack instead of through getEditor(), so it dies at the closing
        // brace while the effect lives on. The name has to move back into the effect by then, or
        // the reads below would reach into a destroyed view.
        CEmptyEditor view(&effect);
        view.setPresetName("Kept");
    }
    EXPECT_STREQ(effect.getPresetName(), "Kept");
    effect.setPresetName("Later");
    EXPECT_STREQ(effect.getPresetName(), "Later");
}

TEST(CFXGenericEditorTest, DefaultsAnEffectEditorInherits)
{
    CTestEffect effect;
    CEmptyEditor editor(&effect);
    EXPECT_EQ(editor.getNumSyspageViews(), 0);
    // Asking for a page that doesn't exist gives null.
    EXPECT_EQ(editor.getSyspageView(0), nullptr);
    ASSERT_NE(editor.getPresetInterface(), nullptr);
    EXPECT_STREQ(editor.getPresetInterface()->getPresetNamePTR(), "Default Preset");
    EXPECT_STREQ(editor.getEffectName(), "ShellTestFX");
    EXPECT_TRUE(editor.getTransparency());
    EXPECT_TRUE(editor.isTypeOf("CFXGenericEditor"));
    EXPECT_TRUE(editor.isTypeOf("CViewContainer"));
    EXPECT_TRUE(editor.isTypeOf("CView"));
    EXPECT_FALSE(editor.isTypeOf("CFrame"));
    // CEmptyEditor doesn't override the name, so the base class answers with its own.
    EXPECT_STREQ(editor.getClassName(), "CFXGenericEditor");
    EXPECT_EQ(editor.getNameProperty()->getUnitType(), Tarsis::kUnitText);

    // The flag changes only through this pair of calls here; constructing the editor leaves it
    // off.
    EXPECT_FALSE(editor.isEditorOpen());
    editor.notifyOpen();
    EXPECT_TRUE(editor.isEditorOpen());
    editor.clearEditorOpen();
    EXPECT_FALSE(editor.isEditorOpen());

    editor.setViewSize(CRect(0, 0, 700, 440));
    EXPECT_EQ(editor.getMouseableArea(), CRect(0, 0, 700, 440));
}

// Hosts may build instances on several threads at once: the archive is opened by one at a time,
// and every view finds the shared filmstrips loaded.
TEST(CFXGenericEditorTest, EditorViewsBuiltOnSeveralThreadsAtOnceTakeTurnsWithTheArchive)
{
    // Atomic because all four threads add to it.
    std::atomic<int> loaded{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 8; ++round) {
                // Destroyed at the end of each round, so the strips can be released and loaded
                // again while other threads are building their views.
                CTestEffect effect;
                effect.getEditor();
                // The whole chain of conditions is the test of the conditional, so each round adds
                // 1 or 0. It reads the strips while this round's own view is alive and holding
                // them.
                loaded += gNormalDial && gNormalDial->isLoaded() && gBigDial && gBigDial->isLoaded() ? 1 : 0;
            }
        });
    }
    // Joining comes before the total is read, and a std::thread destroyed while still joinable
    // would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(loaded, 4 * 8);
    EXPECT_EQ(gNormalDial, nullptr);
}
