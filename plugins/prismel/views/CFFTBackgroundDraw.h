// The bottom layer of the filter display: the live input spectrum with its frequency and dB grids.
#pragma once

#include "CView.h"
#include "CriticalSection.h"
#include "ipptypes.h"
#include "libFXAutoBuffer.h"

namespace Prismel {

class CFXFEQ1;

// Draws the smoothed magnitudes of the effect's latest spectrum as a filled shape on a 90 dB scale
// (magnitude 1 on the top of the spectrum area, silence on its bottom, louder bins above the top),
// the frequency grid with its labels along the bottom, and the dB grid of the filter curves with
// its labels at the visible left edge, however far the content is scrolled. Takes no mouse input.
//
// Threads: main thread. The lock orders a refresh of the magnitudes against a size change: the
// refresh only tries it and skips a turn rather than wait.
class CFFTBackgroundDraw : public Meruv::CView
{
public:
    CFFTBackgroundDraw(const Meruv::CRect& size, CFXFEQ1* effect);

    void draw(Meruv::CDrawContext* context) override;
    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    // Remembers the parent's left (the scroll position) and fills the parent.
    void parentSizeChanged() override;
    const char* getClassName() const override { return "CFFTBackgroundDraw"; }

    // Buffers for an FFT of n points, zeroed, when n differs from the current size; a size whose
    // buffers cannot be had leaves the old ones. Waits for the lock.
    void setFFTSize(int n);
    // Copies the effect's latest spectrum and moves the shown magnitudes towards it (rising faster
    // than falling). Does nothing when the lock is taken or there is no effect; allocates nothing.
    // Answers whether it refreshed.
    bool updateFFTData();

    Core::Threads::CriticalSection& getLock() { return mLock; }
    int getFFTSize() const { return mFFTSize; }
    float getParentLeft() const { return mParentLeft; }
    const Meruv::CRect& getPlotRect() const { return mPlotRect; }
    // The shown magnitudes, N + 20 of them (null before the first size).
    float* getMagnitudes() const { return mMagnitudes.get(); }

private:
    void drawSpectrum(Meruv::CDrawContext* context);
    void drawFrequencyGrid(Meruv::CDrawContext* context);
    void drawGainGrid(Meruv::CDrawContext* context);

    Core::Threads::CriticalSection mLock;
    CFXFEQ1* mEffect;
    int mFFTSize = 0;
    Meruv::CRect mPlotRect;
    float mParentLeft = 0.0f;
    libFX::libFXAutoBuffer<Ipp32fc> mSpectrum;
    libFX::libFXAutoBuffer<Ipp32fc> mSecondSpectrum;
    libFX::libFXAutoBuffer<float> mMagnitudes;
};

}   // namespace Prismel
