#include "records/probe_frame.h"

#include "drawing/drafting.h"
#include "platform/text.h"

#include <cmath>

namespace {

// A footprint under two units would give a picture less than a pixel high; it is probed as if
// its extent were this many units, so that the tangent points are found to a fraction of a unit.
constexpr double smallProbeExtent = 256;

} // namespace

ProbeFrame probeFrame(double a, double b)
{
    const double extent = std::abs(a) + std::abs(b);
    if (!(a + b > 0) || !std::isfinite(extent))
        return {1, 0, 0};
    const double size = extent * Drafting::isoCos;
    ProbeFrame f;
    if (size > maxProbeSide)
        f.scale = maxProbeSide / size;
    else if (extent < 2)
        f.scale = smallProbeExtent / extent;
    if (!std::isfinite(f.scale))
        return {1, 0, 0};
    f.width = toInt32(size * f.scale);
    f.height = toInt32(extent * 0.5 * f.scale);
    if (!f.runs())
        return {1, 0, 0};
    return f;
}
