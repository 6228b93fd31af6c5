// The walls of an open tray: floor and far walls behind the packages, near walls in front.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/box.h"

namespace {

struct Point
{
    double X, Y;
};

// One wall as a closed figure P1, P2, P3, P4 in the box colour with a black border.
void addWall(const Box &box, GraphicDesign &view, Point p1, Point p2, Point p3, Point p4)
{
    Ref<StraightShape> pen = Drafting::newPen(box.unit, 1, Color {0}, 100, box.colour, 100);
    pen->addDLine(p1.X, p1.Y, p2.X, p2.Y);
    pen->addDLine(p3.X, p3.Y, p4.X, p4.Y);
    view.appendShape(pen);
}

} // namespace

void Box::AddTrays(int32_t part)
{
    try {
        // An unset wall height is half the box's height; any other value is the report's own.
        if (trayHeight <= 0)
            trayHeight = 0.5;

        const double c = Drafting::isoCos;
        for (int32_t i = 0; i <= lastIndex(disenho); ++i) {
            const double u = 1 - trayHeight;
            if (i == 0 || i == 1) {
                // Upright: the walls rise along z to T.
                const double A = i == 0 ? extlength : extwidth;
                const double B = i == 0 ? extwidth : extlength;
                const double T = extheight * trayHeight;
                GraphicDesign &view = *disenho.at(i);
                if (part == 0) {
                    view.backTray_(float(A), float(B), float(T), 1,
                                   Drafting::newPen(unit, 1, Color {0}, 100, colour, 100));
                } else if (part == 1) {
                    addWall(*this, view, {0, 0}, {0, -T}, {c * B, 0.5 * B - T}, {c * B, 0.5 * B});
                    addWall(*this, view, {c * B, 0.5 * B}, {c * B, 0.5 * B - T},
                            {c * (B + A), 0.5 * (B - A) - T}, {c * (B + A), 0.5 * (B - A)});
                }
            } else if (i == 2 || i == 4) {
                // On the side: the floor is the far plane y = 0, the walls rise along y to B.
                const double A = i == 2 ? extlength : extwidth;
                const double B = extheight * trayHeight;
                const double T = i == 2 ? extwidth : extlength;
                GraphicDesign &view = *disenho.at(i);
                if (part == 0) {
                    addWall(*this, view, {0, 0}, {0, -T}, {c * A, -T - 0.5 * A}, {c * A, -0.5 * A});
                    addWall(*this, view, {c * A, -0.5 * A}, {c * A, -T - 0.5 * A},
                            {c * (A + B), 0.5 * (B - A) - T}, {c * (A + B), 0.5 * (B - A)});
                    addWall(*this, view, {0, 0}, {c * A, -0.5 * A}, {c * (A + B), 0.5 * (B - A)},
                            {c * B, 0.5 * B});
                } else if (part == 1) {
                    addWall(*this, view, {0, 0}, {0, -T}, {c * B, 0.5 * B - T}, {c * B, 0.5 * B});
                    addWall(*this, view, {0, -T}, {c * A, -T - 0.5 * A},
                            {c * (A + B), 0.5 * (B - A) - T}, {c * B, 0.5 * B - T});
                }
            } else if (i == 3 || i == 5) {
                // On the end: the floor is the far plane x = A, the walls run from x = A u to A.
                const double A = extheight;
                const double B = i == 3 ? extlength : extwidth;
                const double T = i == 3 ? extwidth : extlength;
                GraphicDesign &view = *disenho.at(i);
                if (part == 0) {
                    addWall(*this, view, {(c * A) * u, (-0.5 * A) * u}, {c * A, -0.5 * A},
                            {c * (B + A), 0.5 * (B - A)}, {c * (B + A * u), 0.5 * (B - A * u)});
                    addWall(*this, view, {(c * A) * u, (-0.5 * A) * u},
                            {(c * A) * u, -T - (0.5 * A) * u}, {c * A, -T - 0.5 * A},
                            {c * A, -0.5 * A});
                    addWall(*this, view, {c * A, -0.5 * A}, {c * A, -T - 0.5 * A},
                            {c * (A + B), 0.5 * (B - A) - T}, {c * (A + B), 0.5 * (B - A)});
                } else if (part == 1) {
                    addWall(*this, view, {(c * A) * u, -T - (0.5 * A) * u}, {c * A, -T - 0.5 * A},
                            {c * (A + B), 0.5 * (B - A) - T},
                            {c * (A * u + B), 0.5 * (B - A * u) - T});
                    addWall(*this, view, {c * (B + A * u), 0.5 * (B - A * u)},
                            {c * (B + A * u), 0.5 * (B - A * u) - T},
                            {c * (B + A), 0.5 * (B - A) - T}, {c * (B + A), 0.5 * (B - A)});
                }
            }
            Yield();
        }
    } catch (...) {
        WorkLimits::passStop();
        // Walls already added stay; the later views go without.
    }
}
