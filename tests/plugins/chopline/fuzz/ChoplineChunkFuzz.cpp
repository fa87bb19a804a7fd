// Fuzzes the Chopline effect's chunk reader. The input is cut into the entries the reader looks for
// (so the fuzzer works on the settings block, not on the zlib layer), packed as a settings blob and
// read as a host chunk or a pattern preset. The effect must survive any of it, keep every tick and
// setting inside its range and still process finite audio.
#include "CFXChopline.h"
#include "CSettingStore.h"
#include "ChoplineFuzzHome.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Hands out the input piece by piece; an exhausted input gives empty pieces.
struct Reader
{
    const uint8_t* data;
    size_t size;

    std::vector<uint8_t> take(size_t wanted)
    {
        const size_t n = wanted < size ? wanted : size;
        std::vector<uint8_t> piece(data, data + n);
        data += n;
        size -= n;
        return piece;
    }
    uint8_t byte() { return size > 0 ? take(1)[0] : 0; }
};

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

    Reader reader{data, size};
    const uint8_t flags = reader.byte();
    CSettingStore store;
    if (flags & 1) {
        // A sound parameter chunk, so the parameters are read too.
        static std::vector<char> parameters = [] {
            Chopline::CFXChopline source;
            char* chunk = nullptr;
            const long length = source.getPropertyManager()->getChunk(&chunk);
            return std::vector<char>(chunk, chunk + length);
        }();
        store.addData("PP_DATA", parameters.data(), long(parameters.size()));
    }
    for (const char* name : ChoplineFuzz::kEntries) {
        const size_t length = size_t(reader.byte()) * 32 + reader.byte();
        std::vector<uint8_t> entry = reader.take(length);
        if (!entry.empty()) {
            store.addData(name, entry.data(), long(entry.size()));
        }
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    std::vector<char> bytes(blob, blob + length);

    const bool preset = (flags & 2) != 0;
    if (preset) {
        effect->beginSetPreset();
    }
    effect->setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    if (preset) {
        effect->endSetPreset();
    }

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

    float left[96], right[96];
    for (int i = 0; i < 96; ++i) {
        left[i] = right[i] = 0.5f;
    }
    float* channels[2] = {left, right};
    Tarsis::CHostTimeInfo time;
    time.playing = (flags & 4) != 0;
    time.tempo = 120.0f;
    time.quarterNotePosition = double(flags >> 3);
    effect->process(channels, channels, time, 48);
    time.advance(48, 48000.0);
    effect->process(channels, channels, time, 48);
    for (int i = 0; i < 96; ++i) {
        check(std::isfinite(left[i]) && std::isfinite(right[i]));
    }
    return 0;
}
