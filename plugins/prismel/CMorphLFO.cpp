// The morph LFO's path reader.
#include "CMorphLFO.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace Prismel {

// __process__ casts the phase record pointer it is handed straight to morph_state_t, which holds
// only while lfo sits at offset 0 of a standard-layout type.
static_assert(std::is_standard_layout_v<CMorphLFO::morph_state_t> &&
                  offsetof(CMorphLFO::morph_state_t, lfo) == 0,
              "the reader finds its record from the phase record");

CMorphLFO::CMorphLFO(morph_state_t* state, const morph_point_t* path) : mState(state)
{
    mState->lfo = libFX::fast_lfo_t{};
    mState->path = path;
    mState->x = 0.0f;
    mState->y = 0.0f;
    setLFOData(&mState->lfo);
    setSampleRate(44100.0f);
    setFrequency(0.1);
    // The null argument is ignored: the override installs __process__ whatever it is given.
    setLFOFunction(nullptr);
}

void CMorphLFO::setLFOFunction(libFX::LFOShapeFunction)
{
    ClibFXLFO::setLFOFunction(__process__);
}

float CMorphLFO::__process__(libFX::fast_lfo_t* record)
{
    auto* state = reinterpret_cast<morph_state_t*>(record);
    // Dropping whole cycles turns 1.25 into 0.25; the wrapped value is stored back into the
    // record, so getPhase sees it too.
    float phase = record->phase - std::trunc(record->phase);
    if (!(phase >= 0.0f && phase < 1.0f)) {
        phase = 0.0f;   // a negative or NaN phase reads the path's start
    }
    record->phase = phase;
    const float position = phase * static_cast<float>(kPathLength);
    const int i = std::min(static_cast<int>(position), kPathLength - 1);
    const float t = position - static_cast<float>(i);
    // Phase 0.9999 gives position 4095.59, so i is 4095, t about 0.59 and j wraps to 0, which
    // closes the loop.
    const int j = i + 1 >= kPathLength ? 0 : i + 1;
    const morph_point_t* path = state->path;
    // Without a path, x and y keep their last values.
    if (path == nullptr) {
        return 0.0f;
    }
    state->x = path[i].x + (path[j].x - path[i].x) * t;
    state->y = path[i].y + (path[j].y - path[i].y) * t;
    return 0.0f;
}

}   // namespace Prismel
