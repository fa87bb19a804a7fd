// The Sweepling inside the whole editor shell (plug-in instance and editor wrapper, headless):
// the shell picks up the effect's editor, and closing and reopening it while audio runs on
// another thread neither crashes nor leaks.
#include "CBrimoral_TarsisPlugin.h"
#include "CFXEditorWrapper.h"
#include "CFXSweeplingEditor.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "SweeplingEffectRender.h"
#include "TarsisCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace Sweepling;

// One thread processes audio blocks without pause while the test thread opens the editor, switches
// its page and closes it again, 50 times. Both threads share the shell and two atomics: a stop
// flag and a block counter, which shows that audio really ran beside the open editor. The audio
// thread must be joined before the shell is destroyed.
TEST(SweeplingShellEditorTest, ClosingAndReopeningWhileAudioRunsIsSafe)
{
    Meruv::CHeadlessPlatform platform;
    platform.advance(5000);
    Tarsis::TarsisCallback host;
    auto shell = std::make_unique<CBrimoral_TarsisPlugin>(&host);
    shell->setSampleRate(44100.0f);
    shell->setBlockSize(512);
    CFXEditorWrapper* wrapper = shell->getEditorWrapper();

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        SweeplingTest::StereoBlock in = SweeplingTest::noise(512);
        SweeplingTest::StereoBlock out = in;
        double position = 0.0;
        while (running.load()) {
            float* inputs[2] = {in.left.data(), in.right.data()};
            float* outputs[2] = {out.left.data(), out.right.data()};
            Tarsis::AudioBusInformation buses(inputs, 1, outputs, 1, 512);
            buses.hostTime.tempo = 120.0f;
            buses.hostTime.playing = true;
            buses.hostTime.samplePosition = position;
            // At 120 BPM a second holds two quarter notes, so 44100 samples advance this by 2.0.
            buses.hostTime.quarterNotePosition = position * 2.0 / 44100.0;
            shell->processAudio(buses);
            position += 512.0;
            blocks.fetch_add(1);
        }
    });

    int parentView = 0;
    CFXSweeplingEditor* first = nullptr;
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(wrapper->open(&parentView));
        auto* editor = dynamic_cast<CFXSweeplingEditor*>(shell->getEffect()->getEditor());
        ASSERT_NE(editor, nullptr);
        if (first == nullptr) {
            first = editor;
        }
        EXPECT_EQ(editor, first);   // one editor view for the effect's whole life
        editor->setActiveDisplay(round % CFXSweeplingEditor::kPageCount);
        const int seen = blocks.load();
        // At least 3 ticks, then on until the audio thread finishes another block, giving up after
        // 400 ticks so that a starved thread cannot hang the test.
        for (int tick = 0; tick < 3 || (blocks.load() == seen && tick < 400); ++tick) {
            platform.advance(25);
            std::this_thread::yield();
        }
        wrapper->close();
        platform.advance(25);
    }
    running.store(false);
    audio.join();
    EXPECT_GT(blocks.load(), 50);
    // Read after the last close: the editor view outlives its window and keeps its page.
    EXPECT_EQ(first->getActiveDisplay(), 49 % CFXSweeplingEditor::kPageCount);
    shell.reset();
}
