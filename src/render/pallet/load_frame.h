#pragma once

// The frame the accessories of a loaded pallet are drawn in: x along the pallet view's x axis, y
// along its y axis, h up from the pallet deck, the origin at the load origin, whose screen point
// (dx, dy) the composition passes on. The accessories keep their vertices as tables in this frame
// and project them with the one routine below.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/text.h"
#include "records/pallet.h"

#include <cstdint>
#include <vector>

namespace load_frame {

struct Vertex
{
    double x, y, h;
};

// The load along the view's x axis (A) and y axis (B); nothing for a view other than 0 and 1.
inline void footprint(const Pallet &p, int32_t view, double &A, double &B)
{
    A = 0;
    B = 0;
    if (view == 0) {
        A = p.loadlength;
        B = p.loadwidth;
    } else if (view == 1) {
        A = p.loadwidth;
        B = p.loadlength;
    }
}

// The wood of the corner boards and the top edge boards, and the straps over them, by unit code:
// an inch board is 4 by 0.56, not the millimetre board converted. Zeros for an unknown unit.
struct Lumber
{
    double thickness, leg, strapWidth;
};

inline Lumber lumber(int32_t unit)
{
    switch (unit) {
    case 0:
        return {14.29, 100, 50};
    case 1:
        return {1.429, 10, 5};
    case 2:
        return {0.56, 4, 2};
    default:
        return {0, 0, 0};
    }
}

inline double screenX(double dx, const Vertex &v)
{
    return dx + (v.x + v.y) * Drafting::isoCos;
}

inline double screenY(double dy, const Vertex &v)
{
    return dy + (v.y - v.x) * 0.5 - v.h;
}

// The segments V1-V2, V3-V4, ... of a closed figure, projected from the load origin.
inline void addSegments(StraightShape &pen, double dx, double dy, const std::vector<Vertex> &v)
{
    for (size_t k = 0; k + 1 < v.size(); k += 2)
        pen.addDLine(screenX(dx, v[k]), screenY(dy, v[k]), screenX(dx, v[k + 1]),
                     screenY(dy, v[k + 1]));
}

// One entry "shape i" for every closed figure, in list order, once the figures are all made.
inline void listFigures(GraphicDesign &design)
{
    for (int32_t i = 0; i <= lastIndex(design.FSclosed); ++i) {
        design.appendEntry(EntryKind::Shape, i);
        Yield();
    }
}

} // namespace load_frame
