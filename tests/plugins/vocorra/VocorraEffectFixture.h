// A Vocorra effect at 44.1 kHz and 120 BPM with helpers to set it up, play it and read its chunk.
#pragma once

#include "../../support/EffectChunks.h"
#include "CFXVocorra.h"
#include "IInsertFXHostCallback.h"
#include "VocorraTestSignals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VocorraTest {

constexpr float kEffectRate = 44100.0f;

// Records what the effect tells its host.
class CRecordingHost : public IInsertFXHostCallback
{
public:
    void onParameterInfoChanged(const char* id) override { changed.emplace_back(id); }
    std::vector<std::string> changed;
};

inline std::unique_ptr<Vocorra::CFXVocorra> makeEffect(float rate = kEffectRate)
{
    auto effect = std::make_unique<Vocorra::CFXVocorra>();
    effect->setSampleRate(rate);
    effect->setTempo(120.0f);
    return effect;
}

inline void set(Vocorra::CFXVocorra& effect, int row, float value)
{
    effect.getParameterProperty(row)->setValue(value);
}

inline float valueOf(Vocorra::CFXVocorra& effect, int row)
{
    return effect.getParameterProperty(row)->getCurrentValue();
}

// Replaces the envelope's points by one of the given level that starts there too: a constant.
inline void holdEnvelopeAt(Vocorra::CFXVocorra& effect, int envelope, float level)
{
    DSP::CNPointEnvelope& e = effect.getEnvelope(envelope);
    e.clearPoints();
    e.setStartLevel(level, true);
    e.addPoint(-1, {0, 500.0, level, 0.0f, 1});
}

// Plays in the effect's sub-blocks from the time given, which advances.
inline Stereo play(Vocorra::CFXVocorra& effect, Stereo in, Tarsis::CHostTimeInfo& time)
{
    Stereo out(in.size());
    const auto block = size_t(effect.getDesiredBlockSize());
    for (size_t at = 0; at < in.size(); at += block) {
        const auto n = std::min(block, in.size() - at);
        float* ins[2] = {in.left.data() + at, in.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        effect.process(ins, outs, time, long(n));
        time.advance(long(n), effect.getSampleRate());
    }
    return out;
}

inline Tarsis::CHostTimeInfo transport(bool playing, double position = 0.0, float tempo = 120.0f)
{
    Tarsis::CHostTimeInfo time;
    time.playing = playing;
    time.samplePosition = position;
    time.tempo = tempo;
    return time;
}

using EffectChunks::load;

inline std::vector<double> durationsOf(Vocorra::CFXVocorra& effect, int envelope)
{
    std::vector<double> ms;
    DSP::CNPointEnvelope& e = effect.getEnvelope(envelope);
    for (int k = 0; k < e.getNumPoints(); ++k) {
        ms.push_back(e.getPoint(k)->timeMs);
    }
    return ms;
}

}   // namespace VocorraTest
