// The six box views of a box, one per orientation code, chosen by box type code.

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/box.h"
#include "records/units.h"
#include "render/box/box_geometry.h"

namespace {

// Closes the last element group of view 0; a view 0 without entries has no group to close.
void markViewZeroGroupEnd(Box &box)
{
    GraphicDesign &view0 = *box.disenho.at(0);
    if (!view0.elements.empty())
        view0.markGroupEnd();
}

} // namespace

void Box::initBoxSketches()
{
    try {
        const double accuracy = Globals::getAccuracyFromUnit(unit);

        disenho.clear();
        for (int32_t k = 0; k <= 5; ++k) {
            disenho.push_back(makeRef<GraphicDesign>());
            Yield();
        }

        switch (type) {
        case 0: { // slotted case
            closedRSC0();
            closedRSC1();
            closedRSC2();
            closedRSC3();
            closedRSC4();
            closedRSC5();
            // Two inches of tape in every unit, never wider than the case.
            if (tape_w < accuracy) {
                if (unit == 0)
                    tape_w = 50.8;
                else if (unit == 1)
                    tape_w = 5.08;
                else if (unit == 2)
                    tape_w = 2.0;
            }
            if (extwidth < tape_w)
                tape_w = extwidth;
            if (tape_col == Color {0})
                tape_col = BoxGeometry::scaleColour(colour, 0.85);
            tapeBox();
            break;
        }
        case 1: // tray: far walls, packages, near walls
            AddTrays(0);
            markViewZeroGroupEnd(*this);
            if (!emptyTrays)
                addPackDrawings();
            AddTrays(1);
            markViewZeroGroupEnd(*this);
            break;
        case 2: { // see-through case: the packages behind white translucent faces
            addPackDrawings();
            Ref<StraightShape> pen =
                Drafting::newPen(unit, 1, RGB(255, 255, 255), 100, RGB(255, 255, 255), 25);
            addRectangularCovers(pen, true, false);
            markViewZeroGroupEnd(*this);
            break;
        }
        case 3: { // solid block
            Ref<StraightShape> pen = Drafting::newPen(unit, 1, Color {0}, 100, colour, 100);
            addRectangularCovers(pen, true, true);
            break;
        }
        case 4: { // lined case
            Ref<StraightShape> pen = Drafting::newPen(unit, 1, Color {0}, 100, colour, 100);
            addRectangularCovers(pen, true, false);
            addPackoutLines();
            break;
        }
        default:
            break;
        }
    } catch (...) {
        WorkLimits::passStop();
        // What was built stays; the caller goes on as after a normal return.
    }
}
