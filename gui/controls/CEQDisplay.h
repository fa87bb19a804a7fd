// The EQ page's display: the response of up to two equaliser bands on a logarithmic axis from
// 16 Hz to 22050 Hz over +-20 dB, a live spectrum behind it, a ghost curve of the modulated values
// and one handle per band that the mouse drags.
#pragma once

#include "CControl.h"
#include "Meruv_EQPlot.h"
#include "Meruv_ObjectConstructorInfoBase.h"

#include <atomic>
#include <cstdint>

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CBitmap;
class CFFTRenderer;

// Grid frequencies of the EQ displays, ended by 0.
extern const float freqTableSmall[];

// The bands are plain framework parameters: the display listens to each band's frequency, gain and
// Q (and type and on/off when given), draws the handles where the values put them and edits the
// parameters with the mouse, one host edit gesture per drag, click or wheel step.
//
// Threads: drawing, the mouse and flipEQGain/resetEQ run on the main thread. copyData and
// updateGhost run on the audio thread after each block, parameterChanged on whatever thread changed
// the parameter. Everything those receive is stored in atomic per-band values; only draw (main
// thread) brings the plots up to date from them, so no plot is written while it is drawn. The
// audio side never walks the view tree: "is the display shown" is an atomic flag that the main
// thread keeps (attached, removed, setShown).
class CEQDisplay : public CControl
{
public:
    static constexpr int kMaxBands = 2;
    static constexpr int kRecordBands = 10;
    // The axis counts 2 % steps from 10 Hz: 388.76105 of them up to 22050 Hz, 23.73443 up to 16 Hz.
    static constexpr float kTopStep = 388.76105f;
    static constexpr float kLowStep = 23.73443f;

    // One band of the construction record; every reference may be null.
    struct CBand
    {
        Tarsis::ParameterProperty* frequency = nullptr;   // Hz, plain value
        Tarsis::ParameterProperty* gain = nullptr;        // dB, plain value
        Tarsis::ParameterProperty* q = nullptr;           // plain q, drawn as 4 q + 0.1
        Tarsis::ParameterProperty* type = nullptr;        // Meruv_EQPlot band type
        Tarsis::ParameterProperty* enabled = nullptr;     // band on or off
        float* frequencyModulation = nullptr;             // -1 .. 1, owned by the effect
        float* gainModulation = nullptr;
        float* qModulation = nullptr;
    };

    class CInfo : public Meruv_ObjectConstructorInfoBase
    {
    public:
        // A new display from the record, also stored as the created object.
        CView* createObject() override;

        Tarsis::ParameterProperty* mStateProperty = nullptr;   // the EQ's on/off; listened to only
        int32_t mBandCount = 0;                                // 0 .. 2 are used
        CBand mBands[kRecordBands];
    };

    // What the mouse is over.
    enum HoverKind : int64_t
    {
        kHoverNone = 0,
        kHoverRing = 1,
        kHoverDisc = 2,
    };

    explicit CEQDisplay(CInfo* info);
    ~CEQDisplay() override;
    CEQDisplay(const CEQDisplay&) = delete;
    CEQDisplay& operator=(const CEQDisplay&) = delete;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    using CView::onWheel;
    bool onWheel(const CPoint& where, float distance, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    // The same bands and settings, listening to the same parameters; its own renderer and plots.
    CView* newCopy() const override;
    const char* getClassName() const override { return "CEQDisplay"; }
    using CControl::beginEdit;
    using CControl::endEdit;
    void beginEdit(Tarsis::ParameterProperty* parameter) override;
    void endEdit(Tarsis::ParameterProperty* parameter) override;
    // Any thread: a band's value into the atomic per-band values.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    // The frame's readout shows the hovered band's values.
    void updateReadout() override;
    bool attached(CView* parent) override;
    // A new size moves the plot and draws the grid again.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool removed(CView* parent) override;

    // 0 .. 2; the per-band lists follow, the bindings and plots stay as they are.
    virtual void setBandCount(int n);

    // Audio thread, after each block: the modulated values become the ghost's, drawn next time.
    void updateGhost();
    // Audio thread: the mean of channels 0 and 1 into the spectrum. Nothing for null or count <= 0.
    void copyData(float** channels, long count);
    // The rate the spectrum's frequency axis is read at.
    void setSampleRate(float rate);
    // Main thread: every band's gain becomes its negative; frequency, gain and Q to their defaults.
    void flipEQGain();
    void resetEQ();

    // Main thread: whether the editor shows the display (attached and on the current page). The
    // audio side reads it instead of walking the views.
    void setShown(bool shown) { mShown.store(shown, std::memory_order_relaxed); }
    bool isShown() const { return mShown.load(std::memory_order_relaxed); }

    // Hover state and readout for point: only without buttons is the hover recomputed; the
    // readout text follows the edited values in every case.
    void handleMouseOver(const CPoint& point, long buttons);

    // Read access for owners and tests.
    int getBandCount() const { return mBandCount; }
    const CRect& getPlotRect() const { return mPlotRect; }
    const CRect& getSpectrumRect() const { return mSpectrumRect; }
    // The handle of a band (10 x 10 around where its values put it), view coordinates.
    CRect getHandleRect(int band) const;
    int64_t getHoverKind() const { return mHoverKind; }
    int64_t getHoverBand() const { return mHoverBand; }
    int getDragBand() const { return mDragBand; }
    const char* getEQReadoutText() const { return mEQReadoutText; }
    CFFTRenderer* getSpectrum() const { return mSpectrum; }
    const Meruv_EQPlot& getMainPlot() const { return mMainPlot; }
    const Meruv_EQPlot& getGhostPlot() const { return mGhostPlot; }
    // Where a frequency lies, in pixels from the plot's left edge.
    float frequencyToX(float hz) const;

protected:
    // Values received from parameterChanged and updateGhost, any thread.
    struct CBandValues
    {
        std::atomic<float> frequency{0.0f};
        std::atomic<float> gain{0.0f};
        std::atomic<float> q{0.0f};
        std::atomic<float> ghostFrequency{0.0f};
        std::atomic<float> ghostGain{0.0f};
        std::atomic<float> ghostQ{0.0f};
        std::atomic<int> type{0};
        std::atomic<bool> enabled{true};
    };
    // What draw last handed to the plots, main thread.
    struct CAppliedValues
    {
        float frequency = -1.0f;
        float gain = 0.0f;
        float q = -1.0f;
        float ghostFrequency = -1.0f;
        float ghostGain = 0.0f;
        float ghostQ = -1.0f;
        int type = -1;
        bool enabled = true;
    };

    // Main thread: the per-band values into the two plots, only where they changed.
    void applyBandValues();
    // Main thread: the handle and label rectangles from the per-band values.
    void placeHandles();
    void drawGridBitmap();
    void drawHandles(CDrawContext* context);
    void drawValueReadout(CDrawContext* context);
    void markDirtyFromAnyThread();
    bool hitDisc(int band, const CPoint& point) const;
    bool hitRing(int band, const CPoint& point) const;
    // Opens the host gesture of the edit pair; the release closes it.
    void beginEditPair();
    void endEditPair();
    int64_t dragStep(const CPoint& point, long buttons);

    CRect mPlotRect;
    Tarsis::ParameterProperty* mEditPair[2] = {nullptr, nullptr};
    CBand mBands[kMaxBands];
    int mBandCount = 0;
    int mListenedBands = 0;   // bands whose parameters the display listens to
    CRect mLabelRects[kMaxBands];
    CRect mHandleRects[kMaxBands];
    CBandValues mValues[kMaxBands];
    CAppliedValues mApplied[kMaxBands];
    bool mQDrag = false;
    char mEQReadoutText[104] = {};
    CBitmap* mGridBitmap = nullptr;
    bool mGridStale = true;
    float mStartQ = 0.0f;
    int mDragBand = -1;
    CPoint mGrabOffset;
    CPoint mPressPoint;
    CPoint mLastPoint;
    int mPressYPixels = 0;
    bool mGestureOpen = false;
    // What the press started: moves drag only a disc or a ring; a gain reset waits for the release.
    enum DragMode : int
    {
        kDragNone,
        kDragDisc,
        kDragRing,
        kDragReset,
    };
    DragMode mDragMode = kDragNone;
    int mReadoutBand = -1;   // band whose values are drawn beside its handle
    Tarsis::ParameterProperty* mReadoutProperties[3] = {nullptr, nullptr, nullptr};
    Meruv_EQPlot mMainPlot;
    Meruv_EQPlot mGhostPlot;
    int64_t mHoverKind = kHoverNone;
    int64_t mHoverBand = -1;
    Tarsis::ParameterProperty* mStateProperty = nullptr;
    CFFTRenderer* mSpectrum = nullptr;
    CRect mSpectrumRect;
    std::atomic<bool> mShown{false};
};

}   // namespace Meruv
