#pragma once

// Unit codes: 0 millimetres (kg, m3, m2), 1 centimetres (kg, m3, m2), 2 inches (lb, ft3, ft2).

#include <cstdint>
#include <string>

namespace Globals {

// One millimetre in the unit's length (0 for an unknown code); the tolerance of equal values.
double getAccuracyFromUnit(int32_t unit);
// "length weight volume area": the factors that take values from one unit code to another.
std::string getUnitConverters(int32_t from, int32_t to);
// A colour channel as at least two hexadecimal digits.
std::string Hix(int32_t value);

} // namespace Globals
