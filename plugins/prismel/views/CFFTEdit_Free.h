// The free-drawn editor of one spectral filter: its gain curve painted by hand, column by column.
#pragma once

#include "CView.h"
#include "CriticalSection.h"
#include "ParameterChangeListener.h"
#include "libFXAutoBuffer.h"

#include <cstdint>

namespace Meruv {
class CDrawContext;
}

namespace Prismel {

class CFXFEQ1;

// Shows filter k on a logarithmic frequency axis (20 Hz .. 22050 Hz across the view's width) and a
// gain axis (+24 dB at the top of the plot, 0 dB in its middle, silence at its bottom; the plot is the
// view less 12 pixels at top and bottom): the filter's curve as the effect applies it after its sweep
// (thin line) and the curve being edited (thick line over a gradient).
//
// Drawing: a press and every move write, for each pixel column between the previous and the new
// mouse position, the gain under the mouse (interpolated along the way) into the bins of that
// column, then send the whole curve to the effect. Gains within 1 dB of 0 dB snap to 0 dB unless
// Shift is held. With Option held at the press, the moves only show a straight line from the press
// point, and the release writes that line.
//
// The view reloads the curve from the effect on every redraw, so changes made elsewhere (presets,
// Random, Reset, automation of the filter's cut-offs, slope and sweep) show at the next redraw.
// It reports the frequency and gain under the mouse in the frame's readout line.
//
// Threads: everything on the main thread, except parameterChanged, which any thread may call (host
// automation runs on the audio thread): it only asks for a redraw (postDirty). The view's lock
// orders the curve buffer's writers on the main thread.
class CFFTEdit_Free : public Meruv::CView, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kDisplayPoints = 16384;   // the swept curve, resampled for drawing
    static constexpr int kDisplayValues = 8192;    // of which the first half are used
    static constexpr float kPlotMargin = 12.0f;

    // Listens to filter k's four shaping parameters until destroyed. A null effect shows nothing of
    // an effect and sends nothing.
    CFFTEdit_Free(const Meruv::CRect& size, CFXFEQ1* effect, int filter);
    ~CFFTEdit_Free() override;
    CFFTEdit_Free(const CFFTEdit_Free&) = delete;
    CFFTEdit_Free& operator=(const CFFTEdit_Free&) = delete;

    // Main thread. Buffers for an FFT of n points; when they cannot be had, the old buffers and size
    // stay (the effect then ignores the view's curves until a size change succeeds).
    virtual void setFFTSize(int n);
    // Any thread: the filter's response changed; redraws on the main thread's next idle tick.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    // The plot follows the size.
    void setViewSize(const Meruv::CRect& rect, bool invalid = true) override;
    // Fills the parent from its origin, mouse area included.
    void parentSizeChanged() override;
    const char* getClassName() const override { return "CFFTEdit_Free"; }

    // Reloads the edited curve and the swept curve from the effect (main thread).
    void refreshFromEffect();

    // One drag step to `where`: writes the columns from the last point to it and sends the curve.
    void onMouseMoved_modeFree(const Meruv::CPoint& where, const int64_t& buttons);

    int getFFTSize() const { return mFFTSize; }
    int getFilter() const { return mFilter; }
    const Meruv::CRect& getPlotRect() const { return mPlotRect; }
    // The edited curve, linear gains of bins 0 .. N / 2.
    const float* getCurve() const { return mCurve.get(); }
    const float* getDisplayCurve() const { return mDisplay.get(); }

protected:
    // Draws one curve across the plot: the swept display curve (16384 points) or the edited one.
    void __plot_filter_data(Meruv::CDrawContext* context, const float* data, bool sweep);
    // Writes the amplitude of gainDb into the bins under column x.
    void writeColumn(int x, float gainDb);
    // "EQ Setting: <Hz>Hz / <dB>dB" into the frame's readout line.
    void showSetting(float hz, float db);
    void showReadout(const char* text);
    // The two curves and, for the EQ-point editor, its handles; origin shifted to the view.
    void drawCurves(Meruv::CDrawContext* context);

    CFXFEQ1* mEffect;
    Meruv::CRect mPlotRect;
    int mFFTSize = -1;
    int mFilter;
    Core::Threads::CriticalSection mLock;
    libFX::libFXAutoBuffer<float> mCurve;
    libFX::libFXAutoBuffer<float> mDisplay;
    libFX::libFXAutoBuffer<float> mResampled;   // the pre-sweep curve at 16384 points
    bool mMouseDown = false;
    Meruv::CPoint mLastPoint;
    Meruv::CPoint mLineStart;
    bool mLineMode = false;
    Meruv::CPoint mCurrentPoint;
    Tarsis::ParameterProperty* mParameters[4] = {};
};

}   // namespace Prismel
