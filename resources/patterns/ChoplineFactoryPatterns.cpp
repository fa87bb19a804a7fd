// The recipes of the factory patterns.
#include "ChoplineFactoryPatterns.h"

namespace ChoplinePatterns {

namespace {

// These constants fill the speed column of the table. They are selectors and not durations: from
// k32nd to kQuarter the note length doubles at each step while the value rises by just one, so no
// length can be calculated from them. The values must stay in step with whatever reads the speed
// field. Every recipe at this speed spells out 32 steps, which by the note names is 32 x 1/32, one
// whole note.
constexpr int k32nd = 2;
// The speed of most recipes. Sixteen steps, as in "Pump", last 16 x 1/16, one whole note, the same
// as 32 steps at k32nd. The length of the string sets the length of the pattern, so changing a
// recipe's speed without rewriting its string also changes how long it lasts: the same sixteen
// characters at k8th would take two whole notes.
constexpr int k16th = 3;
// Eight steps fill a whole note here, as in "Half Notes" and "Eighth Fades". "Seven Eighths" and
// "Nine Eighths" have one step less and one step more, so they end an eighth before or after that
// point.
constexpr int k8th = 4;
// Used by "Beat Fades" and "Breathing", both with four steps, so 4 x 1/4 is again one whole note.
// With steps this long, the decay value does the shaping inside each step.
constexpr int kQuarter = 5;
// The value skips 6, so the selectors are not a gapless run and a new one cannot be found by
// counting on from its neighbour. "Bar Fade" is the one recipe at this speed; its two steps last
// two whole notes.
constexpr int kWhole = 7;
// Three of these steps take the time of two sixteenths, so one is 1/24 of a whole note. The
// recipes at this speed have twelve steps: 12 x 1/24 is half a whole note, and groups of three
// characters, as in "xx.xx.xx.xx.", each fill one eighth.
constexpr int k16thTriplet = 11;
// Three of these steps take the time of two eighths, so one is 1/12 of a whole note. "Triplet
// Eighths" has six of them, 6 x 1/12, which is half a whole note, as long as the twelve-step
// recipes at k16thTriplet.
constexpr int k8thTriplet = 12;
// One and a half sixteenths, or 3/32 of a whole note. Both recipes at this speed have twelve
// steps, 12 x 3/32 = 36/32, so they run an eighth past a whole note and start at a different place
// in the bar on each repeat. That is why they stand under kOddLengths.
constexpr int k16thDotted = 19;

// The category names are constants so that every row of a group carries exactly the same text; a
// spelling that differed in one row would make a category of its own. They point to string
// literals, which live as long as the program, so the table can hold the bare pointers and nothing
// has to be freed. The recipes in this group keep shuffle and decay at zero and have no right-hand
// string, which leaves the step string, gate and contour to tell them apart.
constexpr const char* kStraight = "Straight";
// Every recipe here has a shuffle above zero, from 0.25 in "Light Swing" to 1.0 in "Heavy Swing",
// and runs at k16th or k32nd. Many reuse a step string from the kStraight group, so "Shuffled
// Gallop" differs from "Gallop" in its shuffle alone, 0.6 against 0.0.
constexpr const char* kShuffled = "Shuffled";
// Every recipe here gives a right-hand string beside the left one, where the other groups mostly
// pass nullptr. The two strings of a recipe have the same number of steps; keep that when editing
// one, or the sides would no longer line up. In "Ping Pong" the right string has its hits exactly
// where the left one rests. This is also the one group with widths below 1.0: 0.5 and 0.2 in two
// variants of "Ping Pong".
constexpr const char* kStereo = "Stereo";
// Every recipe here has upper-case letters in its string, and no other group uses them, so case
// matters: changing "XXx." to "xxx." gives a different pattern, the one "Machine" has. A run of
// capitals usually closes with a lower-case x, as in "XXXx", and "Tied Accents" shows that a
// letter other than X can be a capital too.
constexpr const char* kLinked = "Linked";
// Every recipe here has a decay above zero, from 0.3 to 1.0, and the other groups leave it at
// zero. The gate is 1.0 except in "Short Plucks" and "Pizzicato", which combine a decay with a
// gate of 0.5 and 0.3. This group also covers the widest span of speeds, from k32nd to kWhole.
constexpr const char* kDecays = "Decays";
// No string in this group has 8, 16 or 32 steps, the lengths that fill a whole note at k8th, k16th
// and k32nd. Its two recipes with a right-hand string use a length that both rhythms divide:
// "Three Against Four" has 12 steps, with a hit every 3 on the left and every 4 on the right, and
// "Five Against Four" has 20, with hits every 5 and every 4. Any shorter length would cut one of
// the rhythms off before both meet again.
constexpr const char* kOddLengths = "Odd Lengths";

// Thirty-two equal steps, shared by the plain k32nd recipes: "Thirty-Seconds", the three swing
// variants and "Fast Tremolo". They differ only in shuffle, gate, decay and contour, so an edit to
// this string changes all five at once. The length has to stay at 32 for them to last one whole
// note.
constexpr const char* k32Ticks = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

}   // namespace

// clang-format off
const PatternRecipe gFactoryPatterns[] = {
    // category, name, speed, left, right, shuffle, gate, decay, contour, width
    {kStraight, "Pump", k16th, "2689268926892689", nullptr, 0.0f, 1.0f, 0.0f, 0.85f, 1.0f},
    {kStraight, "Sixteenths", k16th, "xxxxxxxxxxxxxxxx", nullptr, 0.0f, 0.4f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Eighths", k16th, "x.x.x.x.x.x.x.x.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Quarters", k16th, "x...x...x...x...", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Offbeat Eighths", k16th, ".x.x.x.x.x.x.x.x", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Offbeat Quarters", k16th, "..x...x...x...x.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Dotted Eighths", k16th, "x..x..x..x..x..x", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Gallop", k16th, "x.xxx.xxx.xxx.xx", nullptr, 0.0f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Reverse Gallop", k16th, "xx.xxx.xxx.xxx.x", nullptr, 0.0f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Tresillo", k16th, "x..x..x.x..x..x.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Son Clave", k16th, "x..x..x...x.x...", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Bossa", k16th, "x..x..x...x..x..", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Stutter Start", k16th, "xxxx....x...x...", nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Accents", k16th, "x555x555x555x555", nullptr, 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Ramp Up", k16th, "2345678923456789", nullptr, 0.0f, 1.0f, 0.0f, 0.8f, 1.0f},
    {kStraight, "Ramp Down", k16th, "9876543298765432", nullptr, 0.0f, 1.0f, 0.0f, 0.8f, 1.0f},
    {kStraight, "Morse", k16th, "x.x.xxx.x.x.xxx.", nullptr, 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Syncopated", k16th, "x..x.x..x..x.x..", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Backbeat", k16th, "....x.......x...", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Ghost Notes", k16th, "x3x3x3x3x3x3x3x3", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Broken", k16th, "xx.x.xx..x.xx.x.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Skip", k16th, "x.xx.x.xx.xx.x.x", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Machine", k16th, "xxx.xxx.xxx.xxx.", nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kStraight, "Thirty-Seconds", k32nd, k32Ticks, nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},

    {kShuffled, "Swing Sixteenths", k16th, "xxxxxxxxxxxxxxxx", nullptr, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Heavy Swing", k16th, "xxxxxxxxxxxxxxxx", nullptr, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Light Swing", k16th, "xxxxxxxxxxxxxxxx", nullptr, 0.25f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Gallop", k16th, "x.xxx.xxx.xxx.xx", nullptr, 0.6f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Offbeats", k16th, ".x.x.x.x.x.x.x.x", nullptr, 0.7f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Accents", k16th, "x5x5x5x5x5x5x5x5", nullptr, 0.5f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Skip", k16th, "x.xx.x.xx.xx.x.x", nullptr, 0.66f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Machine", k16th, "xxx.xxx.xxx.xxx.", nullptr, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Ghosts", k16th, "x3x3x3x3x3x3x3x3", nullptr, 0.75f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Broken", k16th, "xx.x.xx..x.xx.x.", nullptr, 0.5f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Hip Hop Swing", k16th, "x..x.xx.x..x.x.x", nullptr, 0.6f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffle Pump", k16th, "2689268926892689", nullptr, 0.5f, 1.0f, 0.0f, 0.85f, 1.0f},
    {kShuffled, "Swing 32nds", k32nd, k32Ticks, nullptr, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Heavy Swing 32nds", k32nd, k32Ticks, nullptr, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Light Swing 32nds", k32nd, k32Ticks, nullptr, 0.3f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Swung Rolls", k32nd, "xx.xxx.xxx.xxx.xxx.xxx.xxx.xxx.x", nullptr, 0.7f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Swung Stutter", k32nd, "xxxxxxxx........xxxx....xxxx....", nullptr, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Swung Accents", k32nd, "x4x4x4x4x4x4x4x4x4x4x4x4x4x4x4x4", nullptr, 0.5f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Tresillo", k16th, "x..x..x.x..x..x.", nullptr, 0.5f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Shuffled Clave", k16th, "x..x..x...x.x...", nullptr, 0.5f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Drunk", k16th, "xx.xx.x.xx.x.xx.", nullptr, 0.85f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kShuffled, "Lazy Offbeats", k16th, ".x.x.x.x.x.x.x.x", nullptr, 0.35f, 1.0f, 0.0f, 1.0f, 1.0f},

    {kStereo, "Ping Pong", k16th, "x.x.x.x.x.x.x.x.", ".x.x.x.x.x.x.x.x", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Ping Pong Quarters", k16th, "x...x...x...x...", "..x...x...x...x.", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Split Gallop", k16th, "x.xxx.xxx.xxx.xx", "xx.xxx.xxx.xxx.x", 0.0f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Left Right Hits", k16th, "x.......x.......", "....x.......x...", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Crossed Ramps", k16th, "2345678923456789", "9876543298765432", 0.0f, 1.0f, 0.0f, 0.8f, 1.0f},
    {kStereo, "Alternating Beats", k16th, "xxxx....xxxx....", "....xxxx....xxxx", 0.0f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo Clave", k16th, "x..x..x...x.x...", "..x.x...x..x..x.", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Wide Sixteenths", k16th, "xxxxxxxxxxxxxxxx", "x.x.x.x.x.x.x.x.", 0.0f, 0.4f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo Tresillo", k16th, "x..x..x.x..x..x.", ".x..x..x.x..x..x", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Bouncing", k16th, "x.x..x.x..x.x...", "..x.x..x.x..x.x.", 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Half Width Ping Pong", k16th, "x.x.x.x.x.x.x.x.", ".x.x.x.x.x.x.x.x", 0.0f, 1.0f, 0.0f, 1.0f, 0.5f},
    {kStereo, "Narrow Ping Pong", k16th, "x.x.x.x.x.x.x.x.", ".x.x.x.x.x.x.x.x", 0.0f, 1.0f, 0.0f, 1.0f, 0.2f},
    {kStereo, "Stereo Accents", k16th, "x5x5x5x5x5x5x5x5", "5x5x5x5x5x5x5x5x", 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Echo Hits", k16th, "x...x...x...x...", ".5...5...5...5..", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Spread Stutter", k16th, "xxxx....x...x...", "....xxxx..x...x.", 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo Morse", k16th, "x.x.xxx.x.x.xxx.", "xxx.x.x.xxx.x.x.", 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo Machine", k16th, "xxx.xxx.xxx.xxx.", "x.xxx.xxx.xxx.xx", 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo Swing", k16th, "xxxxxxxxxxxxxxxx", ".x.x.x.x.x.x.x.x", 0.6f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo 32nds", k32nd, "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.", ".x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x", 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Slow Ping Pong", k8th, "x.x.x.x.", ".x.x.x.x", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo Ghosts", k16th, "x3x3x3x3x3x3x3x3", "3x3x3x3x3x3x3x3x", 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kStereo, "Stereo Pump", k16th, "2689268926892689", "9862986298629862", 0.0f, 1.0f, 0.0f, 0.85f, 1.0f},

    {kLinked, "Long Short", k16th, "XXx.XXx.XXx.XXx.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Held Beats", k16th, "XXXx....XXXx....", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Tied Offbeats", k16th, ".XXx.XXx.XXx.XXx", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Legato Gallop", k16th, "Xx.xXx.xXx.xXx.x", nullptr, 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Sustain And Stab", k16th, "XXXXXXx.x.x.x.x.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Slurs", k16th, "XxXx.XxXx.XxXx..", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Tied Accents", k16th, "E5x.E5x.E5x.E5x.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Long Notes", k16th, "XXXXXXXxXXXXXXXx", nullptr, 0.0f, 0.6f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Dotted Ties", k16th, "XXx..XXx..XXx...", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Syncopated Ties", k16th, "x..XXx.XXx..Xx..", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Bar Hold", k16th, "XXXXXXXXXXXXXXXx", nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Beat Holds", k16th, "XXXxXXXxXXXxXXXx", nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Echo Tails", k16th, "XX..5...XX..5...", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Legato 32nds", k32nd, "XXXxXXXxXXXxXXXxXXXxXXXxXXXxXXXx", nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Rolling Legato", k32nd, "XXx.XXx.XXx.XXx.XXx.XXx.XXx.XXx.", nullptr, 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Held Offbeats", k16th, "..Xx..Xx..Xx..Xx", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Dub Chords", k16th, "x..XXx..x..XXx..", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Skank", k16th, "....Xx......Xx..", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Half Notes", k8th, "XXXxXXXx", nullptr, 0.0f, 0.9f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Long Short Triplets", k16thTriplet, "Xx.Xx.Xx.Xx.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kLinked, "Swell Hold", k16th, "2XXx2XXx2XXx2XXx", nullptr, 0.0f, 1.0f, 0.0f, 0.85f, 1.0f},
    {kLinked, "Organ Stabs", k16th, "XXx...XXx...XXx.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},

    {kDecays, "Plucks", k16th, "xxxxxxxxxxxxxxxx", nullptr, 0.0f, 1.0f, 0.8f, 1.0f, 1.0f},
    {kDecays, "Short Plucks", k16th, "xxxxxxxxxxxxxxxx", nullptr, 0.0f, 0.5f, 0.5f, 1.0f, 1.0f},
    {kDecays, "Soft Fall", k16th, "x.x.x.x.x.x.x.x.", nullptr, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {kDecays, "Beat Fades", kQuarter, "xxxx", nullptr, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {kDecays, "Eighth Fades", k8th, "xxxxxxxx", nullptr, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {kDecays, "Bar Fade", kWhole, "xx", nullptr, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {kDecays, "Decaying Gallop", k16th, "x.xxx.xxx.xxx.xx", nullptr, 0.0f, 1.0f, 0.6f, 1.0f, 1.0f},
    {kDecays, "Decaying Offbeats", k16th, ".x.x.x.x.x.x.x.x", nullptr, 0.0f, 1.0f, 0.7f, 1.0f, 1.0f},
    {kDecays, "Decaying Accents", k16th, "x555x555x555x555", nullptr, 0.0f, 1.0f, 0.5f, 1.0f, 1.0f},
    {kDecays, "Pizzicato", k16th, "xxxxxxxxxxxxxxxx", nullptr, 0.0f, 0.3f, 0.9f, 1.0f, 1.0f},
    {kDecays, "Soft Tremolo", k16th, "xxxxxxxxxxxxxxxx", nullptr, 0.0f, 1.0f, 0.3f, 0.7f, 1.0f},
    {kDecays, "Slow Tremolo", k8th, "xxxxxxxx", nullptr, 0.0f, 1.0f, 0.5f, 0.75f, 1.0f},
    {kDecays, "Fast Tremolo", k32nd, k32Ticks, nullptr, 0.0f, 1.0f, 0.5f, 0.85f, 1.0f},
    {kDecays, "Triplet Fades", k16thTriplet, "xxxxxxxxxxxx", nullptr, 0.0f, 1.0f, 0.8f, 1.0f, 1.0f},
    {kDecays, "Smooth Eighths", k16th, "x.x.x.x.x.x.x.x.", nullptr, 0.0f, 1.0f, 0.3f, 0.7f, 1.0f},
    {kDecays, "Breathing", kQuarter, "xxxx", nullptr, 0.0f, 1.0f, 0.4f, 0.6f, 1.0f},
    {kDecays, "Dripping", k16th, "x..x..x...x..x..", nullptr, 0.0f, 1.0f, 0.9f, 1.0f, 1.0f},
    {kDecays, "Decaying Clave", k16th, "x..x..x...x.x...", nullptr, 0.0f, 1.0f, 0.7f, 1.0f, 1.0f},
    {kDecays, "Echo Decay", k16th, "x.5.3.1.x.5.3.1.", nullptr, 0.0f, 1.0f, 0.6f, 1.0f, 1.0f},
    {kDecays, "Decaying Ramp", k16th, "2345678923456789", nullptr, 0.0f, 1.0f, 0.5f, 1.0f, 1.0f},
    {kDecays, "Soft Pump", k16th, "2689268926892689", nullptr, 0.0f, 1.0f, 0.3f, 0.7f, 1.0f},
    {kDecays, "Decaying Stutter", k16th, "xxxx....x...x...", nullptr, 0.0f, 1.0f, 0.7f, 1.0f, 1.0f},

    {kOddLengths, "Three Step", k16th, "xx.", nullptr, 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Three Pulse", k16th, "x..", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Five Step", k16th, "x.xx.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Five Pulse", k16th, "x..x.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Six Step", k16th, "x.xx.x", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Seven Step", k16th, "x.x.xx.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Seven Pulse", k16th, "xx.x.x.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Nine Step", k16th, "x.x.x.xx.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Ten Step", k16th, "x..x..x.x.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Eleven Step", k16th, "x.x.x.xx.x.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Twelve Triplets", k16thTriplet, "x.xx.xx.xx.x", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Triplet Pulse", k16thTriplet, "x..x..x..x..", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Triplet Gallop", k16thTriplet, "xx.xx.xx.xx.", nullptr, 0.0f, 0.7f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Thirteen Step", k16th, "x.x.xx.x.x.x.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Fourteen Step", k16th, "x.xx.x.xx.x.x.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Fifteen Step", k16th, "x.x.x.xx.x.x.x.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Dotted Sixteenths", k16thDotted, "xxxxxxxxxxxx", nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Dotted Pulse", k16thDotted, "x.x.x.x.x.x.", nullptr, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Three Against Four", k16th, "x..x..x..x..", "x...x...x...", 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Five Against Four", k16th, "x....x....x....x....", "x...x...x...x...x...", 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Triplet Eighths", k8thTriplet, "xxxxxx", nullptr, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Seven Eighths", k8th, "x.x.xx.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
    {kOddLengths, "Nine Eighths", k8th, "x.x.x.xx.", nullptr, 0.0f, 0.8f, 0.0f, 1.0f, 1.0f},
};
// clang-format on

const int gFactoryPatternCount = int(sizeof(gFactoryPatterns) / sizeof(gFactoryPatterns[0]));

}   // namespace ChoplinePatterns
