// Note-value table behind the beat-time durations and labels.
#include "BeatMath.h"

namespace DSP {
namespace Math {

namespace {

struct NoteValue
{
    float factor;
    const char* label;
};

// Index = type - 1.
constexpr NoteValue kNoteValues[] = {
    {4.0f, "4/1"},
    {2.0f, "2/1"},
    {1.0f, "1/1"},
    {0.5f, "1/2"},
    {0.25f, "1/4"},
    {0.125f, "1/8"},
    {1.0f / 16.0f, "1/16"},
    {1.0f / 32.0f, "1/32"},
    {1.0f / 64.0f, "1/64"},
    {1.0f / 128.0f, "1/128"},
    {1.0f / 256.0f, "1/256"},
};
constexpr int kNoteValueCount = sizeof(kNoteValues) / sizeof(kNoteValues[0]);

// Guards both table lookups: the index is type - 1, so type 0 would read before the table and type
// 12 past its end.
bool isKnownType(int type)
{
    return type >= 1 && type <= kNoteValueCount;
}

}   // namespace

float getBeatTime_ms(float bpm, int type)
{
    if (bpm == 0.0f)
        return 0.0f;
    const float factor = isKnownType(type) ? kNoteValues[type - 1].factor : 1.0f;
    // 60 / bpm is a quarter note in seconds, so 4000 times that is a whole note in milliseconds:
    // 2000 at 120 bpm, and type 5 gives 500.
    return 60.0f / bpm * 4000.0f * factor;
}

const char* getBeatTimeString(int type)
{
    return isKnownType(type) ? kNoteValues[type - 1].label : "";
}

}   // namespace Math
}   // namespace DSP
