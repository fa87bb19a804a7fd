// The Punchform's whole editor in the VST 3 test host, in a real X11 window under Xvfb, split into two
// bands while the host plays drum hits: both scopes draw, the meters light, and the screenshot stays
// in the build folder.
#include "../../../support/Vst3EditorWindow.h"

#include "CHostObjects.h"

using namespace TarsisTestHost;

namespace {

class PunchformEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{
protected:
    // Pixels of every third column of the rectangle that pass the test (each pixel is a round trip
    // to the X server).
    int countSparse(int left, int top, int right, int bottom,
                    const std::function<bool(const Vst3EditorWindow::Rgb&)>& test)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; x += 3)
                count += test(pixel(x, y)) ? 1 : 0;
        return count;
    }
};

// A kick (a falling 60 Hz thump) and a bright click every quarter second.
void drumHits(long first, std::vector<float>& main, std::vector<float>& side)
{
    for (size_t i = 0; i < main.size(); ++i) {
        const long frame = first + long(i);
        const long sinceHit = frame % 11025;
        const double decay = std::exp(-double(sinceHit) / 2000.0);
        const double click = sinceHit < 300 ? std::exp(-double(sinceHit) / 60.0) : 0.0;
        main[i] = float(0.6 * decay * std::sin(2.0 * 3.14159265358979 * 60.0 * double(sinceHit) / 44100.0) +
                        0.4 * click * ((frame * 7919) % 13 - 6) / 6.0);
        side[i] = 0.0f;
    }
}

TEST_F(PunchformEditorDisplayTest, Vst3HostShowsTwoBandsWithTheirMeters)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_EDITOR_BUNDLE, TARSIS_EDITOR_LIBRARY, "Qpnf");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);

    // Split at 1000 Hz, band 1's attack raised and band 2's sustain cut.
    CParameterChanges changes;
    for (const auto& [title, plain] :
         {std::pair{"Split Frequency", 1000.0}, std::pair{"Band 1 Attack Boost", 0.6},
          std::pair{"Band 2 Sustain Boost", -0.5}}) {
        const auto id = static_cast<ParamID>(mPlugin->findParameter(title));
        const double normalized = mPlugin->controller()->plainParamToNormalized(id, plain);
        mPlugin->controller()->setParamNormalized(id, normalized);
        changes.add(id, 0, normalized);
    }
    std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
    float* io[2] = {left.data(), right.data()};
    ASSERT_EQ(mPlugin->process(io, io, kBlock, &changes), kResultOk);
    play(90, drumHits);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/punchform-editor-vst3.png");

    // Both scopes draw their band's signal; the level bars and the band 1 lamp light up amber-red.
    const auto bright = [](const Vst3EditorWindow::Rgb& p) { return p.red + p.green + p.blue > 3 * 90; };
    EXPECT_GT(countSparse(142, 96, 556, 152, bright), 50);
    EXPECT_GT(countSparse(142, 156, 556, 212, bright), 20);
    const auto lit = [](const Vst3EditorWindow::Rgb& p) { return p.red > 150 || p.green > 150; };
    EXPECT_GT(countSparse(164, 223, 509, 243, lit), 7);
    EXPECT_GT(countSparse(164, 325, 509, 345, lit), 7);
    // The rings: band 1's sustain ring at no boost lights its top LED only; band 1's attack ring
    // lights LEDs clockwise from the top, band 2's sustain ring anticlockwise in red.
    EXPECT_TRUE(isAmber(425, 255));
    EXPECT_FALSE(isAmber(435, 257));
}

}   // namespace
