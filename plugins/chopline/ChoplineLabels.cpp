// The label tables. The texts are stored in saved projects and pattern files: they never change.
#include "ChoplineLabels.h"

namespace libFX {

// clang-format off
const char* const gQZSpeedLabels[kQZSpeedCount] = {
    "1/128", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1/1",
    "1/128T", "1/64T", "1/32T", "1/16T", "1/8T", "1/4T", "1/2T", "1/1T",
    "1/128D", "1/64D", "1/32D", "1/16D", "1/8D", "1/4D", "1/2D", "1/1D",
};

// Runs parallel to gQZSpeedLabels in groups of eight, so adding 8 to a straight index gives its
// triplet and adding 16 its dotted form: index 3 is 1/16, 11 is 1/24, 19 is 3/32.
const double gQZSpeedMultiplier[kQZSpeedCount] = {
    1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0,
    1.0 / 192, 1.0 / 96, 1.0 / 48, 1.0 / 24, 1.0 / 12, 1.0 / 6, 1.0 / 3, 2.0 / 3,
    3.0 / 256, 3.0 / 128, 3.0 / 64, 3.0 / 32, 3.0 / 16, 3.0 / 8, 3.0 / 4, 3.0 / 2,
};

// The settings block stores the text, not the index, in a field that holds at most 15 characters.
const char* const gQZDelayLables[kQZDelayCount] = {
    "Off", "1/16", "1/8", "1/4", "1/2", "1/1", "2/1", "3/1", "4/1",
};

const double gQZDelayMultiplier[kQZDelayCount] = {
    0.0, 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0,
};

// After "Off", entries 9 to 16 repeat 1 to 8 with a minus sign: "1/8" is index 2, "-1/8" index 10.
const char* const gQZFadeInOutLables[kQZFadeCount] = {
    "Off", "1/16", "1/8", "1/4", "1/2", "1/1", "2/1", "3/1", "4/1",
    "-1/16", "-1/8", "-1/4", "-1/2", "-1/1", "-2/1", "-3/1", "-4/1",
};

const double gQZFadeInOutMultiplier[kQZFadeCount] = {
    0.0, 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0,
    -0.0625, -0.125, -0.25, -0.5, -1.0, -2.0, -3.0, -4.0,
};
// clang-format on

}   // namespace libFX
