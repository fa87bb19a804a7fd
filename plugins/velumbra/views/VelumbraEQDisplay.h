// The Velumbra's EQ display: the shared EQ display over the split spectrum.
#pragma once

#include "CEQDisplay.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Velumbra {

class CFXTessivarFFTRenderer;

// The bands, handles, drags and readout of the shared display; behind them the spectrum of the
// processed audio in red below "SplitFreq" and in green above it.
//
// Threads: as the shared display; the split property's changes reach the renderer on the thread
// that made them.
class CEQDisplay : public Meruv::CEQDisplay
{
public:
    // Records hold up to four bands; the display draws and edits as many as the shared display
    // holds. A record of no bands still shows the spectrum.
    static constexpr int kRecordMaxBands = 4;
    static constexpr int kSpectrumFFTSize = 4096;

    CEQDisplay(CInfo* info, Tarsis::ParameterProperty* split);
    ~CEQDisplay() override;

    // A display on the same record and split with its own renderer: the two never share one.
    Meruv::CView* newCopy() const override;

    CFXTessivarFFTRenderer* getSplitSpectrum() const;
    Tarsis::ParameterProperty* getSplitProperty() const { return mSplit; }

private:
    static CInfo* clampedRecord(CInfo* info);

    Tarsis::ParameterProperty* mSplit;
};

}   // namespace Velumbra
