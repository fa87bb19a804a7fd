// The main thread changes fingerprints (files, chunks, clearing, recordings, defaults) while the audio
// thread plays and automates: every output stays finite and the state ends where the main thread left it.
#include "ReactolTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ReactolTest;

// One effect is shared by two threads. The audio thread runs the same noise block through it again
// and again, moving the mix and band count as it goes, and notes any non-finite sample in an
// atomic flag. The main thread goes through twelve rounds of edits, makes one last known edit,
// then stops and joins the audio thread before checking the flag and the delta curve.
TEST(CFXReactolThreadsTest, MainThreadWritesWhileTheAudioThreadPlays)
{
    const std::string folder = freshFolder("Threads");
    writeFile(folder + "/Up.fingerprint", fingerprintBlob(flatLevels(6.0f)));
    auto effect = makeEffect(44100.0f, 128);
    effect->clearCurrentFingerprint();
    const std::vector<char> chunk = chunkOf({{"CURRENT_FINGERPRINT", fingerprintBlob(flatLevels(0.0f))},
                                             {"TARGET_FINGERPRINT", fingerprintBlob(flatLevels(-6.0f))},
                                             {"AUTOGAIN", 1}});

    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> left = pinkNoise(128, 1), right = pinkNoise(128, 2);
        std::vector<float> outLeft(128), outRight(128);
        Tarsis::CHostTimeInfo time;
        // Both conditions must end the loop: however soon the main thread finishes, 600 blocks
        // still run, enough for the band index below to step through 0 to 5 (block 485 gives 5).
        for (int block = 0; !stop.load() || block < 600; ++block) {
            float* in[2] = {left.data(), right.data()};
            float* out[2] = {outLeft.data(), outRight.data()};
            effect->getParameterProperty(Reactol::kFingerprintMix)->setValue((block % 20) / 19.0f);
            if (block % 97 == 0) {
                effect->getParameterProperty(Reactol::kNumBands)
                    ->setValue(static_cast<float>(block / 97 % 6));
            }
            effect->process(in, out, time, 128);
            for (int i = 0; i < 128; ++i) {
                if (!std::isfinite(outLeft[i]) || !std::isfinite(outRight[i])) {
                    finite.store(false);
                }
            }
        }
    });
    for (int round = 0; round < 12; ++round) {
        effect->loadFingerprint((folder + "/Up.fingerprint").c_str());
        effect->onRecordStart();
        // Odd rounds restore inside a preset bracket, even rounds as a plain chunk.
        restore(*effect, chunk, round % 2 == 1);
        chunkOf(*effect);
        effect->onRecordEnd();
        effect->clearCurrentFingerprint();
        if (round % 4 == 3) {
            effect->loadDefaultSettings();
        }
    }
    // The wait comes before stop is set because the recording needs further process calls to end.
    while (effect->isRecording()) {
        std::this_thread::yield();   // the last recording ends at the audio thread's next frame
    }
    effect->loadFingerprint((folder + "/Up.fingerprint").c_str());
    effect->clearCurrentFingerprint();
    stop.store(true);
    audio.join();

    EXPECT_TRUE(finite.load());
    // The chunk's target is -6 dB, so a leftover restore would not give 6.
    EXPECT_FLOAT_EQ(fingerprintOf(*effect, CFXReactol::Fingerprint::kDelta)->bandCurve[1000], 6.0f);
}
