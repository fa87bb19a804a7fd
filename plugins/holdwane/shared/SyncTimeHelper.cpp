// Note-length table: entry names and the conversions between entries, samples and hertz.
#include "SyncTimeHelper.h"

#include <cmath>
#include <cstdio>

namespace libFX {

namespace {

// Guards the divisions by tempo: NaN and infinity fail isfinite, 0 and negative tempos fail the
// comparison.
bool isUsableTempo(double tempo)
{
    return std::isfinite(tempo) && tempo > 0.0;
}

struct Family
{
    long flag;
    const char* barFormat;
    const char* noteFormat;
    const char* letter;
    double factor;
};

// The row order sets the order in which init_with_multiplier appends entries, so moving a row
// changes which length an index selects. Each barFormat takes a number and the plural ending, each
// noteFormat two numbers, to match the snprintf arguments.
const Family kFamilies[] = {
    {SyncTimeHelper::kStraight, "%i Bar%s", "%i/%i", "", 1.0},
    {SyncTimeHelper::kTriplet, "%iT Bar%s", "%i/%iT", "T", 0.6666666666666666},
    {SyncTimeHelper::kDotted, "%iD Bar%s", "%i/%iD", "D", 1.5},
};

}   // namespace

SyncTimeHelper::SyncTimeHelper(const float* multipliers, long flags)
{
    init_with_multiplier(multipliers, flags);
}

SyncTimeHelper::~SyncTimeHelper() = default;

void SyncTimeHelper::init_with_multiplier(const float* multipliers, long flags)
{
    // The negated comparison turns away a NaN as well as 0 and negative values.
    if (!multipliers || !(multipliers[0] > 0.0f)) {
        return;
    }
    for (const Family& family : kFamilies) {
        if ((flags & family.flag) == 0) {
            continue;
        }
        // No length is passed, so only a value that is not above 0 ends the walk; a list without
        // one would be read past its end.
        for (const float* value = multipliers; *value > 0.0f; ++value) {
            const float v = *value;
            // Both casts truncate: 0.125 gives 1 / 0.125 = 8 and the name 1/8, while the added
            // 0.02 lifts a value just under a whole number, so 1.99 gives 2 Bars.
            const int denominator = v < 1.0f ? static_cast<int>(1.0f / v) : 1;
            const int numerator = v > 1.0f ? static_cast<int>(v + 0.02f) : 1;
            const char* plural = (v > 1.0f && numerator > 1) ? "s" : "";
            beat_info_t entry{};
            if (denominator < 2) {
                std::snprintf(entry.name, sizeof(entry.name), family.barFormat, numerator, plural);
            } else {
                std::snprintf(entry.name, sizeof(entry.name), family.noteFormat, numerator, denominator);
            }
            std::snprintf(entry.shortName, sizeof(entry.shortName), "%i/%i%s", numerator, denominator,
                          family.letter);
            // The factor changes the length but not the numbers in the name: 1/8T lasts 0.125 x
            // 0.6667 = 0.0833 bars.
            entry.bars = static_cast<double>(v) * family.factor;
            entry.kind = static_cast<int>(family.flag);
            mEntries.push_back(entry);
        }
    }
}

const SyncTimeHelper::beat_info_t* SyncTimeHelper::getEntry(int index) const
{
    if (index < 0 || index >= getCount()) {
        return nullptr;
    }
    // The pointer leads into the vector, so a later init_with_multiplier may leave it dangling.
    return &mEntries[static_cast<size_t>(index)];
}

double SyncTimeHelper::barsOf(int index) const
{
    const beat_info_t* entry = getEntry(index);
    // Lengths are kept at single precision, as the parameter values that select them are.
    return entry ? static_cast<double>(static_cast<float>(entry->bars)) : 1.0;
}

// For 1/16 at tempo 120 and 48000 Hz, a bar lasts 2 s, the entry 125 ms, and 125 x 48 gives 6000
// samples.
double SyncTimeHelper::getBeatTime_samples(int index, double tempo, double sampleRate) const
{
    if (!isUsableTempo(tempo)) {
        return 0.0;
    }
    // The bar length in milliseconds times samples per millisecond, in this order.
    return barsOf(index) * (60.0 / tempo * 4.0) * 1000.0 * (sampleRate * 0.001);
}

double SyncTimeHelper::getBeatTime_Hz(int index, double tempo) const
{
    if (!isUsableTempo(tempo)) {
        return 0.0;
    }
    return 1000.0 / (barsOf(index) * (60.0 / tempo * 4.0) * 1000.0);
}

int SyncTimeHelper::getIndexFromHz(double hz, double tempo) const
{
    if (!isUsableTempo(tempo)) {
        return 0;
    }
    int best = 0;
    double bestError = 0.0;
    for (int i = 0; i < getCount(); ++i) {
        const double entryHz = 1000.0 / (barsOf(i) * (60.0 / tempo * 4000.0));
        const double error = std::fabs(hz - entryHz);
        // The strict comparison keeps the earlier entry on a tie: at tempo 120, 3 Hz lies 1 Hz
        // from both 1/4 (2 Hz) and 1/8 (4 Hz). A NaN hz ends at index 0, since no later comparison
        // holds.
        if (i == 0 || error < bestError) {
            best = i;
            bestError = error;
        }
    }
    return best;
}

}   // namespace libFX
