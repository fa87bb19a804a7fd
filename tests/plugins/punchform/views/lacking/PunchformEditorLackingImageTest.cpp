// The Punchform editor from an archive that holds none of its own images (only the shell's and the
// split knob's filmstrip): the switches, sliders and rings are there on their parameters but draw
// nothing and take no presses, the meters take audio safely, and the knobs still work.
#include "CFXPunchform.h"
#include "CFXPunchformEditor.h"
#include "CLEDGainRing.h"
#include "CPunchformSenseSlider.h"
#include "Meruv_AnimKnob.h"
#include "ProductEditorFixture.h"
#include "PunchformParameters.h"

#include <vector>

using Meruv::CFXPunchformEditor;
using Meruv::CPoint;
using namespace Punchform;

namespace {

using PunchformEditorLackingImageTest =
    EditorShellTest::ProductEditorFixture<CFXPunchform, CFXPunchformEditor>;

}   // namespace

TEST_F(PunchformEditorLackingImageTest, ControlsWithoutTheirImagesStayQuietAndSafe)
{
    parameter(kSplitFreq)->setValue(1000.0f);
    open();
    const struct
    {
        const char* name;
        CPoint where;
        int row;
    } presses[] = {
        {"band 1 enable", CPoint(150, 238), kB1Enabled},
        {"band 2 solo", CPoint(540, 340), kB2Solo},
        {"band 1 slider's track", CPoint(300, 245), kB1Sense},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        const float before = parameter(p.row)->getCurrentValue();
        window->click(p.where);
        EXPECT_FLOAT_EQ(parameter(p.row)->getCurrentValue(), before);
    }
    window->click(CPoint(315, 364));
    EXPECT_FLOAT_EQ(effect()->getLinkPP(kLinkAttackBoost)->getCurrentValue(), 0.0f);

    // The meters take blocks and draw without their images.
    auto* slider =
        static_cast<Meruv::CPunchformSenseSlider*>(editor()->getControl(0, CFXPunchformEditor::kSliderSlot));
    auto* ring =
        static_cast<Meruv::CLEDGainRing*>(editor()->getControl(0, CFXPunchformEditor::kAttackRingSlot));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(ring, nullptr);
    std::vector<float> block(512, 0.9f);
    slider->copy_data(block.data(), 512);
    ring->copy_data(block.data(), 512);
    EXPECT_GT(slider->getLevel(), 0.0f);
    parameter(kSplitFreq)->setValue(22050.0f);
    tick(3);

    // The knobs, whose filmstrips loaded, still edit.
    auto* knob =
        static_cast<Meruv::Meruv_AnimKnob*>(editor()->getControl(0, CFXPunchformEditor::kAttackKnobSlot));
    ASSERT_NE(knob, nullptr);
    const CPoint centre = knob->getViewSize().center();
    window->drag(centre, CPoint(centre.x, centre.y - 40));
    EXPECT_GT(parameter(kB1AttackBoost)->getCurrentValue(), 0.0f);
    ASSERT_NE(editor()->getSplitKnob(), nullptr);
}
