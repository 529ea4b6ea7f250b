#pragma once

// π as 2 × asin(1), set during static initialisation.
extern const double g_dPi;
