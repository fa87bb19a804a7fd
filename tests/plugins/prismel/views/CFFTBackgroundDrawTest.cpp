// The spectrum layer: where silence, magnitude 1 and louder bins are drawn, the refresh of the
// magnitudes from the effect, and a refresh that meets a size change.
#include "CFFTBackgroundDraw.h"
#include "PrismelViewTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace Meruv;
using namespace PrismelViewTest;
using Prismel::CFFTBackgroundDraw;

namespace {

class BackgroundTest : public ViewFixture
{
protected:
    BackgroundTest()
    {
        background = add(new CFFTBackgroundDraw(CRect(0, 0, kContentWidth, kContentHeight), effect.get()));
        background->setFFTSize(effect->getFFTSize());
        tick();
    }
    void setAllMagnitudes(float value)
    {
        float* magnitudes = background->getMagnitudes();
        for (int i = 0; i < background->getFFTSize() + 20; ++i)
            magnitudes[i] = value;
        background->setDirty(true);
        tick();
    }
    // The spectrum area runs from y = 12 down to 10 pixels above the view's bottom.
    static constexpr double kAreaTop = 12.0;
    static constexpr double kAreaBottom = kContentHeight - 10.0;
    static constexpr double kColumn = 170.0;   // clear of the frequency grid (250 Hz lies at 150)

    CFFTBackgroundDraw* background = nullptr;
};

TEST_F(BackgroundTest, LevelsOnANinetyDecibelScale)
{
    struct Case
    {
        const char* name;
        float magnitude;
        double litY;    // drawn here
        double darkY;   // and not here
    };
    const Case cases[] = {
        {"silence lies flat on the bottom", 0.0f, -1.0, kAreaBottom - 3.0},
        {"magnitude 1 reaches the top edge", 1.0f, kAreaTop + 1.0, kAreaTop - 3.0},
        {"-45 dB half way", 0.005623f, (kAreaTop + kAreaBottom) / 2.0 + 3.0,
         (kAreaTop + kAreaBottom) / 2.0 - 3.0},
        {"+6 dB above the top", 2.0f, kAreaTop - 3.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAllMagnitudes(c.magnitude);
        if (c.litY >= 0.0) {
            EXPECT_TRUE(lit(at(kColumn, c.litY)));
        }
        if (c.darkY >= 0.0) {
            EXPECT_FALSE(lit(at(kColumn, c.darkY), 5)) << int(at(kColumn, c.darkY).red) << " at " << c.darkY;
        }
    }
    setAllMagnitudes(0.3f);
    saveShot("spectrum-background");
}

TEST_F(BackgroundTest, RefreshFollowsTheEffectsSpectrum)
{
    // A loud 2 kHz sine: its bin rises above its neighbours, faster than silence brings it down.
    const double hz = 2000.0;
    const std::vector<float> sine = SweeplingHostTest::sine(8192, hz, 44100.0, 0.5f);
    PrismelTest::render(*effect, sine);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(background->updateFFTData());
    const float* magnitudes = background->getMagnitudes();
    const int bin = int(std::lround(hz / effect->getFreqPerBin()));
    EXPECT_GT(magnitudes[bin], 10.0f * magnitudes[bin + 20]);
    EXPECT_GT(magnitudes[bin], 0.0f);
    const float peak = magnitudes[bin];
    PrismelTest::render(*effect, std::vector<float>(8192, 0.0f));
    background->updateFFTData();
    EXPECT_NEAR(magnitudes[bin], peak * 0.87f, peak * 1e-4f);
}

TEST_F(BackgroundTest, RefreshDuringASizeChangeDoesNothing)
{
    setAllMagnitudes(0.25f);
    std::atomic<bool> held{false}, release{false};
    std::thread resizing([&] {
        background->getLock().enter();
        held = true;
        while (!release)
            std::this_thread::yield();
        background->getLock().leave();
    });
    while (!held)
        std::this_thread::yield();
    EXPECT_FALSE(background->updateFFTData());
    EXPECT_FALSE(background->isDirty());
    EXPECT_EQ(background->getMagnitudes()[10], 0.25f);
    release = true;
    resizing.join();
    EXPECT_TRUE(background->updateFFTData());
    EXPECT_TRUE(background->isDirty());
}

TEST_F(BackgroundTest, SizeChangeFollowsTheEffectAndCopiesNothingUntilThen)
{
    EXPECT_EQ(background->getFFTSize(), 1024);
    // The effect grows first; until the display follows, its spectra are not copied into the
    // smaller buffers.
    ASSERT_TRUE(effect->setFFTSize(4096));
    PrismelTest::render(*effect, SweeplingHostTest::sine(8192, 1000.0, 44100.0, 0.5f));
    setAllMagnitudes(0.0f);
    EXPECT_TRUE(background->updateFFTData());
    EXPECT_EQ(background->getMagnitudes()[23], 0.0f);
    background->setFFTSize(4096);
    EXPECT_EQ(background->getFFTSize(), 4096);
    EXPECT_TRUE(background->updateFFTData());
    EXPECT_GT(background->getMagnitudes()[93], 0.0f);   // 1 kHz at 10.8 Hz per bin
}

}   // namespace
