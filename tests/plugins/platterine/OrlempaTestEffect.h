// Shared by the Platterine effect tests: a ready effect, parameter access and chunks.
#pragma once

#include "CFXOrlempa.h"
#include "OrlempaTestSignals.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace PlatterineTest {

using L = libFX::libFXOrlempa;

// The sample rate and block size are handed over before the reset, so the reset already runs with
// both known. The caller owns the effect and can use it at once.
inline std::unique_ptr<Platterine::CFXOrlempa> makeEffect(float rate = 44100.0f, int block = 512)
{
    auto effect = std::make_unique<Platterine::CFXOrlempa>();
    effect->setSampleRate(rate);
    effect->setBlockSize(block);
    effect->reset();
    return effect;
}

inline void set(Platterine::CFXOrlempa& effect, std::initializer_list<std::pair<int, float>> values)
{
    for (const auto& [row, value] : values) {
        effect.getParameterProperty(row)->setValue(value);
    }
}

inline float valueOf(Platterine::CFXOrlempa& effect, int row)
{
    return effect.getParameterProperty(row)->getCurrentValue();
}

// Copies the chunk into a vector, so the result no longer depends on the buffer the effect handed
// out. A length of 0 gives an empty vector.
inline std::vector<char> chunkOf(Platterine::CFXOrlempa& effect)
{
    char* data = nullptr;
    long length = 0;
    effect.getDataChunk(&data, length);
    return std::vector<char>(data, data + length);
}

// An empty vector is passed on as a null pointer with length 0, so tests can also try the missing
// chunk.
inline void load(Platterine::CFXOrlempa& effect, std::vector<char> chunk)
{
    effect.setDataChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<long>(chunk.size()));
}

// Through the effect's process in blocks, in place.
inline Stereo renderEffect(Platterine::CFXOrlempa& effect, Stereo signal, int block = 512)
{
    Tarsis::CHostTimeInfo time;
    for (size_t at = 0; at < signal.frames(); at += size_t(block)) {
        // The last block is cut to what remains: 1000 frames at block 512 go through as 512 and
        // 488. The block size must be positive, or the loop would not advance.
        const long n = long(std::min<size_t>(size_t(block), signal.frames() - at));
        float* channels[2] = {signal.left.data() + at, signal.right.data() + at};
        effect.process(channels, channels, time, n);
    }
    return signal;
}

}   // namespace PlatterineTest
