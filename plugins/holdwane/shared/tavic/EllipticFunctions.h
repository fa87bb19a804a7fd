// Jacobi elliptic functions of complex argument through Landen's transformation.
#pragma once

#include "Complex.h"

namespace tavic {

// Arguments u are normalised to the quarter period K(k): sn(1, k) = 1 and cd(0, k) = 1 for every
// modulus k. Pure functions, safe on any thread; they never allocate.

// The descending Landen sequence of M moduli of k into v; for k exactly 0 or 1, v = [k, 0, 0, ...].
void landen(double k, int M, double* v);
// The complete elliptic integrals of the first kind of k (K) and of k' = sqrt(1 - k^2) (Kprime),
// through M Landen steps (M is limited to 64).
void ellipticIntegral(double k, double* K, double* Kprime, int M);
Complex snC(Complex u, double k);
Complex cdC(Complex u, double k);
// The inverse of snC in the same normalised units.
Complex asnC(Complex w, double k);

}   // namespace tavic
