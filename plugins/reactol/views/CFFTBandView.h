// Bar displays of a fingerprint reduced to the effect's bands: the target (with a previewed file as
// overlay) and the current fingerprint with its lock.
#pragma once

#include "CColor.h"
#include "CNChannelBuffer.h"
#include "CView.h"
#include "ParameterChangeListener.h"
#include "ReactolFingerprint.h"

#include <atomic>
#include <memory>

namespace Reactol {
class CFXReactol;
}

namespace Meruv {

class CBitmap;

// One bar per band, 0 dB at the top edge, -72 dB empty, one pixel between bars. Channel 0 is the
// fingerprint shown, channel 1 an overlay drawn over it while shown. Until channel 0 first arrives
// (and again after clear) the hint text is shown instead, with a line along the top edge. Follows
// "NumBands" (4, 8, 16, 24, 32 or 64 bands; 8 without an effect).
//
// Threads: copies and band-count changes may come from the audio thread; the bands are computed
// in a record reserved at construction, under the spectra's lock, and drawing copies the bars
// under it, so neither side holds it for more than a short computation.
class CFFTBandView : public CView, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kBins = 16384;
    static constexpr int kMaxBars = 64;
    static constexpr float kEmptyDb = -72.0f;

    CFFTBandView(const CRect& size, Reactol::CFXReactol* effect, bool showOverlay);
    ~CFFTBandView() override;

    void draw(CDrawContext* context) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    const char* getClassName() const override { return "CFFTBandView"; }

    // kBins levels into channel 0 (shown; hides the overlay) or 1 (the overlay; shows it).
    // A null spectrum or another index is ignored.
    void copyMagnitudeData(const float* spectrum, int index);
    // Back to the hint text from the next redraw.
    void clear() { mEmpty = true; }

    // At most 255 characters are kept.
    void setHintText(const char* text);
    const char* getHintText() const { return mHint; }

    int getBandCount() const { return mBandCount; }
    bool isEmpty() const { return mEmpty; }
    bool isOverlayShown() const { return mOverlayShown; }
    CRect getBarRect(int channel, int band) const;

protected:
    void drawBands(CDrawContext* context);

    CColor mBarColors[2] = {{181, 230, 29, 180}, {255, 127, 39, 150}};
    Reactol::CFXReactol* mEffect;

private:
    void computeBars(int channel);   // under the spectra's lock

    Tarsis::ParameterProperty* mBandProperty = nullptr;
    int mBandCount = 8;
    Tarsis::CNChannelBuffer mSpectra;
    CRect mBars[2][kMaxBars];
    std::atomic<bool> mOverlayShown;
    std::atomic<bool> mEmpty{true};
    char mHint[256] = {};
    std::unique_ptr<Reactol::fingerprint_t> mScratch;
};

// The current fingerprint's display: grey bars and the lock picture while the effect keeps the
// current fingerprint locked; a right-click menu ("Lock during Preset change") or a left
// double-click toggles the lock. Main thread, except the copies as above.
class CFFTBandViewWithLock : public CFFTBandView
{
public:
    // The lock picture is not owned and may be null.
    CFFTBandViewWithLock(const CRect& size, Reactol::CFXReactol* effect, CBitmap* lockPicture);

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    const char* getClassName() const override { return "CFFTBandViewWithLock"; }

    // Takes the effect's lock flag (nothing without an effect).
    void updateLockState();
    bool isLocked() const { return mLocked; }
    const CRect& getLockRect() const { return mLockRect; }

private:
    void toggleLock();

    CBitmap* mLockPicture;
    bool mLocked = false;
    CRect mLockRect;
};

}   // namespace Meruv
