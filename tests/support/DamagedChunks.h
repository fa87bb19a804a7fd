// Damaged copies of a good stored chunk for the readers' tests: nothing, a cut, garbage, flipped bits.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace DamagedChunks {

// Labelled damaged versions of good: empty, cut in half, as long but all 0x5A, and good with every
// seventh byte from the 21st on flipped (past a header, into the packed entries).
inline std::vector<std::pair<std::string, std::vector<char>>> of(const std::vector<char>& good)
{
    std::vector<char> flipped = good;
    for (size_t i = 20; i < flipped.size(); i += 7) {
        flipped[i] = char(flipped[i] ^ 0x55);
    }
    return {
        {"empty", {}},
        {"cut in half", std::vector<char>(good.begin(), good.begin() + long(good.size() / 2))},
        {"garbage", std::vector<char>(good.size(), '\x5a')},
        {"bytes flipped", flipped},
    };
}

}   // namespace DamagedChunks
