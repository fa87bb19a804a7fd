// DSP::CSwitchDeclicker: fade out, the change at silence, fade in, whatever the piece sizes.
#include "CSwitchDeclicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using DSP::CSwitchDeclicker;

namespace {

// Runs a constant 1 through the declicker in pieces as an engine does; records the gains and the
// frame at which the change was applied (-1 when never).
struct FadeRun
{
    std::vector<float> gains;
    int appliedAt = -1;
};

FadeRun run(CSwitchDeclicker& declicker, int frames, int block, int requestAt)
{
    FadeRun result;
    for (int done = 0; done < frames;) {
        if (done == requestAt) {
            declicker.requestChange();
        }
        if (declicker.takeChangeToApply()) {
            EXPECT_EQ(result.appliedAt, -1);
            result.appliedAt = done;
        }
        int piece = std::min(block - done % block, frames - done);
        if (requestAt > done) {
            piece = std::min(piece, requestAt - done);
        }
        piece = declicker.pieceLength(piece);
        EXPECT_GT(piece, 0);
        std::vector<float> left(size_t(piece), 1.0f), right(size_t(piece), 1.0f);
        declicker.applyGain(left.data(), right.data(), piece);
        EXPECT_EQ(left, right);
        result.gains.insert(result.gains.end(), left.begin(), left.end());
        done += piece;
    }
    return result;
}

}   // namespace

TEST(CSwitchDeclickerTest, FadesOutSwitchesAtSilenceAndFadesIn)
{
    for (int block : {1, 7, 64, 512}) {
        SCOPED_TRACE(block);
        CSwitchDeclicker declicker(100);
        const FadeRun r = run(declicker, 1000, block, 300);
        ASSERT_EQ(r.appliedAt, 400);   // after a whole fade out
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(r.gains[size_t(i)], 1.0f) << i;
        }
        EXPECT_FLOAT_EQ(r.gains[300], 0.99f);
        EXPECT_EQ(r.gains[399], 0.0f);   // silent where the change happens
        EXPECT_FLOAT_EQ(r.gains[400], 0.01f);
        EXPECT_EQ(r.gains[499], 1.0f);
        for (int i = 300; i < 500; ++i) {
            // Steps of one hundredth, never more.
            ASSERT_LE(std::fabs(r.gains[size_t(i)] - r.gains[size_t(i - 1)]), 0.0101f) << i;
        }
        for (int i = 500; i < 1000; ++i) {
            ASSERT_EQ(r.gains[size_t(i)], 1.0f) << i;
        }
        EXPECT_FALSE(declicker.isFading());
        EXPECT_FALSE(declicker.isChangePending());
    }
}

TEST(CSwitchDeclickerTest, RequestsDuringAFadeAndImmediateApplication)
{
    CSwitchDeclicker declicker(10);
    declicker.requestChange();
    float left[5] = {1, 1, 1, 1, 1}, right[5] = {1, 1, 1, 1, 1};
    EXPECT_FALSE(declicker.takeChangeToApply());   // starts the fade out
    declicker.applyGain(left, right, declicker.pieceLength(5));
    declicker.requestChange();   // joins the change already waiting
    declicker.applyGain(left, right, declicker.pieceLength(5));
    EXPECT_TRUE(declicker.takeChangeToApply());
    EXPECT_FALSE(declicker.isChangePending());
    EXPECT_TRUE(declicker.isFading());

    // A reset applies what waits at once and plays on at full gain.
    declicker.requestChange();
    declicker.applyNow();
    EXPECT_FALSE(declicker.isFading());
    EXPECT_FALSE(declicker.takeChangeToApply());
    EXPECT_EQ(declicker.pieceLength(37), 37);
}
