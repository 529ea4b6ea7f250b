#include "analysis/fft.h"

#include <cmath>
#include <utility>
#include <vector>

const double g_dPi = 2 * std::asin(1.0);
const std::int32_t g_nFftSign = -1;

namespace {

// The twiddles of every butterfly group of an n-point transform, span by
// span: entry span - 1 + m holds group m of that span. Each is the double
// value of a float, so a table entry is exactly what the evaluation in place
// gave: the float angle, its double cosine and sine, each rounded to float.
struct Twiddles {
  int n = 0;
  std::vector<double> re;
  std::vector<double> im;
};

Twiddles MakeTwiddles(int n) {
  Twiddles t;
  t.n = n;
  t.re.resize(n > 1 ? n - 1 : 0);
  t.im.resize(t.re.size());
  const auto base = static_cast<float>(g_nFftSign * g_dPi);
  for (int span = 1; span < n; span *= 2) {
    for (int m = 0; m < span; ++m) {
      const auto angle = static_cast<float>(static_cast<double>(m) * base / span);
      t.re[span - 1 + m] = static_cast<double>(static_cast<float>(std::cos(static_cast<double>(angle))));
      t.im[span - 1 + m] = static_cast<double>(static_cast<float>(std::sin(static_cast<double>(angle))));
    }
  }
  return t;
}

// The analysis runs one size only, on one thread; the table of the size last
// used is kept per thread, so callers on other threads never share it.
const Twiddles& TwiddlesFor(int n) {
  thread_local Twiddles cached;
  if (cached.n != n) cached = MakeTwiddles(n);
  return cached;
}

}  // namespace

void ComplexFft(const int& n, float* data) {
  if (n < 2) return;
  const Twiddles& twiddles = TwiddlesFor(n);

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
  // taken once per group from the table; every product and sum is formed in
  // double and rounded once as it is stored.
  for (int span = 1; span < n; span *= 2) {
    for (int m = 0; m < span; ++m) {
      const double wr = twiddles.re[span - 1 + m];
      const double wi = twiddles.im[span - 1 + m];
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
