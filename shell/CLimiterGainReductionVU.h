// The editor shell's gain-reduction meter of the output limiter.
#pragma once

#include "CLEDVUMeter.h"

// One LED column that fills from the top down as the limiter's reduction grows. Readings are the
// limiter's linear gain (1.0 = no reduction): a deeper reduction follows by the meter's release
// share per reading, a shallower one shows at once. The display value is the gain in dB, kept to
// -range..headroom; the hold marker follows the deepest reduction and, one second after, returns
// towards 0 by half the range per second. Main thread only.
class CLimiterGainReductionVU : public CLEDVUMeter
{
public:
    using CLEDVUMeter::CLEDVUMeter;

    // A gain that is not a number counts as no reduction.
    void setVUValue(float* values, int count) override;
    void drawVU_Vert(Meruv::CDrawContext* context, VU_INFO* info) override;
    Meruv::CView* newCopy() const override;
};
