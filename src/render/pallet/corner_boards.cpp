// The corner boards: an L-shaped board of leg a and thickness t hugging each vertical edge of the
// load from the pallet deck up to the board height. Painting order alone decides what hides what,
// so the pieces behind the load (part 0) go in before the boxes and those in front (part 1) after.
//
// Edges of the load footprint 0..A by 0..B: left corner (0, 0), back (A, 0), right (A, B), front
// (0, B); the visible sides are x = 0 and y = B.

#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "platform/text.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "render/pallet/load_frame.h"

#include <vector>

using load_frame::Vertex;

namespace {

// The load height, lowered by n for a comment "incomplete n" (only the second word is read), but
// never below the pallet deck.
double boardHeight(const Pallet &p)
{
    if (!textEquals(NthField(p.comment, " ", 1), "incomplete"))
        return p.loadheight;
    return Max(0, p.loadheight - CDbl(NthField(p.comment, " ", 2)));
}

std::vector<std::vector<Vertex>> behindTheLoad(double A, double B, double a, double t, double H)
{
    const double xb = A - a + t; // end of the back board's leg along y = 0
    const double yb = a - t; // end of the back board's leg along x = A
    const double yr = B - a + t; // end of the right board's leg along x = A
    return {
        {{-t, -t, H}, {a - t, -t, H}, {a - t, 0, H}, {0, 0, H}},
        {{0, 0, H}, {a - t, 0, H}, {a - t, 0, 0}, {0, 0, 0}},
        {{xb, -t, H}, {xb, 0, H}, {xb, 0, 0}, {xb, -t, 0}},
        {{xb, -t, H}, {A + t, -t, H}, {A + t, yb, H}, {A, yb, H}, {A, 0, H}, {xb, 0, H}},
        {{A, 0, H}, {xb, 0, H}, {xb, 0, 0}, {A, 0, 0}},
        {{A, yb, H}, {A, 0, H}, {A, 0, 0}, {A, yb, 0}},
        {{A + t, yb, H}, {A, yb, H}, {A, yb, 0}, {A + t, yb, 0}},
        {{A, yr, H}, {A + t, yr, H}, {A + t, B + t, H}, {A, B, H}},
        {{A, yr, 0}, {A, yr, H}, {A, B, H}, {A, B, 0}},
    };
}

std::vector<std::vector<Vertex>> inFrontOfTheLoad(double A, double B, double a, double t, double H)
{
    const double yl = a - t; // end of the left board's leg along x = 0
    const double yf = B - a + t; // end of the front board's leg along x = 0
    const double xr = A - a + t; // end of the right board's leg along y = B
    return {
        {{-t, -t, H}, {0, 0, H}, {0, yl, H}, {-t, yl, H}},
        {{-t, -t, 0}, {-t, -t, H}, {-t, yl, H}, {-t, yl, 0}},
        {{-t, yl, 0}, {0, yl, 0}, {0, yl, H}, {-t, yl, H}},
        {{-t, yf, H}, {0, yf, H}, {0, B, H}, {a - t, B, H}, {a - t, B + t, H}, {-t, B + t, H}},
        {{-t, yf, H}, {-t, B + t, H}, {-t, B + t, 0}, {-t, yf, 0}},
        {{-t, B + t, 0}, {a - t, B + t, 0}, {a - t, B + t, H}, {-t, B + t, H}},
        {{A, B, H}, {A + t, B + t, H}, {xr, B + t, H}, {xr, B, H}},
        {{A + t, B + t, 0}, {xr, B + t, 0}, {xr, B + t, H}, {A + t, B + t, H}},
        {{xr, B, 0}, {xr, B + t, 0}, {xr, B + t, H}, {xr, B, H}},
    };
}

} // namespace

Ref<GraphicDesign> Pallet::makeCorner(int32_t view, int32_t part, double dx, double dy)
{
    try {
        auto design = makeRef<GraphicDesign>();
        const load_frame::Lumber wood = load_frame::lumber(unit);
        double A, B;
        load_frame::footprint(*this, view, A, B);
        const double H = boardHeight(*this);
        std::vector<std::vector<Vertex>> figures;
        if (part == 0)
            figures = behindTheLoad(A, B, wood.leg, wood.thickness, H);
        else if (part == 1)
            figures = inFrontOfTheLoad(A, B, wood.leg, wood.thickness, H);
        for (const auto &f : figures) {
            Ref<StraightShape> pen = newPen(unit, 1, RGB(0, 0, 0), 100, Globals::ppc.at(6), 100);
            load_frame::addSegments(*pen, dx, dy, f);
            design->FSclosed.push_back(pen);
        }
        load_frame::listFigures(*design);
        return design;
    } catch (...) {
        WorkLimits::passStop();
        // The composition goes on without the boards.
        return nullptr;
    }
}
