/*
 * Computes π during static initialisation; the header's extern gives external linkage.
 */
#include "analysis/pi.h"

#include <cmath>

const double g_dPi = 2 * std::asin(1.0);
