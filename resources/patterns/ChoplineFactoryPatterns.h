// The Chopline's factory patterns: one recipe per pattern file, grouped in category folders.
#pragma once

namespace ChoplinePatterns {

// A row is written one character per tick; its length is the pattern length (2..32):
//   '.'        off
//   'x'        on at level 1          '1'..'9'  on at level 0.1 .. 0.9
//   'X'        on at level 1, tied to the next tick
//   'A'..'I'   on at level 0.1 .. 0.9, tied to the next tick
// The pattern repeats over all 128 ticks, so a longer Length plays it again.
struct PatternRecipe
{
    const char* category;   // folder below "presets/"
    const char* name;       // file name without ".qzPreset"
    int speedIndex;         // into the speed labels: 2 "1/32", 3 "1/16", 4 "1/8", 11 "1/16T" …
    const char* left;
    const char* right;   // null: mono
    float shuffle;
    float gate;
    float decay;
    float contour;
    float width;
};

extern const PatternRecipe gFactoryPatterns[];
extern const int gFactoryPatternCount;

}   // namespace ChoplinePatterns
