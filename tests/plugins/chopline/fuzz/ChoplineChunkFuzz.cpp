// Fuzzes the Chopline effect's chunk reader. The input is a list of the entries the reader looks
// for (as EffectChunkFuzzing::feedEntries reads them), so the fuzzer works on the settings block
// rather than on the zlib layer; read as a host chunk or a pattern preset. The effect must survive
// any of it, keep every tick and setting inside its range and still gate finite audio.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXChopline.h"
#include "ChoplineFuzzHome.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ChoplineFuzz::useOwnHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Chopline::CFXChopline> effect = [] {
        auto made = std::make_unique<Chopline::CFXChopline>();
        made->setSampleRate(48000.0f);
        made->setTempo(120.0f);
        return made;
    }();
    EffectChunkFuzzing::feedEntries(*effect, data, size, ChoplineFuzz::kEntries,
                                    std::size(ChoplineFuzz::kEntries));

    const libFX::CChopline& engine = *effect->getChopline();
    check(engine.getPatternLength() >= 1 && engine.getPatternLength() <= libFX::CChopline::kMaxTicks);
    check(engine.getSpeedIndex() >= 0 && engine.getSpeedIndex() < libFX::kQZSpeedCount);
    for (int row = 0; row < libFX::CChopline::kRowCount; ++row) {
        for (int i = 0; i < libFX::CChopline::kMaxTicks; ++i) {
            const libFX::CChopline::TickValues tick = engine.getTick(row, i);
            check(tick.level >= 0.0f && tick.level <= 1.0f && tick.chainLevel >= 0.0f &&
                  tick.chainLevel <= 1.0f);
            check(tick.link == 0 || tick.link == 1);
        }
    }

    // Two sub-blocks with the transport playing at a position the input picks.
    float left[96], right[96];
    for (int i = 0; i < 96; ++i) {
        left[i] = right[i] = 0.5f;
    }
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    time.playing = size > 0 && (data[0] & 4) != 0;
    time.tempo = 120.0f;
    time.quarterNotePosition = size > 0 ? double(data[0] >> 3) - 8.0 : 0.0;
    effect->process(channels, channels, time, 48);
    time.advance(48, 48000.0);
    effect->process(channels, channels, time, 48);
    for (int i = 0; i < 96; ++i) {
        check(std::isfinite(left[i]) && std::isfinite(right[i]));
    }
    return 0;
}
