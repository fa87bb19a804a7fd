// CChoplineDisplay: construction, the pull from the engine, the layout and the mouse editing. The
// drawing is in CChoplineDisplayDraw.cpp.
#include "CChoplineDisplay.h"

#include "CControl.h"
#include "CFXChopline.h"
#include "CFrame.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Meruv;

namespace Chopline {

namespace {

// The order in which the display registers with the effect's parameters.
constexpr int kListenedIDs[] = {kLength, kMode, kSpeed, kShuffle, kGate, kContour, kDecay};
// The speed index at which updateRowData shifts shuffled bars by the larger factor, 0.75 instead
// of 0.375.
constexpr int kShuffledAt32nd = 2;

// The engine a display without an effect edits.
libFX::CChopline* defaultEngine()
{
    // Built on first use and shared by all displays that have no effect, so they edit the same
    // pattern.
    static libFX::CChopline engine;
    return &engine;
}

float clampLevel(float level)
{
    // The finite test comes first because std::clamp would hand NaN straight through.
    return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}

}   // namespace

// The constructing thread is recorded as the main thread. parameterChanged compares against it, so
// a display must be created on the thread that draws it and handles its mouse events.
CChoplineDisplay::CChoplineDisplay(const CRect& size, CFXChopline* effect)
    : CView(size), mEffect(effect), mEngine(effect ? effect->getChopline() : defaultEngine()),
      mMainThread(std::this_thread::get_id())
{
    // The 10 pixels above and below are just enough for the link handles: placeLinkHandle puts
    // their 8 pixel boxes 2 pixels outside the area, from top - 10 to top - 2 or from bottom + 2
    // to bottom + 10.
    mArea = CRect(size.left + 5, size.top + 10, size.right - 5, size.bottom - 10);
    mCurve[0] = std::make_unique<CPoint[]>(kCurvePoints);
    mCurve[1] = std::make_unique<CPoint[]>(kCurvePoints);
    registerParameters();
    notifyPatternChanged();
}

// Only the tick values are taken over. The next and chainStart pointers of the other display lead
// into its own array, so copying whole records would leave this one pointing at foreign memory;
// the layout run at the end sets them anew. The copy gets its own curve buffers and registers
// itself with the parameters.
CChoplineDisplay::CChoplineDisplay(const CChoplineDisplay& other)
    : CView(other), CControlListener(), Tarsis::ParameterChangeListener(), mEffect(other.mEffect),
      mEngine(other.mEngine), mArea(other.mArea), mMainThread(other.mMainThread)
{
    mCurve[0] = std::make_unique<CPoint[]>(kCurvePoints);
    mCurve[1] = std::make_unique<CPoint[]>(kCurvePoints);
    for (int i = 0; i < kRecords; ++i) {
        mTicks[i].values = other.mTicks[i].values;
    }
    registerParameters();
    notifyPatternChanged();
}

CChoplineDisplay::~CChoplineDisplay()
{
    // The parameters hold a plain pointer to this display, so it must be withdrawn before the
    // object goes. Slots stay null when there is no effect or the effect has no such parameter.
    for (Tarsis::ParameterProperty* parameter : mParameters) {
        if (parameter) {
            parameter->ForgetListener(this);
        }
    }
}

void CChoplineDisplay::registerParameters()
{
    if (!mEffect) {
        return;
    }
    for (int k = 0; k < kListenedCount; ++k) {
        mParameters[k] = mEffect->getParameterProperty(kListenedIDs[k]);
        if (mParameters[k]) {
            mParameters[k]->AddListener(this, true);
        }
    }
}

bool CChoplineDisplay::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CChoplineDisplay") == 0 || CView::isTypeOf(name));
}

// Settings

void CChoplineDisplay::applyParameter(int64_t numericID, float value)
{
    // A value that is not finite must not reach the int casts below, whose result would be
    // undefined.
    if (!std::isfinite(value)) {
        return;
    }
    switch (numericID) {
    case kSpeed:
        mSpeedIndex = int(value);
        mDisplayEngine.setSpeedIndex(mSpeedIndex);
        break;
    case kLength:
        // The clamp keeps the layout loops inside one row of mTicks and the divisor in
        // doUpdateInternalData at 1 or more.
        mLength = std::clamp(int(value), 1, kRowRecords);
        mDisplayEngine.setPatternLength(mLength);
        break;
    case kShuffle:
        // The bars use half the value while the curve engine takes the full one;
        // notifyPatternChanged keeps the same split.
        mShuffle = value / 2.0f;
        mDisplayEngine.setShuffle(value);
        break;
    case kMode:
        mTwoRows = int(value) != 0 ? 1 : 0;
        mDisplayEngine.setMode(mTwoRows);
        break;
    case kGate:
        // Maps Gate 0..1 to 0.5..1, the factor with which updateRowData shortens the right end of
        // a bar. The curve engine gets the raw value.
        mGateFactor = 0.5f + 0.5f * value;
        mDisplayEngine.setGateLenth(value);
        break;
    case kDecay:
        mDecay = value;
        mDisplayEngine.setDecay(value);
        break;
    case kContour:
        mContour = value;
        mDisplayEngine.setContour(value);
        break;
    default:
        break;
    }
}

void CChoplineDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (!parameter) {
        return;
    }
    // Automation on the audio thread: the layout is the main thread's; the next drawing reads again.
    if (std::this_thread::get_id() != mMainThread) {
        mSettingsStale.store(true);
        postDirty();
        return;
    }
    applyParameter(parameter->getNumericID(), parameter->getCurrentValue());
    doUpdateInternalData();
    setDirty(true);
}

void CChoplineDisplay::valueChanged(CControl* control)
{
    // A control without an attached property has no numeric ID to go by, so it is ignored.
    if (control && control->getAttachedProperty()) {
        parameterChanged(control->getAttachedProperty());
    }
}

// The stale flag does not say which parameter changed, so each registered one is applied again,
// followed by a single layout run.
void CChoplineDisplay::readParametersAgain()
{
    for (Tarsis::ParameterProperty* parameter : mParameters) {
        if (parameter) {
            applyParameter(parameter->getNumericID(), parameter->getCurrentValue());
        }
    }
    doUpdateInternalData();
}

void CChoplineDisplay::notifyPatternChanged()
{
    if (mEngine) {
        // Kept as an atomic copy because updatePositionHighlight reads it on the audio thread.
        mEngineEnabled.store(mEngine->isEnabled());
        mLength = std::clamp(mEngine->getPatternLength(), 1, kRowRecords);
        mTwoRows = mEngine->getMode() == libFX::CChopline::kModeStereo ? 1 : 0;
        mSpeedIndex = mEngine->getSpeedIndex();
        mGateFactor = 0.5f + 0.5f * mEngine->getGateLength();
        mDecay = mEngine->getDecay();
        mContour = mEngine->getContour();
        mShuffle = mEngine->getShuffle() / 2.0f;
        // The curve engine plays what the effect's engine plays.
        mDisplayEngine.setGateLenth(mEngine->getGateLength());
        mDisplayEngine.setPatternLength(mLength);
        mDisplayEngine.setMode(mTwoRows);
        mDisplayEngine.setSpeedIndex(mSpeedIndex);
        mDisplayEngine.setShuffle(mEngine->getShuffle());
        mDisplayEngine.setContour(mContour);
        mDisplayEngine.setDecay(mDecay);
        for (int i = 0; i < kRecords; ++i) {
            // Record numbers run through both rows: with 128 ticks per row, record 130 is row 1,
            // tick 2. writeBack uses the same mapping in the other direction.
            mTicks[i].values = mEngine->getTick(i / kRowRecords, i % kRowRecords);
            mDisplayEngine.setTick(i / kRowRecords, i % kRowRecords, mTicks[i].values);
        }
        mDisplayEngine.notifyPatternChanged();
    }
    // The layout clears links that lead into an off tick. That changes mTicks only; the engines
    // receive it with the next edit, through writeBack.
    doUpdateInternalData();
    setDirty(true);
}

void CChoplineDisplay::updatePositionHighlight()
{
    // Runs after audio blocks, so it leaves early when there is nothing to show and posts no
    // redraw for a hidden view.
    if (!mEngine || !mEngineEnabled.load() || !getVisibleFlag()) {
        return;
    }
    bool active = false;
    int tick = 0;
    float phase = 0.0f;
    mEngine->getCurrentPostion(active, tick, phase);
    mHighlightActive.store(active);
    mHighlightTick.store(tick);
    mHighlightPhase.store(phase);
    postDirty();
}

void CChoplineDisplay::writeBack()
{
    // All records go out, including ticks past the shown length and the second row in mono mode,
    // so hidden parts of the pattern keep their values. The engines are notified only after the
    // last tick is in place.
    for (int i = 0; i < kRecords; ++i) {
        if (mEngine) {
            mEngine->setTick(i / kRowRecords, i % kRowRecords, mTicks[i].values);
        }
        mDisplayEngine.setTick(i / kRowRecords, i % kRowRecords, mTicks[i].values);
    }
    if (mEngine) {
        mEngine->notifyPatternChanged();
    }
    mDisplayEngine.notifyPatternChanged();
}

// Layout

void CChoplineDisplay::doUpdateInternalData()
{
    const int length = std::clamp(mLength, 1, kRowRecords);
    // One pixel of gap lies between neighbouring ticks. An area 415 pixels wide with 16 ticks
    // gives (415 - 15) / 16 = 25 per tick and a pitch of 26.
    mTickWidth = float((mArea.width() - (length - 1)) / length);
    mPitch = mTickWidth + 1.0f;
    // This height is the scale that turns mouse travel into level; the rows are laid out with
    // mColumnHeight. In two-row mode an area 201 pixels high gives 98.5 here and columns of 100,
    // with the second row starting 101 pixels down.
    mRowHeight = mTwoRows ? float(mArea.height() / 2.0 - 2.0) : float(mArea.height());
    for (int i = 0; i < kRowRecords; ++i) {
        for (int row = 0; row < 2; ++row) {
            PATTERN_TICK& record = mTicks[row * kRowRecords + i];
            record.index = row * kRowRecords + i;
            // Each record starts out as its own chain with no bar and no handle; updateRowData
            // then joins the linked ones. Without this reset, marks from an earlier layout would
            // survive on ticks that were switched off.
            record.chainStart = &record;
            record.barStart = false;
            record.linkHandleShown = false;
            record.linkHandle = CRect();
            // The last shown tick has no successor, so neither a chain nor a link handle can reach
            // beyond the pattern length.
            record.next = i + 1 < length ? &mTicks[row * kRowRecords + i + 1] : nullptr;
            // A link into a tick that is off ties nothing.
            if (i + 1 < kRowRecords && !mTicks[row * kRowRecords + i + 1].values.on) {
                record.values.link = 0;
            }
        }
    }
    if (!mTwoRows) {
        mColumnHeight = float(mArea.height());
        updateRowData(mArea.getTopLeft(), &mTicks[0], CRect(0, 0, mTickWidth, mColumnHeight));
    } else {
        mColumnHeight = float((mArea.height() - 1.0) / 2.0);
        updateRowData(mArea.getTopLeft(), &mTicks[0], CRect(0, 0, mTickWidth, mColumnHeight));
        updateRowData(CPoint(mArea.left, mArea.top + mColumnHeight + 1.0), &mTicks[kRowRecords],
                      CRect(0, 0, mTickWidth, mColumnHeight));
    }
}

void CChoplineDisplay::placeLinkHandle(PATTERN_TICK* record, const CRect& column, bool secondRow)
{
    // Both callers pass a record that is on, so testing the successor is enough to know that a
    // link is possible.
    if (record->next && record->next->values.on) {
        double top = mArea.bottom + 2.0;
        // With two rows, the handles of the first go above the area, since the space below it
        // belongs to the second row.
        if (mTwoRows && !secondRow) {
            top = mArea.top - 10.0;
        }
        record->linkHandle = CRect(column.right - 11.0, top, column.right - 1.0, top + 8.0);
        record->linkHandleShown = true;
    } else {
        record->linkHandle = CRect();
        record->linkHandleShown = false;
    }
}

// Walks the row once and turns each chain of linked ticks into one bar. The index i and the
// rectangle column have to advance together, in the inner loop as well, or the bars drift away
// from their ticks.
void CChoplineDisplay::updateRowData(const CPoint& origin, PATTERN_TICK* row, const CRect& columnSize)
{
    const bool secondRow = row != &mTicks[0];
    const double rowTop = origin.y;
    const double rowBottom = origin.y + columnSize.height();
    CRect column(origin.x, rowTop, origin.x + columnSize.width(), rowBottom);
    const int length = std::clamp(mLength, 1, kRowRecords);
    int i = 0;
    while (i < length) {
        PATTERN_TICK* first = &row[i];
        first->cell = column;
        if (!first->values.on) {
            column.offset(mPitch, 0.0);
            ++i;
            continue;
        }
        first->barStart = true;
        // The level of the first tick counts for the whole chain; the inner loop hands it on to
        // the linked ticks, and writeBack passes it to the engines.
        first->values.chainLevel = first->values.level;
        double left = column.left;
        const bool previousFree = i == 0 || !row[i - 1].values.on || !row[i - 1].values.link;
        // Shuffle moves just the left edge, so a shuffled bar begins later and ends where it would
        // anyway. With Shuffle at 1, mShuffle is 0.5; at factor 0.375 and a tick width of 24 the
        // shift is 0.375 * 0.5 * 24 = 4.5 pixels.
        if (previousFree && libFX::CChopline::doCheckShuffle(i, mSpeedIndex)) {
            const double factor = mSpeedIndex == kShuffledAt32nd ? 0.75 : 0.375;
            left += factor * mShuffle * mTickWidth;
        }
        PATTERN_TICK* last = first;
        placeLinkHandle(last, column, secondRow);
        // The chain ends at the first tick without a link, before an off tick, or at the last
        // shown tick. Linked ticks keep their own column as cell, while the first one gets the
        // whole bar further down.
        while (last->values.link && last->next && last->next->values.on) {
            last = last->next;
            column.offset(mPitch, 0.0);
            ++i;
            last->chainStart = first;
            last->values.chainLevel = first->values.level;
            last->barStart = false;
            last->cell = column;
            placeLinkHandle(last, column, secondRow);
        }
        // Gate 1 leaves the right edge alone. Gate 0 gives a factor of 0.5 and takes a quarter of
        // the tick width, 6 pixels of 24, off the last tick of the chain.
        const double right = column.right - (1.0 - mGateFactor) * mTickWidth / 2.0;
        // The 2 pixels held back keep a bar of level 0 visible and its edge within reach. In a row
        // 100 pixels high, level 0.25 puts the top 98 * 0.75 = 73.5 pixels down.
        const double top = rowTop + (rowBottom - 2.0 - rowTop) * (1.0 - first->values.level);
        first->bar = CRect(left, top, right, rowBottom);
        first->cell = CRect(left, rowTop, right, rowBottom);
        first->levelHandle = CRect(left, top - 1.0, right, top + 3.0);
        column.offset(mPitch, 0.0);
        ++i;
    }
}

// Hit test

CChoplineDisplay::PATTERN_TICK* CChoplineDisplay::recordAt(const CPoint& where)
{
    // Before a usable layout exists the pitch can be 0, and the division below would fail. The
    // result may also be a tick past the shown length, so the level drags compare its index with
    // mLength themselves.
    if (!(mPitch > 0.0f)) {
        return nullptr;
    }
    int column = int((where.x - mArea.left) / mPitch);
    if (mTwoRows && where.y - mArea.top > mArea.height() / 2.0) {
        column += kRowRecords;
    }
    return column >= 0 && column < kRecords ? &mTicks[column] : nullptr;
}

CRect CChoplineDisplay::rowBand(const PATTERN_TICK* record) const
{
    if (!mTwoRows || !record) {
        // A null record gives the whole area too; onMouseMoved_ModeTick relies on this before its
        // drag has a tick.
        return mArea;
    }
    const double top = record->index >= kRowRecords ? mArea.top + mColumnHeight + 1.0 : mArea.top;
    return CRect(mArea.left, top, mArea.right, top + mColumnHeight);
}

// The order of the tests decides what wins where targets overlap: the edge or body of a chain,
// then the edge of the tick's own bar, then the link handles, and last the plain area. Option
// skips all the handles, so a level line can start on top of a bar.
CChoplineDisplay::PATTERN_TICK* CChoplineDisplay::getMouseModeAndTick(const CPoint& where, int& mode,
                                                                      int64_t buttons)
{
    mode = kModeNone;
    PATTERN_TICK* record = recordAt(where);
    const bool right = (buttons & kRButton) != 0;
    const bool option = (buttons & kAlt) != 0;
    if (record && record->values.on && !option) {
        if (!right) {
            PATTERN_TICK* start = record->chainStart;
            // Inside a chain only the first record owns the bar and its edge, so clicks on a
            // linked tick are passed on to it. The column already places the point within the
            // chain, which is why the edge test compares heights alone.
            if (start && start != record) {
                if (where.y >= start->levelHandle.top - 2.0 && where.y <= start->levelHandle.bottom + 2.0) {
                    mode = kModeLevelHandle;
                    return start;
                }
                if (start->cell.pointInside(where)) {
                    mode = kModeDraw;
                    return start;
                }
            }
            const CRect grown(record->levelHandle.left, record->levelHandle.top - 2.0,
                              record->levelHandle.right, record->levelHandle.bottom + 2.0);
            if (grown.pointInside(where)) {
                mode = kModeLevelHandle;
                return record;
            }
        }
        const int length = std::clamp(mLength, 1, kRowRecords);
        for (int row = 0; row < (mTwoRows ? 2 : 1); ++row) {
            for (int i = 0; i < length; ++i) {
                PATTERN_TICK& candidate = mTicks[row * kRowRecords + i];
                if (!candidate.linkHandleShown) {
                    continue;
                }
                const CRect& handle = candidate.linkHandle;
                // Four pixels are added on each side, making the 10 x 8 box an 18 x 16 target. The
                // search comes before the area test below because the handles lie outside the
                // area.
                if (CRect(handle.left - 4.0, handle.top - 4.0, handle.right + 4.0, handle.bottom + 4.0)
                        .pointInside(where)) {
                    mode = kModeLink;
                    return &candidate;
                }
            }
        }
    }
    if (!mArea.pointInside(where)) {
        return nullptr;
    }
    mode = right ? kModePaint : (option ? kModeLevelLine : kModeDraw);
    return record;
}

// Mouse

int64_t CChoplineDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    mDragMode = kModeNone;
    mDragTick = nullptr;
    int mode = kModeNone;
    PATTERN_TICK* record = getMouseModeAndTick(where, mode, buttons);
    if (!record || mode == kModeNone) {
        return kMouseDownNoTarget;
    }
    mDragMode = mode;
    switch (mode) {
    case kModePaint:
        record->values.on = !record->values.on;
        // The new state of the clicked tick becomes the value for the whole drag, so a drag that
        // began by switching a tick off switches the others off too.
        mDragValue = record->values.on ? 1.0f : 0.0f;
        break;
    case kModeLink:
        record->values.link = record->values.link ? 0 : 1;
        mDragValue = float(record->values.link);
        break;
    default:
        // The level line restores this copy on each move. Its next and chainStart pointers lead
        // into mTicks, so they stay valid when the records are copied back.
        std::copy(std::begin(mTicks), std::end(mTicks), std::begin(mBackup));
        mDragStart = where;
        mLastPoint = where;
        mDragTick = record;
        // Grabbing an edge starts from the level the bar already has, so it does not jump; drawing
        // replaces this below with the level under the pointer.
        mStartLevel = record->values.level;
        if (mode == kModeDraw) {
            record->values.on = true;
            const double height = record->cell.height();
            // A cell with its top at 10 and a height of 100, clicked at y 35, gives 1 - 25 / 100 =
            // 0.75.
            const float level = height > 0.0 ? float(1.0 - (where.y - record->cell.top) / height) : 1.0f;
            record->values.level = clampLevel(level);
            mStartLevel = record->values.level;
        }
        break;
    }
    if (mode == kModePaint || mode == kModeDraw || mode == kModeLink) {
        editDone();
    }
    // The click counts as the first move; the level drags start from the point itself.
    mLastPoint = CPoint(where.x - 1.0, where.y);
    if (mode == kModeDraw || mode == kModeLevelHandle) {
        mLastPoint = where;
    }
    // For paint and link drags mDragTick is still null here; this first call sets it.
    onMouseMoved(where, buttons);
    return kMouseDownCaptured;
}

int64_t CChoplineDisplay::onMouseUp(const CPoint&, int64_t)
{
    mDragMode = kModeNone;
    mDragTick = nullptr;
    mHoverMode = kModeNone;
    if (mFrame) {
        mFrame->setCursor(kCursorDefault);
    }
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CChoplineDisplay::onMouseExited(const CPoint&, int64_t)
{
    // A drag goes on outside the view, so leaving clears the hover state only when no button
    // action is running.
    if (mDragMode == kModeNone) {
        mHoverTick = nullptr;
        mHoverMode = kModeNone;
        setDirty(true);
    }
    return 1;
}

int64_t CChoplineDisplay::onMouseMoved(const CPoint& where, int64_t buttons)
{
    switch (mDragMode) {
    case kModePaint:
    case kModeLink:
        onMouseMoved_ModeTick(where);
        break;
    case kModeDraw:
    case kModeLevelHandle:
        onMouseMoved_ModeLevel(where);
        break;
    case kModeLevelLine:
        onMouseMoved_ModeLevelLine(where);
        break;
    default:
        hover(where, buttons);
        break;
    }
    updateCursor();
    return 1;
}

void CChoplineDisplay::hover(const CPoint& where, int64_t buttons)
{
    int mode = kModeNone;
    mHoverTick = getMouseModeAndTick(where, mode, buttons);
    mHoverMode = mHoverTick ? mode : kModeNone;
    if (mHoverTick && mHoverTick->values.on && (mode == kModeDraw || mode == kModeLevelHandle)) {
        showLevelReadout(mHoverTick->values.level);
    } else if (mHoverTick && mode == kModeLink) {
        showReadout(mHoverTick->values.link ? "Link: Enabled" : "Link: Disabled");
    } else {
        showReadout("");
    }
    setDirty(true);
}

void CChoplineDisplay::updateCursor()
{
    if (!mFrame) {
        return;
    }
    const int mode = mDragMode | mHoverMode;
    // A level edge shows the vertical cursor as soon as it is hovered; in draw mode it takes a
    // running drag.
    const bool upDown = mode == kModeLevelHandle || (mode == kModeDraw && mDragTick);
    mFrame->setCursor(upDown ? kCursorVSize : kCursorDefault);
}

void CChoplineDisplay::showReadout(const char* text)
{
    if (mFrame) {
        mFrame->setDataReadOutText(text);
    }
}

void CChoplineDisplay::showLevelReadout(float level)
{
    char text[64] = "Level: ";
    // The prefix is 7 characters long, so the level text overwrites its terminator and has 57
    // bytes to use.
    libFX::CChopline::renderTickLevel(level, text + 7, false);
    showReadout(text);
}

void CChoplineDisplay::editDone()
{
    // The layout has to run before the write: it fills in chainLevel and drops links into off
    // ticks, and both belong to the values the engines receive.
    doUpdateInternalData();
    writeBack();
    setDirty(true);
}

int64_t CChoplineDisplay::onMouseMoved_ModeTick(const CPoint& where)
{
    if (where == mLastPoint) {
        return 1;
    }
    CPoint clipped = where;
    // Keeps a drag that leaves the area on the nearest tick. The link test below uses the
    // unclipped point, because the handles lie outside the area.
    clipped.clip(CRect(mArea.left, mArea.top, mArea.right - 1.0, mArea.bottom - 1.0));
    PATTERN_TICK* record = recordAt(clipped);
    if (record && record != mDragTick) {
        const auto set = [this, &where](PATTERN_TICK& target) {
            if (mDragMode == kModePaint) {
                target.values.on = mDragValue != 0.0f;
            } else if (target.linkHandle.pointInside(where)) {
                target.values.link = int32_t(mDragValue);
            }
        };
        // Within one row the drag tick stays the anchor and the range up to the pointer is filled,
        // so a fast move skips no tick: from 3 to 7 sets 3, 4, 5, 6 and 7. Outside that band, or
        // on the first call, the anchor moves to the tick found and only that one is set.
        const bool sameRow = mDragTick && (mDragTick->index >= kRowRecords) == (record->index >= kRowRecords);
        const CRect band = rowBand(mDragTick);
        if (sameRow && where.y >= band.top && where.y <= band.bottom) {
            const int low = std::min(mDragTick->index, record->index);
            const int high = std::max(mDragTick->index, record->index);
            for (int i = low; i <= high; ++i) {
                set(mTicks[i]);
            }
        } else {
            mDragTick = record;
            set(*record);
        }
        editDone();
    }
    mLastPoint = where;
    return 1;
}

int64_t CChoplineDisplay::onMouseMoved_ModeLevel(const CPoint& where)
{
    if (where == mLastPoint || !mDragTick) {
        return 1;
    }
    if (mDragMode == kModeDraw) {
        // The height decides the row in recordAt, so it is held within the drag tick's cell to
        // keep the drag in its row. The max keeps the upper bound from falling below the lower
        // one, which std::clamp does not allow.
        const double y =
            std::clamp(where.y, mDragTick->cell.top, std::max(mDragTick->cell.top, mDragTick->cell.bottom));
        PATTERN_TICK* record = recordAt(CPoint(where.x, y));
        // Only within the shown ticks of the drag tick's row.
        const bool sameRow = record && (record->index >= kRowRecords) == (mDragTick->index >= kRowRecords);
        if (record && sameRow && record != mDragTick && record->index % kRowRecords < mLength) {
            const double height = record->cell.height();
            mStartLevel =
                clampLevel(height > 0.0 ? float(1.0 - (where.y - record->cell.top) / height) : 0.0f);
            const int from = mDragTick->index;
            const int to = record->index;
            const float fromLevel = mDragTick->values.level;
            const int low = std::min(from, to);
            const int high = std::max(from, to);
            for (int i = low; i <= high; ++i) {
                // Ticks the pointer jumped over are filled in evenly, in either direction. From
                // tick 4 at 0.2 to tick 8 at 1.0, tick 6 gets t = 0.5 and level 0.6. The divisor
                // cannot be 0, as the two records differ.
                const float t = float(i - from) / float(to - from);
                mTicks[i].values.on = true;
                mTicks[i].values.level = clampLevel(fromLevel + (mStartLevel - fromLevel) * t);
            }
            mDragTick = record;
            doUpdateInternalData();
            // The new tick already has the level under the pointer, so the travel measured below
            // must start again from this point.
            mDragStart = where;
        }
    }
    if (mRowHeight > 0.0f) {
        // Level follows the travel since mDragStart: from 0.5, moving up 20 pixels in a row of
        // height 100 gives 0.7.
        mDragTick->values.level = clampLevel(mStartLevel + float((mDragStart.y - where.y) / mRowHeight));
    }
    showLevelReadout(mDragTick->values.level);
    editDone();
    mLastPoint = where;
    return 1;
}

int64_t CChoplineDisplay::onMouseMoved_ModeLevelLine(const CPoint& where)
{
    const CRect band = rowBand(mDragTick);
    mLineEnd = where;
    mLineEnd.clip(band);
    // Taking the middle of the band makes recordAt choose the drag tick's row whatever the
    // pointer's height.
    PATTERN_TICK* record = recordAt(CPoint(mLineEnd.x, band.top + band.height() / 2.0));
    if (mDragTick && record && record != mDragTick && record->index % kRowRecords < mLength) {
        // Each move draws the line afresh on the pattern as it was at the click, so ticks that a
        // longer line had covered get their old values back.
        std::copy(std::begin(mBackup), std::end(mBackup), std::begin(mTicks));
        const double rowTop = band.top;
        const float startLevel = mRowHeight > 0.0f ? float(1.0 - (mDragStart.y - rowTop) / mRowHeight) : 1.0f;
        const float endLevel = mRowHeight > 0.0f ? float(1.0 - (mLineEnd.y - rowTop) / mRowHeight) : 1.0f;
        const int from = mDragTick->index;
        const int to = record->index;
        const int low = std::min(from, to);
        const int high = std::max(from, to);
        // The levels are sorted along with the indexes, so dragging leftwards gives the same line:
        // from tick 10 at 0.8 to tick 6 at 0.4, tick 8 gets 0.6.
        const float lowLevel = from < to ? startLevel : endLevel;
        const float highLevel = from < to ? endLevel : startLevel;
        for (int i = low; i <= high; ++i) {
            const float t = high > low ? float(i - low) / float(high - low) : 0.0f;
            mTicks[i].values.on = true;
            // A linked tick would take the level of its chain's first tick, so the links go and
            // each tick shows its own point of the line.
            mTicks[i].values.link = 0;
            mTicks[i].values.level = clampLevel(lowLevel + (highLevel - lowLevel) * t);
        }
        editDone();
    } else {
        setDirty(true);
    }
    mLastPoint = where;
    return 1;
}

}   // namespace Chopline
