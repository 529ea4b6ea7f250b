/*
 * Turns a band's frequency into a short text label, collecting its digits lowest first and copying
 * them out reversed.
 */
#include "render/meter_windowed.h"

namespace {

// Decimal digits of value at out[at], returning the position after them.
int AppendDecimal(std::uint32_t value, char (&out)[kBandLabelSize], int at) {
  // Ten digits hold the largest 32-bit value, 4294967295.
  char digits[10];
  int n = 0;
  // Runs once even for 0, which yields "0".
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out[at++] = digits[--n];
  return at;
}

}  // namespace

int FormatBandLabel(std::uint32_t frequency, char (&out)[kBandLabelSize]) {
  int n = 0;
  if (frequency < 100) {
    out[n++] = ' ';
    n = AppendDecimal(frequency, out, n);
  } else if (frequency <= 999) {
    n = AppendDecimal(frequency, out, n);
  } else {
    out[n++] = ' ';
    // The division drops the remainder: 12500 gives " 12k".
    n = AppendDecimal(frequency / 1000, out, n);
    out[n++] = 'k';
  }
  out[n] = '\0';
  return n;
}
