// The DSP library's own in-place real radix-2 FFT (Sorensen's algorithm) with its unshuffling.
#include "Analyse.h"

#include "DspMemory.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace DSP {
namespace Analyse {
namespace FFT {

namespace {

// Puts x in bit-reversed order in place by counting j upward with its bits mirrored. For n = 8, j
// runs 0, 4, 2, 6, 1, 5, 3, so entries 1 and 4 trade places, as do 3 and 6. Needs n to be a power
// of two.
void bitReverse(float* x, long n)
{
    long j = 0;
    // The last index maps to itself and must stay out: the carry loop would shift k down to 0
    // there and never end.
    for (long i = 0; i < n - 1; ++i) {
        // Swapping only when i < j handles each pair once; a second swap would undo the first.
        if (i < j)
            std::swap(x[i], x[j]);
        long k = n >> 1;
        while (k <= j) {
            j -= k;
            k >>= 1;
        }
        j += k;
    }
}

// Leaves Re X[0..n/2] in x[0..n/2] and Im X[k] in x[n - k], unscaled.
void sorensen(float* x, long n)
{
    bitReverse(x, n);
    for (long i = 0; i < n; i += 2) {
        const float a = x[i];
        x[i] = a + x[i + 1];
        x[i + 1] = a - x[i + 1];
    }
    // Each pass joins neighbouring half spectra of length h into one of length s. At s = 4 the
    // inner loop is empty, since q is 1.
    for (long s = 4; s <= n; s <<= 1) {
        const long h = s >> 1;
        const long q = s >> 2;
        const float angleStep = static_cast<float>(2.0 * std::numbers::pi / static_cast<double>(s));
        for (long i = 0; i < n; i += s) {
            const float a = x[i];
            x[i] = a + x[i + h];
            x[i + h] = a - x[i + h];
            x[i + h + q] = -x[i + h + q];
            // The angle grows by addition, not multiplication, as this transform always has.
            float angle = angleStep;
            for (long j = 1; j < q; ++j) {
                const float cc = std::cos(angle);
                const float ss = std::sin(angle);
                angle += angleStep;
                const long i1 = i + j;
                const long i2 = i - j + h;
                const long i3 = i1 + h;
                const long i4 = i - j + s;
                const float t1 = x[i3] * cc + x[i4] * ss;
                const float t2 = x[i3] * ss - x[i4] * cc;
                // The order of these four writes matters: x[i2] and x[i1] must be read before they
                // are overwritten.
                x[i4] = x[i2] - t2;
                x[i3] = -x[i2] - t2;
                x[i2] = x[i1] - t1;
                x[i1] = x[i1] + t1;
            }
        }
    }
}

}   // namespace

void realfft_radix2_unshuffled(float* data, long n)
{
    if (data == nullptr || n < 2 || (n & (n - 1)) != 0)
        return;
    sorensen(data, n);
    const float scale = 1.0f / static_cast<float>(n);
    for (long i = 0; i < n; ++i)
        data[i] *= scale;

    float* unpacked = MEMORY::getEmptyBufferFloat(n);
    if (unpacked == nullptr)
        return;
    const long half = n / 2;
    // The bins at 0 and n / 2 are purely real, so they share the first pair. For n = 8 the result
    // is Re0, Re4, Re1, Im1, Re2, Im2, Re3, Im3.
    unpacked[0] = data[0];
    unpacked[1] = data[half];
    for (long k = 1; k < half; ++k) {
        unpacked[2 * k] = data[k];
        unpacked[2 * k + 1] = data[n - k];
    }
    for (long i = 0; i < n; ++i)
        data[i] = unpacked[i];
    MEMORY::freeBuffer(unpacked);
}

}   // namespace FFT
}   // namespace Analyse
}   // namespace DSP
