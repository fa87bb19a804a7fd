// The Centrix editor in the open editor shell: the listen button and its fade, the slope menu's
// entries and choices, and the knobs on their parameters.
#include "CFXCentrix.h"
#include "CFXCentrixEditor.h"
#include "COptionMenu.h"
#include "CentrixParameters.h"
#include "IPlatformOptionMenu.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"
#include "ProductEditorFixture.h"

#include <string>
#include <vector>

using Meruv::CPoint;

namespace {

using CentrixEditorTest = EditorShellTest::ProductEditorFixture<Centrix::CFXCentrix, Meruv::CFXCentrixEditor>;

}   // namespace

// Clicks land inside the button, 16 and 14 pixels from its corner. The parameter must change with
// the click itself, while the picture follows over the ticks.
TEST_F(CentrixEditorTest, ListenButtonSwitchesTheMonoLowBandAndFadesToItsOnFrame)
{
    open();
    auto* listen = viewAt<Meruv_ActionButton>(171, 279);
    ASSERT_NE(listen, nullptr);
    EXPECT_FLOAT_EQ(listen->getFadeLevel(), 0.0f);
    window->click(CPoint(171 + 16, 279 + 14));
    EXPECT_FLOAT_EQ(parameter(Centrix::kListenMono)->getCurrentValue(), 1.0f);
    // One gesture around the change.
    ASSERT_GE(host.events.size(), 3u);
    EXPECT_EQ(host.events.front(), gestureOf(Centrix::kListenMono).front());
    EXPECT_EQ(host.events.back(), gestureOf(Centrix::kListenMono).back());
    // The on frame fades in over the idle ticks and then stays.
    tick(2);
    // After two ticks the level must lie strictly between 0 and 255; an instant switch would fail
    // here.
    EXPECT_GT(listen->getFadeLevel(), 0.0f);
    EXPECT_LT(listen->getFadeLevel(), 255.0f);
    tick(20);
    EXPECT_FLOAT_EQ(listen->getFadeLevel(), 255.0f);
    window->click(CPoint(171 + 16, 279 + 14));
    EXPECT_FLOAT_EQ(parameter(Centrix::kListenMono)->getCurrentValue(), 0.0f);
}

TEST_F(CentrixEditorTest, SlopeMenuOffersTheFourSlopesAndSetsTheirIndex)
{
    open();
    auto* slope = viewAt<Meruv::COptionMenu>(320, 278);
    ASSERT_NE(slope, nullptr);
    std::vector<std::string> titles;
    for (long index = 0; index < slope->getNbEntries(); ++index) {
        titles.push_back(slope->getEntry(index)->getTitle());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"12", "24", "48", "96"}));
    // In this order each choice differs from the one before, so a click that did nothing could not
    // pass on the value left by the previous round.
    for (const int choice : {3, 0, 2, 1}) {
        SCOPED_TRACE(choice);
        // The script has to be in place before the click, which opens the menu and takes the
        // scripted entry as the user's choice. The parameter then holds the entry's index, not the
        // slope printed in its title.
        platform.setMenuScript([choice](Meruv::COptionMenu* menu) {
            return Meruv::COptionMenuChoice{menu, choice};
        });
        window->click(CPoint(350, 285));
        EXPECT_FLOAT_EQ(parameter(Centrix::kSlope)->getCurrentValue(), float(choice));
        EXPECT_EQ(slope->getCurrentIndex(), choice);
    }
    // A slope set from outside shows in the menu.
    parameter(Centrix::kSlope)->setValue(3.0f);
    // The menu picks up an outside value on a tick. The last choice above was 1, so a 3 can only
    // have come from the parameter.
    tick();
    EXPECT_EQ(slope->getCurrentIndex(), 3);
}

TEST_F(CentrixEditorTest, KnobsSitOnTheirParametersAndTheMixKnobIsTheBigOne)
{
    open();
    const struct
    {
        int row;
        int x;
        int y;
        int size;
    } knobs[] = {{Centrix::kMix, 280, 112, 112},
                 {Centrix::kSplitFreq, 166, 233, 42},
                 {Centrix::kStereoLevel, 492, 243, 42}};
    for (const auto& k : knobs) {
        SCOPED_TRACE(k.row);
        auto* knob = viewAt<Meruv::Meruv_AnimKnob>(k.x, k.y);
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(int(knob->getViewSize().getWidth()), k.size);
        const float before = parameter(k.row)->getCurrentValue_normalized();
        // Drags from the knob's centre 60 pixels down, for Mix from (336, 168) to (336, 228). Y
        // grows downwards, so the value must fall, which needs a starting value above the
        // parameter's minimum.
        window->drag(CPoint(k.x + k.size / 2, k.y + k.size / 2),
                     CPoint(k.x + k.size / 2, k.y + k.size / 2 + 60));
        EXPECT_LT(parameter(k.row)->getCurrentValue_normalized(), before);
    }
    EXPECT_TRUE(editor()->isTypeOf("CFXCentrixEditor"));
    EXPECT_TRUE(editor()->isTypeOf("CViewContainer"));
    EXPECT_EQ(effect()->getEditor(), editor());
}
