#pragma once

// The probe picture in which a rectangular bottle's drawing finds where the side lines touch its
// rounded top. The report reader works it out too, to bound the drawing work of a report before
// anything is drawn.

#include <cstdint>

// One pixel per length unit where that gives a picture of a useful size; a larger footprint is
// probed at a smaller scale, a smaller one at a larger scale, and the point found is divided back
// by the scale.
struct ProbeFrame
{
    double scale = 1;
    int32_t width = 0;
    int32_t height = 0;

    // False for a footprint the probe cannot picture: nothing of the bottle is drawn.
    bool runs() const { return width >= 1 && height >= 1; }
};

// At most this many pixels on a side.
inline constexpr double maxProbeSide = 4096;

// The frame for the footprint a along x, b along y (either may be negative). The scale and the
// size come from |a| + |b|, the extent the outline is drawn over; a footprint with a + b not
// above 0, or a size that is not finite, cannot be probed.
ProbeFrame probeFrame(double a, double b);
