// Test helpers for the Reactol: effects, renders, fingerprint blobs and chunks written by hand, noises.
#pragma once

#include "../../support/EffectRender.h"
#include "CFXReactol.h"
#include "CSettingStore.h"
#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ReactolTest {

using Reactol::CFXReactol;
using Reactol::fingerprint_t;

using Stereo = EffectRender::Stereo;

inline std::unique_ptr<CFXReactol> makeEffect(float rate, int block = 512)
{
    auto effect = std::make_unique<CFXReactol>();
    effect->setSampleRate(rate);
    effect->setBlockSize(block);
    return effect;
}

inline void set(CFXReactol& effect, int row, float plain)
{
    effect.getParameterProperty(row)->setValue(plain);
}

// Left and right through the effect in blocks, the song position running from 0; the inputs stay
// untouched.
inline Stereo render(CFXReactol& effect, const std::vector<float>& left, const std::vector<float>& right,
                     int block = 512)
{
    return EffectRender::render(effect, left, right, block, EffectRender::songPositionAt);
}

inline Stereo render(CFXReactol& effect, const std::vector<float>& signal, int block = 512)
{
    return render(effect, signal, signal, block);
}

inline std::vector<float> silence(size_t frames)
{
    return std::vector<float>(frames, 0.0f);
}

inline std::vector<float> whiteNoise(size_t frames, unsigned seed, float amplitude = 0.25f)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-amplitude, amplitude);
    std::vector<float> s(frames);
    for (float& v : s) {
        v = distribution(generator);
    }
    return s;
}

// -3 dB per octave within 0.05 dB above 10 Hz at 44.1 kHz (a sum of six one-pole filters).
inline std::vector<float> pinkNoise(size_t frames, unsigned seed)
{
    const std::vector<float> white = whiteNoise(frames, seed, 1.0f);
    std::vector<float> s(frames);
    double b[7] = {};
    for (size_t i = 0; i < frames; ++i) {
        const double w = white[i];
        b[0] = 0.99886 * b[0] + w * 0.0555179;
        b[1] = 0.99332 * b[1] + w * 0.0750759;
        b[2] = 0.96900 * b[2] + w * 0.1538520;
        b[3] = 0.86650 * b[3] + w * 0.3104856;
        b[4] = 0.55000 * b[4] + w * 0.5329522;
        b[5] = -0.7616 * b[5] - w * 0.0168980;
        s[i] = static_cast<float>(0.05 * (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362));
        b[6] = w * 0.115926;
    }
    return s;
}

// A fingerprint blob written entry by entry, as the stored format lays it out.
inline std::vector<char> fingerprintBlob(const std::vector<float>& magnitudes,
                                         const char* id = "Reactol Fingerprint", int version = 1,
                                         int fftSize = 16384)
{
    CSettingStore store;
    store.addString("ID", id);
    store.addInt32("VERSION", version);
    store.addInt32("FFT_SIZE", fftSize);
    store.addData("ORIGINAL_MAGNITUDES", magnitudes.data(),
                  static_cast<long>(magnitudes.size() * sizeof(float)));
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

inline std::vector<float> flatLevels(float db)
{
    return std::vector<float>(Reactol::kMagnitudeCount, db);
}

// One entry of a chunk written by hand: a blob as data, a number as int32, a text with its NUL.
struct Entry
{
    Entry(std::string entryName, std::vector<char> bytes) : name(std::move(entryName)), data(std::move(bytes))
    {}
    Entry(std::string entryName, int value) : name(std::move(entryName)), number(value), kind(kNumber) {}
    Entry(std::string entryName, const char* text)
        : name(std::move(entryName)), data(text, text + std::strlen(text) + 1), kind(kText)
    {}

    std::string name;
    std::vector<char> data;
    int number = 0;
    enum Kind
    {
        kData,
        kNumber,
        kText
    } kind = kData;
};

inline std::vector<char> chunkOf(const std::vector<Entry>& entries)
{
    CSettingStore store;
    for (const Entry& e : entries) {
        if (e.kind == Entry::kNumber) {
            store.addInt32(e.name.c_str(), e.number);
        } else if (e.kind == Entry::kText) {
            store.addString(e.name.c_str(), e.data.data());
        } else {
            store.addData(e.name.c_str(), e.data.data(), static_cast<long>(e.data.size()));
        }
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    return std::vector<char>(blob, blob + length);
}

inline void restore(CFXReactol& effect, std::vector<char> chunk, bool preset = false)
{
    if (preset) {
        effect.beginSetPreset();
    }
    effect.setDataChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<long>(chunk.size()));
    if (preset) {
        effect.endSetPreset();
    }
}

inline std::vector<char> chunkOf(CFXReactol& effect)
{
    char* data = nullptr;
    long length = 0;
    effect.getDataChunk(&data, length);
    return std::vector<char>(data, data + length);
}

// Flat current and target levels with data, restored as a host chunk (parameters at their defaults).
inline void useFlatFingerprints(CFXReactol& effect, float currentDb, float targetDb,
                                bool targetHasData = true)
{
    restore(effect, chunkOf({{"CURRENT_FINGERPRINT", fingerprintBlob(flatLevels(currentDb))},
                             {"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(targetDb))},
                             {"TARGET_HAS_DATA", targetHasData ? 1 : 0}}));
}

// A folder of the test's own in the build tree, emptied.
inline std::string freshFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(TARSIS_TEST_BINARY_DIR) / "files" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

inline void writeFile(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::unique_ptr<fingerprint_t> fingerprintOf(CFXReactol& effect, CFXReactol::Fingerprint which)
{
    auto fp = std::make_unique<fingerprint_t>();
    effect.copyFingerprint(which, *fp);
    return fp;
}

// The gain of the window applied twice over eight overlapping frames, times the engine's window
// gain and the input's half level: what a pass through the effect at mix 0 multiplies by.
inline double passGain()
{
    const int n = Reactol::kFFTSize;
    const int hop = n / Reactol::kOverlap;
    double sum = 0.0;
    for (int position = 0; position < hop; ++position) {
        for (int k = 0; k < Reactol::kOverlap; ++k) {
            const double c = std::cos(2.0 * M_PI * (position + k * hop) / (n - 1));
            const double w = 0.34 - 0.5 * c + 0.16 * c * c;
            sum += w * w;
        }
    }
    return 0.5 * 0.81498122 * sum / hop;
}

}   // namespace ReactolTest
