#pragma once

// The orientation code (0 to 5) of a block: which of its own sizes lies along x, y and z.
//   0: length, width, height    1: width, length, height
//   2: length, height, width    3: height, length, width
//   4: width, height, length    5: height, width, length

#include <cstdint>

struct OrientedSizes
{
    double x = 0;
    double y = 0;
    double z = 0;
};

// The sizes along x, y and z under orientation code o; false (and out unchanged) for another code.
bool orientedSizes(int32_t o, double length, double width, double height, OrientedSizes &out);
