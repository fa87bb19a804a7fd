// CFXHalloraDisplay: the impulse of the private engine, the floor, taps, tail and handles, and the
// mouse editing of pre-delay, decay, size and gain.
#include "CFXHalloraDisplay.h"

#include "CDrawContext.h"
#include "CFXHallora.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "DisplayColors.h"
#include "DisplayDrawingHelpers.h"
#include "HalloraSyncTimes.h"
#include "MouseEvents.h"
#include "ParameterProperty.h"
#include "Verb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Meruv;

namespace Hallora {
namespace {

// The parameter rows of the slots, in slot order.
constexpr int kSlotRows[CFXHalloraDisplay::kSlotCount] = {
    kPreDelay, kPreDelaySynced, kPreDelaySync, kDecay, kSize,    kDiffusion,
    kERMix,    kDamping,        kModulation,   kMix,   kMixMode, kWetGain};

constexpr CColor kRightTapColor = {0, 255, 0, 200};
constexpr CColor kLeftTapColor = {255, 0, 0, 200};
// The middle depth of the picture. Front and back lie at 5.5 minus and plus 5.5 times the room
// size: 0 and 11 for size 1, both at 5.5 for size 0.
constexpr double kDepthStep = 5.5;
// How far the floor's back edge is shifted to the right. The axis is shortened by the same amount,
// so that edge still ends inside the graph.
constexpr double kBackInset = 55.0;
constexpr double kFloorRise = 33.0;
// Pointer travel, in pixels, that covers size 0 to 1.
constexpr double kSizeDragHeight = 16.5;

struct AxisMark
{
    double seconds;
    const char* label;
};
constexpr AxisMark kAxisMarks[] = {{0.0, "0s"}, {0.1, "0.1s"}, {0.25, "0.25s"}, {0.5, "0.5s"}, {1.0, "1s"},
                                   {2.0, "2s"}, {5.0, "5s"},   {10.0, "10s"},   {19.0, "19s"}};

// An empty rectangle contains nothing; without that test the inclusive comparison would still
// accept its corner point.
bool insideInclusive(const CRect& rect, const CPoint& point)
{
    return !rect.isEmpty() && point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
           point.y <= rect.bottom;
}

// Edges on half pixels let a line of width 1 fill one pixel row instead of straddling two: 10 to
// 100 becomes 10.5 to 99.5.
CRect snapped(const CRect& rect)
{
    return CRect(std::floor(rect.left) + 0.5, std::floor(rect.top) + 0.5, std::floor(rect.right) - 0.5,
                 std::floor(rect.bottom) - 0.5);
}

// Moves a point on the front plane into the picture along the depth direction; depth 0 leaves it
// where it is.
CPoint shifted(const CPoint& point, double depth)
{
    return CPoint(point.x + CFXHalloraDisplay::kDepthX * depth, point.y + CFXHalloraDisplay::kDepthY * depth);
}

void drawLine(CDrawContext* context, const CPoint& a, const CPoint& b)
{
    context->line(a.x, a.y, b.x, b.y);
}

// Replaces infinities and NaN before a value is clamped or cast, because casting NaN to int is
// undefined.
float finiteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

}   // namespace

// The impulse buffers have to exist before computeImpulse writes to them. Registration comes last,
// because AddListener can call parameterChanged straight away and that stores into the members.
CFXHalloraDisplay::CFXHalloraDisplay(const CRect& size, CFXHallora* effect)
    : CView(size), mEffect(effect), mEngine(std::make_unique<Verb>())
{
    for (auto& buffer : mImpulse)
        buffer = std::make_unique<float[]>(kBufferLength);
    // The engine of the picture: every setting that does not shape the early reflections neutral.
    mEngine->setDamp(0.0f);
    mEngine->setDecay(0.0f);
    mEngine->setDiffusion(1.0f);
    mEngine->setEarly(1.0f, false);
    mEngine->setHighcut(1.0f);
    mEngine->setLate(0.0f);
    mEngine->setLowcut(0.0f);
    mEngine->setMix(1.0f);
    mEngine->setMod(0.0f);
    mEngine->setPredelay(0.0f);
    mEngine->setSize(1.0f);
    mEngine->setWidth(1.0f);
    mEngine->mute();
    computeImpulse();
    mImpulseStale = true;   // the registration below records the effect's room

    // The deeper margin at the bottom leaves room for the axis labels and the handle labels under
    // the floor.
    CRect graph(size.left + 5.0, size.top + 5.0, size.right - 5.0, size.bottom - 23.0);
    mGraph = snapped(graph);
    mX0 = mGraph.left;
    mY0 = mGraph.bottom;
    mAxisWidth = mGraph.right - kBackInset - mGraph.left;
    registerProperties();
}

CFXHalloraDisplay::CFXHalloraDisplay(const CFXHalloraDisplay& other)
    : CView(other), mEffect(other.mEffect), mGraph(other.mGraph), mX0(other.mX0), mY0(other.mY0),
      mAxisWidth(other.mAxisWidth), mSendModeProperty(other.mSendModeProperty),
      mSendMode(other.mSendMode.load()), mPreDelayS(other.mPreDelayS.load()),
      mSyncIndex(other.mSyncIndex.load()), mSync(other.mSync.load()), mDecayS(other.mDecayS.load()),
      mRoomSize(other.mRoomSize.load()), mDiffusion(other.mDiffusion.load()),
      mEarlyLevel(other.mEarlyLevel.load()), mTailAlpha(other.mTailAlpha.load()),
      mModulation(other.mModulation.load()), mMix(other.mMix.load()), mMixMode(other.mMixMode.load()),
      mImpulseStale(true), mEngine(std::make_unique<Verb>()), mHovered(other.mHovered),
      mDragging(other.mDragging), mGainPress(other.mGainPress), mGainAtPress(other.mGainAtPress)
{
    // The copy listens to nothing, but its properties are the source's; its engine is its own, so
    // neither destructor can take the other's away.
    std::copy(std::begin(other.mProperties), std::end(other.mProperties), std::begin(mProperties));
    // The last picture comes along with its taps, in buffers of the copy's own, since a unique_ptr
    // cannot be shared.
    for (int c = 0; c < 2; ++c) {
        mImpulse[c] = std::make_unique<float[]>(kBufferLength);
        std::copy(other.mImpulse[c].get(), other.mImpulse[c].get() + kBufferLength, mImpulse[c].get());
        std::copy(std::begin(other.mTaps[c]), std::end(other.mTaps[c]), std::begin(mTaps[c]));
        mTapCount[c] = other.mTapCount[c];
    }
    std::copy(std::begin(other.mHandles), std::end(other.mHandles), std::begin(mHandles));
    // Its first draw sets the new engine to the recorded room.
}

// Uses the stored property pointers, so the properties have to outlive this view.
CFXHalloraDisplay::~CFXHalloraDisplay()
{
    for (Tarsis::ParameterProperty* property : mProperties) {
        if (property)
            property->ForgetListener(this);
    }
    if (mSendModeProperty)
        mSendModeProperty->ForgetListener(this);
}

bool CFXHalloraDisplay::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CFXHalloraDisplay") == 0 || CView::isTypeOf(name));
}

// Pointers are stored before their AddListener call, because parameterChanged recognises a
// property by comparing it with them; a report that came earlier would match no slot and be lost.
// Without an effect all slots stay as they were and nothing is registered.
void CFXHalloraDisplay::registerProperties()
{
    if (mEffect == nullptr)
        return;
    for (int slot = 0; slot < kSlotCount; ++slot)
        mProperties[slot] = mEffect->getParameterProperty(kSlotRows[slot]);
    for (Tarsis::ParameterProperty* property : mProperties) {
        if (property)
            property->AddListener(this, true);
    }
    mSendModeProperty = mEffect->getSendModeProperty();
    if (mSendModeProperty)
        mSendModeProperty->AddListener(this, true);
}

// setDirty is kept to the main thread; a change reported from elsewhere goes through postDirty.
void CFXHalloraDisplay::requestRedraw()
{
    if (std::this_thread::get_id() == mMainThread)
        setDirty(true);
    else
        postDirty();
}

// Records the value in the atomic that the drawing reads and asks for a redraw. The engine is not
// touched here, since this may run off the main thread: size, diffusion and early mix just mark
// the impulse as stale, and the next draw recomputes it.
void CFXHalloraDisplay::parameterChanged(Tarsis::ParameterProperty* property)
{
    if (property == nullptr)
        return;
    if (property == mSendModeProperty)
        mSendMode.store(property->getCurrentValue() > 0.5f);
    // The send mode property belongs to no slot, so it passes through the switch by the default
    // case and still gets its redraw.
    int slot = -1;
    for (int k = 0; k < kSlotCount && slot < 0; ++k) {
        if (mProperties[k] == property)
            slot = k;
    }
    const float value = property->getCurrentValue();
    const float normalised = property->getCurrentValue_normalized();
    switch (slot) {
    case kPreDelaySlot:
        // The parameter is in milliseconds, the display works in seconds.
        mPreDelayS.store(finiteOr(value, 0.0f) * 0.001f);
        break;
    case kPreDelaySyncedSlot:
        // The 0.02 makes up for a float just below a whole step: 2.99 becomes 3.01 and then 3,
        // where a plain cast would give 2. The clamp keeps the index inside the table of sync
        // steps.
        mSyncIndex.store(std::clamp(int(finiteOr(value, 0.0f) + 0.02f), 0, kSyncStepCount - 1));
        break;
    case kSyncSlot:
        mSync.store(value);
        break;
    case kDecaySlot:
        mDecayS.store(finiteOr(value, 0.0f));
        break;
    case kSizeSlot:
        // The setting is stored before the stale flag. In the other order a draw in between could
        // clear the flag, read the old size and keep an outdated picture.
        mRoomSize.store(normalised);
        mImpulseStale.store(true);
        break;
    case kDiffusionSlot:
        mDiffusion.store(normalised);
        mImpulseStale.store(true);
        break;
    case kERMixSlot:
        // The parameter is the late share, so 0.3 gives an early level of 0.7.
        mEarlyLevel.store(1.0f - std::clamp(finiteOr(value, 0.0f), 0.0f, 1.0f));
        mImpulseStale.store(true);
        break;
    case kDampingSlot:
        // More damping makes the tail fainter: 0 gives 85, 0.5 gives int(57.375) = 57 and 1 gives
        // 29.
        mTailAlpha.store(int(85.0 * ((1.0 - double(std::clamp(normalised, 0.0f, 1.0f))) * 0.65 + 0.35)));
        break;
    case kModulationSlot:
        mModulation.store(normalised);
        break;
    case kMixSlot:
        mMix.store(normalised);
        break;
    case kMixModeSlot:
        mMixMode.store(value);
        break;
    default:
        break;
    }
    requestRedraw();
}

// Maps seconds to the warped axis. drag goes the other way with unwarp, so the two have to stay
// inverse to each other or a handle would jump away from the pointer.
double CFXHalloraDisplay::timeToX(double seconds) const
{
    return mX0 + mAxisWidth * warp(seconds / kAxisSeconds);
}

// A curve that rises fast at small amounts: 0 stays 0, 0.5 gives 4.75 / 5.25, about 0.90, and 1
// gives 1. In the second mix mode the amount is doubled first, so everything from 0.5 upwards
// counts as fully wet.
double CFXHalloraDisplay::wetLevel() const
{
    double x = std::clamp(double(mMix.load()), 0.0, 1.0);
    if (mMixMode.load() > 0.5f)
        x = std::clamp(2.0 * x, 0.0, 1.0);
    return 9.5 * x / (1.0 + 8.5 * x);
}

int CFXHalloraDisplay::getTailAlpha() const
{
    return mTailAlpha.load();
}

// Drawing and dragging both take the pre-delay from here, so they agree in synced and free mode.
// Without an effect the tempo counts as 120.
double CFXHalloraDisplay::preDelaySeconds() const
{
    if (mSync.load() > 0.5f) {
        const float tempo = mEffect ? mEffect->getTempo() : 120.0f;
        return double(getBeatTime_ms(tempo, mSyncIndex.load())) * 0.001;
    }
    return mPreDelayS.load();
}

// A square of 16 by 16 that catches the mouse; drawGain insets it by 4 on each side for the
// visible dial.
CRect CFXHalloraDisplay::gainDialRect() const
{
    return CRect(mSize.right - 130.0, mSize.top + 5.0, mSize.right - 114.0, mSize.top + 21.0);
}

void CFXHalloraDisplay::applyEngineSettings()
{
    mEngine->setSize(mRoomSize.load());
    mEngine->setDiffusion(mDiffusion.load());
    mEngine->setEarly(mEarlyLevel.load(), true);
}

// Sends a single 1.0 through the private engine and collects the samples that stand out as taps.
// It runs in the constructor and from draw, and it works in place, so the buffers hold the
// response afterwards.
void CFXHalloraDisplay::computeImpulse()
{
    // The flag is cleared before the settings are read. A change that arrives meanwhile sets it
    // again, and the next draw repeats the work.
    if (mImpulseStale.exchange(false))
        applyEngineSettings();
    // The new room at once and nothing left of the last impulse.
    mEngine->mute();
    for (int c = 0; c < 2; ++c) {
        std::fill(mImpulse[c].get(), mImpulse[c].get() + kBufferLength, 0.0f);
        mImpulse[c][0] = 1.0f;
    }
    mEngine->process(mImpulse[0].get(), mImpulse[1].get(), kImpulseLength);
    for (int c = 0; c < 2; ++c) {
        mTapCount[c] = 0;
        // Once kMaxTaps is reached the later samples are ignored, so the earliest taps are kept.
        // Each sample above the threshold counts as a tap of its own, even right beside another.
        for (int i = 0; i < kImpulseLength && mTapCount[c] < kMaxTaps; ++i) {
            const float magnitude = std::fabs(mImpulse[c][i]);
            if (magnitude > kTapThreshold)
                mTaps[c][mTapCount[c]++] = {float(i) / Verb::kSampleRate, 2.5f * magnitude};
        }
    }
}

// Drawing

void CFXHalloraDisplay::draw(CDrawContext* context)
{
    // Recomputing here keeps mEngine on the drawing side, and several changes between two frames
    // cost one run.
    if (mImpulseStale.load())
        computeImpulse();
    // Read once, so taps, tail and handles of one frame agree even if the parameter changes
    // meanwhile.
    const double pre = preDelaySeconds();

    context->setLineWidth(1.0);
    context->setFrameColor(kDisplayColor3);
    context->drawRect(snapped(mSize), kDrawStroked);

    // Corners in order around the floor: front left, front right, back right, back left.
    const CPoint floor[] = {CPoint(mX0, mY0), CPoint(mX0 + mAxisWidth, mY0),
                            CPoint(mX0 + mAxisWidth + kBackInset, mY0 - kFloorRise),
                            CPoint(mX0 + kBackInset, mY0 - kFloorRise)};
    context->setFillColor(kDisplayColor1);
    context->setFrameColor(kDisplayColor1);
    context->drawPolygon(floor, 4, kDrawFilledAndStroked, true, true);

    // Later parts cover earlier ones. drawHandles and drawGain also store the rectangles that
    // updateHover tests, so they have to run even if nothing about them looks different.
    drawAxis(context);
    drawTaps(context, kLevelHeight * wetLevel(), pre);
    drawTail(context, pre);
    drawHandles(context, pre);
    drawGain(context);
    CView::setDirty(false);
}

void CFXHalloraDisplay::drawAxis(CDrawContext* context)
{
    context->setFont(kNormalFont, 10.0);
    context->setFontColor(kDisplayColor3);
    context->setFrameColor(kDisplayColor2);
    context->setLineWidth(0.5);
    for (const AxisMark& mark : kAxisMarks) {
        const double u = timeToX(mark.seconds);
        // From the front edge of the floor to the same time on its back edge.
        context->line(u, mY0, u + kBackInset, mY0 - kFloorRise);
        context->drawString(mark.label, CRect(u - 16.0, mY0 - 2.0, u + 16.0, mY0 + 13.0), true, kCenterText);
    }
    CRect legend(mSize.right - 45.0, mSize.top + 1.0, mSize.right, mSize.top + 12.0);
    context->setFontColor(kLeftTapColor);
    context->drawString("ER Left", legend, true, kLeftText);
    legend.offset(0.0, 11.0);
    context->setFontColor(kRightTapColor);
    context->drawString("ER Right", legend, true, kLeftText);
}

void CFXHalloraDisplay::drawTaps(CDrawContext* context, double h, double pre)
{
    const double s = kDepthStep * double(mRoomSize.load());
    const double depths[2] = {kDepthStep - s, kDepthStep + s};   // first list front, second back
    const CColor colours[2] = {kRightTapColor, kLeftTapColor};
    context->setLineWidth(0.5);
    // Back list first, so the front taps end up on top.
    for (int list = 1; list >= 0; --list) {
        context->setFrameColor(colours[list]);
        const double depth = depths[list];
        for (int t = 0; t < mTapCount[list]; ++t) {
            const Tap& tap = mTaps[list][t];
            // Tap times are stretched by 2.5 before the pre-delay is added: a tap at 0.04 s with a
            // pre-delay of 0.1 s stands at 0.2 s on the axis.
            const double x = timeToX(double(tap.time) * 2.5 + pre) + kDepthX * depth;
            const double y = mY0 + kDepthY * depth;
            context->line(x, y, x, y - h * double(tap.level));
        }
    }
}

void CFXHalloraDisplay::drawRippledSlope(CDrawContext* context, const CPoint& a, const CPoint& b)
{
    const double n = b.x - a.x;
    // Written as a negation so that NaN ends up here too, along with vertical and backward lines.
    // It also protects the division by n below.
    if (!(n > 0.0)) {
        drawLine(context, a, b);
        return;
    }
    const double k = (b.y - a.y) / n;
    const double depth = 1.85 * double(mModulation.load());
    context->moveTo(a);
    // One point per pixel, starting at a. The last one can fall short of b by a fraction: a width
    // of 100.4 ends at 100.
    for (double o = 0.0; o <= n; o += 1.0) {
        // The ripple fades in over the first tenth and out over the last, so both ends meet the
        // straight edges. With n = 200 it is at full depth from 20 to 180 and at half depth at
        // 190.
        double taper = 1.0;
        if (o < 0.1 * n)
            taper = o / (0.1 * n);
        else if (o > 0.9 * n)
            taper = 1.0 - (o - n + 0.1 * n) / (0.1 * n);
        context->lineTo(CPoint(a.x + o, a.y + k * o + std::sin(0.45 * o) * depth * taper));
    }
}

// The tail is a wedge between a front and a back triangle: upright at the pre-delay, falling to
// the floor where the decay ends. The room size sets how far apart the triangles stand.
void CFXHalloraDisplay::drawTail(CDrawContext* context, double pre)
{
    const double decay = mDecayS.load();
    const double xa = timeToX(pre);
    const double xb = timeToX(pre + decay);
    // In send mode the mix does not count and the wedge has its full height.
    const double height = kLevelHeight * (mSendMode.load() ? 1.0 : wetLevel());
    const double s = kDepthStep * double(mRoomSize.load());
    const double front = kDepthStep - s;
    const double back = kDepthStep + s;
    const CPoint f0 = shifted(CPoint(xa, mY0), front);
    const CPoint f1 = shifted(CPoint(xb, mY0), front);
    const CPoint f2(f0.x, f0.y - height);
    const CPoint b0 = shifted(CPoint(xa, mY0), back);
    const CPoint b1 = shifted(CPoint(xb, mY0), back);
    const CPoint b2(b0.x, b0.y - height);

    // The outline of the whole wedge; b0 is not on it, and its edges are drawn separately at the
    // end.
    const CPoint wedge[] = {f0, f2, b2, b1, f1};
    context->setFillColor(CColor{displayR, displayG, displayB, uint8_t(std::clamp(getTailAlpha(), 0, 255))});
    context->drawPolygon(wedge, 5, kDrawFilled, true, true);

    context->setFrameColor(kDisplayColor5);
    context->setLineWidth(1.0);
    drawLine(context, f0, f1);
    drawLine(context, f0, f2);
    drawRippledSlope(context, f2, f1);
    drawLine(context, f1, b1);
    drawLine(context, f2, b2);
    drawRippledSlope(context, b2, b1);
    // The three edges that meet at b0 get a colour of their own to set them apart from the front
    // ones.
    context->setFrameColor(kDisplayColor2);
    drawLine(context, f0, b0);
    drawLine(context, b0, b1);
    drawLine(context, b0, b2);
}

// Draws each handle and stores its label box as the area that reacts to the mouse, so hit areas
// follow the drawing by themselves.
void CFXHalloraDisplay::drawHandles(CDrawContext* context, double pre)
{
    context->setFont(kNormalFont, 10.0);
    context->setLineWidth(2.0);
    const double s = kDepthStep * double(mRoomSize.load());
    const double front = kDepthStep - s;
    const double back = kDepthStep + s;
    // Sets line and text colour together and has to be called before each handle's first line.
    const auto colourOf = [this, context](int slot) {
        const CColor colour = mHovered == slot ? kDisplayColorBand_glow : kDisplayColorBand;
        context->setFrameColor(colour);
        context->setFontColor(colour);
    };
    // The returned area reaches 8 pixels above the text, so the short stem over the label can be
    // grabbed as well.
    const auto label = [context](const char* text, const CRect& box) {
        context->drawString(text, box, true, kCenterText);
        return CRect(box.left, box.top - 8.0, box.right, box.bottom);
    };

    const CPoint start(timeToX(pre), mY0);
    colourOf(kPreDelaySlot);
    drawLine(context, start, shifted(start, front));
    context->line(start.x, start.y, start.x, start.y + 10.0);
    CRect box(start.x - 16.0, start.y + 8.0, start.x + 16.0, start.y + 23.0);
    // The box is moved back into the view before label is called, so the text and its hit area
    // move together.
    if (box.left < mSize.left)
        box.offset(mSize.left - box.left, 0.0);
    if (box.right > mSize.right)
        box.offset(mSize.right - box.right, 0.0);
    if (box.bottom > mSize.bottom)
        box.offset(0.0, mSize.bottom - box.bottom);
    mHandles[kPreDelaySlot] = label("PreDly", box);

    // Pre-delay plus decay, the same point where drawTail lets the wedge touch the floor.
    const CPoint end(timeToX(pre + double(mDecayS.load())), mY0);
    colourOf(kDecaySlot);
    drawLine(context, end, shifted(end, front));
    context->line(end.x, end.y, end.x, end.y + 10.0);
    mHandles[kDecaySlot] = label("Decay", CRect(end.x - 16.0, end.y + 8.0, end.x + 16.0, end.y + 23.0));

    colourOf(kSizeSlot);
    const CPoint axisEnd(mX0 + mAxisWidth, mY0);
    const CPoint frontEnd = shifted(axisEnd, front);
    // The size handle continues the tail's front edge to the end of the axis, and its label
    // follows that edge as the size changes.
    drawLine(context, shifted(end, front), frontEnd);
    mHandles[kSizeSlot] =
        label("Size", CRect(frontEnd.x + 2.0, frontEnd.y - 7.5, frontEnd.x + 34.0, frontEnd.y + 7.5));
    drawLine(context, shifted(end, back), shifted(axisEnd, back));
}

void CFXHalloraDisplay::drawGain(CDrawContext* context)
{
    const CRect hit = gainDialRect();
    // Stored on each draw like the other handles; updateHover finds the dial through it.
    mHandles[kWetGainSlot] = hit;
    Tarsis::ParameterProperty* gain = slotProperty(kWetGainSlot);
    const float normalised = gain ? gain->getCurrentValue_normalized() : 0.5f;
    const CRect dial(hit.left + 4.0, hit.top + 4.0, hit.right - 4.0, hit.bottom - 4.0);
    drawDisplayDial_typeFromCenter(context, dial, normalised, 6.0f, 4.0f);
    // Hovering draws the dial a second time at 0.7 alpha over the first, which strengthens it. The
    // alpha goes back to 1 for the text that follows.
    if (mHovered == kWetGainSlot) {
        context->setMasterAlpha_32f(0.7f);
        drawDisplayDial_typeFromCenter(context, dial, normalised, 6.0f, 4.0f);
        context->setMasterAlpha_32f(1.0f);
    }
    char text[64];
    std::snprintf(text, sizeof(text), "Gain: %.2fdB", gain ? double(gain->getCurrentValue()) : 0.0);
    context->setFont(kNormalFont, 9.0);
    context->setFontColor(kDisplayColor5);
    context->drawString(text,
                        CRect(mSize.right - 110.0, mSize.top + 8.0, mSize.right - 10.0, mSize.top + 16.0),
                        true, kLeftText);
}

// Mouse

void CFXHalloraDisplay::updateHover(const CPoint& where)
{
    // The order decides where areas overlap. With a very short decay the decay label lies over the
    // pre-delay label, and the decay handle is the one picked up.
    if (insideInclusive(mHandles[kWetGainSlot], where))
        mHovered = kWetGainSlot;
    else if (insideInclusive(mHandles[kSizeSlot], where))
        mHovered = kSizeSlot;
    else if (insideInclusive(mHandles[kDecaySlot], where))
        mHovered = kDecaySlot;
    else if (insideInclusive(mHandles[kPreDelaySlot], where))
        mHovered = kPreDelaySlot;
    else
        mHovered = -1;
}

// Relies on mHovered from the last move or draw position instead of testing the point again. A
// left press starts a drag if a handle is hovered; a middle press without the left button resets
// that handle's parameter.
int64_t CFXHalloraDisplay::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (buttons & kLButton) {
        mDragging = mHovered >= 0;
        if (mHovered == kWetGainSlot) {
            // Gain is dragged relative to this point and value, so the press itself does not make
            // it jump.
            mGainPress = where;
            Tarsis::ParameterProperty* gain = slotProperty(kWetGainSlot);
            mGainAtPress = gain ? gain->getCurrentValue_normalized() : 0.5f;
        }
    } else {
        mDragging = false;
        if ((buttons & kMButton) && mHovered >= 0 && slotProperty(mHovered))
            slotProperty(mHovered)->setValueToDefault();
    }
    setDirty(true);
    // With a drag just begun, this already moves pre-delay, decay or size to the pointer.
    onMouseMoved(where, buttons);
    return kMouseDownCaptured;
}

void CFXHalloraDisplay::drag(const CPoint& where, int64_t buttons)
{
    // The pointer's share of the axis, held between 0 and 1; an axis without width counts as 0.
    const double f = mAxisWidth > 0.0 ? std::clamp((where.x - mX0) / mAxisWidth, 0.0, 1.0) : 0.0;
    switch (mHovered) {
    case kPreDelaySlot: {
        const float ms = float(kAxisSeconds * 1000.0 * unwarp(f));
        // In synced mode the time is turned into a step index for the synced parameter, and the
        // free pre-delay keeps its value.
        if (mSync.load() > 0.5f) {
            const float tempo = mEffect ? mEffect->getTempo() : 120.0f;
            if (Tarsis::ParameterProperty* synced = slotProperty(kPreDelaySyncedSlot))
                synced->setValue(float(get_beattime_from_ms(ms, tempo)));
        } else if (Tarsis::ParameterProperty* preDelay = slotProperty(kPreDelaySlot)) {
            preDelay->setValue(ms);
        }
        break;
    }
    case kDecaySlot:
        // The handle stands at pre-delay plus decay: the decay is the time after the pre-delay.
        if (Tarsis::ParameterProperty* decay = slotProperty(kDecaySlot))
            decay->setValue(float(kAxisSeconds * unwarp(f) - preDelaySeconds()));
        break;
    case kSizeSlot:
        // Downwards makes the room larger: 16.5 pixels above the floor line gives 0, 8.25 above
        // gives 0.5 and the line itself gives 1.
        if (Tarsis::ParameterProperty* size = slotProperty(kSizeSlot))
            size->setValue(float((where.y - (mY0 - kSizeDragHeight)) / kSizeDragHeight));
        break;
    case kWetGainSlot:
        if (Tarsis::ParameterProperty* gain = slotProperty(kWetGainSlot)) {
            // A middle button held during a gain drag resets the value and ends the drag, or the
            // next move would overwrite the default again.
            if (buttons & kMButton) {
                gain->setValueToDefault();
                setDirty(true);
                mDragging = false;
            } else {
                // Each pixel is worth 0.005, so 200 pixels cover the whole range: from 0.5, moving
                // up by 40 gives 0.7.
                gain->setValue_Normalized(
                    std::clamp(float(mGainAtPress + (mGainPress.y - where.y) * 0.005), 0.0f, 1.0f));
            }
        }
        break;
    default:
        break;
    }
}

int64_t CFXHalloraDisplay::onMouseMoved(const CPoint& where, int64_t buttons)
{
    // The hover is left alone during a drag, so mHovered goes on naming the dragged handle even if
    // the pointer leaves its box.
    if (mDragging)
        drag(where, buttons);
    else
        updateHover(where);
    updateReadout();
    setDirty(true);
    return 1;
}

int64_t CFXHalloraDisplay::onMouseUp(const CPoint& where, int64_t buttons)
{
    // Cleared before onMouseMoved, which then looks up the handle under the pointer instead of
    // dragging once more.
    mDragging = false;
    setDirty(true);
    onMouseMoved(where, buttons);
    return 1;
}

int64_t CFXHalloraDisplay::onMouseExited(const CPoint&, int64_t)
{
    // During a drag the pointer may leave the view without losing its handle.
    if (!mDragging) {
        mHovered = -1;
        if (mFrame != nullptr)
            mFrame->setDataReadOutText("");
    }
    setDirty(true);
    return 1;
}

// Shows name, value and unit of the hovered parameter and picks the matching cursor. With nothing
// hovered, or a slot without a property, the text stays empty and clears the readout.
void CFXHalloraDisplay::updateReadout()
{
    if (mFrame == nullptr)
        return;
    char text[Tarsis::ParameterProperty::kTextBufferSize] = {};
    Tarsis::ParameterProperty* property = mHovered >= 0 ? slotProperty(mHovered) : nullptr;
    if (property) {
        property->getStringFromValue(property->getCurrentValue(), text,
                                     Tarsis::ParameterProperty::kRenderWithUnit |
                                         Tarsis::ParameterProperty::kRenderWithName);
        // Caps the text at 127 characters, so kTextBufferSize has to be at least 128.
        text[127] = '\0';
    }
    mFrame->setCursor(mHovered == kPreDelaySlot || mHovered == kDecaySlot ? kCursorHSize
                      : mHovered == kSizeSlot                             ? kCursorVSize
                                                                          : kCursorDefault);
    mFrame->setDataReadOutText(text);
}

}   // namespace Hallora
