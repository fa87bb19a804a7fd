// Tempo division tables and the list-parameter lists of the Sweepling.
#include "SweeplingDivisions.h"

namespace libFX {

// Constant tables that lead from a parameter value to a tempo division or LFO shape.
// listPosition() turns the value into a position, a list turns that into an id, and a division id
// indexes the names directly.
const float quarter_multiplier[kSyncStepCount] = {128.0f, 64.0f, 32.0f, 16.0f, 8.0f,  4.0f,
                                                  2.0f,   1.0f,  0.5f,  0.25f, 0.125f};

// clang-format off
const char* const sync_names_long[kSyncTimeCount] = {
    "32 Bars", "16 Bars", "8 Bars", "4 Bars", "2 Bars", "1 Bar", "1/2", "1/4", "1/8", "1/16", "1/32",
    "32D Bars", "16D Bars", "8D Bars", "4D Bars", "2D Bars", "1D Bar", "1/2D", "1/4D", "1/8D", "1/16D", "1/32D",
    "32T Bars", "16T Bars", "8T Bars", "4T Bars", "2T Bars", "1T Bar", "1/2T", "1/4T", "1/8T", "1/16T", "1/32T",
};

const char* const sync_names_short[kSyncTimeCount] = {
    "32/1", "16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32",
    "32/1D", "16/1D", "8/1D", "4/1D", "2/1D", "1/1D", "1/2D", "1/4D", "1/8D", "1/16D", "1/32D",
    "32/1T", "16/1T", "8/1T", "4/1T", "2/1T", "1/1T", "1/2T", "1/4T", "1/8T", "1/16T", "1/32T",
};
// clang-format on

}   // namespace libFX

namespace Sweepling {

// Position 8 holds 31 = 11 x 2 + 9, the triplet sixteenth "1/16T".
const int g_envelope_lengths[kEnvelopeLengthCount] = {9, 8, 7, 6, 5, 4, 3, 2, 31, 30, 29};

// Position 17 holds 14 = 11 x 1 + 3, "4D Bars".
const int g_lfo_sync_rates[kLFOSyncRateCount] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 25, 26,
                                                 27, 28, 29, 30, 31, 14, 15, 16, 17, 18, 19, 20};

const int g_lfo_shapes[kLFOShapeListCount] = {3, 1, 7, 11, 15, 4, 5, 23, 25, 9, 8, 13, 12, 16, 17, 19, 21};

int listPosition(float value, int count)
{
    // Absorbs small rounding errors: 2.99 becomes 3.01 and selects 3, while 2.97 still selects 2.
    const float moved = value + 0.02f;
    // Negated so that NaN, which fails every comparison, also lands here.
    if (!(moved >= 0.0f)) {
        return 0;
    }
    // Compared as float, so a huge value never reaches the int conversion.
    if (moved >= float(count - 1)) {
        return count - 1;
    }
    return int(moved);
}

}   // namespace Sweepling
