// The multi-point envelope editor: a point list mirroring a DSP::CNPointEnvelope, its time
// axis and the geometry that places the points in the drawing area.
#pragma once

#include "CColor.h"
#include "CControl.h"
#include "CNPointEnvelope.h"
#include "CRect.h"
#include "CriticalSection.h"
#include "EnvelopeCurveCoords.h"

#include <atomic>
#include <vector>

namespace Meruv {

class CBitmap;
class INPointChangeListener;

// Shows an envelope with time to the right and level upward inside innerRect, and writes edits
// straight into the envelope's points. The start point comes first in the list, then one entry
// per envelope point in envelope order. Levels are taken as 0..1 values.
//
// Subclasses change the behaviour through the virtual operations; every operation of this class
// calls the others through the virtual table.
//
// Threads: everything runs on the main thread except updateEnvelopeState and
// setEnvelopePosition, which the audio thread may call: they only store the play position and
// one flash counter (relaxed atomics) and take no lock. The display lock guards the point list:
// it is held while the list is rebuilt and while a mouse position is converted; drawing only
// try-locks it. The envelope's own lock is never held by the display for long: reads of its
// points take none, and the envelope takes it itself for each change.
//
// Call order: construct with the envelope (it must outlive the display); after changing the
// envelope's points behind the display's back call loadEnvelopePointsFromDSPEnvelope().
class Meruv_NPointEnvelopeDisplay : public CControl
{
public:
    // Point kinds: 0 fixed start point, 1 unused, 2 time and level, 3 time only, 4 level only.
    enum PointKind : int
    {
        kPointFixed = 0,
        kPointUnused = 1,
        kPointFree = 2,
        kPointTimeOnly = 3,
        kPointLevelOnly = 4,
    };
    // What the mouse hits.
    enum PointTypes : int
    {
        kHitNothing = 0,
        kHitCurve = 1,
        kHitPoint = 2,
    };
    static constexpr int kFlashCountSize = 255;
    // Envelope times reach the tempo-synced axis scaled by tempo / 128.
    static constexpr float kSyncTempoBase = 128.0f;

    struct CEnvelopePoint
    {
        int kind = 0;
        int isStartPoint = 0;                                  // bit 0 set for the start point
        DSP::CNPointEnvelope::ENV_POINT* envPoint = nullptr;   // null for the start point
        float curveResponse = 0.0f;
        double x = 0.0;   // relative to innerRect's top-left corner
        double y = 0.0;
        CRect handleRect;   // view coordinates
        CRect curveRect;    // 16 x 16 at the curve point at 40 % of the segment, view coordinates
        float curve = 0.0f;
        float direction = 0.0f;   // +1 when lower on screen than the previous point, else -1
        int prevIndex = -1;
        int nextIndex = -1;         // -1: no next point
        double startTime = 0.0;     // display time at which the segment ending here starts
        double segmentTime = 0.0;   // the segment's duration in display time
        float level = 0.0f;         // 0..1
    };

    // Handle size from the bitmap when there is one: its width, and its height / 3 with three
    // frames, else / 2. Neither the envelope nor the bitmap is owned.
    Meruv_NPointEnvelopeDisplay(const CRect& size, DSP::CNPointEnvelope* envelope, CBitmap* handleBitmap,
                                bool threeFrames);
    // Same settings, envelope, bitmap, listener and points; its own lock; nothing hovered or dragged.
    Meruv_NPointEnvelopeDisplay(const Meruv_NPointEnvelopeDisplay& other);
    ~Meruv_NPointEnvelopeDisplay() override;

    // CControl and CView.
    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    // Resizes the view, then recomputes innerRect and places every point again.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_NPointEnvelopeDisplay"; }
    void updateReadout() override;

    // Added operations, in this order.
    virtual void setPointListener(INPointChangeListener* listener) { mPointListener = listener; }
    // innerRect becomes r; every point is placed again.
    virtual void setInnerEnvelopeSize(const CRect& r);
    // Flag value 2 refits the display time to the envelope's length first; then every point is
    // placed again in list order.
    virtual void preCalculateDraw(int flags);
    // Any thread: reads the envelope's play position into setEnvelopePosition.
    virtual void updateEnvelopeState();
    virtual void drawGrid(CDrawContext* context, CRect& r);
    virtual void drawGridX(CDrawContext* context, CRect& r);
    virtual void drawGridY(CDrawContext* context, CRect& r);
    virtual void drawEnvelopeHandles(CDrawContext* context, CRect& r);
    virtual void drawEnvelopeLines(CDrawContext* context, CRect& r);
    virtual void drawMouseOver(CDrawContext* context, CEnvelopePoint* point);
    virtual void setEnvelopeEnabled(bool enabled);
    // Stored for subclasses; this class does not apply them.
    virtual void setMinimumDisplayTime(float t) { mMinimumDisplayTime = t; }
    virtual void setMaximumDisplayTime(float t) { mMaximumDisplayTime = t; }
    // At least 1, times tempo / 128 in tempo-sync mode. Places nothing: callers follow it with
    // preCalculateDraw. A value that is not a number is ignored.
    virtual void setDisplayTime(float t);
    virtual float getDisplayTime() { return mDisplayTime; }
    // At least 0; places every point again and redraws.
    virtual void setScrollTimeOffset(float t);
    // Clamped to 10..1000 bpm; places every point again and redraws.
    virtual void setTempo(float bpm);
    virtual float getTempo() { return mTempo; }
    // Conversions between display time and level and pixels relative to innerRect's top-left
    // corner. This class ignores the point, which may be null.
    virtual float convertTimeToX(const CEnvelopePoint* point, float t);
    virtual float convertXToTime(const CEnvelopePoint* point, float x);
    virtual float convertYToLevel(const CEnvelopePoint* point, float y);
    virtual float convertLevelToY(const CEnvelopePoint* point, float level);
    // Under the display lock: the envelope level and the time after ref's segment start (after 0
    // without ref) at pos, relative to innerRect's top-left corner.
    virtual void getValueFromPoint(const CEnvelopePoint* ref, const CPoint& pos, float& time, float& level);
    // Any thread: segment index and fraction being played; flashes the point just passed.
    virtual void setEnvelopePosition(int index, float fraction);
    // 0 rational, 1 power, 2 cubic blend; other values change only the stored number.
    virtual void setCurveType(int n);
    // Drag hooks: may adjust a dragged point's new time or level before it is applied. The time
    // hook keeps the following point's absolute time (it stops at it); the level hook does nothing.
    virtual void handlePointTimeChange(CEnvelopePoint* point, float& time);
    virtual void handlePointLevelChange(CEnvelopePoint*, float&) {}
    // A dead zone of twice the snap size around the snap point, without a jump at its edges.
    virtual void checkSnapCurve(CEnvelopePoint* point, float& value);
    virtual float getCurveSnapSize() { return 0.02f; }
    virtual float getCurveSnapPoint() { return 0.5f; }
    virtual bool getCurveSnapEnabled() { return true; }
    // For tempo-synced displays with a beat grid: the label of time-grid line k (1, 2, … from the
    // start) for an envelope of the given length in quarter notes, in bars ("2") or as a fraction
    // of a bar ("3/32").
    static void beatGridLabel(int line, float quarters, char (&text)[32]);
    // Pixels from the right edge within which the envelope's end keeps the display time as it is.
    virtual float getDeadZonePixelWidth() { return 150.0f; }
    // Not clamped; places every point again without a redraw request.
    virtual void setZoom(float z);
    virtual int64_t onMouseMove_EnvelopePoint(CEnvelopePoint* point, const CPoint& where,
                                              const long& buttons);
    virtual bool addNewEnvelopePoint(CPoint where);
    virtual bool isDeletePointAllowed(CEnvelopePoint*) { return false; }

    // Rebuilds the point list from the envelope under the display lock (nothing without an
    // envelope) and places it; clears the hovered and dragged points.
    void loadEnvelopePointsFromDSPEnvelope();
    // Empties the point list under the display lock (the envelope keeps its points); nothing is
    // hovered or dragged afterwards.
    void clearPoints();
    // The entry under pos (view coordinates) and what of it: a point handle (null for a fixed
    // start point), a curve handle in the middle 80 % of a segment within 10 pixels of the line,
    // or the segment ending at the entry; null with kHitNothing when nothing answers.
    CEnvelopePoint* getEnvelopePointFromCPoint(const CPoint& pos, PointTypes& type);
    // One drag step of a curve, under the display lock.
    int64_t onMouseMove_CurvePoint(CEnvelopePoint* point, const CPoint& where, const long& buttons);
    // Places one point after previous (none for the first) and sets next's start time.
    void calculatePointPosition(CEnvelopePoint& point, CEnvelopePoint* previous, CEnvelopePoint* next);

    // Read access for owners and tests (main thread).
    const std::vector<CEnvelopePoint>& getPoints() const { return mPoints; }
    const CRect& getInnerRect() const { return mInnerRect; }
    float getScrollTime() const { return mScrollTime; }
    float getZoom() const { return mZoom; }
    int getCurveType() const { return mCurveType; }
    CurveCoordFunc getCurveCoordFunc() const { return mCurveCoordFunc; }
    CurveShapeFunc getCurveShapeFunc() const { return mCurveShapeFunc; }
    double getHandleWidth() const { return mHandleWidth; }
    double getHandleHeight() const { return mHandleHeight; }
    bool isEnvelopeEnabled() const { return mEnvelopeEnabled; }
    float getMinimumDisplayTime() const { return mMinimumDisplayTime; }
    float getMaximumDisplayTime() const { return mMaximumDisplayTime; }
    INPointChangeListener* getPointListener() const { return mPointListener; }
    DSP::CNPointEnvelope* getEnvelope() const { return mEnvelope; }
    int getPositionIndex() const { return mPositionIndex.load(std::memory_order_relaxed); }
    float getPositionFraction() const { return mPositionFraction.load(std::memory_order_relaxed); }
    int getFlashCount(int i) const;
    // Centre of the play dot of the last drawing (view coordinates), (0, 0) when none was drawn.
    const CPoint& getPlayDot() const { return mPlayDot; }
    const CEnvelopePoint* getHoverPoint() const { return mHoverPoint; }
    int getHoverKind() const { return mHoverKind; }
    const char* getPointReadoutText() const { return mPointReadoutText; }

    // Tuning values that owners and subclasses set right after construction.
    bool mTempoSync = false;
    bool mAbsoluteTimeReadout = false;
    // The glow: a wider pass drawn under the envelope line; a width of 0 or less draws none.
    CColor mShadowColor = {0, 0, 0, 200};
    float mShadowWidth = 1.0f;
    CColor mCrosshairColor;
    float mLineWidth = 2.0f;
    CColor mLineColor;    // the envelope line, kDisplayColorBand unless set
    CColor mPointColor;   // handles drawn without a bitmap, kDisplayTextColor unless set
    bool mAutoFitDisplayTime = true;
    bool mFillUnderCurve = false;
    bool mCentreBaseline = false;

protected:
    // innerRect from the view rectangle, inset by half a handle and 10 pixels at the bottom for
    // the time labels, its edges on pixel centres.
    CRect computeInnerRect() const;
    // Sets the display time so that the envelope's end stays between 20 and 150 pixels (outside
    // tempo sync) from the right edge.
    void refitDisplayTime();
    // Drawing helpers: a list entry's place in view coordinates; one segment from a to b (the
    // later point's curve) as a polyline, one vertex per pixel column.
    CPoint viewPoint(const CEnvelopePoint& point) const;
    void addSegmentPath(CDrawContext* context, CPoint a, CPoint b, float curve, bool moveToStart);
    // Removes a point from the envelope (the start point hands its place to the first point) and
    // tells the listener; the caller reloads the list.
    void deletePoint(CEnvelopePoint* point);
    void openDeleteMenu(CEnvelopePoint* point);
    // Starts a curve drag at where on point's curve handle.
    void startCurveDrag(CEnvelopePoint* point, const CPoint& where, long buttons);
    // For a time hook of a tempo-synced display: moves time, the new length of point's segment in
    // envelope milliseconds, so that the segment ends on the nearest multiple of stepTime (display
    // time, never at 0) when it ends within snapPixels of it.
    void snapSegmentEnd(const CEnvelopePoint* point, float& time, float stepTime, float snapPixels);

    float mTempo = 1.0f;
    float mScrollTime = 0.0f;
    CBitmap* mHandleBitmap = nullptr;
    double mHandleWidth = 8.0;
    double mHandleHeight = 8.0;
    CRect mInnerRect;
    float mMinimumDisplayTime = 5.0f;
    float mMaximumDisplayTime = -1.0f;
    float mDisplayTime = 1000.0f;
    std::vector<CEnvelopePoint> mPoints;
    bool mMouseDownHere = false;
    CEnvelopePoint* mDragPoint = nullptr;
    CEnvelopePoint* mHoverPoint = nullptr;
    CPoint mLastMousePos;
    CPoint mDragStartPos;
    CPoint mGrabOffset;
    float mCurveDragBase = 0.0f;
    float mCurveDragStep = 0.0f;
    long mDragButtons = 0;
    char mPointReadoutText[200] = {};   // text for the frame's readout
    bool mEnvelopeEnabled = true;
    std::atomic<int> mPositionIndex{4};
    std::atomic<float> mPositionFraction{0.0f};
    CPoint mPlayDot;
    std::atomic<int> mFlashCount[kFlashCountSize] = {};
    int mCurveType = 0;
    float mZoom = 1.0f;
    DSP::CNPointEnvelope* mEnvelope = nullptr;
    Core::Threads::CriticalSection mDisplayLock;
    int mDragKind = kHitNothing;
    int mHoverKind = kHitNothing;
    INPointChangeListener* mPointListener = nullptr;
    CurveCoordFunc mCurveCoordFunc = &getCurveCoord;
    CurveShapeFunc mCurveShapeFunc = nullptr;
};

}   // namespace Meruv
