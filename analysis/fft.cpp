#include "analysis/fft.h"

#include <cmath>
#include <utility>

#include "analysis/pi.h"

const std::int32_t g_nFftSign = -1;

void ComplexFft(const int& n, float* data) {
  const auto base = static_cast<float>(g_nFftSign * g_dPi);
  if (n < 2) return;

  // Bit-reversal permutation: j runs through the bit-reversed values of i.
  int j = 0;
  for (int i = 1; i < n; ++i) {
    int k = n / 2;
    while (k + j >= n) k /= 2;
    j = j % k + k;
    if (j > i) {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
  }

  // Butterflies of growing span. A twiddle depends only on (m, span), so it is
  // evaluated once per group; every product and sum is formed in double and
  // rounded once as it is stored.
  for (int span = 1; span < n; span *= 2) {
    for (int m = 0; m < span; ++m) {
      const auto angle = static_cast<float>(static_cast<double>(m) * base / span);
      const auto wr = static_cast<double>(static_cast<float>(std::cos(static_cast<double>(angle))));
      const auto wi = static_cast<double>(static_cast<float>(std::sin(static_cast<double>(angle))));
      for (int p = m; p < n; p += 2 * span) {
        const int q = p + span;
        const double xr = data[2 * q];
        const double xi = data[2 * q + 1];
        const auto tr = static_cast<float>(xr * wr - xi * wi);
        const auto ti = static_cast<float>(xr * wi + xi * wr);
        const double ur = data[2 * p];
        const double ui = data[2 * p + 1];
        data[2 * q] = static_cast<float>(ur - tr);
        data[2 * q + 1] = static_cast<float>(ui - ti);
        data[2 * p] = static_cast<float>(ur + tr);
        data[2 * p + 1] = static_cast<float>(ui + ti);
      }
    }
  }
}
