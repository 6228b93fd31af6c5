#pragma once

// Shared pieces of the package designs: shades of a package colour, the point rings read back from
// their strings, and the probe of a rectangular bottle's side tangent points.

#include "drawing/drafting.h"
#include "drawing/shapes.h"
#include "platform/text.h"
#include "records/crow.h"
#include "records/probe_frame.h"

#include <array>

namespace PackageFigures {

// Each channel times the factor, made whole by colorByNumbers.
inline Color shade(Color colour, double factor)
{
    return Drafting::colorByNumbers(colour.Red() * factor, colour.Green() * factor,
                                    colour.Blue() * factor);
}

struct RingPoint
{
    double x = 0;
    double y = 0;
};

// The sixteen points of a ring, read back from the strings with the digits they carry. A ring
// with fewer points throws std::out_of_range.
inline std::array<RingPoint, 16> ringPoints(const Crow &ring)
{
    std::array<RingPoint, 16> points;
    for (size_t k = 0; k < points.size(); ++k) {
        const std::string &text = ring.info.at(k);
        points[k] = {Val(NthField(text, " ", 1)), Val(NthField(text, " ", 2))};
    }
    return points;
}

// The rounded top of the footprint a along x, b along y at the frame's scale, outlined and filled
// in black: what the probe draws, half the scaled length down.
Ref<StraightShape> probeOutline(const ProbeFrame &frame, double a, double b, int32_t unit);
// The left side tangent point the probe finds for that footprint, in design coordinates: whole
// numbers of the length unit, or unrounded where the probe runs at a scale above 1.
RingPoint probeTangent(const ProbeFrame &frame, double a, double b, int32_t unit);

} // namespace PackageFigures
