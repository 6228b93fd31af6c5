#pragma once

// Checks that refuse a report the viewer cannot hold: unknown unit and box orientation codes,
// numbers that are not finite, and reports too large to draw.

#include "records/report_limits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Globals {

// A report whose values cannot be used; the readers give no pallet for it.
class InvalidReport : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A valid report that asks for more than the viewer reads or draws; the readers give no pallet
// for it. Its text is what the user is told: that the report is too large, and on a second line
// which limit it passes.
class ReportTooLarge : public std::runtime_error
{
public:
    explicit ReportTooLarge(const std::string &limitPassed)
        : std::runtime_error("The report is too large to draw.\n" + limitPassed)
    { }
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

// The box orientation code, or InvalidReport when it is not 0 to 5: a box is drawn in one of its
// six views, and with any other code it could not be drawn at all.
inline int32_t knownBoxOrientation(int32_t code)
{
    if (code < 0 || code > 5)
        throw InvalidReport("unknown box orientation code");
    return code;
}

} // namespace Globals
