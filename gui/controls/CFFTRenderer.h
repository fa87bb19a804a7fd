// A live spectrum of processed audio: gathered on the audio side, analysed and drawn by a display.
#pragma once

#include "CColor.h"
#include "CDataStreamCallback.h"
#include "CNChannelBuffer.h"
#include "CRect.h"
#include "CoreVectorHelpers.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Meruv {

class CDrawContext;
class CView;

// Not a view: a display owns one, feeds it blocks of samples from the audio thread (copyData) and
// asks it to draw into a rectangle of its own when it redraws (draw). The samples are gathered into
// frames of mFFTSize points that start every mHop samples; each complete frame is handed over into
// the analysis buffer under that buffer's try-lock, so neither side ever waits for the other: a
// frame completed while the display analyses is dropped, and a redraw that finds the buffer busy
// shows the previous levels. The display analyses the newest frame (Blackman window, complex FFT
// scaled by 1/N, 20 x log10 of the power plus 40), lets its curve fall a tenth of the way toward
// new lower levels per redraw and draws it filled over a logarithmic frequency axis.
//
// Threads: copyData on the audio thread (copies, adds and scales vectors; never allocates, never
// waits, never computes an FFT); updateFFT, draw and drawDataAsLine on the drawing thread; the
// constructor, setFFTSize and the destructor while neither side runs. Subclasses may reach the
// fields; the owner writes mSampleRate directly.
class CFFTRenderer : public CDataStreamCallback
{
public:
    CFFTRenderer(int lowestHz, int highestHz);
    ~CFFTRenderer() override;
    CFFTRenderer(const CFFTRenderer&) = delete;
    CFFTRenderer& operator=(const CFFTRenderer&) = delete;

    // Before any samples arrive: n points per frame (a power of two from 4 to 2^18; other sizes
    // are ignored). Resets the levels to -floor and the display curve to -200; the hop and the
    // fill position stay as they are (a fill position past the new frame starts it afresh).
    void setFFTSize(int n);
    void setLineColor(CColor& colour) { mLineColor = colour; }
    void setFillColor(CColor& colour) { mFillColor = colour; }

    // Audio thread: appends count samples of left, or of (left + right) / 2 when right is given,
    // and hands over every frame completed. With a view, the view is asked to redraw (posted, the
    // audio thread never touches the view tree) after each completed frame. flag has no effect.
    void copyData(float* left, float* right, long count, bool flag, CView* view);

    // Drawing thread: analyses the frame waiting in the analysis buffer; false when none was
    // waiting or the audio side held the buffer.
    virtual bool updateFFT();
    // Drawing thread: updateFFT, one step of the fall, then the first half of the curve (the bins
    // up to half the sample rate) filled into rect.
    void draw(CDrawContext* context, CRect* rect);
    // Drawing thread: the first count levels (dB) of an FFT of size points over rect, from
    // mLowestHz at the left edge to mHighestHz at the right, -floor at the bottom and 0 dB at the
    // top, interpolated between bins with a raised cosine.
    virtual void drawDataAsLine(CDrawContext* context, float* levels, long count, long size, CRect& rect,
                                bool fill, CColor& lineColor, CColor& fillColor);

    // No stream is connected in this system; a block that arrives is gathered like a mono block.
    void dataStreamThresholdReached(CDataStream* stream, float* samples, long count) override;

    // Where a level (dB) lies in a rectangle of the given height, measured up from its bottom: 0 at
    // -floor, the height at 0 dB, beyond both without clamping. The second floor applies while it
    // is selected.
    float getYFromDB(float level, float height) const;
    // Where a frequency lies in a rectangle of the given width on the 2 % axis: 0 at the lowest
    // frequency, the width at the highest and above, negative below the lowest.
    float getPointFromFreq(float hz, float width) const;
    // The shorter range (48 dB by default) instead of the floor; the curve then follows the
    // levels without falling slowly.
    void setSecondFloorSelected(bool selected) { mSecondFloorSelected = selected; }
    float activeFloor() const { return mSecondFloorSelected ? mSecondFloor : mFloor; }
    // Set when a frame is complete (any thread) or the owner's drawing changed; draw clears it.
    bool needsUpdate() const { return mUpdate.load(std::memory_order_acquire); }
    void setNeedsUpdate() { mUpdate.store(true, std::memory_order_release); }
    // 2 % steps from 10 Hz to the highest frequency (388 for 22050 Hz).
    int getAxisSteps() const { return mAxisSteps; }

    long getFFTSize() const { return static_cast<long>(mFFTSize); }
    int getFillPosition() const { return mFillPosition; }
    int getHop() const { return mHop; }
    bool hasNewFrame() const { return mNewFrame.load(std::memory_order_acquire); }
    const float* getLevels() const { return mLevels.data(); }
    const float* getDisplayCurve() const { return mDisplayCurve.data(); }

    // The shared raised-cosine table: T[i] = (1 - cos(pi i / 65535)) / 2, 65535 entries.
    static const float* raisedCosineTable();
    static constexpr int kRaisedCosineSize = 65535;

    float mSampleRate = 44100.0f;
    CColor mLineColor;
    CColor mFillColor;

protected:
    void freeFFTSetup();
    // A bin's shown level from its 20 log10(power) + 40 (-inf for an empty bin, NaN for a frame
    // of NaNs) and the floor in use.
    using BinLevel = float (*)(double level, float floor);
    // Drawing thread: windows the waiting frame (Blackman), transforms it and maps every bin
    // through binLevel into the levels; false when no frame waited, the audio side held the
    // buffer or no transform could be made.
    bool analyseWaitingFrame(BinLevel binLevel);

    std::vector<float> mDisplayCurve;
    std::vector<float> mLevels;
    int64_t mFFTSize = 0;
    float mFloor = 90.0f;
    float mSecondFloor = 48.0f;
    bool mSecondFloorSelected = false;
    std::atomic<bool> mUpdate{false};
    int mAxisSteps = 0;
    Core::FFTSpec_C_32fc* mFFTSpec = nullptr;
    unsigned char* mFFTWork = nullptr;
    Tarsis::CNChannelBuffer mComplexBuffer;
    Tarsis::CNChannelBuffer mPowerBuffer;
    Tarsis::CNChannelBuffer mAccumulationBuffer;
    Tarsis::CNChannelBuffer mAnalysisBuffer;   // its lock guards the hand-over
    int mFillPosition = 0;
    int mHop = 2048;
    std::atomic<bool> mNewFrame{false};
    float mLowestHz;
    float mHighestHz;
};

}   // namespace Meruv
