// In-place iterative radix-2 FFT (decimation in time), forward and unscaled:
// X[k] = sum of x[t] e^(-2 pi i k t / n). All stored values are 32-bit floats;
// angles, cosines and sines are evaluated in double precision.
#pragma once
#include <cstdint>

// π as 2 × asin(1), set during static initialisation; the transform's and
// the window's angles are formed from it.
extern const double g_dPi;

// Sets the direction of the transform through the sign of the base angle.
extern const std::int32_t g_nFftSign;

// n complex values as interleaved (real, imaginary) float pairs; n is a power
// of two. Output in natural order.
void ComplexFft(const int& n, float* data);
