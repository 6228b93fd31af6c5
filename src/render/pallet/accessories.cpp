// Accessories of the loaded pallet drawn over the load footprint: the slab of a slip sheet or top
// cap, and the stretch wrap. Each is a new design of three faces placed from the load origin's
// screen point (dx, dy).

#include "drawing/graphic_design.h"
#include "drawing/shapes.h"
#include "input/colour_table.h"
#include "platform/text.h"
#include "records/pallet.h"
#include "render/pallet/load_frame.h"

using load_frame::Vertex;

namespace {

// One four-vertex face V1-V2, V3-V4 drawn from the load origin, appended with its entry.
void addFace(GraphicDesign &design, const Ref<StraightShape> &pen, double dx, double dy,
             const std::vector<Vertex> &v)
{
    load_frame::addSegments(*pen, dx, dy, v);
    design.appendShape(pen);
}

} // namespace

Ref<GraphicDesign> Pallet::makeDivider(int32_t view, double dx, double dy, double z)
{
    auto design = makeRef<GraphicDesign>();
    double A, B;
    load_frame::footprint(*this, view, A, B);
    const double t = z + slipthickness;
    const Color wood = Globals::ppc.at(6);
    const std::vector<Vertex> faces[3] = {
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
    load_frame::footprint(*this, view, A, B);
    const double H = loadheight;
    const Color white = RGB(255, 255, 255);
    const std::vector<Vertex> faces[3] = {
        {{0, 0, 0}, {0, 0, H}, {0, B, H}, {0, B, 0}}, // left
        {{0, B, 0}, {0, B, H}, {A, B, H}, {A, B, 0}}, // right
        {{0, 0, H}, {A, 0, H}, {A, B, H}, {0, B, H}}, // top
    };
    for (const auto &f : faces)
        addFace(*design, newPen(unit, 1, white, 100, white, 40), dx, dy, f);
    return design;
}
