// Value texts of the Hallora's rows, through the parameters as hosts read them.
#include "HalloraValueTexts.h"
#include "CFXHallora.h"

#include <gtest/gtest.h>

#include <string>

using namespace Hallora;

namespace {

std::string textOf(CFXHallora& effect, int row, float value)
{
    char text[Tarsis::ParameterProperty::kTextBufferSize];
    effect.getParameterProperty(row)->getStringFromValue(value, text, 0);
    return text;
}

}   // namespace

TEST(HalloraValueTextsTest, RowsRenderTheirOwnTexts)
{
    CFXHallora effect;
    struct Case
    {
        int row;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {kDecay, 3.5f, "3.50s"},   // seconds as shown; the engine takes the normalised value
        {kDecay, 18.0f, "18.00s"},
        {kERMix, -1.0f, "100% / 0% "},   // early / tail share, with the trailing blank
        {kERMix, 0.0f, "100% / 100% "},
        {kERMix, 1.0f, "0% / 100% "},
        {kERMix, -0.5f, "100% / 50% "},
        {kFilterMode, 1.0f, "Smooth"},
        {kFilterMode, 0.0f, "Cut"},
        {kModType, 0.0f, "Mode A"},
        {kModType, 1.0f, "Mode B"},
        {kMixMode, 1.0f, "B (50% = 100% Dry / 100% Wet)"},
        {kMixMode, 0.0f, "A (50% = 50% Dry / 50% Wet)"},
        {kPreDelaySynced, 0.0f, "1/32"},
        {kPreDelaySynced, 4.0f, "1/32T"},
        {kPreDelaySynced, 7.0f, "1/4T"},
        {kPreDelaySynced, 2.99f, "1/4"},   // the index is int(value + 0.02)
        {kWetGain, -6.0f, "-6.0"},
        {kMix, 0.35f, "35.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(effect, c.row, c.value), c.text) << c.row << " " << c.value;
    }
}

TEST(HalloraValueTextsTest, ANullBufferIsLeftAlone)
{
    for (auto render :
         {renderDecay, renderERMix, renderFilterMode, renderModType, renderMixMode, renderSyncTimes}) {
        render(1.0f, nullptr, false);
    }
    // Indices beyond the table's twelve texts show the last (empty) one.
    char text[64] = "untouched";
    renderSyncTimes(40.0f, text, false);
    EXPECT_STREQ(text, "");
}
