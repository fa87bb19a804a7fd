// The pattern editor of the Chopline editor: the engine's pattern as bars, edited with the mouse.
#pragma once

#include "CChopline.h"
#include "CControlListener.h"
#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <memory>
#include <thread>

namespace Chopline {

class CFXChopline;

// Shows the first "length" ticks of the effect engine's pattern: one row in mono mode, two in
// stereo mode (left above, right below). Each chain of linked ticks is one bar whose height is the
// level of its first tick; link handles sit between neighbouring ticks that are on, above the
// first row and below the last; the play position lights its column; when decay or contour shape
// the gate, the gate curve is drawn over the bars (computed by a private engine run offline).
//
// Mouse: the right button paints ticks on or off; the left button draws levels, drags a bar's top
// edge or toggles a link; with Option it draws a straight level line. Every edit is written into
// the effect's engine at once, one whole tick field at a time (the audio thread may see old and new
// ticks within one block).
//
// Threads: everything on the main thread except updatePositionHighlight (audio thread: stores
// three values and posts a redraw) and parameter notifications that arrive on another thread
// (host automation), which only mark the settings stale; the next drawing reads them again.
// Nothing allocates after construction: the backup and the curve buffers belong to the object.
class CChoplineDisplay : public Meruv::CView,
                         public Meruv::CControlListener,
                         public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kRowRecords = libFX::CChopline::kMaxTicks;
    static constexpr int kRecords = 2 * kRowRecords;
    static constexpr int kCurvePoints = 1010;
    static constexpr int kCurveSteps = 1000;

    // One tick as shown: the engine's values and the layout around them.
    struct PATTERN_TICK
    {
        libFX::CChopline::TickValues values;
        PATTERN_TICK* next = nullptr;         // the following shown record of the row, or null
        int32_t index = 0;                    // 0..255; row 2 from 128
        PATTERN_TICK* chainStart = nullptr;   // first record of the linked chain, or itself
        bool barStart = false;                // an "on" record that begins a drawn bar
        bool linkHandleShown = false;
        Meruv::CRect cell;          // the bar's columns over the full row height (own column when no bar)
        Meruv::CRect bar;           // the level bar of the chain
        Meruv::CRect levelHandle;   // 4 pixels at the bar's top edge
        Meruv::CRect linkHandle;    // 10 x 8 pixels at the record's right end, outside the area
    };

    enum MOUSE_MODE : int
    {
        kModeNone = 0,
        kModePaint = 1,         // right button: ticks on or off
        kModeDraw = 2,          // left button on a tick: levels
        kModeLevelLine = 3,     // left button with Option: a straight level line
        kModeLevelHandle = 4,   // left button on a bar's top edge
        kModeLink = 5           // left button on a link handle
    };

    // Without an effect the display edits a default engine of its own.
    CChoplineDisplay(const Meruv::CRect& size, CFXChopline* effect);
    CChoplineDisplay(const CChoplineDisplay& other);
    ~CChoplineDisplay() override;
    CChoplineDisplay& operator=(const CChoplineDisplay&) = delete;

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override { return new CChoplineDisplay(*this); }
    const char* getClassName() const override { return "CChoplineDisplay"; }

    void valueChanged(Meruv::CControl* control) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Main thread: takes the engine's settings and pattern again (after a chunk or pattern load).
    void notifyPatternChanged();
    // Audio thread, after each processed block while the editor is open: the play position.
    void updatePositionHighlight();
    // The layout of both rows from the settings and the ticks.
    void doUpdateInternalData();

    // What the tests and the editor read.
    const PATTERN_TICK& getTick(int record) const { return mTicks[record]; }
    const Meruv::CRect& getPatternArea() const { return mArea; }
    float getTickWidth() const { return mTickWidth; }
    float getPitch() const { return mPitch; }
    float getRowHeight() const { return mRowHeight; }
    int getLength() const { return mLength; }
    bool hasTwoRows() const { return mTwoRows != 0; }
    int getHoverMode() const { return mHoverMode; }
    int getDragMode() const { return mDragMode; }
    libFX::CChopline* getEngine() const { return mEngine; }
    // The gate curve's alpha at the current decay and contour; 0: no curve.
    int gateCurveAlpha() const;

private:
    void registerParameters();
    void applyParameter(int64_t numericID, float value);
    void readParametersAgain();
    void updateRowData(const Meruv::CPoint& origin, PATTERN_TICK* row, const Meruv::CRect& column);
    void placeLinkHandle(PATTERN_TICK* record, const Meruv::CRect& column, bool secondRow);
    PATTERN_TICK* getMouseModeAndTick(const Meruv::CPoint& where, int& mode, int64_t buttons);
    // The record of the column under the point (row by the point's height); null outside 0..255.
    PATTERN_TICK* recordAt(const Meruv::CPoint& where);
    // The band of the record's row (the whole area in mono mode).
    Meruv::CRect rowBand(const PATTERN_TICK* record) const;
    int64_t onMouseMoved_ModeTick(const Meruv::CPoint& where);
    int64_t onMouseMoved_ModeLevel(const Meruv::CPoint& where);
    int64_t onMouseMoved_ModeLevelLine(const Meruv::CPoint& where);
    void hover(const Meruv::CPoint& where, int64_t buttons);
    void updateCursor();
    void showReadout(const char* text);
    void showLevelReadout(float level);
    void writeBack();
    void editDone();
    void drawTick(Meruv::CDrawContext* context, const PATTERN_TICK& record, const Meruv::CRect& gradient);
    void drawGateCurve(Meruv::CDrawContext* context);

    CFXChopline* mEffect;
    libFX::CChopline* mEngine;         // the effect's engine, the default one, or null
    libFX::CChopline mDisplayEngine;   // mirrors the effect's engine; draws the gate curve
    PATTERN_TICK mTicks[kRecords];
    PATTERN_TICK mBackup[kRecords];
    Meruv::CRect mArea;
    int mLength = 32;
    int mTwoRows = 1;
    int mSpeedIndex = 0;
    float mTickWidth = 0.0f;
    float mPitch = 0.0f;
    float mRowHeight = 0.0f;
    float mColumnHeight = 0.0f;
    float mShuffle = 0.0f;   // half of Shuffle: the bars' shift
    float mGateFactor = 1.0f;
    float mContour = 1.0f;
    float mDecay = 0.0f;
    std::atomic<bool> mEngineEnabled{true};
    std::atomic<bool> mHighlightActive{false};
    std::atomic<int> mHighlightTick{0};
    std::atomic<float> mHighlightPhase{0.0f};
    std::atomic<bool> mSettingsStale{false};
    int mDragMode = kModeNone;
    int mHoverMode = kModeNone;
    PATTERN_TICK* mHoverTick = nullptr;
    PATTERN_TICK* mDragTick = nullptr;
    float mDragValue = 0.0f;
    float mStartLevel = 0.0f;
    Meruv::CPoint mDragStart;
    Meruv::CPoint mLastPoint{-1.0, -1.0};
    Meruv::CPoint mLineEnd;
    static constexpr int kListenedCount = 7;
    Tarsis::ParameterProperty* mParameters[kListenedCount] = {};
    std::unique_ptr<Meruv::CPoint[]> mCurve[2];
    std::thread::id mMainThread;
};

}   // namespace Chopline
