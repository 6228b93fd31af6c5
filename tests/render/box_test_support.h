#pragma once

// Small helpers shared by the box drawing tests.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "records/box.h"

#include <array>
#include <string>
#include <vector>

namespace boxtest {

inline constexpr double c = 0.866025403;

inline Ref<Box> makeBox(int32_t type, double L, double W, double H, Color colour,
                        const std::string &code = "", int32_t unit = 0)
{
    auto box = makeRef<Box>();
    box->type = type;
    box->extlength = L;
    box->extwidth = W;
    box->extheight = H;
    box->colour = colour;
    box->code = code;
    box->unit = unit;
    return box;
}

// The four corners of a two-segment figure, as stored.
inline std::array<std::array<double, 2>, 4> corners(const StraightShape &figure)
{
    const auto &s = figure.segments();
    return {{{s.at(0).x1, s.at(0).y1},
             {s.at(0).x2, s.at(0).y2},
             {s.at(1).x1, s.at(1).y1},
             {s.at(1).x2, s.at(1).y2}}};
}

// A drawn point as a figure stores it: each coordinate in single precision.
inline std::array<double, 2> single(double X, double Y)
{
    return {toSingle(X), toSingle(Y)};
}

// The same point from box coordinates under the isometric projection.
inline std::array<double, 2> drawn(double x, double y, double z)
{
    return single((x + y) * c, (y - x) * 0.5 - z);
}

inline std::vector<std::string> entries(const GraphicDesign &d)
{
    return d.elements;
}

} // namespace boxtest
