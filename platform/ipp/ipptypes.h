// Basic types, status codes and flags of the signal-processing primitives our DSP code calls.
#pragma once

#include <cstdint>

typedef unsigned char Ipp8u;
typedef int32_t Ipp32s;
typedef uint32_t Ipp32u;
typedef float Ipp32f;
typedef double Ipp64f;

// One complex value, real part first, as the interleaved complex buffers hold them.
typedef struct
{
    Ipp32f re;
    Ipp32f im;
} Ipp32fc;

// Negative values are errors, 0 is success, positive values are warnings.
typedef enum
{
    ippStsFftFlagErr = -16,
    ippStsFftOrderErr = -15,
    ippStsContextMatchErr = -13,
    ippStsThresholdErr = -12,
    ippStsMemAllocErr = -9,
    ippStsNullPtrErr = -8,
    ippStsSizeErr = -6,
    ippStsBadArgErr = -5,
    ippStsErr = -2,
    ippStsNoErr = 0,
} IppStatus;

// Algorithm hint of the summation and the FFTs; our implementation gives the same result for each.
typedef enum
{
    ippAlgHintNone = 0,
    ippAlgHintFast = 1,
    ippAlgHintAccurate = 2,
} IppHintAlgorithm;

// FFT normalisation flags: exactly one of them is given when an FFT is set up.
enum
{
    IPP_FFT_DIV_FWD_BY_N = 1,   // forward transform divided by N, inverse not scaled
    IPP_FFT_DIV_INV_BY_N = 2,   // inverse transform divided by N, forward not scaled
    IPP_FFT_DIV_BY_SQRTN = 4,   // both divided by sqrt(N)
    IPP_FFT_NODIV_BY_ANY = 8,   // neither scaled
};

// Opaque FFT set-ups: complex split (re[], im[]), complex interleaved and real with CCS packing.
typedef struct IppsFFTSpec_C_32f IppsFFTSpec_C_32f;
typedef struct IppsFFTSpec_C_32fc IppsFFTSpec_C_32fc;
typedef struct IppsFFTSpec_R_32f IppsFFTSpec_R_32f;
