// The product's effect on a tone and on the silence after it, where its tails decay toward
// denormal numbers: run plainly, and with denormals flushed to zero as the shell's audio entry
// runs every block. Flushing may change only what lies near silence, so the two outputs agree to
// within a millionth of the tone's peak, and neither holds a NaN or an infinity.
#include "CBrimoral_TarsisPlugin.h"
#include "CInsertFX.h"
#include "ScopedFlushDenormals.h"
#include "TarsisFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 512;
constexpr int kToneFrames = 9600;      // 200 ms
constexpr int kSilentFrames = 28800;   // then 600 ms of silence

struct Rendered
{
    std::vector<float> left;
    std::vector<float> right;
};

float toneAt(int i, double hz)
{
    const double t = 2.0 * std::numbers::pi * hz * double(i) / kRate;
    return float(0.3 * std::sin(t) + 0.15 * std::sin(3.0 * t));
}

Rendered renderEffect(bool flushing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(kRate);
    plugin.setBlockSize(kBlock);
    CInsertFX* effect = plugin.getEffect();
    const bool sideChain = getPluginHasSidechain();
    const int frames = kToneFrames + kSilentFrames;
    Rendered in{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    for (int i = 0; i < kToneFrames; ++i) {
        in.left[i] = toneAt(i, 220.0);
        in.right[i] = toneAt(i, 330.0);
    }
    Rendered out{std::vector<float>(frames), std::vector<float>(frames)};
    Tarsis::CHostTimeInfo time;
    time.playing = true;
    time.tempo = 120.0f;
    for (int at = 0; at < frames; at += kBlock) {
        const int n = std::min(kBlock, frames - at);
        float* ins[2] = {in.left.data() + at, in.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        std::optional<Core::ScopedFlushDenormals> flush;
        if (flushing) {
            flush.emplace();
        }
        if (sideChain) {
            effect->process(ins, ins, outs, time, n);
        } else {
            effect->process(ins, outs, time, n);
        }
        time.advance(n, kRate);
    }
    return out;
}

}   // namespace

TEST(FlushDenormalsTest, ToneAndItsTailSoundTheSameWithDenormalsFlushed)
{
    const Rendered plain = renderEffect(false);
    const Rendered flushed = renderEffect(true);
    float peak = 0.0f;
    for (const std::vector<float>* channel : {&plain.left, &plain.right}) {
        for (float sample : *channel) {
            peak = std::max(peak, std::fabs(sample));
        }
    }
    ASSERT_GT(peak, 1e-3f) << "the effect should pass some of the tone at its default settings";
    const std::vector<float>* channels[2][2] = {{&plain.left, &flushed.left}, {&plain.right, &flushed.right}};
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& a = *channels[c][0];
        const std::vector<float>& b = *channels[c][1];
        float largest = 0.0f;
        size_t at = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_TRUE(std::isfinite(a[i]) && std::isfinite(b[i])) << "channel " << c << " at " << i;
            if (std::fabs(a[i] - b[i]) > largest) {
                largest = std::fabs(a[i] - b[i]);
                at = i;
            }
        }
        EXPECT_LE(largest, 1e-6f * peak) << "channel " << c << ", largest difference at sample " << at;
    }
}
