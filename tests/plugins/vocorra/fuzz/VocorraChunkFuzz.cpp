// Fuzzes the Vocorra effect's chunk reader. The input is a list of the entries the reader looks
// for (as EffectChunkFuzzing::feedEntries reads them), so the fuzzer works on the envelope records
// and the parameter chunk rather than on the zlib layer; read as a host chunk or a preset. The
// effect must survive any of it, keep its envelopes finite and inside their limits, Time Offset
// inside the range the lengths give, and still play finite audio with the transport running.
#include "../../../fuzz/EffectChunkFuzzing.h"
#include "CFXVocorra.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

const char* const kEntries[] = {"PP_DATA", "Envelope1", "Envelope2", "ACTIVE_DISPLAY"};

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EffectChunkFuzzing::useOwnHome("vocorra-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Vocorra::CFXVocorra> effect = [] {
        auto made = std::make_unique<Vocorra::CFXVocorra>();
        made->setSampleRate(48000.0f);
        made->setTempo(120.0f);
        return made;
    }();
    EffectChunkFuzzing::feedEntries(*effect, data, size, kEntries, std::size(kEntries));

    for (int e = 0; e < Vocorra::CFXVocorra::kNumEnvelopes; ++e) {
        DSP::CNPointEnvelope& envelope = effect->getEnvelope(e);
        check(envelope.getStartLevel() >= 0.0f && envelope.getStartLevel() <= 1.0f, "start level");
        for (int k = 0; k < envelope.getNumPoints(); ++k) {
            const DSP::CNPointEnvelope::ENV_POINT* point = envelope.getPoint(k);
            check(point->timeMs >= 0.0 && point->timeMs <= 50000.0, "duration");
            check(point->level >= 0.0f && point->level <= 1.0f, "level");
            check(point->curve >= -20.0f && point->curve <= 20.0f, "curve");
        }
    }
    Tarsis::ParameterProperty* offset = effect->getParameterProperty(Vocorra::kTimeOffset);
    const int longer =
        std::max(Vocorra::CFXVocorra::getLengthTableInfo(effect->getEnvelopeLengthIndex(0)).quarterNotes,
                 Vocorra::CFXVocorra::getLengthTableInfo(effect->getEnvelopeLengthIndex(1)).quarterNotes);
    check(offset->getMax() == float(2 * longer) && offset->getMin() == -float(2 * longer),
          "Time Offset range");
    check(offset->getCurrentValue() >= offset->getMin() && offset->getCurrentValue() <= offset->getMax(),
          "Time Offset value");

    // Two sub-blocks with the transport playing at a position the input picks.
    float left[88], right[88];
    for (int i = 0; i < 88; ++i) {
        left[i] = right[i] = i % 7 == 0 ? 0.8f : -0.1f;
    }
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    time.playing = size > 0 && (data[0] & 4) != 0;
    time.tempo = 120.0f;
    time.samplePosition = size > 0 ? double(data[0] >> 3) * 10007.0 - 100000.0 : 0.0;
    effect->process(channels, channels, time, 44);
    time.advance(44, 48000.0);
    float* next[2] = {left + 44, right + 44};
    effect->process(next, next, time, 44);
    for (int i = 0; i < 88; ++i) {
        check(std::isfinite(left[i]) && std::isfinite(right[i]), "output");
    }
    return 0;
}
