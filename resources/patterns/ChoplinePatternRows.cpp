// The text notation of pattern rows.
#include "ChoplinePatternRows.h"

#include <cstring>

namespace ChoplinePatterns {

namespace {

using libFX::CChopline;

// Returns false for a character outside the notation. 'x' and 'X' have no branch that sets a
// level, so they rely on a default TickValues being on at level 1.
bool tickOf(char code, CChopline::TickValues& tick)
{
    tick = CChopline::TickValues();
    if (code == '.') {
        tick.on = false;
    } else if (code >= '1' && code <= '9') {
        tick.level = float(code - '0') / 10.0f;
    } else if (code >= 'A' && code <= 'I') {
        tick.level = float(code - 'A' + 1) / 10.0f;
    } else if (code != 'x' && code != 'X') {
        return false;
    }
    tick.link = (code == 'X' || (code >= 'A' && code <= 'I')) ? 1 : 0;
    return true;
}

}   // namespace

bool setPatternRow(CChopline& engine, int row, const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length == 0) {
        return false;
    }
    CChopline::TickValues before;
    for (int i = 0; i < CChopline::kMaxTicks; ++i) {
        CChopline::TickValues tick;
        if (!tickOf(text[size_t(i) % length], tick)) {
            return false;
        }
        // Chain level passes from tick to tick along a tie: "C5x" gives 0.3, 0.3, 1. Tick 0 starts
        // its own chain even when the text ends in a tied character.
        tick.chainLevel = i > 0 && before.link != 0 ? before.chainLevel : tick.level;
        engine.setTick(row, i, tick);
        before = tick;
    }
    return true;
}

}   // namespace ChoplinePatterns
