// Curve-shaping functions for envelope segments and display curves.
//
// x usually lies in 0..1 and c is a curvature; c = 0 leaves x unchanged and the ends 0 and 1 stay
// where they are. All run anywhere (no state).
#pragma once

// Rational bend: for c < 0, (1 - c) x / (1 - c x) (fast start); otherwise
// 1 - (1 + c)(1 - x) / (c (1 - x) + 1) (slow start). The segment shape of the N-point envelope.
float get_Exp_ASC(float x, float c);

// Power bend: x^(c + 1) for c > 0, 1 - (1 - x)^(1 - c) for c < 0. Zero or subnormal results are 0.
float get_Exp_ASC_pow(float x, float c);

// Blend of x with a cubic: x + (x^3 - x) c for c >= 0, x + ((1 - (1 - x)^3) - x)(-c) for c < 0.
float get_Exp_ASC_Static_pow3(float x, float c);
