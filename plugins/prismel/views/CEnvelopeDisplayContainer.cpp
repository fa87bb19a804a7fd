// The envelope page: tabs, curve editors with their grid, snapping and menu, the bottom rows and
// the filter links.
#include "CEnvelopeDisplayContainer.h"

#include "CDrawContext.h"
#include "CFXFEQ1.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "ParameterValueText.h"
#include "PrismelPopupMenu.h"
#include "PrismelSyncTimes.h"
#include "PrismelViewMessages.h"
#include "libFXPingPongEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Meruv;

namespace Prismel {

// One clipboard shared by all envelope displays, so a curve copied on one page can be pasted on
// another.
CEnvelopeHelper::clipboard_t CEnvelopeHelper::m_clipboard;

namespace {

using ENV_POINT = DSP::CNPointEnvelope::ENV_POINT;

constexpr float kDisplayTimeMs = 1000.0f;
constexpr float kGridUnit = 58.59375f;   // a thirty-second note at 128 bpm in display time
// Two grid units: a beat at 128 bpm lasts 468.75 ms, and a quarter of that is 117.1875.
constexpr float kTimeSnap = 117.1875f;   // a sixteenth note
constexpr float kSnapPixels = 5.0f;
// Upper bound for the loop in drawGridX, in case no line ever passes the right edge.
constexpr int kMaxGridLines = 4096;
// Mouse travel in pixels that takes a bottom row value through its whole normalized range.
constexpr double kDragPixels = 300.0;
const char* const kItemLabels[CEnvelopeBottomMenu::kItems] = {
    "LFP", "HPF", "Sweep", "Mph.X", "Mph.Y", "M.Rot.", "M.Spd.", "Enabled", "Speed", "Offset"};
const char* const kTabLabels[4] = {"Envelope 1", "Envelope 2", "Envelope 3", "Envelope 4"};

CRect box(double left, double top, double width, double height)
{
    return CRect(left, top, left + width, top + height);
}

// Moves the edges to pixel centres, inside the given box, so thin outlines fall on whole pixels:
// edges at 365 and 417 become 365.5 and 416.5.
CRect halfPixels(const CRect& rect)
{
    return CRect(std::floor(rect.left) + 0.5, std::floor(rect.top) + 0.5, std::floor(rect.right) - 0.5,
                 std::floor(rect.bottom) - 0.5);
}

bool inside(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

CColor fadedBy(CColor colour, float fade)
{
    colour.alpha = uint8_t(float(colour.alpha) * fade);
    return colour;
}

// The points of an envelope, copied under its lock.
std::vector<ENV_POINT> pointsOf(DSP::CNPointEnvelope& envelope)
{
    // Held until the function returns, so the count and the points read in the loop belong
    // together. The caller gets copies it can use without the lock.
    DSP::CNPointEnvelope::CLockedPoints locked(envelope);
    std::vector<ENV_POINT> points;
    for (int i = 0; i < envelope.getNumPoints(); ++i) {
        if (const ENV_POINT* point = locked.getPoint(i)) {
            points.push_back(*point);
        }
    }
    return points;
}

// Shows a parameter's text in the frame's readout. A null parameter sends the empty buffer, which
// clears the readout.
void readout(CFrame* frame, Tarsis::ParameterProperty* parameter)
{
    if (frame == nullptr) {
        return;
    }
    char text[256] = {};
    if (parameter != nullptr) {
        Tarsis::renderPropertyText(parameter, text, false, true, true);
    }
    frame->setDataReadOutText(text);
}

}   // namespace

// -- Curve editor -----------------------------------------------------------------------------

CEnvelopeDisplay::CEnvelopeDisplay(const CRect& size, CFXFEQ1* effect, int envelope)
    : Meruv_NPointEnvelopeDisplay(size, &effect->getEnvelope(envelope).envelope, nullptr, false),
      mEffect(effect), mPingPong(&effect->getEnvelope(envelope).envelope), mEnvelopeIndex(envelope)
{
    mTempoSync = true;
    mFillUnderCurve = true;
    mShadowWidth = 0.0f;
    mShadowColor = kDisplayColor3;
    // The view edits its own points, so they are first filled from the DSP envelope. The effect
    // must not be null: the initializers above already use it.
    loadEnvelopePointsFromDSPEnvelope();
    preCalculateDraw(0);
    setTempo(effect->getTempo());
    mSpeed = effect->getParameterProperty(envelopeFirstRow(envelope) + kEnvelopeSpeed);
    if (mSpeed != nullptr) {
        mSpeed->AddListener(this, true);
    }
    setDisplayTime(kDisplayTimeMs);
}

CEnvelopeDisplay::~CEnvelopeDisplay()
{
    // The parameter belongs to the effect and may outlive this view, so it must not keep a pointer
    // to it.
    if (mSpeed != nullptr) {
        mSpeed->ForgetListener(this);
    }
}

// Ignores the requested time: the axis stays at 1000 ms whatever the tempo or speed. A change of
// speed shows in the grid labels instead, through mLengthFactor.
void CEnvelopeDisplay::setDisplayTime(float)
{
    Meruv_NPointEnvelopeDisplay::setDisplayTime(kDisplayTimeMs);
    preCalculateDraw(1);
}

// The speed parameter holds an index into the sync time table. The entry's length in bars times 4
// becomes the factor for the grid labels: half a bar gives 2, two bars give 8. A missing parameter
// or an index outside the table counts as one bar, so the factor is 4.
void CEnvelopeDisplay::takeSpeed()
{
    const int index = mSpeed != nullptr ? mSpeed->getCurrentValue_asINT() : -1;
    const libFX::SyncTimeHelper::beat_info_t* entry =
        index >= 0 && index < gSyncTimesRef->getCount() ? gSyncTimesRef->getEntry(index) : nullptr;
    mLengthFactor = float(entry != nullptr ? entry->bars : 1.0) * 4.0f;
    setDisplayTime(kDisplayTimeMs);
    loadEnvelopePointsFromDSPEnvelope();
}

void CEnvelopeDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr || parameter != mSpeed) {
        Meruv_NPointEnvelopeDisplay::parameterChanged(parameter);
        return;
    }
    // takeSpeed rebuilds the view's points, so it has to run on the owner thread. Other threads
    // only post the change, and applyPostedChanges picks it up later.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    takeSpeed();
    setDirty(true);
}

void CEnvelopeDisplay::applyPostedChanges()
{
    Meruv_NPointEnvelopeDisplay::applyPostedChanges();
    // Reads the parameter's current value and not a posted one, so several changes in a row end
    // with the latest speed.
    takeSpeed();
}

// Copies the DSP envelope's playing position into the view. It has to be called repeatedly for the
// marker to move, and a hidden view skips the work.
void CEnvelopeDisplay::updateEnvelopeState()
{
    if (!isVisible() || mEnvelope == nullptr) {
        return;
    }
    int index = 0;
    float fraction = 0.0f;
    mEnvelope->getCurrentPosition(index, fraction);
    setEnvelopePosition(index, fraction);
}

int64_t CEnvelopeDisplay::notify(CBaseObject* sender, const char* message)
{
    if (message == kEnvelopeChanged) {
        // The DSP envelope was changed elsewhere, so the view's copy of the points is out of date
        // and is read again.
        loadEnvelopePointsFromDSPEnvelope();
        setDirty(true);
    }
    return Meruv_NPointEnvelopeDisplay::notify(sender, message);
}

void CEnvelopeDisplay::handlePointTimeChange(CEnvelopePoint* point, float& time)
{
    // Adjusts the time before the base class handles it, so the base works with the snapped value.
    // The grid is a sixteenth note and the reach 5 pixels.
    snapSegmentEnd(point, time, kTimeSnap, kSnapPixels);
    Meruv_NPointEnvelopeDisplay::handlePointTimeChange(point, time);
}

// Presses on a point or curve go to the base class, apart from the right presses filtered out
// below. Elsewhere a right press opens the edit menu, and other presses are taken without any
// effect.
int64_t CEnvelopeDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    PointTypes type = kHitNothing;
    CEnvelopePoint* point = getEnvelopePointFromCPoint(where, type);
    const bool right = (buttons & kRButton) != 0;
    if (point != nullptr && (type == kHitPoint || type == kHitCurve)) {
        // A right press does nothing while the envelope has two points or fewer, or on a point
        // that carries only a level.
        if (right && (mPoints.size() <= 2 || point->kind == kPointLevelOnly)) {
            return kMouseDownCaptured;
        }
        return Meruv_NPointEnvelopeDisplay::onMouseDown(where, buttons);
    }
    if (!right || mEffect == nullptr || mFrame == nullptr) {
        return kMouseDownCaptured;
    }
    const CPoint at = mFrame->getLastMousePosition();
    // A rectangle without size at the mouse position, so the menu opens where the click was.
    auto* menu = new COptionMenu(CRect(at.x, at.y, at.x, at.y), nullptr, 0);
    menu->addEntry("Copy");
    // Greyed out until something has been copied. pasteEnvelope checks the same flag again.
    menu->addEntry("Paste", -1, CEnvelopeHelper::m_clipboard.valid ? 0L : long(CMenuItem::kDisabled));
    menu->addSeparator();
    menu->addEntry("Invert");
    menu->addEntry("Reverse");
    menu->addSeparator();
    menu->addEntry("Reset");
    menu->setFrame(mFrame);
    long choice = -1;
    if (menu->popUp()) {
        menu->getLastItemMenu(choice);
    }
    mFrame->setFocusView(nullptr);
    menu->forget();
    // Separators count as entries: Copy is 0, Paste 1, a separator 2, Invert 3, Reverse 4, a
    // separator 5 and Reset 6. Adding or moving an entry shifts these numbers. A dismissed menu
    // leaves -1, which matches no case.
    switch (choice) {
    case 0:
        copyEnvelope();
        break;
    case 1:
        pasteEnvelope();
        break;
    case 3:
        invertEnvelope();
        break;
    case 4:
        reverseEnvelope();
        break;
    case 6:
        resetEnvelope();
        break;
    default:
        break;
    }
    return kMouseDownCaptured;
}

void CEnvelopeDisplay::copyEnvelope()
{
    CEnvelopeHelper::clipboard_t& clipboard = CEnvelopeHelper::m_clipboard;
    std::memset(clipboard.name, 0, sizeof clipboard.name);
    clipboard.valid = 1;
    clipboard.startLevel = mPingPong->getStartLevel();
    // Copies of the points, so later edits of this envelope don't change the clipboard.
    clipboard.points = pointsOf(*mPingPong);
}

void CEnvelopeDisplay::pasteEnvelope()
{
    const CEnvelopeHelper::clipboard_t& clipboard = CEnvelopeHelper::m_clipboard;
    if (!clipboard.valid) {
        return;
    }
    // Updating is switched off while the curve is taken apart and rebuilt, and must be switched on
    // again afterwards. The view reloads only once the envelope is complete.
    mPingPong->setUpdateState(false);
    mPingPong->setStartLevel(clipboard.startLevel, true);
    mPingPong->clearPoints();
    for (const ENV_POINT& point : clipboard.points) {
        mPingPong->addPoint(-1, point);
    }
    mPingPong->setUpdateState(true);
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

// Mirrors the curve around level 0.5: a level of 0.2 becomes 0.8. The start level is kept apart
// from the points and has to be flipped with them. Times and curve values stay as they are.
void CEnvelopeDisplay::invertEnvelope()
{
    {
        DSP::CNPointEnvelope::CLockedPoints locked(*mPingPong);
        mPingPong->setStartLevel(1.0f - mPingPong->getStartLevel(), true);
        for (int i = 0; i < mPingPong->getNumPoints(); ++i) {
            if (ENV_POINT* point = locked.getPoint(i)) {
                point->level = 1.0f - point->level;
            }
        }
        // Still under the lock, so the levels and what is derived from them change together. The
        // block ends before the view reloads its points.
        mPingPong->updatePoints();
    }
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

// Plays the curve backwards with the same total length. Start 1.0 with points (level 0.5, 100 ms,
// curve 0.2) and (level 0, 300 ms, curve -0.4) becomes start 0 with points (0.5, 300 ms, 0.4) and
// (1.0, 100 ms, -0.2).
void CEnvelopeDisplay::reverseEnvelope()
{
    // Records in reverse order, then one that holds only the old start level; new point i takes its
    // level from record i and its time and negated curve from record i - 1.
    std::vector<ENV_POINT> records = pointsOf(*mPingPong);
    std::reverse(records.begin(), records.end());
    ENV_POINT start{};
    start.level = mPingPong->getStartLevel();
    // Because of this record the list is never empty, so records[0] below exists even for an
    // envelope without points. Such an envelope just gets its own start level back.
    records.push_back(start);
    mPingPong->setUpdateState(false);
    mPingPong->clearPoints();
    mPingPong->setStartLevel(records[0].level, true);
    for (size_t i = 1; i < records.size(); ++i) {
        ENV_POINT point = records[i];
        point.timeMs = records[i - 1].timeMs;
        point.curve = -records[i - 1].curve;
        mPingPong->addPoint(-1, point);
    }
    mPingPong->setUpdateState(true);
    mPingPong->updatePoints();
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

// Back to one segment that starts at level 1 and lasts 1000 ms, the whole display time. The
// point's other fields keep their value-initialized defaults.
void CEnvelopeDisplay::resetEnvelope()
{
    mPingPong->setUpdateState(false);
    mPingPong->setStartLevel(1.0f, true);
    mPingPong->clearPoints();
    ENV_POINT point{};
    point.timeMs = 1000.0;
    mPingPong->addPoint(0, point);
    mPingPong->setUpdateState(true);
    loadEnvelopePointsFromDSPEnvelope();
    setDirty(true);
}

// Draws the vertical grid lines and their labels. The distance between lines doubles when they get
// too close, and every other line fades out before that happens, so zooming shows no jump.
void CEnvelopeDisplay::drawGridX(CDrawContext* context, CRect& r)
{
    CRect saved;
    context->getClipRect(saved);
    // Twelve pixels more at the bottom make room for the labels, but never beyond the clip that
    // was set before.
    context->setClipRect(CRect(r.left, r.top, r.right, r.bottom + 12.0).bound(saved));
    const float x0 = convertTimeToX(nullptr, mScrollTime);
    int step = 1;
    float reference = 60.0f;
    float pixels = convertTimeToX(nullptr, kGridUnit) - convertTimeToX(nullptr, 0.0f);
    // From 60 pixels per unit on, each unit gets a line. Below that the step doubles at least
    // once, until lines are 15 pixels or more apart: 5 pixels per unit give step 4 and a spacing
    // of 20. The limit on step ends the loop when the spacing can't grow.
    if (pixels < 60.0f) {
        reference = 15.0f;
        do {
            step *= 2;
            pixels = convertTimeToX(nullptr, step * kGridUnit) - convertTimeToX(nullptr, 0.0f);
        } while (pixels < 15.0f && step < (1 << 24));
    }
    // 0 at the reference spacing, 1 at twice that and above. With a spacing of 18 and a reference
    // of 15 the fade is 0.2. At 15 the odd-numbered lines have vanished, just before the doubled
    // step drops them.
    const float fade = std::clamp((pixels - reference) / reference, 0.0f, 1.0f);
    context->setFont(kNormalFont, 9.0, 0);
    // A drawing area without width shows no time: no line would ever pass its right edge.
    if (r.width() > 0.0 && pixels > 0.0f) {
        char text[32];
        for (int k = 0; k < kMaxGridLines; ++k) {
            const float x = convertTimeToX(nullptr, float((k + 1) * step) * kGridUnit);
            // Distance from the left edge with scrolling taken into account, rounded down to a
            // whole pixel. It is negative for lines scrolled out to the left, which the clip
            // hides.
            const double offset = std::floor(double(x - x0));
            // k counts from 0, so an even k is an odd-numbered line, one that the next doubling of
            // the step removes.
            const float alpha = k % 2 == 0 ? fade : 1.0f;
            const double lineX = r.left + offset;
            // The step cancels out: each fourth line is the thick one at any zoom.
            context->setLineWidth(((k + 1) * step) % (4 * step) == 0 ? 1.5 : 0.5);
            context->setFrameColor(fadedBy(kDisplayColor3, alpha));
            context->setFontColor(fadedBy(kDisplayTextColorDARK, alpha));
            context->line(lineX, r.top + 1.0, lineX, r.bottom - 1.0);
            beatGridLabel(k + 1, mLengthFactor, text);
            const double half = (context->getStringWidth(text) + 10.0) / 2.0;
            context->drawString(
                text, CRect(lineX - half, mInnerRect.bottom, lineX + half, mInnerRect.bottom + 12.0));
            // Tested after drawing, because the label of the first line past the right edge is
            // centred on it and may still reach into view.
            if (offset > r.width()) {
                break;
            }
        }
    }
    context->setClipRect(saved);
}

// -- Bottom row -------------------------------------------------------------------------------

CEnvelopeBottomMenu::CEnvelopeBottomMenu(const CRect& size, CFXFEQ1* effect, int envelope)
    : CView(size), mEnvelope(envelope)
{
    const int first = envelopeFirstRow(envelope);
    const double top = size.top;
    const double o = 25.0;
    // The seven dials follow the envelope's first rows in parameter order. Rectangles are in the
    // parent's coordinates, but x leaves out size.left, so the row has to start at the parent's
    // left edge.
    for (int j = 0; j < 7; ++j) {
        mItems[j] = item_t{0,
                           j,
                           box(29 + 60.0 * j, top + o + 6, 31, 8),
                           box(29 + 60.0 * j, top + o + 15, 31, 8),
                           box(9 + 60.0 * j, top + o + 7, 13, 13),
                           kItemLabels[j],
                           effect->getParameterProperty(first + j)};
    }
    // Three buttons placed from the right: with a width of 420, Enabled starts at 365, Speed at
    // 305 and Offset at 245. Offset has kind 1, which makes its drag horizontal.
    for (int j = 7; j < kItems; ++j) {
        const int k = j - 7;
        mItems[j] = item_t{j == 9 ? 1 : 0,
                           j,
                           CRect(),
                           CRect(),
                           box(size.width() - (k + 1) * 60.0 + 5.0, top + 2.0, 52, 13),
                           kItemLabels[j],
                           effect->getParameterProperty(first + kSourceEnable + k)};
    }
}

bool CEnvelopeBottomMenu::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CEnvelopeBottomMenu") == 0 || CView::isTypeOf(name);
}

void CEnvelopeBottomMenu::draw(CDrawContext* context)
{
    for (const item_t& item : mItems) {
        Tarsis::ParameterProperty* parameter = item.parameter;
        // An item without a parameter isn't drawn, and onMouseDown starts no edit for it.
        if (parameter == nullptr) {
            continue;
        }
        char text[256];
        parameter->getStringFromValue(parameter->getCurrentValue(), text, 5);
        if (item.index < 7) {
            drawDisplayDial_typeFromCenter(context, item.controlRect, parameter->getCurrentValue_normalized(),
                                           6.0f, 4.0f);
            context->setFont(kNormalFont, 9, 0);
            context->setFontColor(kDisplayColor4);
            context->drawString(item.label, item.labelRect);
            context->drawString(text, item.valueRect);
        } else if (item.index == 7) {
            drawRoundLabelButton(context, halfPixels(item.controlRect), "Enabled",
                                 parameter->getCurrentValue_asBOOL(), mHovered == 7, true);
        } else if (item.index == 8) {
            drawRoundLabelButton(context, halfPixels(item.controlRect), text, mPressed, mHovered == 8, true);
        } else {
            drawRoundLabelButton(context, halfPixels(item.controlRect), text, false, mHovered == 9, true);
            const CRect& c = item.controlRect;
            context->setFont(kNormalFont, 9, 0);
            context->setFontColor(kDisplayColor4);
            context->drawString("Offset", CRect(c.left + 4.0 - c.width(), c.top, c.left + 4.0, c.bottom));
            const float v = parameter->getCurrentValue();
            // The bar grows from the left edge for positive values and from the right edge for
            // negative ones. At 0.25 and a width of 52 it covers 13 pixels, 9 after the inset.
            // Tiny values still get one pixel, and zero draws no bar.
            if (v != 0.0f) {
                CRect bar = v > 0.0f ? CRect(c.left, c.top, c.left + v * c.width(), c.bottom)
                                     : CRect(c.right + v * c.width(), c.top, c.right, c.bottom);
                bar = CRect(bar.left + 2.0, bar.top + 2.0, bar.right - 2.0, bar.bottom - 2.0);
                if (bar.width() < 1.0) {
                    bar.right = bar.left + 1.0;
                }
                context->setFillColor(v > 0.0f ? CColor{0, 155, 0, 40} : CColor{155, 0, 0, 40});
                context->drawRoundRect(bar, 2.0f, kDrawFilled);
            }
        }
    }
    setDirty(false);
}

// Expects the point in the parent's coordinates, like the rectangles. It can return an item whose
// parameter is null, so callers that edit have to check.
int CEnvelopeBottomMenu::itemAt(const CPoint& where) const
{
    for (int i = 0; i < kItems; ++i) {
        if (inside(mItems[i].controlRect, where)) {
            return i;
        }
    }
    return -1;
}

void CEnvelopeBottomMenu::showReadout(int item)
{
    readout(getFrame(), item >= 0 ? mItems[item].parameter : nullptr);
}

int64_t CEnvelopeBottomMenu::onMouseDown(const CPoint& where, int64_t buttons)
{
    const int index = itemAt(where);
    CFrame* frame = getFrame();
    Tarsis::ParameterProperty* parameter = index >= 0 ? mItems[index].parameter : nullptr;
    const int64_t pressed = buttons & (kLButton | kMButton | kRButton);
    if (parameter != nullptr && frame != nullptr) {
        // The middle button alone, or the left one with Shift, restores the default. The edit is
        // opened and closed here, so no capture is needed.
        if (pressed == kMButton || (pressed == kLButton && (buttons & kShift) != 0)) {
            frame->beginEdit(parameter);
            parameter->setValueToDefault();
            frame->performEdit(parameter);
            setDirty(true);
            frame->endEdit(parameter);
            mHovered = index;
            showReadout(index);
            return kMouseDownTakenNoCapture;
        }
        if (pressed == kLButton && (buttons & kModifierBits) == 0) {
            if (index == 8) {
                mPressed = true;
                setDirty(true);
                // The item's rectangle is in the parent's coordinates, so the parent converts the
                // corners to the frame's for the menu.
                CPoint topLeft(mItems[8].controlRect.left, mItems[8].controlRect.top);
                CPoint bottomRight(mItems[8].controlRect.right, mItems[8].controlRect.bottom);
                if (CView* parent = getParentView()) {
                    parent->localToFrame(topLeft);
                    parent->localToFrame(bottomRight);
                }
                auto* menu =
                    new COptionMenu(CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y), nullptr, 0);
                // Entries are added in table order, so the chosen position is the table index, the
                // value the speed parameter holds.
                for (int i = 0; i < gSyncTimesRef->getCount(); ++i) {
                    menu->addEntry(gSyncTimesRef->getEntry(i)->name);
                }
                menu->setNbItemsPerColumn(gSyncTimesRef->getCount() / 3);
                menu->setFrame(frame);
                long choice = -1;
                if (menu->popUp()) {
                    menu->getLastItemMenu(choice);
                }
                // A dismissed menu leaves -1 and opens no edit, so the parameter isn't touched.
                if (choice >= 0) {
                    frame->beginEdit(parameter);
                    parameter->setValue(float(choice));
                    frame->performEdit(parameter);
                    frame->endEdit(parameter);
                }
                frame->setFocusView(nullptr);
                menu->forget();
                // The press isn't captured, so the release is handled by hand to clear mPressed.
                // mDragged is still negative here, so endEdit isn't called a second time.
                onMouseUp(where, 0);
                return kMouseDownTakenNoCapture;
            }
            if (index == 7) {
                frame->beginEdit(parameter);
                parameter->setValue(parameter->getCurrentValue_asBOOL() ? 0.0f : 1.0f);
                frame->performEdit(parameter);
                frame->endEdit(parameter);
                onMouseUp(where, 0);
                return kMouseDownTakenNoCapture;
            }
            // The remaining items start a drag. Its edit is opened here and stays open until
            // onMouseUp, and the start value is stored so that each move is measured from the
            // press.
            mDragStart = float(mItems[index].kind == 0 ? where.y : where.x);
            mStartValue = parameter->getCurrentValue_normalized();
            mDragged = index;
            frame->beginEdit(parameter);
            mLastPoint = where;
        }
    }
    // Sets the cursor for the press. The value can't move yet, because the point equals mLastPoint
    // when a drag has just begun.
    return onMouseMoved(where, buttons);
}

int64_t CEnvelopeBottomMenu::onMouseMoved(const CPoint& where, int64_t buttons)
{
    CFrame* frame = getFrame();
    if ((buttons & (kLButton | kMButton | kRButton)) != 0) {
        if (frame != nullptr) {
            if (mDragged < 0 || mDragged == 7 || mDragged == 8) {
                frame->setCursor(kCursorDefault);
            } else {
                frame->setCursor(mItems[mDragged].kind == 1 ? kCursorHSize : kCursorVSize);
            }
        }
        if ((buttons & kLButton) != 0 && mDragged >= 0 && where != mLastPoint) {
            mLastPoint = where;
            const item_t& item = mItems[mDragged];
            // The sign is chosen so that up, or right for a horizontal item, raises the value.
            // From 0.5, 60 pixels up make moved -60 and the value 0.7.
            const double moved = item.kind == 0 ? where.y - mDragStart : mDragStart - where.x;
            const float value = std::clamp(float(mStartValue - moved / kDragPixels), 0.0f, 1.0f);
            // mDragged is set only for an item with a parameter, so no null check is needed here.
            item.parameter->setValue_Normalized(value);
            if (frame != nullptr) {
                frame->performEdit(item.parameter);
            }
            showReadout(mDragged);
            setDirty(true);
        }
    } else {
        mHovered = itemAt(where);
        showReadout(mDragged >= 0 ? mDragged : mHovered);
        setDirty(true);
    }
    return kMouseDownCaptured;
}

int64_t CEnvelopeBottomMenu::onMouseUp(const CPoint&, int64_t)
{
    mPressed = false;
    // Closes the edit that onMouseDown opened. Resetting mDragged keeps a second release from
    // closing it again.
    if (mDragged >= 0) {
        if (CFrame* frame = getFrame()) {
            frame->endEdit(mItems[mDragged].parameter);
        }
        mDragged = -1;
    }
    showReadout(mHovered);
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CEnvelopeBottomMenu::onMouseExited(const CPoint&, int64_t)
{
    mHovered = -1;
    // During a drag the readout keeps showing the dragged item. Otherwise mDragged is -1 and the
    // readout is cleared.
    showReadout(mDragged);
    setDirty(true);
    return kMouseDownCaptured;
}

// -- Links ------------------------------------------------------------------------------------

CEnvelopeFFTLinkView::CEnvelopeFFTLinkView(const CRect& size, CFXFEQ1* effect, int envelope)
    : CFilterLinkView(size, effect->getEnvelope(envelope).links)
{
    // Four equal cells with a gap of 2 pixels: a width of 190 gives steps of 47.5 and cells 45.5
    // wide.
    const double cell = size.width() / 4.0;
    for (int k = 0; k < 4; ++k) {
        mCells[k] = box(size.left + k * cell, size.top, cell - 2.0, size.height());
        std::snprintf(mTexts[k], sizeof mTexts[k], "FFT %i", k + 1);
    }
}

// -- Tabs -------------------------------------------------------------------------------------

CEnvelopesTopMenu::CEnvelopesTopMenu(const CRect& size, CFXFEQ1* effect) : CView(size), mEffect(effect)
{
    // Four tabs with three gaps of 4 pixels, which is the 12 taken off. A width of 420 gives tabs
    // of 102 at steps of 106.
    const int width = int(size.width() - 12.0) / 4;
    for (int i = 0; i < 4; ++i) {
        mTabs[i] =
            tab_t{i, halfPixels(box(size.left + i * (width + 4), size.top + 2.0, width, size.height() - 5.0)),
                  kTabLabels[i]};
    }
}

bool CEnvelopesTopMenu::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CEnvelopesTopMenu") == 0 || CView::isTypeOf(name);
}

void CEnvelopesTopMenu::draw(CDrawContext* context)
{
    for (const tab_t& tab : mTabs) {
        drawRoundLabelButton(context, tab.rect, tab.label, tab.index == mActive, tab.index == mHover, true);
    }
    context->line(mSize.left, mSize.bottom - 0.5, mSize.right, mSize.bottom - 0.5);
    setDirty(false);
}

// Makes the pages match the page number in the edit state. A number outside 0 .. 3 highlights no
// tab and hides all pages. Pages not yet registered are skipped.
void CEnvelopesTopMenu::applyPages()
{
    const int shown = mEffect->getEditState()->envelopePage.load();
    // The highlighted tab is the page shown.
    mActive = shown >= 0 && shown < 4 ? shown : -1;
    for (int i = 0; i < 4; ++i) {
        if (mPages[i] != nullptr) {
            mPages[i]->setVisible(i == shown);
        }
    }
}

void CEnvelopesTopMenu::setVisible(bool visible)
{
    CView::setVisible(visible);
    // The stored page may have changed since the bar was last shown, so it is read again.
    applyPages();
    setDirty(true);
}

int64_t CEnvelopesTopMenu::onMouseDown(const CPoint& where, int64_t)
{
    mActive = -1;
    for (const tab_t& tab : mTabs) {
        if (inside(tab.rect, where)) {
            mActive = tab.index;
            // Stored first, because applyPages reads the page back from the edit state.
            mEffect->getEditState()->envelopePage.store(tab.index);
            applyPages();
            break;
        }
    }
    setDirty(true);
    return kMouseDownTakenNoCapture;
}

int64_t CEnvelopesTopMenu::onMouseMoved(const CPoint& where, int64_t)
{
    int hover = -1;
    for (const tab_t& tab : mTabs) {
        if (inside(tab.rect, where)) {
            hover = tab.index;
            break;
        }
    }
    // Redraws only when the mouse enters another tab or leaves one, not on every move.
    if (hover != mHover) {
        mHover = hover;
        setDirty(true);
    }
    return kMouseDownCaptured;
}

int64_t CEnvelopesTopMenu::onMouseExited(const CPoint&, int64_t)
{
    mHover = -1;
    setDirty(true);
    return kMouseDownCaptured;
}

int64_t CEnvelopesTopMenu::onMouseUp(const CPoint&, int64_t)
{
    if (CFrame* frame = getFrame()) {
        frame->setCursor(kCursorDefault);
    }
    setDirty(true);
    return kMouseDownCaptured;
}

// -- Page -------------------------------------------------------------------------------------

CEnvelopeDisplayContainer::CEnvelopeDisplayContainer(const CRect& size) : CViewContainer(size, nullptr)
{
    setTransparency(true);
}

// Called from outside to move the position markers. Each display decides for itself whether it is
// visible and needs the work.
void CEnvelopeDisplayContainer::updateEnvelopeState()
{
    for (CEnvelopeDisplay* display : mDisplays) {
        if (display != nullptr) {
            display->updateEnvelopeState();
        }
    }
}

// Builds the four pages, each with a curve editor, a bottom row and filter links, and places them
// below the tab bar. Children are positioned relative to their page, and the effect must not be
// null.
CEnvelopeDisplayContainer* createEnvelopeContainer(CFXFEQ1* effect)
{
    auto* container = new CEnvelopeDisplayContainer(box(140, 66, 420, 229));
    auto* tabs = new CEnvelopesTopMenu(box(0, 0, 420, 20), effect);
    container->mTabs = tabs;
    for (int e = 0; e < kNumEnvelopes; ++e) {
        auto* page = new CViewContainer(box(0, 21, 420, 208), nullptr);
        page->setTransparency(true);
        container->addView(page);
        auto* display = new CEnvelopeDisplay(box(0, 0, 420, 148), effect, e);
        page->addView(display);
        auto* bottom = new CEnvelopeBottomMenu(CRect(0, 153, 420, 208), effect, e);
        page->addView(bottom);
        // Lies over the top 16 pixels of the bottom row. The links end at x = 200 and the row's
        // first button starts at 245, so their click areas don't meet.
        auto* links = new CEnvelopeFFTLinkView(box(10, 153, 190, 16), effect, e);
        page->addView(links);
        tabs->setPage(e, page);
        // The container keeps direct pointers, so updateEnvelopeState can reach the displays
        // without searching the view tree.
        container->mDisplays[e] = display;
        container->mBottomMenus[e] = bottom;
        container->mLinkViews[e] = links;
        container->mPages[e] = page;
    }
    container->addView(tabs);
    // Has to wait until setPage has registered all pages, or one added later would keep its own
    // visibility and show together with the chosen page.
    tabs->applyPages();
    tabs->setDirty(true);
    return container;
}

}   // namespace Prismel
