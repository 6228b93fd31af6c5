#pragma once

#include <cstdint>

namespace Globals {

// The whole-number quotient, rounded to that many decimal places first so that rounding noise
// (0.3 / 0.1 = 2.9999999999999996) does not lose a unit, then cut down (toward minus infinity).
// A zero or non-finite divisor gives 0; a quotient beyond the Int32 range saturates.
int32_t intDiv(double dividend, double divisor, int32_t digits);

} // namespace Globals
