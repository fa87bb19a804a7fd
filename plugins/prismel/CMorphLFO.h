// The morph LFO: an LFO whose "shape" replays a recorded path of XY morph positions.
#pragma once

#include "ClibFXLFO.h"

namespace Prismel {

// Runs on a state record its owner holds (the phase record first, then the path and the output),
// so the path reader reaches the path through the record the LFO hands its shape function. No
// shape can replace the reader. Audio thread, like every LFO; the owner guards path writes.
class CMorphLFO : public libFX::ClibFXLFO
{
public:
    static constexpr int kPathLength = 4096;

    struct morph_point_t
    {
        float x;   // 0 .. 1
        float y;
    };

    struct morph_state_t
    {
        libFX::fast_lfo_t lfo;   // first: the record the LFO runs on
        const morph_point_t* path;
        float x;   // the reader's last output
        float y;
    };

    // state and path (kPathLength points) belong to the owner and must outlive the LFO. Phase 0,
    // 0.1 Hz at 44100 Hz until a rate is set.
    CMorphLFO(morph_state_t* state, const morph_point_t* path);

    // Ignores the function: the path reader stays installed.
    void setLFOFunction(libFX::LFOShapeFunction function) override;

    float getPhase() const { return mState->lfo.phase; }

    // The path at the record's phase, interpolated between neighbouring points (the last one
    // leads back to the first), written into the record's output; answers 0.
    static float __process__(libFX::fast_lfo_t* state);

private:
    morph_state_t* mState;
};

}   // namespace Prismel
