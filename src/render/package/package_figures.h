#pragma once

// Shared pieces of the package designs: shades of a package colour and the point rings read back
// from their strings, and the probe frame of a rectangular bottle, which the report reader reads
// too to count the drawing work of a report before it draws it.

#include "drawing/drafting.h"
#include "drawing/shapes.h"
#include "platform/text.h"
#include "records/crow.h"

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

// The picture that finds where the side lines of a rectangular bottle touch its rounded top: one
// pixel per length unit, at most maxProbeSide pixels on a side (a larger footprint is probed at
// a smaller scale). A side below one pixel means the probe cannot run.
inline constexpr double maxProbeSide = 4096;

struct ProbeFrame
{
    double scale = 1;
    int32_t width = 0;
    int32_t height = 0;
};

// For the footprint a along x, b along y.
inline ProbeFrame probeFrame(double a, double b)
{
    const double size = (a + b) * Drafting::isoCos;
    ProbeFrame f;
    if (size > maxProbeSide)
        f.scale = maxProbeSide / size;
    f.width = toInt32(size * f.scale);
    f.height = toInt32((a + b) * 0.5 * f.scale);
    return f;
}

// The rounded top of the footprint a along x, b along y at the frame's scale, outlined and filled
// in black: what the probe draws, half the scaled length down.
Ref<StraightShape> probeOutline(const ProbeFrame &frame, double a, double b, int32_t unit);
// The left side tangent point the probe finds for that footprint, in design coordinates.
RingPoint probeTangent(const ProbeFrame &frame, double a, double b, int32_t unit);

} // namespace PackageFigures
