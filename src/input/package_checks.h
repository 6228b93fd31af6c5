#pragma once

// Packages far larger than their box. A package is drawn at its own size wherever its box is
// drawn, so one far larger than its box fills the canvas with every face, and a placed box holding
// thousands of them would take a minute to paint. No pallet holds such a box: a package lies
// inside its box, so ten times the box leaves room for any report that was ever packed.

#include "records/box.h"
#include "records/package.h"

#include <algorithm>
#include <cmath>

namespace Globals {

inline constexpr double maxPackageToBox = 10;

// The largest measure a package is drawn with: its length, width, height and diameter, and the
// cap, neck and body of a bottle (their shares of its height or diameter), by absolute value.
inline double packageReach(const Package &p)
{
    return std::max({std::fabs(p.length), std::fabs(p.width), std::fabs(p.height),
                     std::fabs(p.diameter), std::fabs(p.cap_diam * p.diameter),
                     std::fabs(p.body * p.height), std::fabs(p.cap * p.height)});
}

// The largest outer measure of the box, by absolute value.
inline double boxReach(const Box &b)
{
    return std::max({std::fabs(b.extlength), std::fabs(b.extwidth), std::fabs(b.extheight)});
}

// Whether the package is at most ten times the box's largest outer measure; `factor` takes the
// package's lengths into the box's unit.
inline bool packageFits(const Box &box, const Package &p, double factor = 1)
{
    return packageReach(p) * std::fabs(factor) <= maxPackageToBox * boxReach(box);
}

} // namespace Globals
