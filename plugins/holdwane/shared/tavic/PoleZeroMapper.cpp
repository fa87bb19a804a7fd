// Root scaling to an analog cut-off; the bilinear transform is the DSP library's.
#include "PoleZeroMapper.h"

#include "tavic2/PoleZeroConverter.h"

namespace tavic {

// Moves roots in place, first from the 1 rad/s prototype to an analog cutoff, then through the
// bilinear transform to the z-plane. Scaling comes first because the transform relates the roots
// to the sample rate.
void PoleZeroMapper::prototypeToAnalogLowpass(Complex* poles, int numPoles, Complex* zeros, int numZeros,
                                              double* /*gain*/, double cutoff)
{
    for (int i = 0; i < numPoles; ++i) {
        poles[i] = Complex(poles[i].real() * cutoff, poles[i].imaginary() * cutoff);
    }
    for (int i = 0; i < numZeros; ++i) {
        // The stored infinity is left untouched; with a cutoff of 0 the product would be NaN.
        if (!zeros[i].isInfinite()) {
            zeros[i] = Complex(zeros[i].real() * cutoff, zeros[i].imaginary() * cutoff);
        }
    }
}

void PoleZeroMapper::bilinearAnalogToDigital(Complex* poles, int numPoles, Complex* zeros, int numZeros,
                                             double sampleRate, double* gain)
{
    tavic2::PoleZeroConverter::bilinearAnalogToDigital(poles, numPoles, zeros, numZeros, sampleRate, gain);
}

}   // namespace tavic
