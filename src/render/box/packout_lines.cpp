// The packout lines of a lined case: a black line across the visible end face and side face, a
// quarter of the box height away from the visible flap face.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/work_limits.h"
#include "records/box.h"

#include <array>

namespace {

struct LineEnds
{
    double x1, y1, x2, y2;
};

// Lines A and B of each view in drawing coordinates, written as the drawing computes them.
std::array<std::array<LineEnds, 2>, 6> packoutLines(double L, double W, double H)
{
    const double c = Drafting::isoCos;
    const double c75 = 0.64951905225; // 0.75 c
    const double c25 = 0.21650635075; // 0.25 c
    return {{
        {{{0, -0.75 * H, c * W, -0.75 * H + 0.5 * W},
          {c * W, -0.75 * H + 0.5 * W, c * (W + L), -0.75 * H + 0.5 * (W - L)}}},
        {{{0, -0.75 * H, c * L, -0.75 * H + 0.5 * L},
          {c * L, -0.75 * H + 0.5 * L, c * (L + W), -0.75 * H + 0.5 * (L - W)}}},
        {{{c75 * H, 0.375 * H, c75 * H, 0.375 * H - W},
          {c75 * H, 0.375 * H - W, c * (0.75 * H + L), 0.375 * H - W - 0.5 * L}}},
        {{{c25 * H, -W - 0.125 * H, c * (0.25 * H + L), -W + 0.5 * (L - 0.25 * H)},
          {c * (0.25 * H + L), -W + 0.5 * (L - 0.25 * H), c * (0.25 * H + L),
           0.5 * (L - 0.25 * H)}}},
        {{{c75 * H, 0.375 * H, c75 * H, 0.375 * H - L},
          {c75 * H, 0.375 * H - L, c * (W + 0.75 * H), -L + 0.5 * (0.75 * H - W)}}},
        {{{c25 * H, -L - 0.125 * H, c * (0.25 * H + W), -L + 0.5 * (W - 0.25 * H)},
          {c * (0.25 * H + W), -L + 0.5 * (W - 0.25 * H), c * (0.25 * H + W),
           0.5 * (W - 0.25 * H)}}},
    }};
}

} // namespace

void Box::addPackoutLines()
{
    try {
        const double L = extlength;
        const double W = extwidth;
        const double H = extheight;

        // Covers first when the views have not been drawn.
        if (disenho.size() < 6 || disenho.at(0).isNil()) {
            Ref<StraightShape> pen = Drafting::newPen(unit, 1, Color {0}, 100, colour, 100);
            addRectangularCovers(pen, true, false);
        }

        const auto lines = packoutLines(L, W, H);
        for (int32_t k = 0; k <= 5; ++k) {
            for (const LineEnds &e : lines[k]) {
                Ref<LineShape> line = Drafting::drawVectorLine(e.x1, e.y1, e.x2, e.y2, unit, 1,
                                                               Color {0}, 100, colour, 100);
                disenho.at(k)->appendLine(line);
            }
        }
    } catch (...) {
        WorkLimits::passStop();
        // Lines drawn so far stay; the caller goes on.
    }
}
