// The time display: glyph cells, the lag as minutes, seconds and milliseconds, and the blinking.
#include "CTimeDisplay.h"

#include "CBitmap.h"
#include "CFXHoldwane.h"
#include "ParameterProperty.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Meruv;

namespace Holdwane {

namespace {

constexpr int kTimerIntervalMs = 1;
// Both limits are inclusive and count the milliseconds left before the lag fills the ring: exactly
// 5000 already blinks slowly, exactly 2000 already blinks fast.
constexpr float kBlinkFromMs = 5000.0f;
constexpr float kFastBlinkFromMs = 2000.0f;
constexpr int kSlowBlinkMs = 250;
constexpr int kFastBlinkMs = 100;
// The steady clock stops growing here; any value above the longest phase acts alike.
constexpr int kBlinkClockCapMs = 60000;
// The separators overlap their neighbours by this much on each side.
constexpr double kSeparatorOverlap = 4.0;

}   // namespace

CTimeDisplay::CTimeDisplay(const CRect& size, CBitmap* glyphs, CFXHoldwane* effect)
    : CView(size), mEffect(effect), mGlyphs(glyphs)
{
    if (mGlyphs != nullptr) {
        mCellWidth = mGlyphs->getWidth() / kGlyphs;
        mGlyphHeight = mGlyphs->getHeight();
        CRect cell(0.0, 0.0, mCellWidth, mGlyphHeight);
        cell.offset(size.left, size.top);
        for (int i = 0; i < kCells; ++i) {
            mCellRects[i] = cell;
            cell.offset(mCellWidth - mGlyphOriginX, 0.0);
            // The shift applies to the cell after i, so cells 3, 4, 6 and 7 each move 4 pixels
            // closer, and the shifts add up. With 20-pixel cells, cell 3 starts at 56, cell 4 at
            // 72 and cell 7 at 124.
            if (i == 2 || i == 3 || i == 5 || i == 6)
                cell.offset(-kSeparatorOverlap, 0.0);
        }
    }
    if (mEffect != nullptr) {
        mSpeed = mEffect->getParameterProperty(kSpeed);
        // mSpeed must be set before this call, because parameterChanged ignores a parameter that
        // is not mSpeed. Without the parameter mSteady keeps its initial true, and the digits do
        // not blink.
        if (mSpeed != nullptr)
            mSpeed->AddListener(this, true);
    }
    RegisterTimerObject(this, kTimerIntervalMs, true);
}

CTimeDisplay::~CTimeDisplay()
{
    RemoveTimerObject(this);
    if (mSpeed != nullptr)
        mSpeed->ForgetListener(this);
}

void CTimeDisplay::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter != nullptr && parameter == mSpeed)
        mSteady.store(parameter->getCurrentValue() == 1.0f, std::memory_order_relaxed);
}

void CTimeDisplay::readRing(int& delta, int& ringSize)
{
    // Dereferences mEffect unchecked; onTimer returns before the call when there is no effect.
    const libFX::libFXHoldwane* engine = mEffect->getEngine();
    delta = engine->getRingBufferReadWriteDelta();
    ringSize = engine->getRecordBufferSampleSize();
}

void CTimeDisplay::onTimer(int32_t elapsedMs)
{
    if (mEffect == nullptr)
        return;
    int delta = 0;
    int ringSize = 0;
    readRing(delta, ringSize);
    // Widened before the sign is dropped: the absolute value of the lowest int does not fit an
    // int, so it is capped at 0x7fffffff.
    mLag = int(std::min<long long>(std::llabs(delta), 0x7fffffff));
    mRingSize = ringSize;

    // For a ring of 441000 samples and a lag of 396900, 44100 samples remain, which is 1000 ms and
    // selects the fast blink.
    const float remainingMs = float(mRingSize - mLag) / (kInnerRate / 1000.0f);
    int period = 0;
    if (remainingMs <= kFastBlinkFromMs)
        period = kFastBlinkMs;
    else if (remainingMs <= kBlinkFromMs)
        period = kSlowBlinkMs;
    const int clock = std::min(mBlinkClockMs + std::max(0, int(elapsedMs)), kBlinkClockCapMs);
    if (period == 0 || isSteady()) {
        // The clock keeps running while the digits are steady, so once blinking starts a long
        // steady time has already filled the first phase, and that tick flips mBlinkPhase at once.
        mBlinkClockMs = clock;
        mAlpha = 1.0f;
    } else if (clock < period) {
        mBlinkClockMs = clock;
    } else {
        mBlinkClockMs = 0;
        mBlinkPhase = !mBlinkPhase;
        mAlpha = mBlinkPhase ? 1.0f : 0.0f;
    }
    setDirty(true);
}

void CTimeDisplay::glyphsForLag(int lag, int (&glyphs)[kCells])
{
    // A lag of 3000000 samples is about 68027 ms: 1 minute, 8 seconds and 27 ms, hence "01:08:027"
    // and the glyphs 10, 0, 1, 11, 0, 8, 11, 0, 2, 7.
    const float totalMs = float(double(lag) / (double(kInnerRate) / 1000.0));
    const float seconds = 0.001f * totalMs;
    const int minutes = int(seconds / 60.0f);
    char text[32] = {};
    std::snprintf(text, sizeof(text), "%02i:%02i:%03i", minutes % 100, (int(seconds) - 60 * minutes) % 60,
                  (int(totalMs) - 1000 * int(seconds)) % 1000);
    // Position in the text for each cell; -1 marks the leading glyph and the two separators, so
    // the colons at positions 2 and 5 are not read.
    const int fromText[kCells] = {-1, 0, 1, -1, 3, 4, -1, 6, 7, 8};
    for (int cell = 0; cell < kCells; ++cell) {
        const int at = fromText[cell];
        if (cell == 0)
            glyphs[cell] = kLeadingGlyph;
        else if (at < 0)
            glyphs[cell] = kSeparatorGlyph;
        else
            glyphs[cell] = std::clamp(text[at] - '0', 0, 9);
    }
}

void CTimeDisplay::draw(CDrawContext* context)
{
    if (mGlyphs == nullptr || context == nullptr) {
        setDirty(false);
        return;
    }
    glyphsForLag(mLag, mGlyphIndex);
    const int alpha = mAlpha > 0.0f ? int(255.0f * mAlpha) : 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const CPoint source(mGlyphIndex[cell] * (mCellWidth - mGlyphOriginX), mGlyphOriginY);
        mGlyphs->drawAlphaBlend(context, mCellRects[cell], source, (unsigned char)std::min(alpha, 255));
    }
    setDirty(false);
}

}   // namespace Holdwane
