// The morph pad: position editing, drawing of the position and the morph LFO's path, and the
// recorder that turns a drag into the morph LFO's cycle.
#include "CMorphController.h"

#include "AutoLock.h"
#include "CControl.h"
#include "CDrawContext.h"
#include "CFXFEQ1.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "IFrame.h"
#include "MouseEvents.h"
#include "PrismelViewMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

using namespace Meruv;

namespace Prismel {

namespace {

// Number of entries in one morph LFO cycle. The recorder's table, the drawn trail and the data
// handed to setMorphLFOData share this length.
constexpr int kPath = CMorphLFO::kPathLength;

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

uint64_t nowMs()
{
    return IFrame::getTicks();
}

}   // namespace

// -- Recorder ---------------------------------------------------------------------------------

CMorphLFORecorder::CMorphLFORecorder(CFXFEQ1* effect) : mEffect(effect)
{}

CMorphLFORecorder::~CMorphLFORecorder()
{
    // A recorder destroyed during a recording has not been through finish, which is the other
    // place that removes the timer.
    RemoveTimerObject(this);
}

// Starts from an empty point list, so a second start discards what was recorded before. The
// activity time is set here too, so the timeout also runs out when no point ever arrives. The
// control is kept so that releaseButton can reset it later.
void CMorphLFORecorder::start_record(CControl* control)
{
    Core::Threads::AutoLock lock(&mLock);
    mPoints.clear();
    mRecording = true;
    mLastActivity = nowMs();
    mControl = control;
    RegisterTimerObject(this, kTimerMs, false);
}

// Points are stored as the pad gives them, before rotation, with a time in ticks. Each one
// restarts the timeout. Outside a recording the call does nothing.
void CMorphLFORecorder::addPoint(float x, float y)
{
    Core::Threads::AutoLock lock(&mLock);
    if (!mRecording) {
        return;
    }
    mLastActivity = nowMs();
    mPoints.push_back(parameter_event_t{x, y, mLastActivity});
}

// Puts the control that started the recording back to 0 and tells its frame. It leaves the
// recording state alone, so callers still have to call finish.
void CMorphLFORecorder::releaseButton()
{
    if (mControl != nullptr) {
        mControl->setValue(0.0f);
        mControl->setDirty(true);
        if (CFrame* frame = mControl->getFrame()) {
            frame->notify(nullptr, kMorphRecordEvent);
        }
    }
}

// The control that started the recording keeps its own value when it also stops it. If another
// control stops it, the starting one is reset through releaseButton first.
void CMorphLFORecorder::stop_record(CControl* control)
{
    if (!mRecording) {
        return;
    }
    if (mControl != control) {
        releaseButton();
    }
    finish();
}

// Ends a recording that no button press ended: the timeout in onTimer, or the morph LFO being
// switched on in the pad's applyParameters. The points so far are still turned into a cycle.
void CMorphLFORecorder::stopFromOutside()
{
    if (!mRecording) {
        return;
    }
    releaseButton();
    finish();
}

void CMorphLFORecorder::onTimer(int32_t)
{
    bool expired = false;
    {
        // The lock covers only the check. It is released before stopFromOutside, because finish
        // takes the same lock again.
        Core::Threads::AutoLock lock(&mLock);
        expired = mRecording && nowMs() - mLastActivity > uint64_t(kTimeoutMs);
    }
    if (expired) {
        stopFromOutside();
    }
}

// Closes the recording and hands the resampled cycle to the effect. When resample refuses the
// points, setMorphLFOData is not called and the effect's path is left as it was.
void CMorphLFORecorder::finish()
{
    Core::Threads::AutoLock lock(&mLock);
    RemoveTimerObject(this);
    mRecording = false;
    std::vector<CMorphLFO::morph_point_t> table(kPath);
    if (resample(mPoints, table.data()) && mEffect != nullptr) {
        mEffect->setMorphLFOData(table.data());
    }
}

// Stretches the recording over the whole table by time, not by point count, so slow stretches of
// the drag fill more entries. With points at 0, 250 and 1000 ms, the first segment fills about a
// quarter of the table and the second the rest. Returns false without touching the table for fewer
// than two points or no elapsed time.
bool CMorphLFORecorder::resample(const std::vector<parameter_event_t>& points,
                                 CMorphLFO::morph_point_t* table)
{
    if (points.size() < 2) {
        return false;
    }
    const uint64_t first = points.front().time;
    const double total = double(points.back().time - first);
    // All points in one millisecond: no time to spread them over.
    if (total <= 0.0) {
        return false;
    }
    std::fill(table, table + kPath, CMorphLFO::morph_point_t{0.0f, 0.0f});
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const parameter_event_t& from = points[k];
        const parameter_event_t& to = points[k + 1];
        // Two points in the same millisecond map to the same index. The later one becomes the
        // start of the next segment, so the skip leaves no gap in the table.
        if (from.time == to.time) {
            continue;
        }
        // Each segment's end index is the next one's start index, so the segments join up. The end
        // index itself is not written by this segment.
        const int i0 = int(double(from.time - first) / total * (kPath - 1));
        const int i1 = int(double(to.time - first) / total * (kPath - 1));
        const int span = i1 - i0;
        // A segment too short to reach the next index has a span of 0. The loop then does not run
        // and the division by span is never made.
        for (int n = 0; n < span; ++n) {
            const float share = float(n) / float(span);
            table[i0 + n].x = from.x + share * (to.x - from.x);
            table[i0 + n].y = from.y + share * (to.y - from.y);
        }
    }
    // The segments stop just before the last index, so the final point is written separately.
    table[kPath - 1].x = points.back().x;
    table[kPath - 1].y = points.back().y;
    return true;
}

// -- Pad --------------------------------------------------------------------------------------

CMorphController::CMorphController(const CRect& size, CFXFEQ1* effect, CMorphLFORecorder* recorder)
    : CView(size), mRecorder(recorder), mEffect(effect)
{
    mPad = CRect(size.left + kInset, size.top + kInset, size.right - kInset, size.bottom - kInset);
    if (effect != nullptr) {
        mPosX = effect->getParameterProperty(kMorphPosX);
        mPosY = effect->getParameterProperty(kMorphPosY);
        mRotate = effect->getParameterProperty(kMorphRotate);
        mEnable = effect->getParameterProperty(kMorphEnable);
    }
    // The state is read once here, before the pad listens to its parameters, so later changes only
    // have to update it.
    readState();
    for (Tarsis::ParameterProperty* parameter : {mPosX, mPosY, mRotate, mEnable}) {
        if (parameter != nullptr) {
            parameter->AddListener(this, false);
        }
    }
    mListening = true;
    RegisterTimerObject(this, 25, true);
}

// A copy takes over the displayed state but registers no listener and no timer. mListening is left
// out of the list, as are the drag and edit flags, because they describe the source's
// registrations and mouse state.
CMorphController::CMorphController(const CMorphController& other)
    : CView(other), Tarsis::ParameterChangeListener(), CTimerObject(), mX(other.mX), mY(other.mY),
      mRotation(other.mRotation), mPosX(other.mPosX), mPosY(other.mPosY), mRotate(other.mRotate),
      mEnable(other.mEnable), mPad(other.mPad), mRecorder(other.mRecorder), mMorphLFOOn(other.mMorphLFOOn),
      mPhase(other.mPhase), mEffect(other.mEffect), mMixActive(other.mMixActive), mSavedX(other.mSavedX),
      mSavedY(other.mSavedY), mActiveFilter(other.mActiveFilter), mDotRect(other.mDotRect)
{}

CMorphController::~CMorphController()
{
    RemoveTimerObject(this);
    // Only an instance that went through the main constructor has added itself to the parameters.
    if (mListening) {
        for (Tarsis::ParameterProperty* parameter : {mPosX, mPosY, mRotate, mEnable}) {
            if (parameter != nullptr) {
                parameter->ForgetListener(this);
            }
        }
    }
}

CView* CMorphController::newCopy() const
{
    return new CMorphController(*this);
}

bool CMorphController::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CMorphController") == 0 || CView::isTypeOf(name);
}

// The position and rotation are followed only while the mix is active. Otherwise the dot stands on
// the active filter's corner and reading the parameters would move it away. The morph LFO switch
// is read either way.
void CMorphController::readState()
{
    if (mMixActive) {
        if (mPosX != nullptr) {
            mX = mPosX->getCurrentValue_normalized();
        }
        if (mPosY != nullptr) {
            mY = mPosY->getCurrentValue_normalized();
        }
        if (mRotate != nullptr) {
            mRotation = mRotate->getCurrentValue_normalized();
        }
    }
    mMorphLFOOn = mEnable != nullptr && mEnable->getCurrentValue_asBOOL();
}

void CMorphController::parameterChanged(Tarsis::ParameterProperty*)
{
    // Automation arrives on the audio thread: the next timer tick reads the parameters again.
    if (!isOwnerThread()) {
        mParametersChanged = true;
        postDirty();
        return;
    }
    applyParameters();
}

void CMorphController::applyParameters()
{
    // Cleared before the parameters are read. A change that arrives during the read sets the flag
    // again and is picked up by the next tick; clearing it afterwards could lose that change.
    mParametersChanged = false;
    readState();
    // The pad takes no drags while the morph LFO runs, so an open recording is closed here with
    // the points it has.
    if (mMorphLFOOn && mRecorder != nullptr && mRecorder->isRecording()) {
        mRecorder->stopFromOutside();
    }
    setDirty(true);
}

// Applies changes flagged by other threads, then fetches the LFO phase and redraws on every tick
// so that the trail moves.
void CMorphController::onTimer(int32_t)
{
    if (mParametersChanged.load()) {
        applyParameters();
    }
    if (mEffect != nullptr) {
        mPhase = mEffect->getMorphLFO().getPhase();
    }
    setDirty(true);
}

// Places the dot where the active filter has full weight, in the same corner order as weightsAt.
// Filter 3 gives (1, 1), where weights[2] is 1 and the others are 0. A filter number outside 1 to
// 4 leaves the dot where it is.
void CMorphController::showCorner()
{
    static constexpr float kCorners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    if (mActiveFilter >= 1 && mActiveFilter <= 4) {
        mX = kCorners[mActiveFilter - 1][0];
        mY = kCorners[mActiveFilter - 1][1];
    }
}

int64_t CMorphController::notify(CBaseObject* sender, const char* message)
{
    // Messages are compared by address, not by text, so senders must pass the shared constants
    // themselves.
    if (message == kMorphLFOChanged) {
        setDirty(true);
    } else if (message == kMorphMixEnabled) {
        mMixActive = true;
        mX = mSavedX;
        mY = mSavedY;
        setDirty(true);
    } else if (message == kMorphMixDisabled) {
        // The mixed position is saved before showCorner overwrites it. With the dot at (0.3, 0.7)
        // and filter 2 active, it jumps to (0, 1), and enabling the mix again brings back (0.3,
        // 0.7).
        mSavedX = mX;
        mSavedY = mY;
        mMixActive = false;
        showCorner();
        setDirty(true);
    } else if (message == kNotifyPresetChanged) {
        // The mix flag must be fetched first, because applyParameters reads the position only when
        // it is set.
        mMixActive = mEffect != nullptr && mEffect->getEditState()->morphMixActive.load() != 0;
        applyParameters();
        if (!mMixActive) {
            showCorner();
        }
        mSavedX = mX;
        mSavedY = mY;
    } else {
        for (int k = 0; k < 4; ++k) {
            if (message == kNotifyActiveFFT[k]) {
                // Remembered even while the mix is active, when the dot does not move, so that
                // switching the mix off later finds the right corner.
                mActiveFilter = k + 1;
                if (!mMixActive) {
                    showCorner();
                    setDirty(true);
                }
            }
        }
    }
    CView::notify(sender, message);
    return 0;
}

// Turns a point about the pad's centre; 0 and 1 both leave it in place. A rotation of 0.25 takes
// (1, 0.5) to (0.5, 0), clockwise on screen. Corners can swing outside the pad and are clamped:
// (1, 1) at 0.125 would reach x = 1.207 and is held at 1.
void CMorphController::rotate(float rotation, float& x, float& y)
{
    const double angle = (1.0 - rotation) * 2.0 * std::numbers::pi;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = x - 0.5;
    const double dy = y - 0.5;
    x = clamp01(float(dx * c - dy * s + 0.5));
    y = clamp01(float(dx * s + dy * c + 0.5));
}

// Bilinear weights of the four corners, which add up to 1 for x and y within 0 to 1. At (0.25,
// 0.5) they are 0.375, 0.375, 0.125 and 0.125.
void CMorphController::weightsAt(float x, float y, float (&weights)[4])
{
    weights[0] = clamp01((1.0f - x) * (1.0f - y));
    weights[1] = clamp01((1.0f - x) * y);
    weights[2] = clamp01(x * y);
    weights[3] = clamp01(x * (1.0f - y));
}

// The parameter's y grows upwards and the screen's downwards, so y = 1 lands on the pad's top
// edge.
CPoint CMorphController::toScreen(float x, float y) const
{
    return CPoint(mPad.left + x * mPad.width(), mPad.top + (1.0 - y) * mPad.height());
}

void CMorphController::draw(CDrawContext* context)
{
    // The pad's edge and its centre lines, where the dot snaps.
    context->setLineWidth(0.5);
    context->setFrameColor(kDisplayColor2);
    const CRect edge(std::floor(mPad.left) + 0.5, std::floor(mPad.top) + 0.5, std::floor(mPad.right) - 0.5,
                     std::floor(mPad.bottom) - 0.5);
    context->drawRoundRect(edge, 2.0f, kDrawStroked);
    const double middleX = std::floor((mPad.left + mPad.right) / 2.0) + 0.5;
    const double middleY = std::floor((mPad.top + mPad.bottom) / 2.0) + 0.5;
    context->setFrameColor(kDisplayColor1);
    context->line(middleX, edge.top, middleX, edge.bottom);
    context->line(edge.left, middleY, edge.right, middleY);

    if (!mMorphLFOOn) {
        const CPoint dot = toScreen(mX, mY);
        // Kept for onMouseMoved, which uses it to tell whether the mouse is over the dot.
        mDotRect = CRect(dot.x - 4.0, dot.y - 4.0, dot.x + 4.0, dot.y + 4.0);
        CColor colour = kDisplayTextColor;
        colour.alpha = mMixActive ? 255 : 85;
        context->setFillColor(colour);
        context->drawEllipse(mDotRect, kDrawFilled);
        // The strong dot shows the position as set, the faint one where the rotation takes it.
        float rx = mX;
        float ry = mY;
        rotate(mRotation, rx, ry);
        const CPoint turned = toScreen(rx, ry);
        colour.alpha = 40;
        context->setFillColor(colour);
        context->drawEllipse(CRect(turned.x - 4.0, turned.y - 4.0, turned.x + 4.0, turned.y + 4.0),
                             kDrawFilled);
    }

    if (mRecorder != nullptr && mRecorder->isRecording()) {
        // start_record and addPoint change the point list under the recorder's lock, so it is held
        // for the whole loop.
        Core::Threads::AutoLock lock(&mRecorder->getLock());
        const std::vector<CMorphLFORecorder::parameter_event_t>& points = mRecorder->getPoints();
        context->setLineWidth(1.0);
        context->setFrameColor(CColor{255, 255, 0, 80});
        for (size_t i = 1; i < points.size(); ++i) {
            float x0 = points[i - 1].x, y0 = points[i - 1].y, x1 = points[i].x, y1 = points[i].y;
            rotate(mRotation, x0, y0);
            rotate(mRotation, x1, y1);
            const CPoint a = toScreen(x0, y0);
            const CPoint b = toScreen(x1, y1);
            context->line(a.x, a.y, b.x, b.y);
        }
        // While recording, the drag's own line replaces the LFO trail.
        return;
    }
    if (mEffect == nullptr) {
        return;
    }
    // The morph LFO's trail, backwards from the current phase.
    const CMorphLFO::morph_point_t* path = mEffect->getMorphPath();
    context->setLineWidth(0.5);
    // A phase of exactly 1 would give the index kPath, one past the end, so it is clamped to the
    // last entry.
    int index = std::clamp(int(mPhase * kPath), 0, kPath - 1);
    auto screenPoint = [&](int i) {
        float x = path[i].x;
        float y = path[i].y;
        rotate(mRotation, x, y);
        const CPoint p = toScreen(x, y);
        return CPoint(std::floor(p.x) + 0.5, std::floor(p.y) + 0.5);
    };
    CPoint previous = screenPoint(index);
    for (int i = 1; i < kPath; ++i) {
        // Steps back one entry and wraps from 0 to the end, since the path is a closed cycle.
        index = index == 0 ? kPath - 1 : index - 1;
        const CPoint next = screenPoint(index);
        int alpha = 40;
        int green = 0;
        if (mMorphLFOOn) {
            // The trail fades with its distance i from the current phase. At i = 102 alpha is 190
            // and the other value 127. Alpha bottoms out at 40 from about i = 410.
            alpha = std::clamp(int((1.0 - i / 409.6) * 200.0 + 40.0), 40, 255);
            // Despite its name this fills the colour's first and third components while the second
            // stays at 255, so the trail runs from nearly white to pure green.
            green = std::clamp(int((1.0 - i / 204.8) * 255.0), 0, 255);
        }
        context->setFrameColor(CColor{uint8_t(green), 255, uint8_t(green), uint8_t(alpha)});
        context->line(previous.x, previous.y, next.x, next.y);
        previous = next;
    }
}

int64_t CMorphController::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (mMorphLFOOn || !mMixActive) {
        return kMouseDownCaptured;
    }
    if (CFrame* frame = getFrame()) {
        frame->beginEdit(mPosX);
        frame->beginEdit(mPosY);
        mEditing = true;
    }
    // Resetting the last point lets a press on the spot where the previous drag ended count as a
    // move. The call to onMouseMoved below then sets the position from the press itself.
    mLastPoint = CPoint(0.0, 0.0);
    mDragging = (buttons & kLButton) != 0;
    onMouseMoved(where, buttons);
    return kMouseDownCaptured;
}

int64_t CMorphController::onMouseMoved(const CPoint& where, int64_t buttons)
{
    // Switching the morph LFO on in the middle of a drag stops it from moving the dot. mEditing
    // stays set, so onMouseUp still closes the edit.
    if (mMorphLFOOn) {
        mDragging = false;
    }
    const double w = mPad.width();
    const double h = mPad.height();
    if (mDragging && (where.x != mLastPoint.x || where.y != mLastPoint.y)) {
        mLastPoint = where;
        float x = clamp01(float((where.x - mPad.left) / w));
        float y = clamp01(float(1.0 - (where.y - mPad.top) / h));
        // Each axis snaps to its centre line on its own, with the distance measured in pixels. On
        // a pad 200 wide, x = 0.51 is 2 pixels from the middle.
        if (std::fabs(w * x - w / 2.0) < kSnapPixels) {
            x = 0.5f;
        }
        if (std::fabs(h * y - h / 2.0) < kSnapPixels) {
            y = 0.5f;
        }
        CFrame* frame = getFrame();
        // Each axis is written and reported only if its value differs, so a purely horizontal drag
        // sends nothing for y.
        if (mPosX != nullptr && x != mPosX->getCurrentValue_normalized()) {
            mX = x;
            mPosX->setValue_Normalized(this, x);
            if (frame != nullptr) {
                frame->performEdit(mPosX);
            }
        }
        if (mPosY != nullptr && y != mPosY->getCurrentValue_normalized()) {
            mY = y;
            mPosY->setValue_Normalized(this, y);
            if (frame != nullptr) {
                frame->performEdit(mPosY);
            }
        }
        // The recorder gets the snapped position. A mouse that stays still adds no points and so
        // lets the timeout run.
        if (mRecorder != nullptr && mRecorder->isRecording()) {
            mRecorder->addPoint(x, y);
        }
        setDirty(true);
    }

    float weights[4] = {};
    // With no button or modifier held, and off the dot, the readout previews the weights a click
    // here would give before rotation. In other cases it shows the effect's current weights.
    const bool hovering = (buttons & (kLButton | kMButton | kRButton | kModifierBits)) == 0;
    const bool overDot = where.x >= mDotRect.left && where.x <= mDotRect.right && where.y >= mDotRect.top &&
                         where.y <= mDotRect.bottom;
    if (hovering && mMixActive && !overDot) {
        const float x = clamp01(float((where.x - mPad.left) / w));
        const float y = clamp01(float(1.0 - (where.y - mPad.top) / h));
        weightsAt(x, y, weights);
    } else if (mEffect != nullptr) {
        for (int k = 0; k < 4; ++k) {
            weights[k] = mEffect->getMorphWeight(k);
        }
    }
    if (CFrame* frame = getFrame()) {
        char text[128];
        std::snprintf(text, sizeof text, "Mix: 1: %.1f%%, 2: %.1f%%, 3: %.1f%%, 4: %.1f%%",
                      weights[0] * 100.0f, weights[1] * 100.0f, weights[2] * 100.0f, weights[3] * 100.0f);
        frame->setDataReadOutText(text);
    }
    return kMouseDownCaptured;
}

int64_t CMorphController::onMouseUp(const CPoint&, int64_t)
{
    // Ends the edits only if onMouseDown began them, so each beginEdit gets its endEdit.
    if (mEditing) {
        if (CFrame* frame = getFrame()) {
            frame->endEdit(mPosX);
            frame->endEdit(mPosY);
        }
        mEditing = false;
        setDirty(true);
    }
    mDragging = false;
    return kMouseDownCaptured;
}

int64_t CMorphController::onMouseExited(const CPoint&, int64_t)
{
    // A drag may leave the pad and still be changing values, so its readout stays.
    if (!mDragging) {
        if (CFrame* frame = getFrame()) {
            frame->setDataReadOutText("");
        }
    }
    return kMouseDownCaptured;
}

}   // namespace Prismel
