#pragma once

// Small helpers shared by the package drawing tests: a design drawn into a white picture, and
// pixels read where the isometric projection puts a package point.

#include "drawing/graphic_design.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "records/crow.h"
#include "records/package.h"

#include <cmath>
#include <string>
#include <vector>

namespace packtest {

inline constexpr double c = 0.866025403;
inline const Color white = RGB(255, 255, 255);

// A design drawn into a white picture with its origin at pixel (originX, originY).
struct Drawn
{
    Ref<Picture> pic;
    int originX = 0;
    int originY = 0;

    // The colour at the design point (X, Y).
    Color at(double X, double Y) const
    {
        return pic->rgbSurface().Pixel(int(std::floor(originX + X)), int(std::floor(originY + Y)));
    }
    // The colour where the package point (x, y, z) is drawn.
    Color atPoint(double x, double y, double z) const { return at((x + y) * c, (y - x) * 0.5 - z); }
};

inline Drawn draw(const GraphicDesign &design, int width, int height, int originX, int originY)
{
    Drawn d {makeRef<Picture>(width, height, 32), originX, originY};
    d.pic->graphics().DrawObject(*design.spitGroup2D(), originX, originY);
    return d;
}

// "shape 0" to "shape n-1".
inline std::vector<std::string> shapeEntries(int n)
{
    std::vector<std::string> e;
    for (int k = 0; k < n; ++k)
        e.push_back("shape " + std::to_string(k));
    return e;
}

// The end points of a figure's segments in the order added, as stored.
inline std::vector<std::pair<double, double>> outline(const StraightShape &figure)
{
    std::vector<std::pair<double, double>> points;
    for (const Segment &s : figure.segments()) {
        points.emplace_back(s.x1, s.y1);
        points.emplace_back(s.x2, s.y2);
    }
    return points;
}

// The outline's corners: consecutive end points that meet are one corner.
inline std::vector<std::pair<double, double>> corners(const StraightShape &figure)
{
    std::vector<std::pair<double, double>> points;
    for (const auto &pt : outline(figure)) {
        if (points.empty() || std::abs(points.back().first - pt.first) > 1e-9
            || std::abs(points.back().second - pt.second) > 1e-9)
            points.push_back(pt);
    }
    return points;
}

// Ring point k read back from its string.
inline std::pair<double, double> ringPoint(const Crow &ring, int k)
{
    const std::string &s = ring.info.at(k);
    return {Val(NthField(s, " ", 1)), Val(NthField(s, " ", 2))};
}

} // namespace packtest
