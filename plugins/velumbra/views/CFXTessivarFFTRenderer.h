// The Velumbra's live spectrum: coloured apart below and above the split frequency.
#pragma once

#include "CFFTRenderer.h"
#include "ParameterChangeListener.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Velumbra {

// A spectrum renderer that listens to "SplitFreq" and draws the part of the curve below the split
// in one line and fill colour pair and the part above in another. Its levels are softened: a bin
// at d dB (20 log10 of the power plus 40) shows 1 - 1.0025 t / (1 + 0.0025 t) with t = 1 - d, so 1
// stays 1, higher levels grow faster (up to 100) and lower ones are compressed.
//
// The colours change at the split frequency as the parameter shows it; the engine splits at twice
// that. Saved sounds rely on the engine, so the display keeps the parameter's own value.
//
// Threads: parameterChanged on whatever thread changed the split (stores a float and raises the
// update flag); updateFFT and drawDataAsLine on the drawing thread; copyData as in the base.
class CFXTessivarFFTRenderer : public Meruv::CFFTRenderer, public Tarsis::ParameterChangeListener
{
public:
    static constexpr float kLowestLevel = -192.0f;
    static constexpr float kHighestLevel = 100.0f;

    CFXTessivarFFTRenderer(int lowestHz, int highestHz, Tarsis::ParameterProperty* split);
    ~CFXTessivarFFTRenderer() override;

    // Index 0 is the part below the split, index 1 the part above.
    void setFillColor(Meruv::CColor& below, Meruv::CColor& above);
    void setFrameColor(Meruv::CColor& below, Meruv::CColor& above);

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    bool updateFFT() override;
    // The two colour arguments are not used: the pairs above are.
    void drawDataAsLine(Meruv::CDrawContext* context, float* levels, long count, long size,
                        Meruv::CRect& rect, bool fill, Meruv::CColor& lineColor,
                        Meruv::CColor& fillColor) override;

    // The soft level of a bin at d dB, before the floor limits it.
    static float softLevel(double d);

    float getSplitFrequency() const { return mSplitHz.load(std::memory_order_relaxed); }
    const Meruv::CColor& getFillColor(int part) const { return mFillColors[part]; }
    const Meruv::CColor& getFrameColor(int part) const { return mFrameColors[part]; }

private:
    void drawPart(Meruv::CDrawContext* context, const float* levels, long count, long size,
                  const Meruv::CRect& rect, bool fill, int part, long first, long last);

    Tarsis::ParameterProperty* mSplit = nullptr;
    std::atomic<float> mSplitHz;
    Meruv::CColor mFillColors[2];
    Meruv::CColor mFrameColors[2];
};

}   // namespace Velumbra
