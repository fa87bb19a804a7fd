// The Grizzle editor in the open editor shell: its six knobs on their parameters, the Fuzz knob's
// maximum heard in the engine, and the shared filmstrip across two instances.
#include "CFXGrizzle.h"
#include "CFXGrizzleEditor.h"
#include "GrizzleParameters.h"
#include "Meruv_AnimKnob.h"
#include "Meruv_TextEdit.h"
#include "ProductEditorFixture.h"

#include <vector>

using Meruv::CPoint;
using namespace Grizzle;

namespace {

using GrizzleEditorTest = EditorShellTest::ProductEditorFixture<Grizzle::CFXGrizzle, Meruv::CFXGrizzleEditor>;

}   // namespace

TEST_F(GrizzleEditorTest, KnobsSitOnTheirParametersWithTheirValueBoxes)
{
    open();
    const struct
    {
        int row;
        int x;
        int y;
        int size;
        int boxX;
        int boxY;
    } knobs[] = {{kFuzz, 280, 155, 112, 320, 280},   {kMix, 302, 315, 26, 332, 319},
                 {kEQ1Freq, 193, 119, 42, 238, 163}, {kEQ1Gain, 166, 256, 42, 218, 250},
                 {kEQ2Freq, 465, 119, 42, 402, 163}, {kEQ2Gain, 492, 256, 42, 422, 250}};
    for (const auto& k : knobs) {
        SCOPED_TRACE(k.row);
        auto* knob = viewAt<Meruv::Meruv_AnimKnob>(k.x, k.y);
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(int(knob->getViewSize().getWidth()), k.size);
        EXPECT_NE(viewAt<Meruv::Meruv_TextEdit>(k.boxX, k.boxY), nullptr);
        // Dragged towards the middle of its range: up from the lower half, down from the upper.
        const float before = parameter(k.row)->getCurrentValue_normalized();
        const CPoint centre = knob->getViewSize().center();
        const double towardsMiddle = before < 0.5f ? -40.0 : 40.0;
        window->drag(centre, CPoint(centre.x, centre.y + towardsMiddle));
        const float after = parameter(k.row)->getCurrentValue_normalized();
        EXPECT_NE(after, before);
        EXPECT_EQ(after > before, before < 0.5f);
    }
}

TEST_F(GrizzleEditorTest, FuzzKnobAtItsMaximumDrivesTheEngineToItsFullFuzz)
{
    open();
    parameter(kMix)->setValue(1.0f);
    auto* fuzz = viewAt<Meruv::Meruv_AnimKnob>(280, 155);
    ASSERT_NE(fuzz, nullptr);
    const CPoint centre = fuzz->getViewSize().center();
    window->drag(centre, CPoint(centre.x, centre.y - 600), 12);
    EXPECT_FLOAT_EQ(parameter(kFuzz)->getCurrentValue(), 500.0f);
    EXPECT_FLOAT_EQ(parameter(kFuzz)->getCurrentValue_normalized(), 1.0f);
    // Full fuzz: 0.01 is driven into the clip and turned down by half once the glides settle.
    std::vector<float> left(4096, 0.01f);
    std::vector<float> right(4096, 0.01f);
    Tarsis::CHostTimeInfo time;
    for (int pass = 0; pass < 4; ++pass) {
        std::fill(left.begin(), left.end(), 0.01f);
        std::fill(right.begin(), right.end(), 0.01f);
        float* channels[2] = {left.data(), right.data()};
        effect()->process(channels, channels, time, 4096);
    }
    EXPECT_NEAR(left.back(), 0.5f, 0.01f);
    EXPECT_NEAR(right.back(), 0.5f, 0.01f);
}

TEST_F(GrizzleEditorTest, TheEffectMakesOneEditorAndASecondInstanceSharesTheFilmstrip)
{
    Meruv::CFXGrizzleEditor* first = editor();
    EXPECT_EQ(editor(), first);
    EXPECT_TRUE(first->isTypeOf("CFXGrizzleEditor"));
    EXPECT_TRUE(first->isTypeOf("CView"));
    auto second = std::make_unique<CBrimoral_TarsisPlugin>(&host);
    ASSERT_NE(second->getEffect()->getEditor(), nullptr);
    shell.reset();
    int secondView = 0;
    ASSERT_TRUE(second->getEditorWrapper()->open(&secondView));
    Meruv::CHeadlessFrame* secondWindow = platform.getLastFrame();
    platform.advance(200);
    // The Mix knob still draws from the filmstrip the first editor loaded.
    int drawn = 0;
    for (int y = 315; y < 341; ++y) {
        for (int x = 302; x < 328; ++x) {
            const Meruv::CColor c = secondWindow->windowPixel(x, y);
            drawn += c.red + c.green + c.blue > 3 * 90 ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 20);
    second->getEditorWrapper()->close();
}
