// The arcs of the Vocorra's drawn knobs.
#include "VocorraArcs.h"

#include "CDrawContext.h"
#include "DisplayColors.h"

#include <algorithm>
#include <cmath>

namespace Vocorra {

void drawValueArcs(Meruv::CDrawContext* context, const Meruv::CRect& arc, float value, bool bipolar,
                   double backgroundWidth, double valueWidth)
{
    const float v = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    context->setFrameColor(kDisplayColor2);
    context->setLineWidth(backgroundWidth);
    context->drawArc(arc, 125.0f, 290.0f, Meruv::kDrawStroked);
    float start = 125.0f;
    float sweep = 290.0f * v;
    if (bipolar) {
        start = 270.0f;
        sweep = (2.0f * v - 1.0f) * 145.0f;
        // Near the centre the arc would vanish, so a one-degree mark around 270 stands for it.
        if (std::fabs(sweep) < 0.5f) {
            start = 269.5f;
            sweep = 1.0f;
        }
    }
    context->setFrameColor(kDisplayColor5);
    context->setLineWidth(valueWidth);
    if (sweep != 0.0f) {
        context->drawArc(arc, start, sweep, Meruv::kDrawStroked);
    }
}

}   // namespace Vocorra
