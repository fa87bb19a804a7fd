// The filter views' frequency and gain axes and the raised-cosine interpolation table.
#include "PrismelDisplayAxes.h"

#include "CDrawContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Prismel {

namespace {

// Converts between pixels, hertz, decibels and bins for the plots. The frequency functions share
// logFrequency and one span, so both directions of the axis agree, while the gain functions depend
// only on dbBoost. The span and the cosine table are static locals, built on first use and only
// read afterwards.
constexpr int kCosineTableSize = 65535;
constexpr int kSpareColumns = 4;

// ln(1.02f), taken in double precision.
double logOfRatio()
{
    return std::log(double(1.02f));
}

// C[j] = (1 - cos(pi j / 65535)) / 2, made once on first use (main thread, inside a drawing).
const float* raisedCosineTable()
{
    static const std::unique_ptr<float[]> table = [] {
        std::unique_ptr<float[]> values(new float[kCosineTableSize]);
        const float pi = 3.14159265358979f;
        for (int j = 0; j < kCosineTableSize; ++j) {
            values[j] = (1.0f - std::cos(pi * float(j) / float(kCosineTableSize))) * 0.5f;
        }
        return values;
    }();
    return table.get();
}

}   // namespace

float logFrequency(float hz)
{
    // hz must be above 0. 20 Hz gives about 35.0 and 22050 Hz about 388.8, a span of about 353.8
    // steps.
    return float(std::log(0.1 * double(hz)) / logOfRatio());
}

float logFrequencySpan()
{
    static const float span = logFrequency(maxEQFreq) - logFrequency(minEQFreq);
    return span;
}

float frequencyAt(float x, float width)
{
    // width must not be 0. Half the width gives about 664 Hz, the geometric mean of the two ends.
    const float steps = x * logFrequencySpan() / width;
    return float(double(minEQFreq) * std::pow(double(1.02f), double(steps)));
}

float positionOfFrequency(float hz, float width)
{
    return (logFrequency(hz) - logFrequency(minEQFreq)) * width / logFrequencySpan();
}

float gainAtOffset(float v, float h)
{
    if (!(h > 0.0f)) {
        return 0.0f;
    }
    // r grows downwards and is negated at the end. For h = 200, v = 50 gives +12 dB and v = 150
    // gives 12, doubled to 24, so -24 dB.
    float r = v / h * 2.0f * dbBoost - dbBoost;
    if (v > h / 2.0f) {
        r *= 2.0f;
        // Anything below -47 dB snaps to the -48 dB floor through the clamp.
        if (r > 2.0f * dbBoost - 1.0f) {
            r = 999999.0f;
        }
    }
    return -std::clamp(r, -dbBoost, 2.0f * dbBoost) + 0.0f;   // + 0: no "-0.00" in readouts
}

float gainPosition(float db)
{
    const float u = db >= 0.0f ? db / dbBoost : db / (2.0f * dbBoost);
    return std::clamp(u, -1.0f, 1.0f);
}

float amplitudeOfGain(float db)
{
    return std::fabs(db) <= 2.0f * dbBoost - 1.0f ? std::pow(10.0f, db / 20.0f) : 0.0f;
}

float binValueAt(const float* data, int count, float position, float outside)
{
    // The cast truncates towards zero, so a position of -0.5 gives bin 0 with a negative t, which
    // the clamp below turns into data[0] alone.
    const int i = int(position);
    const float t = position - float(i);
    const float a = i >= 0 && i < count ? data[i] : outside;
    const float b = i + 1 >= 0 && i + 1 < count ? data[i + 1] : a;
    const float weight = raisedCosineTable()[int(std::clamp(t, 0.0f, 1.0f) * float(kCosineTableSize - 1))];
    return a + (b - a) * weight;
}

void visibleColumns(Meruv::CDrawContext* context, const Meruv::CRect& plot, int& first, int& last)
{
    Meruv::CRect clip;
    context->getClipRect(clip);
    const int columns = int(plot.width());
    // A clip of 100 to 150 on a plot starting at 0 gives columns 96 to 154. A clip beside the plot
    // gives an empty range, never last below first.
    first = std::clamp(int(std::floor(clip.left - plot.left)) - kSpareColumns, 0, columns);
    last = std::clamp(int(std::ceil(clip.right - plot.left)) + kSpareColumns, first, columns);
}

}   // namespace Prismel
