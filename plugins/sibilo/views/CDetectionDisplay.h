// The Sibilo's upper display: the detection signal's spectrum with the detection band over it.
#pragma once

#include "CTimerObject.h"
#include "CView.h"
#include "CriticalSection.h"
#include "ParameterChangeListener.h"

#include <vector>

struct IppsFFTSpec_C_32fc;

namespace Sibilo {

class CFXSibilo;

// A spectrum of the detection signal from 3750 to 12250 Hz, one vertical line per pixel column
// whose opacity follows the level, with the band from Low to High laid over it. The Low edge, the
// High edge and the whole band (by its centre handle) are dragged with the mouse.
//
// Threads: copyBuffer runs on the audio thread; it collects 1024 frames, then windows them and runs
// the FFT into the spectrum while it holds the display's lock (it waits: the main thread only
// tries the lock and holds it to smooth 512 values). The FFT is set up at construction, so the
// audio side never allocates. Everything else runs on the main thread; parameterChanged may come
// from the audio thread and only posts a redraw.
class CDetectionDisplay : public Meruv::CView,
                          public Tarsis::ParameterChangeListener,
                          public Meruv::CTimerObject
{
public:
    static constexpr int kFFTSize = 1024;
    static constexpr int kShownBins = 512;
    static constexpr float kLowestHz = 3750.0f;
    static constexpr float kHighestHz = 12250.0f;
    static constexpr float kMinimumWidthHz = 400.0f;
    static constexpr float kBandLowestHz = 4000.0f;
    static constexpr float kBandHighestHz = 12000.0f;

    enum Handle : int
    {
        kNoHandle = -1,
        kLowHandle = 0,
        kHighHandle = 1,
        kCentreHandle = 2
    };

    CDetectionDisplay(const Meruv::CRect& size, CFXSibilo* effect);
    ~CDetectionDisplay() override;
    CDetectionDisplay(const CDetectionDisplay&) = delete;
    CDetectionDisplay& operator=(const CDetectionDisplay&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* property) override;
    // The 25 ms timer runs while the view is in a frame, whose event loop drives it.
    bool attached(Meruv::CView* parent) override;
    bool removed(Meruv::CView* parent) override;
    // Every 25 ms: the shown levels rise at once and fall by 6 % of the distance.
    void onTimer(int32_t elapsedMs) override;

    // Audio thread: the detection signal's two channels.
    void copyBuffer(float** channels, long frames);

    // The x of a frequency on the display's axis, and the frequency at an x.
    double xOfFrequency(double hz) const;
    double frequencyOfX(double x) const;
    // Main thread: the shown level of a bin in dB (-192 before any analysis).
    float shownLevel(int bin) const { return mShown[size_t(bin)]; }
    int analysisCount() const { return mAnalysisCount; }
    Handle hoveredHandle() const { return mHovered; }
    const Meruv::CRect& getDisplayRect() const { return mDisplayRect; }

private:
    void analyse();
    Handle handleAt(const Meruv::CPoint& where) const;
    void updateHover(const Meruv::CPoint& where);
    void showReadout();
    void dragTo(const Meruv::CPoint& where);

    CFXSibilo* mEffect;
    Tarsis::ParameterProperty* mLow = nullptr;
    Tarsis::ParameterProperty* mHigh = nullptr;
    Meruv::CRect mHandles[3];
    Handle mHovered = kNoHandle;
    Handle mDragged = kNoHandle;
    float mDragStartValue = 0.0f;
    Meruv::CRect mDisplayRect;

    // Audio side: the collection and the analysis copy; the spectrum under the lock.
    int mCollected = 0;
    std::vector<float> mCollection;
    std::vector<float> mWindow;
    std::vector<float> mComplex;   // interleaved re, im
    std::vector<float> mSpectrumDb;
    IppsFFTSpec_C_32fc* mFFTSpec = nullptr;
    unsigned char* mFFTWork = nullptr;
    Core::Threads::CriticalSection mLock;
    int mAnalysisCount = 0;

    // Main side: the smoothed levels that draw reads.
    std::vector<float> mShown;
};

}   // namespace Sibilo
