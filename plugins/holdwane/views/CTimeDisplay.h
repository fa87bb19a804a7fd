// The segment-digit readout of how far the replay lags behind the recording, blinking as the
// replay nears the end of the record ring.
#pragma once

#include "CTimerObject.h"
#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>

namespace Holdwane {

class CFXHoldwane;

// Ten glyph cells from a strip of twelve (digits 0..9, the leading glyph, the separator): the
// leading glyph, then minutes, seconds and milliseconds as "mm:ss:mmm". The two separators overlap
// their neighbours by 4 pixels on each side. Times count in the engine's 44.1 kHz samples,
// whatever the host's rate. With less than 5 s of ring left the digits blink in 250 ms phases,
// below 2 s in 100 ms phases; never while "Speed" is exactly 1 (the replay keeps its distance).
//
// Threads: a toolkit timer of 1 ms drives it on the main thread, from construction to destruction,
// also while the editor is closed; it reads the engine's two counters (atomic words) without a
// lock. parameterChanged ("Speed", any thread) only stores the steady flag.
class CTimeDisplay : public Meruv::CView, public Meruv::CTimerObject, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kCells = 10;
    static constexpr int kGlyphs = 12;
    static constexpr int kLeadingGlyph = 10;
    static constexpr int kSeparatorGlyph = 11;
    static constexpr float kInnerRate = 44100.0f;

    // The glyph strip is not owned (the editor's shared bitmap); either pointer may be null.
    CTimeDisplay(const Meruv::CRect& size, Meruv::CBitmap* glyphs, CFXHoldwane* effect);
    // Unregisters the timer and stops listening to "Speed".
    ~CTimeDisplay() override;

    void draw(Meruv::CDrawContext* context) override;
    void onTimer(int32_t elapsedMs) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    const char* getClassName() const override { return "CTimeDisplay"; }

    // The glyph each cell shows for a lag in samples (main thread).
    static void glyphsForLag(int lag, int (&glyphs)[kCells]);

    const Meruv::CRect& getCellRect(int cell) const { return mCellRects[cell]; }
    float getAlpha() const { return mAlpha; }
    int getLag() const { return mLag; }
    int getRingSize() const { return mRingSize; }
    bool isSteady() const { return mSteady.load(std::memory_order_relaxed); }

protected:
    // The engine's read/write distance and ring size, in 44.1 kHz samples.
    virtual void readRing(int& delta, int& ringSize);

private:
    CFXHoldwane* mEffect;
    Meruv::CBitmap* mGlyphs;
    double mGlyphOriginX = 0.0;
    double mGlyphOriginY = 0.0;
    double mCellWidth = 0.0;
    double mGlyphHeight = 0.0;
    Meruv::CRect mCellRects[kCells];
    int mGlyphIndex[kCells] = {};
    float mAlpha = 1.0f;
    bool mBlinkPhase = true;
    int mLag = 0;
    int mRingSize = 0;
    int mBlinkClockMs = 0;
    Tarsis::ParameterProperty* mSpeed = nullptr;
    std::atomic<bool> mSteady{true};
};

}   // namespace Holdwane
