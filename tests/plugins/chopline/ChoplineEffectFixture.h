// A Chopline effect in a home folder of its own, with helpers for its chunk and its sound.
#pragma once

#include "../../support/EffectChunks.h"
#include "CFXChopline.h"
#include "CSettingStore.h"
#include "ChoplineTestSignals.h"
#include "ContentLocation.h"
#include "TemporaryHome.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ChoplineTest {

// Gives each test its own temporary home and content folder before the test body can build an
// effect. A test then takes an effect from makeEffect, may feed it a chunk through load, and sends
// a signal through render. Each render call starts a new transport, while the effect stays the
// caller's and is used again as it was left.
class ChoplineEffectTest : public ::testing::Test
{
protected:
    ChoplineEffectTest()
        : mHome(TARSIS_TEST_BINARY_DIR, testName()), mContent(mHome.root() / "Content" / "Chopline")
    {
        std::filesystem::create_directories(mContent);
        // The content folder preference is per process: every test names its own folder.
        setContentLocationRoot("Chopline", mContent.c_str());
    }

    static std::string testName()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "-" + info->name();
    }

    static std::unique_ptr<Chopline::CFXChopline> makeEffect()
    {
        auto effect = std::make_unique<Chopline::CFXChopline>();
        // Rate and tempo have to agree with kSixteenthAt120: 44100 * 60 / 120 / 4 = 5512.5
        // samples.
        effect->setSampleRate(float(kRate));
        effect->setTempo(120.0f);
        return effect;
    }

    static Tarsis::ParameterProperty& param(Chopline::CFXChopline& effect, int row)
    {
        return *effect.getParameterProperty(row);
    }

    static void load(Chopline::CFXChopline& effect, std::vector<char> bytes)
    {
        effect.setDataChunk(bytes.empty() ? nullptr : bytes.data(), long(bytes.size()));
    }

    // The transport playing from the song start, in 1 ms sub-blocks.
    static Stereo render(Chopline::CFXChopline& effect, Stereo in)
    {
        // The left channel's length drives the loop, so the right one must be at least as long.
        Stereo out = constant(in.left.size(), 0.0f);
        Tarsis::CHostTimeInfo time;
        time.playing = true;
        time.tempo = 120.0f;
        const auto block = size_t(effect.getDesiredBlockSize());
        for (size_t done = 0; done < in.left.size(); done += block) {
            // The last block may be short: 100 frames in blocks of 44 run as 44, 44 and 12.
            const auto n = long(std::min(block, in.left.size() - done));
            float* ins[2] = {in.left.data() + done, in.right.data() + done};
            float* outs[2] = {out.left.data() + done, out.right.data() + done};
            effect.process(ins, outs, time, n);
            // Advanced only after processing, so the first block still sees the start position.
            time.advance(int(n), effect.getSampleRate());
        }
        return out;
    }

    // Must stay declared before mContent, whose initializer reads mHome.root().
    TestSupport::TemporaryHome mHome;
    std::filesystem::path mContent;
};

}   // namespace ChoplineTest
