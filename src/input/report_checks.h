#pragma once

// Checks that refuse a report the viewer cannot hold: unknown unit codes and numbers that are not
// finite.

#include "records/report_limits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace Globals {

// A report whose values cannot be used; the readers give no pallet for it.
class InvalidReport : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The value, or InvalidReport when it is infinite or NaN.
inline double finiteValue(double v)
{
    if (!std::isfinite(v))
        throw InvalidReport("a number of the report is not finite");
    return v;
}

// The unit code, or InvalidReport when it is not 0, 1 or 2.
inline int32_t knownUnit(int32_t unit)
{
    if (unit < 0 || unit > 2)
        throw InvalidReport("unknown unit code");
    return unit;
}

} // namespace Globals
