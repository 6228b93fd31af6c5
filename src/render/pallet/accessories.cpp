// Accessories of the loaded pallet drawn over the load footprint: the slab of a slip sheet or top
// cap, and the stretch wrap. Each is a new design of three faces placed from the load origin's
// screen point (dx, dy).

#include "drawing/drafting.h"
#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "input/colour_table.h"
#include "platform/text.h"
#include "records/pallet.h"

namespace {

constexpr double c = Drafting::isoCos;

// The load footprint along the view's x and y axes; nothing for a view other than 0 and 1.
void footprint(const Pallet &p, int32_t view, double &A, double &B)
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

struct Vertex
{
    double x, y, h;
};

// One four-vertex face V1-V2, V3-V4 drawn from the load origin, appended with its entry.
void addFace(GraphicDesign &design, const Ref<StraightShape> &pen, double dx, double dy,
             const Vertex (&v)[4])
{
    auto X = [&](const Vertex &p) { return dx + (p.x + p.y) * c; };
    auto Y = [&](const Vertex &p) { return dy + (p.y - p.x) * 0.5 - p.h; };
    pen->addDLine(X(v[0]), Y(v[0]), X(v[1]), Y(v[1]));
    pen->addDLine(X(v[2]), Y(v[2]), X(v[3]), Y(v[3]));
    design.FSclosed.push_back(pen);
    design.elements.push_back("shape " + Str(lastIndex(design.FSclosed)));
}

} // namespace

Ref<GraphicDesign> Pallet::makeDivider(int32_t view, double dx, double dy, double z)
{
    auto design = makeRef<GraphicDesign>();
    double A, B;
    footprint(*this, view, A, B);
    const double t = z + slipthickness;
    const Color wood = Globals::ppc.at(6);
    const Vertex faces[3][4] = {
        {{0, 0, t}, {A, 0, t}, {A, B, t}, {0, B, t}}, // top
        {{0, 0, z}, {0, 0, t}, {0, B, t}, {0, B, z}}, // left
        {{0, B, z}, {0, B, t}, {A, B, t}, {A, B, z}}, // right
    };
    for (const auto &f : faces)
        addFace(*design, newPen(unit, 1, RGB(0, 0, 0), 100, wood, 100), dx, dy, f);
    return design;
}

Ref<GraphicDesign> Pallet::wrapPallet(int32_t view, double dx, double dy)
{
    auto design = makeRef<GraphicDesign>();
    double A, B;
    footprint(*this, view, A, B);
    const double H = loadheight;
    const Color white = RGB(255, 255, 255);
    const Vertex faces[3][4] = {
        {{0, 0, 0}, {0, 0, H}, {0, B, H}, {0, B, 0}}, // left
        {{0, B, 0}, {0, B, H}, {A, B, H}, {A, B, 0}}, // right
        {{0, 0, H}, {A, 0, H}, {A, B, H}, {0, B, H}}, // top
    };
    for (const auto &f : faces)
        addFace(*design, newPen(unit, 1, white, 100, white, 40), dx, dy, f);
    return design;
}
