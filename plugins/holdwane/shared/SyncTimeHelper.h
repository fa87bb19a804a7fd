// Table of tempo-synchronous note lengths (straight, triplet, dotted) with names and conversions.
#pragma once

#include <vector>

namespace libFX {

// A table of note lengths counted in bars of 4 quarter notes, built from a list of bar multipliers.
// Entries are appended at load time (main thread); the conversions only read the table and are safe
// on any thread once it is built. A tempo of 0, below 0 or not finite gives 0 samples, 0 Hz and
// index 0, so a host that reports no tempo never yields an infinite length.
class SyncTimeHelper
{
public:
    enum Kind : int
    {
        kStraight = 2,
        kTriplet = 4,
        kDotted = 8
    };

    struct beat_info_t
    {
        char name[20];        // display name: "1/16", "2 Bars", "1/8T", "1D Bar"
        char shortName[20];   // numerator/denominator form: "1/16", "2/1", "1/8T"
        double bars;          // length in bars
        int kind;             // kStraight, kTriplet or kDotted
    };

    // multipliers: bar lengths ended by a value <= 0 (null adds nothing); flags: a set of Kind bits.
    SyncTimeHelper(const float* multipliers, long flags);
    ~SyncTimeHelper();

    // Main thread: appends all straight entries, then all triplets, then all dotted ones.
    void init_with_multiplier(const float* multipliers, long flags);

    // An index outside the table counts as one bar.
    double getBeatTime_samples(int index, double tempo, double sampleRate) const;
    double getBeatTime_Hz(int index, double tempo) const;
    // The first entry whose frequency is nearest to hz; 0 for an empty table.
    int getIndexFromHz(double hz, double tempo) const;

    int getCount() const { return static_cast<int>(mEntries.size()); }
    // The entry at index, or null outside the table.
    const beat_info_t* getEntry(int index) const;

private:
    double barsOf(int index) const;

    std::vector<beat_info_t> mEntries;
};

}   // namespace libFX
